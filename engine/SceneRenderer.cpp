/*
 * Draws one frame by walking the objects in draw order and turning their components into sprite
 * and text draws for the renderer. For an object with something to show, renderScene() works out
 * the alpha, rectangle and animation scale once and shares them among its parts, which go out in a
 * fixed order: image, slider, particles, text, caret. The helpers above it multiply values up the
 * parent chain, so a parent's fade or scaling reaches its descendants. The draw calls all lie
 * between beginFrame() and endFrame().
 */
#include "engine/SceneRenderer.h"

#include <algorithm>

#include "engine/DrawOrder.h"
#include "engine/Engine.h"
#include "engine/InputField.h"
#include "engine/Renderer.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

// The product over the object and its parents: 0.5 on a parent and 0.5 on the child draw the child
// at 0.25.
float inheritedAlpha(const GameObject& o) {
    float alpha = 1;
    for (const GameObject* p = &o; p; p = p->parent())
        alpha *= p->animation().pose.alpha;
    return alpha;
}

// The scale running animations add along the parent chain (1 at rest).
float inheritedPoseScale(const GameObject& o) {
    float scale = 1;
    for (const GameObject* p = &o; p; p = p->parent())
        scale *= p->animation().pose.scale;
    return scale;
}

// The full scale, set scale times animation scale at each level. inheritedPoseScale() gives the
// animated part alone, which the draws carry separately as animatedScale.
float inheritedScale(const GameObject& o) {
    float scale = 1;
    for (const GameObject* p = &o; p; p = p->parent()) {
        scale *= p->scale() * p->animation().pose.scale;
    }
    return scale;
}

// The tint comes from the object's own pose and is not inherited; `alpha` is expected to be the
// product along the parent chain already.
Color poseColor(const GameObject& o, Color base, float alpha) {
    Color c = base * o.animation().pose.tint;
    c.a *= alpha;
    return c;
}

void drawParticles(const Engine& engine, const GameObject& o, const ParticleEffect& fx, float alpha,
                   Renderer& renderer) {
    Rect center = engine.screenRect(o);
    float unit = engine.pixelsPerUnit(o.space()) * inheritedScale(o);
    float poseScale = inheritedPoseScale(o);
    float cx = center.x + center.w / 2;
    float cy = center.y + center.h / 2;
    for (const auto& p : fx.particles()) {
        // Runs from 1 at birth to 0 at the end of its life. Halfway, life is 0.5, so the particle
        // has 0.75 of its size and half its opacity; at the end it has half its size and is fully
        // transparent.
        float life = 1 - p.age / p.life;
        // Particles shrink as they age: one look of the sprite, scaled, not a size per frame.
        float shrink = 0.5f + 0.5f * life;
        float size = fx.particleSize * unit * shrink;
        SpriteDraw d;
        d.sprite = fx.sprite;
        // Particle positions count y upwards and the screen counts it downwards, hence the minus.
        // Half the size is taken off both to centre the sprite on the particle.
        d.rect = {cx + p.position.x * unit - size / 2, cy - p.position.y * unit - size / 2, size,
                  size};
        d.animatedScale = poseScale * shrink;
        d.tint = fx.color;
        d.tint.a *= alpha * life;
        renderer.drawSprite(d);
    }
}

