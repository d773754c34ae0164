/*
 * Adds the "ranking" topic to the scenario scripts' expectations and checks it against the rows
 * under listingContainer. The handler first settles the row count form, then finds the row and
 * lets rowField read what it shows. An unusable command fills `error`; an expectation that is not
 * met comes back as the returned text, and an empty return without an error means it holds.
 */
#include "online/RankingScriptCommands.h"

#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ObjectTopics.h"
#include "engine/ScriptRunner.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

// What FIELD of `row` shows; nullopt for an unknown field.
std::optional<std::string> rowField(const GameObject& row, const std::string& field) {
    // Ties a script's field name to the child object that shows it. `colour` picks the Text's
    // colour over its words, which is why two children appear twice.
    struct Named {
        const char* field;
        const char* child;
        bool colour;
    };
    static const Named kFields[] = {
        {"rank", "playerRankText", false},  {"title", "TitleText", false},
        {"name", "DisplayNameText", false}, {"score", "playerScoreText", false},
        {"time", "timescoreTxt", false},    {"rankcolour", "playerRankText", true},
        {"titlecolour", "TitleText", true},
    };
    if (field == "shown") return row.activeSelf() ? "yes" : "no";
    if (field == "highlight") {
        const GameObject* mark = row.findChild("mycolor");
        return mark && mark->activeSelf() ? "own" : "none";
    }
    for (const Named& n : kFields) {
        if (field != n.field) continue;
        const GameObject* child = row.findChild(n.child);
        const Text* text = child ? child->getComponent<Text>() : nullptr;
        // A missing child or Text gives a readable value instead of nullopt, so the script sees a
        // mismatch such as "(no TitleText)", not an unknown field.
        if (!text) return std::string("(no ") + n.child + ")";
        return n.colour ? hexColour(text->color) : text->text;
    }
    return std::nullopt;
}

}  // namespace

void installRankingScriptCommands(ScriptRunner& runner, Engine& engine) {
    runner.addExpectTopic(
        "ranking", [&engine](const ScriptRunner::Args& args, std::string& error) -> std::string {
            GameObject* container = engine.findAny("listingContainer");
            if (!container) {
                error = "no object named listingContainer";
                return {};
            }
            const auto& rows = container->children();
            if (args.size() == 4 && args[2] == "rows") {
                // Compared as text: with three rows "3" matches and "03" does not.
                const std::string have = std::to_string(rows.size());
                return have == args[3] ? std::string()
                                       : "the ranking has " + have + " rows, expected " + args[3];
            }
            if (args.size() < 4) {
                error = "usage: expect ranking rows N | expect ranking ROW FIELD [VALUE]";
                return {};
            }
            size_t index = 0;
            try {
                index = std::stoul(args[2]);
            } catch (const std::exception&) {
                error = "expect ranking: '" + args[2] + "' is no row number";
                return {};
            }
            // Checked before the subtraction below, where row 0 would wrap round. With three rows,
            // 1 to 3 pass and 4 is a failed expectation, not a script error.
            if (index < 1 || index > rows.size())
                return "the ranking has no row " + args[2] + " (" + std::to_string(rows.size()) +
                       " rows)";
            // The words from index 4 on are the expected value; with only four words it is "",
            // which is how a script expects an empty cell.
            const std::string want = ScriptRunner::join(args, 4);
            const auto have = rowField(*rows[index - 1], args[3]);
            if (!have) {
                error = "expect ranking: unknown field '" + args[3] + "'";
                return {};
            }
            if (*have == want) return {};
            return "ranking row " + args[2] + " " + args[3] + " is '" + *have + "', expected '" +
                   want + "'";
        });
}

}  // namespace vantor
