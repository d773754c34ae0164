/*
 * Smooths the unscaled frame time and writes it to a Text on its own object, adding that widget if
 * absent. Layout is recomputed every update, so the label follows changes in picture size.
 */
#include "app/FPSDisplay.h"

#include <cstdio>

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"

namespace vantor {

std::string FPSDisplay::format(float dt) {
    char buffer[64];
    double fps = dt > 0 ? 1.0 / dt : 0.0;
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", dt * 1000.0, fps);
    return buffer;
}

void FPSDisplay::start() {
    // update() divides by this integer, so zero must not reach it.
    if (fFont_Size == 0) fFont_Size = 50;
}

void FPSDisplay::update() {
    // Moves a tenth of the way to the newest frame time: from 0, steady 20 ms frames give 2 ms,
    // then 3.8 ms.
    deltaTime += (engine().unscaledDeltaTime() - deltaTime) * 0.1f;
    Text* label = gameObject().getComponent<Text>();
    if (!label) label = &gameObject().addComponent<Text>();
    // The label spans the screen's width at the top, (screen height * 2 / 100) tall.
    Rect picture = engine().picture();
    int h = static_cast<int>(picture.h);
    float canvasPerPixel = 1920.0f / picture.h;
    float width = picture.w * canvasPerPixel;
    // Integer division drops the fraction: a height of 1080 gives 21, not 21.6, before scaling to
    // the 1920-unit canvas.
    float height = static_cast<float>(h * 2 / 100) * canvasPerPixel;
    gameObject().setSpace(Space::Ui);
    gameObject().setSize({width, height});
    gameObject().setLocalPosition({0, 960 - height / 2, 0});
    label->align = Align::TopLeft;
    // fFont_Size is a divisor, so a larger value gives smaller text: 1080 * 2 / 50 is 43 pixels.
    label->fontSize = static_cast<float>(h * 2 / fFont_Size) * canvasPerPixel;
    label->color = {Red, Green, Blue, 1};
    label->text = format(deltaTime);
}

void FPSDisplay::describe(Binder& binder) {
    binder.field("fFont_Size", fFont_Size);
    binder.field("Red", Red);
    binder.field("Green", Green);
    binder.field("Blue", Blue);
    binder.field("deltaTime", deltaTime);
}

}  // namespace vantor
