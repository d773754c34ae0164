/*
 * Turns a --mode value into the selection fields of the player record by calling the
 * GameSelectManager handlers on it. The guided tutorial returns early with its flag untouched,
 * while the other modes clear that flag before their handler runs. A value that fails to parse
 * puts the flag back, sets the error text and returns false, so the record is left as it was.
 */
#include "progression/ModeOption.h"

#include <cstdlib>

#include "app/DataController.h"
#include "progression/GameSelectManager.h"

namespace vantor {

const char* const kModeOptionValues = "move|time|timeattack|practice|tutorial|vantor|campaign:M:L";

namespace {

// A whole number from first to last, or -1.
int numberIn(const std::string& text, int first, int last) {
    // The limit of two characters also keeps atoi far from overflow. "07" reads as 7, while "010",
    // "-1" and "1a" give -1.
    if (text.empty() || text.size() > 2) return -1;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
    }
    int n = std::atoi(text.c_str());
    return n >= first && n <= last ? n : -1;
}

}  // namespace

bool applyModeOption(const std::string& value, std::string& error) {
    GameData& data = DataController::Instance().gameData();
    using Select = GameSelectManager;
    if (value == "tutorial") {
        Select::TutorialSelect(data);
        return true;
    }
    // Every other mode is played without the guided tutorial, whatever the record held.
    int tutorial = data.tutorial;
    // Cleared before the handlers run, so both failing branches below have to restore the saved
    // value.
    data.tutorial = 0;
    if (value == "practice") {
        Select::PracticeSelect(data);
    } else if (value == "move") {
        Select::MoveSelect(data);
    } else if (value == "time") {
        Select::TimeSelect(data);
    } else if (value == "timeattack") {
        Select::RankSelect(data);
    } else if (value == "vantor") {
        Select::mission7Select(data);
    } else if (value.rfind("campaign:", 0) == 0) {
        // 9 is the length of "campaign:". "campaign:3:10" leaves "3:10", which splits into mission
        // 3 and level 10; a further colon ends up in the level part and is refused there.
        std::string rest = value.substr(9);
        size_t colon = rest.find(':');
        int mission = colon == std::string::npos ? -1 : numberIn(rest.substr(0, colon), 1, 6);
        int level = colon == std::string::npos ? -1 : numberIn(rest.substr(colon + 1), 1, 10);
        if (mission < 0 || level < 0) {
            data.tutorial = tutorial;
            error = "--mode campaign:M:L needs a mission M from 1 to 6 and a level L from 1 to 10";
            return false;
        }
        // The map's order: the mission button first, then the level button.
        Select::missionSelect(data, mission);
        Select::levelSelect(data, level);
    } else {
        data.tutorial = tutorial;
        error = "unknown --mode " + value + " (expected " + kModeOptionValues + ")";
        return false;
    }
    return true;
}

}  // namespace vantor
