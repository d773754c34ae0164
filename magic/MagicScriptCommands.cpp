/*
 * Lets scenario scripts read gauges, sliders and clip starts. The object readers share one shape:
 * find the object by name, read its widget and return text, or fill in the error and return an
 * empty string. Clip counts come from the headless audio's record of starts. The plays command,
 * print topic and expect topic share one mark into that record, so a reset moves the start of the
 * count for both topics.
 */
#include "magic/MagicScriptCommands.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectTopics.h"
#include "engine/ScriptRunner.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

using Args = ScriptRunner::Args;

// %g keeps six significant digits and drops trailing zeros, which hides float rounding: a gauge of
// 10 x 0.1f reads 1, and 30 x 0.0334f reads 1.002.
std::string formatNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

std::string fillOf(Engine& engine, const std::string& name, std::string& error) {
    GameObject* o = engine.findAny(name);
    Image* image = o ? o->getComponent<Image>() : nullptr;
    if (!image) {
        error = "no image named " + name;
        return {};
    }
    return formatNumber(image->fillAmount);
}

Slider* sliderOf(Engine& engine, const std::string& name, std::string& error) {
    GameObject* o = engine.findAny(name);
    Slider* slider = o ? o->getComponent<Slider>() : nullptr;
    if (!slider) error = "no slider named " + name;
    return slider;
}

std::string sliderValue(Engine& engine, const std::string& name, std::string& error) {
    Slider* slider = sliderOf(engine, name, error);
    return slider ? formatNumber(slider->value) : std::string();
}

std::string sliderMaximum(Engine& engine, const std::string& name, std::string& error) {
    Slider* slider = sliderOf(engine, name, error);
    return slider ? formatNumber(slider->maxValue) : std::string();
}

std::string barColour(Engine& engine, const std::string& name, std::string& error) {
    Slider* slider = sliderOf(engine, name, error);
    return slider ? hexColour(slider->fillColor) : std::string();
}

// Clip starts recorded by the headless audio, counted from a mark that "plays reset" moves.
struct PlayCount {
    // Index into the recorded starts where counting begins; 0 counts from the first one.
    std::size_t from = 0;
    const std::vector<std::string>* started(Engine& engine) const {
        auto* audio = dynamic_cast<HeadlessAudio*>(&engine.audio());
        return audio ? &audio->started() : nullptr;
    }
    std::string count(Engine& engine, const std::string& clip, std::string& error) const {
        const auto* all = started(engine);
        if (!all) {
            error = "sounds are counted in headless runs only";
            return {};
        }
        // The mark is capped at the list's size so that begin cannot pass the end if the list is
        // shorter than at the reset. With from at 3 and five starts recorded, the last two are
        // searched.
        auto begin = all->begin() + static_cast<std::ptrdiff_t>(std::min(from, all->size()));
        return std::to_string(std::count(begin, all->end(), clip));
    }
};

}  // namespace

void installMagicScriptCommands(ScriptRunner& runner, Engine& engine) {
    addObjectTopic(runner, engine, "fill", fillOf, "VALUE");
    addObjectTopic(runner, engine, "slider", sliderValue, "VALUE");
    addObjectTopic(runner, engine, "slidermax", sliderMaximum, "VALUE");
    addObjectTopic(runner, engine, "barcolour", barColour, "rrggbb");

    // The three callbacks hold this mark jointly, so it lives as long as they do; the engine is
    // held by reference and must outlive them.
    auto plays = std::make_shared<PlayCount>();
    runner.addCommand("plays", [&engine, plays](const Args& args) -> std::string {
        if (args.size() != 2 || args[1] != "reset") return "usage: plays reset";
        const auto* all = plays->started(engine);
        // Without headless audio the reset still succeeds with the mark at 0; the error appears
        // when a count is asked for.
        plays->from = all ? all->size() : 0;
        return {};
    });
    runner.addPrintTopic("plays",
                         [&engine, plays](const Args& args, std::ostream& out) -> std::string {
                             if (args.size() != 3) return "usage: print plays CLIP";
                             std::string error;
                             std::string n = plays->count(engine, args[2], error);
                             if (!error.empty()) return error;
                             out << args[2] << " played " << n << "\n";
                             return {};
                         });
    runner.addExpectTopic(
        "plays", [&engine, plays](const Args& args, std::string& scriptError) -> std::string {
            if (args.size() != 4) {
                scriptError = "usage: expect plays CLIP N";
                return {};
            }
            std::string n = plays->count(engine, args[2], scriptError);
            // An unusable check is reported through scriptError, a failed one through the returned
            // text. The counts are compared as text, so 02 does not match 2.
            if (!scriptError.empty() || n == args[3]) return {};
            return args[2] + " played " + n + " times, expected " + args[3];
        });
}

}  // namespace vantor
