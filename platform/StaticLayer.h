#pragma once
// Most of a frame repeats the last one: the background, the panels, the board's empty cells.
// When the first draws of a frame have been the same for two frames, they are painted once
// into a layer and the following frames show the layer in one opaque copy instead of drawing
// them again. Draws that match the layer's so far are held back until the whole layer has
// matched; a difference before then draws the held ones as they are and drops the layer.

#include <cstddef>
#include <variant>
#include <vector>

#include "engine/Renderer.h"

namespace vantor {

using DrawCommand = std::variant<SpriteDraw, TextDraw>;

// What the layer asks of the renderer.
class LayerPainter {
public:
    virtual ~LayerPainter() = default;
    virtual void drawDirect(const DrawCommand& command) = 0;
    // Paints `commands` into the layer (replacing what it held). false: this renderer has no
    // layers, and the commands were drawn directly instead.
    virtual bool paintLayer(const std::vector<DrawCommand>& commands) = 0;
    virtual void showLayer() = 0;
};

class StaticLayer {
public:
    // Fewer draws than this are not worth a layer.
    static constexpr size_t kMinimumDraws = 3;

    explicit StaticLayer(LayerPainter& painter) : painter_(painter) {}

    void beginFrame();
    void offer(DrawCommand command);
    void endFrame();
    // Forgets the layer (the window changed size, the textures were lost).
    void invalidate();

    // How many first draws of `frame` the layer as painted would show (0: none).
    size_t standsFor(const std::vector<DrawCommand>& frame) const;
    // Draws the layer stands for (0: none).
    size_t layerDraws() const { return painted_ ? expected_.size() : 0; }

private:
    void giveUp();

    LayerPainter& painter_;
    std::vector<DrawCommand> expected_;  // the frame's first draws the layer is (to be) made of
    bool painted_ = false;               // the layer holds `expected_`
    std::vector<DrawCommand> current_;
    std::vector<DrawCommand> previous_;
    size_t matched_ = 0;
    bool matching_ = false;
    bool unavailable_ = false;
};

}  // namespace vantor
