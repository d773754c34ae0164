/*
 * Builds the engine's standard components from JSON properties, with one factory per type, and
 * registers each factory under the name it is asked for by. A factory creates the component, fills
 * it from the properties or their defaults and hands over ownership. Values that can't be used end
 * in an exception, so no half-configured component is returned.
 */
#include "engine/BuiltinComponents.h"

#include "engine/Engine.h"
#include "engine/InputField.h"
#include "engine/RowLayout.h"
#include "engine/SceneLoader.h"
#include "engine/ScrollColumn.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

using json = nlohmann::json;

void readColor(const json& p, const char* key, Color& out) {
    // A missing key leaves the component's own colour. The contains() test must come first,
    // because a const JSON object can't be indexed by a key it lacks.
    if (p.contains(key) && !parseColor(p[key], out)) {
        throw std::runtime_error(std::string("bad colour in '") + key + "'");
    }
}

std::unique_ptr<Component> makeText(const json& p) {
    auto t = std::make_unique<Text>();
    t->text = p.value("text", std::string());
    t->fontSize = p.value("fontSize", 40.0f);
    t->align = parseAlign(p.value("align", std::string("center")));
    t->bold = p.value("bold", false);
    t->outline = p.value("outline", false);
    readColor(p, "color", t->color);
    return t;
}

std::unique_ptr<Component> makeImage(const json& p) {
    auto i = std::make_unique<Image>();
    i->sprite = p.value("sprite", std::string());
    i->fillAmount = p.value("fill", 1.0f);
    std::string method = p.value("fillMethod", std::string("horizontal"));
    // Any other word, including a misspelt or capitalised one, falls back to horizontal without an
    // error.
    i->fillMethod = method == "radial"     ? FillMethod::Radial
                    : method == "vertical" ? FillMethod::Vertical
                                           : FillMethod::Horizontal;
    readColor(p, "color", i->color);
    return i;
}

std::unique_ptr<Component> makeButton(const json& p) {
    auto b = std::make_unique<Button>();
    b->interactable = p.value("interactable", true);
    b->enterKey = p.value("enterKey", false);
    b->backKey = p.value("backKey", false);
    if (p.contains("onClick")) {
        // The handler names keep their order from the file; an entry that is not a string throws.
        for (const auto& h : p["onClick"])
            b->onClick.push_back(h.get<std::string>());
    }
    return b;
}

std::unique_ptr<Component> makeSlider(const json& p) {
    auto s = std::make_unique<Slider>();
    s->minValue = p.value("min", 0.0f);
    s->maxValue = p.value("max", 1.0f);
    s->value = p.value("value", 0.0f);
    // The component's current value serves as the default, so the default is defined in one place,
    // the component's class.
    s->backSprite = p.value("back", s->backSprite);
    s->fillSprite = p.value("fillSprite", s->fillSprite);
    readColor(p, "fillColor", s->fillColor);
    return s;
}

std::unique_ptr<Component> makeParticles(const json& p) {
    auto e = std::make_unique<ParticleEffect>();
    e->sprite = p.value("sprite", e->sprite);
    e->burst = p.value("burst", e->burst);
    e->ratePerSecond = p.value("rate", e->ratePerSecond);
    e->lifetime = p.value("lifetime", e->lifetime);
    e->speed = p.value("speed", e->speed);
    e->particleSize = p.value("particleSize", e->particleSize);
    e->loop = p.value("loop", e->loop);
    readColor(p, "color", e->color);
    // Comes after all the settings, so that the effect starts with the ones from the definition.
    if (p.value("playOnAwake", false)) e->play();
    return e;
}

std::unique_ptr<Component> makeAudio(const json& p) {
    auto a = std::make_unique<AudioSource>();
    a->clip = p.value("clip", std::string());
    a->volume = p.value("volume", 1.0f);
    a->loop = p.value("loop", false);
    // Both play flags are only stored; unlike the particle factory, this one starts nothing
    // itself.
    a->playOnAwake = p.value("playOnAwake", false);
    a->playOnEnable = p.value("playOnEnable", false);
    return a;
}

std::unique_ptr<Component> makeInputField(const json& p) {
    auto f = std::make_unique<InputField>();
    f->password = p.value("password", false);
    // Read as a signed number so that a negative limit is caught below. Converted straight to
    // size_t, -1 would become a huge limit.
    int limit = p.value("limit", static_cast<int>(f->characterLimit));
    if (limit < 1) throw std::runtime_error("an input field's limit must be at least 1");
    f->characterLimit = static_cast<std::size_t>(limit);
    f->displayChild = p.value("display", std::string());
    f->placeholderChild = p.value("placeholder", std::string());
    return f;
}

std::unique_ptr<Component> makeRow(const json& p) {
    auto r = std::make_unique<RowLayout>();
    r->gap = p.value("gap", r->gap);
    // Without "members" the list is left as the component made it; otherwise the names are added
    // in file order.
    if (p.contains("members")) {
        for (const auto& name : p["members"])
            r->members.push_back(name.get<std::string>());
    }
    return r;
}

std::unique_ptr<Component> makeScrollColumn(const json& p) {
    auto s = std::make_unique<ScrollColumn>();
    s->rowHeight = p.value("rowHeight", s->rowHeight);
    s->visibleRows = p.value("visibleRows", s->visibleRows);
    s->upButton = p.value("upButton", std::string());
    s->downButton = p.value("downButton", std::string());
    // Checked after the defaults are filled in, so the test covers the final values whether or not
    // the definition gave them. A rowHeight of 0 or visibleRows of 0 throws.
    if (s->rowHeight <= 0 || s->visibleRows < 1)
        throw std::runtime_error("a scroll column needs a row height and at least one row");
    return s;
}

}  // namespace

// Must run before anything asks the engine for one of these names. A new factory above also needs
// a line here, since the factories are private to this source file and can't be reached otherwise.
void registerBuiltinComponents(Engine& engine) {
    engine.registerComponent("Text", makeText);
    engine.registerComponent("Image", makeImage);
    engine.registerComponent("Button", makeButton);
    engine.registerComponent("Slider", makeSlider);
    engine.registerComponent("ParticleEffect", makeParticles);
    engine.registerComponent("AudioSource", makeAudio);
    engine.registerComponent("InputField", makeInputField);
    engine.registerComponent("RowLayout", makeRow);
    engine.registerComponent("ScrollColumn", makeScrollColumn);
}

}  // namespace vantor
