/*
 * Checks how StaticLayer finds the leading draws that repeat from frame to frame, has them painted
 * once into a layer and then shows that layer in their place. The fixture offers a frame's draws
 * between beginFrame and endFrame, and the painter notes each request as text, so the tests
 * compare both the calls and their order. Draws that match the layer are held back until all of it
 * has matched. If one differs or the frame ends early, the held ones are drawn singly.
 */
#include "platform/StaticLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vantor {
namespace {

// Records what the layer asks for: "draw NAME", "paint N", "show".
struct RecordingPainter : LayerPainter {
    std::vector<std::string> calls;
    bool layersWork = true;

    void drawDirect(const DrawCommand& command) override {
        // std::get throws for another kind of command, so these tests offer sprites alone.
        calls.push_back("draw " + std::get<SpriteDraw>(command).sprite);
    }
    // A painter that returns false must have drawn the commands itself, since the layer does not
    // draw them again in that frame.
    bool paintLayer(const std::vector<DrawCommand>& commands) override {
        if (!layersWork) {
            for (const DrawCommand& c : commands)
                drawDirect(c);
            return false;
        }
        calls.push_back("paint " + std::to_string(commands.size()));
        return true;
    }
    void showLayer() override { calls.push_back("show"); }
};

// Moving x is enough to make a draw of the same name count as changed.
DrawCommand sprite(const std::string& name, float x = 0) {
    SpriteDraw d;
    d.sprite = name;
    d.rect = {x, 0, 10, 10};
    return d;
}

struct LayerFixture {
    // The painter is declared first because the layer is constructed with it.
    RecordingPainter painter;
    StaticLayer layer{painter};

    std::vector<std::string> frame(const std::vector<DrawCommand>& draws) {
        // The calls are cleared for each frame, but the layer keeps what it learned from the
        // frames before.
        painter.calls.clear();
        layer.beginFrame();
        for (const DrawCommand& d : draws)
            layer.offer(d);
        layer.endFrame();
        return painter.calls;
    }
};

using Calls = std::vector<std::string>;

TEST(StaticLayer, DrawsThatRepeatForTwoFramesArePaintedOnceAndThenShownFromTheLayer) {
    LayerFixture f;
    std::vector<DrawCommand> frame = {sprite("sky"), sprite("panel"), sprite("cells"),
                                      sprite("rune", 1)};
    EXPECT_EQ(f.frame(frame), (Calls{"draw sky", "draw panel", "draw cells", "draw rune"}));
    EXPECT_EQ(f.frame(frame), (Calls{"draw sky", "draw panel", "draw cells", "draw rune"}));
    // The whole frame repeated: all four go into the layer.
    EXPECT_EQ(f.frame(frame), (Calls{"paint 4", "show"}));
    EXPECT_EQ(f.frame(frame), (Calls{"show"}));
    EXPECT_EQ(f.layer.layerDraws(), 4u);
}

TEST(StaticLayer, AMovingDrawEndsTheLayerAndTheDrawsAfterItAreDrawnEachFrame) {
    LayerFixture f;
    auto frame = [](float runeX) {
        return std::vector<DrawCommand>{sprite("sky"), sprite("panel"), sprite("cells"),
                                        sprite("rune", runeX), sprite("frame")};
    };
    f.frame(frame(1));
    f.frame(frame(2));
    // The rune moved between frames 1 and 2, so the layer stops at the three draws before it.
    // "frame" does repeat, but it belongs on top of the rune; inside the layer, which is shown
    // first, it would end up beneath.
    EXPECT_EQ(f.frame(frame(3)), (Calls{"paint 3", "show", "draw rune", "draw frame"}));
    EXPECT_EQ(f.frame(frame(4)), (Calls{"show", "draw rune", "draw frame"}));
}

TEST(StaticLayer, AChangeInsideTheLayerDrawsTheHeldDrawsInOrderAndRebuildsLater) {
    LayerFixture f;
    std::vector<DrawCommand> still = {sprite("sky"), sprite("panel"), sprite("cells"),
                                      sprite("score")};
    f.frame(still);
    f.frame(still);
    f.frame(still);
    std::vector<DrawCommand> pressed = {sprite("sky"), sprite("panel", 5), sprite("cells"),
                                        sprite("score")};
    // "sky" matched and was held; "panel" at x = 5 then breaks the match. The held draw has to
    // come out first, or the panel would be painted under the sky.
    EXPECT_EQ(f.frame(pressed), (Calls{"draw sky", "draw panel", "draw cells", "draw score"}));
    EXPECT_EQ(f.layer.layerDraws(), 0u);
    // Stable again: after one more frame the layer is painted anew.
    EXPECT_EQ(f.frame(pressed), (Calls{"draw sky", "draw panel", "draw cells", "draw score"}));
    EXPECT_EQ(f.frame(pressed), (Calls{"paint 4", "show"}));
}

TEST(StaticLayer, AFrameEndingBeforeTheLayerMatchedStillDrawsWhatItHeld) {
    LayerFixture f;
    std::vector<DrawCommand> full = {sprite("sky"), sprite("panel"), sprite("cells")};
    f.frame(full);
    f.frame(full);
    // Two of the layer's three draws came, so the match never completed. Without the drawing at
    // the frame's end both would be absent from the screen.
    EXPECT_EQ(f.frame({sprite("sky"), sprite("panel")}), (Calls{"draw sky", "draw panel"}));
}

TEST(StaticLayer, TooFewRepeatingDrawsMakeNoLayer) {
    LayerFixture f;
    for (int i = 0; i < 4; ++i) {
        // Two draws repeat ahead of the moving rune and get no layer, while three were enough in
        // the tests above.
        EXPECT_EQ(f.frame({sprite("sky"), sprite("panel"), sprite("rune", static_cast<float>(i))}),
                  (Calls{"draw sky", "draw panel", "draw rune"}));
    }
}

TEST(StaticLayer, ARendererWithoutLayersKeepsDrawingDirectly) {
    LayerFixture f;
    f.painter.layersWork = false;
    std::vector<DrawCommand> still = {sprite("sky"), sprite("panel"), sprite("cells")};
    f.frame(still);
    f.frame(still);
    // The third frame is where a layer would be painted. The painter refuses, so each sprite is
    // drawn once and no "show" may follow.
    EXPECT_EQ(f.frame(still), (Calls{"draw sky", "draw panel", "draw cells"}));
    EXPECT_EQ(f.frame(still), (Calls{"draw sky", "draw panel", "draw cells"}));
}

}  // namespace
}  // namespace vantor
