#include "economy/ShopScriptCommands.h"

#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectTopics.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

// The colour of the Text on the object, or an error text in `error`.
std::string textColour(Engine& engine, const std::string& name, std::string& error) {
    GameObject* object = engine.findAny(name);
    Text* text = object ? object->getComponentInChildren<Text>() : nullptr;
    if (!text) {
        error = "no text named " + name;
        return {};
    }
    return hexColour(text->color);
}

}  // namespace

void installShopScriptCommands(ScriptRunner& runner, Engine& engine) {
    addObjectTopic(runner, engine, "colour", textColour, "rrggbb", ExpectedText::lowerCase);
}

}  // namespace vantor
