#include "economy/ShopScriptCommands.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScriptRunner.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

std::string hexOf(const Color& colour) {
    auto byte = [](float c) {
        return static_cast<int>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255));
    };
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", byte(colour.r), byte(colour.g),
                  byte(colour.b));
    return text;
}

// The colour of the Text on the object, or an error text in `error`.
std::string textColour(Engine& engine, const std::string& name, std::string& error) {
    GameObject* object = engine.findAny(name);
    Text* text = object ? object->getComponentInChildren<Text>() : nullptr;
    if (!text) {
        error = "no text named " + name;
        return {};
    }
    return hexOf(text->color);
}

std::string lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void installShopScriptCommands(ScriptRunner& runner, Engine& engine) {
    runner.addPrintTopic(
        "colour", [&engine](const ScriptRunner::Args& args, std::ostream& out) -> std::string {
            if (args.size() != 3) return "usage: print colour NAME";
            std::string error;
            const std::string colour = textColour(engine, args[2], error);
            if (!error.empty()) return error;
            out << args[2] << " colour " << colour << "\n";
            return {};
        });
    runner.addExpectTopic(
        "colour",
        [&engine](const ScriptRunner::Args& args, std::string& scriptError) -> std::string {
            if (args.size() != 4) {
                scriptError = "usage: expect colour NAME rrggbb";
                return {};
            }
            const std::string colour = textColour(engine, args[2], scriptError);
            if (!scriptError.empty()) return {};
            if (colour == lower(args[3])) return {};
            return args[2] + " colour is " + colour + ", expected " + lower(args[3]);
        });
}

}  // namespace vantor