// The caret of a focused field: a thin bar after the shown text up to the caret.
void drawCaret(const Engine& engine, const InputField& field, Renderer& renderer) {
    Text* shown = field.display();
    if (!shown || !field.caretVisible()) return;
    // The text may sit on another object than the field, so place, scale and alpha are taken from
    // the text's object.
    const GameObject& holder = shown->gameObject();
    Rect rect = engine.screenRect(holder);
    TextDraw measure;
    measure.text = field.shownText().substr(0, field.shownCaret());
    measure.pixelSize =
        shown->fontSize * engine.pixelsPerUnit(holder.space()) * inheritedScale(holder);
    measure.bold = shown->bold;
    float width = measure.text.empty() ? 0 : renderer.textWidth(measure);
    float x = rect.x;
    // These three alignments centre the line horizontally, so it starts after half the free space:
    // a text 120 wide in a rectangle of 200 starts at 40. The whole text must be measured for
    // this, not just the part before the caret.
    if (shown->align == Align::Center || shown->align == Align::Top ||
        shown->align == Align::Bottom) {
        TextDraw whole = measure;
        whole.text = field.shownText();
        x += (rect.w - (whole.text.empty() ? 0 : renderer.textWidth(whole))) / 2;
    }
    float height = measure.pixelSize * 1.1f;
    SpriteDraw bar;
    bar.sprite = "white";
    // A fourteenth of the text size, but at least 2 pixels: size 42 gives 3, size 14 would give 1
    // and is raised to 2.
    bar.rect = {x + width, rect.y + (rect.h - height) / 2, std::max(2.0f, measure.pixelSize / 14),
                height};
    bar.tint = shown->color;
    bar.tint.a *= inheritedAlpha(holder);
    renderer.drawSprite(bar);
}

}  // namespace

void renderScene(const Engine& engine, Renderer& renderer) {
    renderer.beginFrame(engine.picture());
    for (GameObject* o : drawOrder(engine)) {
        // Most objects hold others or run logic and draw nothing: they are passed by before
        // their place and look are worked out.
        if (o->components().empty()) continue;
        Image* image = o->getComponent<Image>();
        // An image without a sprite, like a text without characters below, counts as absent, so an
        // object with nothing else is skipped before the costlier steps.
        if (image && image->sprite.empty()) image = nullptr;
        Slider* slider = o->getComponent<Slider>();
        ParticleEffect* fx = o->getComponent<ParticleEffect>();
        Text* text = o->getComponent<Text>();
        if (text && text->text.empty()) text = nullptr;
        InputField* field = o->getComponent<InputField>();
        if (!image && !slider && !fx && !text && !field) continue;
        float alpha = inheritedAlpha(*o);
        if (alpha <= 0.001f) continue;
        Rect rect = engine.screenRect(*o);
        float poseScale = inheritedPoseScale(*o);
        float rotation = o->rotation() + o->animation().pose.rotation;
        if (image) {
            SpriteDraw d;
            d.sprite = image->sprite;
            d.rect = rect;
            d.tint = poseColor(*o, image->color, alpha);
            d.rotation = rotation;
            d.fill = image->fillAmount;
            d.fillMethod = image->fillMethod;
            d.animatedScale = poseScale;
            if (auto* button = o->getComponent<Button>()) {
                // Both factors can apply together, giving 0.48 of the brightness; alpha is left
                // unchanged.
                if (button->pressedVisual) d.tint = d.tint * Color{0.8f, 0.8f, 0.8f, 1};
                if (!button->interactable) d.tint = d.tint * Color{0.6f, 0.6f, 0.6f, 1};
            }
            renderer.drawSprite(d);
        }
        if (slider) {
            SpriteDraw back;
            back.sprite = slider->backSprite;
            back.rect = rect;
            back.tint = poseColor(*o, Color{}, alpha);
            back.animatedScale = poseScale;
            if (!back.sprite.empty()) renderer.drawSprite(back);
            // Copied from the back for its rectangle and animation scale; sprite, tint and filled
            // share are then replaced. At a value of 0 the fill is not drawn.
            SpriteDraw fill = back;
            fill.sprite = slider->fillSprite;
            fill.tint = poseColor(*o, slider->fillColor, alpha);
            fill.fill = slider->normalizedValue();
            if (fill.fill > 0) renderer.drawSprite(fill);
        }
        if (fx) drawParticles(engine, *o, *fx, alpha, renderer);
        if (text) {
            TextDraw d;
            d.text = text->text;
            d.rect = rect;
            d.pixelSize = text->fontSize * engine.pixelsPerUnit(o->space()) * inheritedScale(*o);
            d.color = poseColor(*o, text->color, alpha);
            d.align = text->align;
            d.bold = text->bold;
            d.outline = text->outline;
            d.animatedScale = poseScale;
            renderer.drawText(d);
        }
        // Last, so the caret lies over a text drawn on the same object.
        if (field) drawCaret(engine, *field, renderer);
    }
    renderer.endFrame();
}

}  // namespace vantor
