/*
 * Works out what, if anything, is stopping moves on the board. GameManager::boardHeldBy goes
 * through a constant table, gathers the covers shown now from the panels and the skills' state,
 * and boardHolder picks the first that holds.
 */
#include "board/BoardHold.h"

#include <vector>

#include "board/GameManager.h"
#include "engine/GameObject.h"
#include "magic/ChangeRune.h"
#include "rules/SkillTable.h"

namespace vantor {
namespace {

// Row order is the priority: with the pause menu and the quit question both up, PausePanel is
// reported. A row without panel names needs its own test in boardHeldBy, or it never counts as
// shown.
constexpr BoardCoverRule kRules[] = {
    {BoardCover::StartBanner, false, {"MissionUI", nullptr}},
    {BoardCover::Confirmation, true, {"MagicchkUI", nullptr}},
    {BoardCover::CastPending, true, {nullptr, nullptr}},
    {BoardCover::StrikePicker, true, {"DelruneUI", nullptr}},
    {BoardCover::SwapSelection, true, {nullptr, nullptr}},
    {BoardCover::PausePanel, true, {"pauseMenuUI", nullptr}},
    {BoardCover::QuitQuestion, true, {"GameQuitUI", nullptr}},
    {BoardCover::RestartQuestion, true, {"RestartUI", nullptr}},
    {BoardCover::ResultPanel, true, {"GameSetUI", "ResultUI"}},
};

}  // namespace

std::span<const BoardCoverRule> boardCoverRules() {
    return kRules;
}

bool holdsBoard(BoardCover cover) {
    for (const BoardCoverRule& rule : kRules) {
        if (rule.cover == cover) return rule.holdsBoard;
    }
    return false;
}

std::optional<BoardCover> boardHolder(std::span<const BoardCover> shown) {
    // A cover that doesn't hold is passed over: StartBanner then ResultPanel gives ResultPanel.
    for (BoardCover cover : shown) {
        if (holdsBoard(cover)) return cover;
    }
    return std::nullopt;
}

std::optional<BoardCover> GameManager::boardHeldBy() const {
    std::vector<BoardCover> shown;
    for (const BoardCoverRule& rule : kRules) {
        bool on = false;
        for (const char* name : rule.panels) {
            if (!name) continue;
            GameObject* panel = object(name);
            // One visible panel is enough, so the result cover spans both the banner and the
            // result.
            on = on || (panel && panel->activeInHierarchy());
        }
        if (rule.cover == BoardCover::CastPending) on = mana.castPending;
        // A waiting strike holds the board even while its panel is hidden.
        if (rule.cover == BoardCover::StrikePicker)
            on = on || mana.casts.waiting == static_cast<int>(rules::Skill::Delete);
        if (rule.cover == BoardCover::SwapSelection)
            on = ChangeRune::instance && ChangeRune::instance->open();
        if (on) shown.push_back(rule.cover);
    }
    return boardHolder(shown);
}

}  // namespace vantor
