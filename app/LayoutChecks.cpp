#include "app/LayoutChecks.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ScriptRunner.h"

namespace vantor {
namespace {

float shared(float a, float aw, float b, float bw) {
    return std::min(a + aw, b + bw) - std::max(a, b);
}

// The shown ones among `names`, with their rectangles on the screen; an unknown name is a
// script error.
std::vector<PlacedRect> shownRects(Engine& engine, const ScriptRunner::Args& args,
                                   std::string& error) {
    std::vector<PlacedRect> placed;
    for (std::size_t i = 2; i < args.size(); ++i) {
        GameObject* o = engine.findAny(args[i]);
        if (!o) {
            error = "no object named " + args[i];
            return {};
        }
        if (o->activeInHierarchy()) placed.push_back({args[i], engine.screenRect(*o)});
    }
    return placed;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> overlappingPairs(
    const std::vector<PlacedRect>& placed, float tolerance) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            const Rect& a = placed[i].rect;
            const Rect& b = placed[j].rect;
            if (shared(a.x, a.w, b.x, b.w) > tolerance && shared(a.y, a.h, b.y, b.h) > tolerance)
                pairs.emplace_back(placed[i].name, placed[j].name);
        }
    }
    return pairs;
}

void installLayoutScriptCommands(ScriptRunner& runner, Engine& engine) {
    // expect apart NAME...: no two of the shown ones overlap on the screen.
    runner.addExpectTopic(
        "apart", [&engine](const ScriptRunner::Args& args, std::string& scriptError) {
            if (args.size() < 4) {
                scriptError = "usage: expect apart NAME NAME...";
                return std::string();
            }
            const std::vector<PlacedRect> placed = shownRects(engine, args, scriptError);
            std::string why;
            for (const auto& [a, b] : overlappingPairs(placed))
                why += (why.empty() ? "overlapping: " : ", ") + a + " and " + b;
            return why;
        });
    // print layout NAME...: the shown ones' rectangles (x y w h, picture pixels from the top
    // left), to place things by.
    runner.addPrintTopic("layout", [&engine](const ScriptRunner::Args& args, std::ostream& out) {
        std::string error;
        for (const PlacedRect& p : shownRects(engine, args, error))
            out << p.name << ": " << p.rect.x << " " << p.rect.y << " " << p.rect.w << " "
                << p.rect.h << "\n";
        return error;
    });
}

}  // namespace vantor
