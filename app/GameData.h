#pragma once
// The player record kept on the device: switches, one-time notices, the magic loadout, the
// current selection, the account and the energy and gift timers. Every part of the game reads
// and writes its fields directly and asks DataController to save.
//
// The fields live in one list, VANTOR_GAMEDATA_FIELDS, in the order of the save file. The struct,
// the field table (names, kinds, member pointers) and from it the JSON form, the reading of a
// file and the named access of scenario scripts are all generated from that list, so a field
// added there is everywhere at once. Fields the game no longer uses (old per-level scores,
// totals that moved to the backend, ...) stay in the list: they keep their place in the file.
// A new field goes at the end with a default, so that older files read as before (the member
// they lack takes the default): owedRubies, the achievement rewards not yet credited (see
// progression/OwedCredits.h), is one. LastTimeUtc and LastgiftTimeUtc are the UTC instants
// the energy and the gift timers count from ("2026-07-01T12:00:00Z"); LastTime and LastgiftTime
// keep the local time of them for showing, and are read once as local time by a record that
// lacks the instants. unsentAdViews (progression/UnsentViews.h) and unsentScores
// (progression/ScoreRecords.h) hold what the backend has not counted yet. pendingChanges holds
// the changes of rubies and items whose answer had not come (economy/ChangesInFlight.h), asked
// again with their request ids at the next start. unsentGames holds the ranked games the
// server has not answered for (progression/RankedGames.h), sent again at the next start.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

class FieldTable;

// INT(name, default) for a 32-bit int, TEXT(name, default) for a string.
#define VANTOR_GAMEDATA_FIELDS(INT, TEXT)     \
    INT(music, 1)                             \
    INT(sound, 1)                             \
    INT(runelv, 1)                            \
    INT(CHK, 0)                               \
    INT(moveopenui, 0)                        \
    INT(timeopenui, 0)                        \
    INT(vantorchk, 0)                         \
    INT(mastermenu, 0)                        \
    INT(mastermenuon, 0)                      \
    INT(menututorial, 0)                      \
    INT(gametip, 0)                           \
    INT(cleargift, 0)                         \
    INT(agree, 0)                             \
    INT(magic1, 0)                            \
    INT(magic2, 0)                            \
    INT(magic3, 0)                            \
    INT(magic4, 0)                            \
    INT(magic5, 0)                            \
    INT(magic6, 0)                            \
    INT(magic7, 0)                            \
    INT(magic8, 0)                            \
    INT(magicok, 0)                           \
    INT(login, 0)                             \
    INT(startnow, 0)                          \
    INT(code, 0)                              \
    INT(totalEnergy, 0)                       \
    INT(getgift, 0)                           \
    INT(restEnergyTime, 0)                    \
    INT(restgifttime, 0)                      \
    INT(getstart, 0)                          \
    INT(tutorial, 0)                          \
    TEXT(TimeChk, "")                         \
    TEXT(LastTime, "06/01/2020 19:02:57")     \
    TEXT(LastgiftTime, "06/01/2020 19:02:57") \
    TEXT(playerId, "")                        \
    TEXT(playerPw, "")                        \
    TEXT(playerName, "")                      \
    TEXT(GGKeyEmail, "")                      \
    TEXT(GGKeyPass, "")                       \
    TEXT(FBKeyEmail, "")                      \
    TEXT(FBKeyPass, "")                       \
    TEXT(DisplayName, "")                     \
    INT(totalruby, 0)                         \
    INT(totalmagic1, 0)                       \
    INT(totalmagic2, 0)                       \
    INT(totalmagic3, 0)                       \
    INT(totalmagic4, 0)                       \
    INT(totalmagic5, 0)                       \
    INT(totalmagic6, 0)                       \
    INT(totalmagic7, 0)                       \
    INT(totalmagic8, 0)                       \
    INT(practicescore, 0)                     \
    INT(movescore, 0)                         \
    INT(timescore, 0)                         \
    INT(rankscore, 0)                         \
    INT(level01score, 0)                      \
    INT(level02score, 0)                      \
    INT(level03score, 0)                      \
    INT(level04score, 0)                      \
    INT(level05score, 0)                      \
    INT(level06score, 0)                      \
    INT(level07score, 0)                      \
    INT(level08score, 0)                      \
    INT(level09score, 0)                      \
    INT(level10score, 0)                      \
    INT(level11score, 0)                      \
    INT(level12score, 0)                      \
    INT(level13score, 0)                      \
    INT(level14score, 0)                      \
    INT(level15score, 0)                      \
    INT(level16score, 0)                      \
    INT(level17score, 0)                      \
    INT(level18score, 0)                      \
    INT(level19score, 0)                      \
    INT(level20score, 0)                      \
    INT(level21score, 0)                      \
    INT(level22score, 0)                      \
    INT(level23score, 0)                      \
    INT(level24score, 0)                      \
    INT(level25score, 0)                      \
    INT(level26score, 0)                      \
    INT(level27score, 0)                      \
    INT(level28score, 0)                      \
    INT(level29score, 0)                      \
    INT(level30score, 0)                      \
    INT(level31score, 0)                      \
    INT(level32score, 0)                      \
    INT(level33score, 0)                      \
    INT(level34score, 0)                      \
    INT(level35score, 0)                      \
    INT(level36score, 0)                      \
    INT(level37score, 0)                      \
    INT(level38score, 0)                      \
    INT(level39score, 0)                      \
    INT(level40score, 0)                      \
    INT(level41score, 0)                      \
    INT(level42score, 0)                      \
    INT(level43score, 0)                      \
    INT(level44score, 0)                      \
    INT(level45score, 0)                      \
    INT(level46score, 0)                      \
    INT(level47score, 0)                      \
    INT(level48score, 0)                      \
    INT(level49score, 0)                      \
    INT(level50score, 0)                      \
    INT(level51score, 0)                      \
    INT(level52score, 0)                      \
    INT(level53score, 0)                      \
    INT(level54score, 0)                      \
    INT(level55score, 0)                      \
    INT(level56score, 0)                      \
    INT(level57score, 0)                      \
    INT(level58score, 0)                      \
    INT(level59score, 0)                      \
    INT(level60score, 0)                      \
    INT(level70score, 0)                      \
    INT(level, 0)                             \
    INT(mission, 0)                           \
    INT(master, 0)                            \
    INT(scoreselect, 0)                       \
    INT(startui, 0)                           \
    INT(magictip, 0)                          \
    INT(magicchk, 1)                          \
    INT(mission1chk, 0)                       \
    INT(mission2chk, 0)                       \
    INT(mission3chk, 0)                       \
    INT(mission4chk, 0)                       \
    INT(mission5chk, 0)                       \
    INT(mission6chk, 0)                       \
    INT(bestCombochk, 0)                      \
    INT(vantorStarchk, 0)                     \
    INT(findRubychk, 0)                       \
    INT(masterClearchk, 0)                    \
    INT(choboGamerchk, 0)                     \
    INT(timeAttackchk, 0)                     \
    INT(bestcombo, 0)                         \
    INT(adview, 0)                            \
    TEXT(owedRubies, "")                      \
    TEXT(LastTimeUtc, "")                     \
    TEXT(LastgiftTimeUtc, "")                 \
    TEXT(unsentAdViews, "")                   \
    TEXT(unsentScores, "")                    \
    TEXT(pendingChanges, "")                  \
    TEXT(unsentGames, "")

struct GameData {
#define VANTOR_GAMEDATA_INT(name, value) int name = value;
#define VANTOR_GAMEDATA_TEXT(name, value) std::string name = value;
    VANTOR_GAMEDATA_FIELDS(VANTOR_GAMEDATA_INT, VANTOR_GAMEDATA_TEXT)
#undef VANTOR_GAMEDATA_INT
#undef VANTOR_GAMEDATA_TEXT

    bool operator==(const GameData&) const = default;
};

// One entry of the field list: exactly one of the member pointers is set.
struct GameDataField {
    std::string_view name;
    int GameData::*intMember;
    std::string GameData::*textMember;

    bool isInt() const { return intMember != nullptr; }
};

inline constexpr std::array kGameDataFields = {
#define VANTOR_GAMEDATA_INT(name, value) GameDataField{#name, &GameData::name, nullptr},
#define VANTOR_GAMEDATA_TEXT(name, value) GameDataField{#name, nullptr, &GameData::name},
    VANTOR_GAMEDATA_FIELDS(VANTOR_GAMEDATA_INT, VANTOR_GAMEDATA_TEXT)
#undef VANTOR_GAMEDATA_INT
#undef VANTOR_GAMEDATA_TEXT
};

static_assert(kGameDataFields.size() == 144, "the save file has 144 members");

// The JSON text of the record: one object, the fields in list order, four-space indent, one
// member per line, no trailing line break. The same record always gives the same text.
std::string gameDataToJson(const GameData& data);

// What reading a record's JSON gave. `valid` is false when the text is not a JSON object at all
// (the record is then all defaults); otherwise every member that was missing or of the wrong type
// took its default and is named here.
struct GameDataParse {
    GameData data;
    bool valid = false;
    std::string error;                 // why the text was not valid
    bool endsEarly = false;            // not valid because the text stops mid-object
    std::vector<std::string> missing;  // members absent from the text
    // Members present with a value of another type or a number out of the int range.
    std::vector<std::string> wrongType;
};

// Unknown members are ignored: a file written by a newer build still opens.
GameDataParse gameDataFromJson(std::string_view json);

// Registers every field under its own name ("mission", "LastTime", ...) for scenario scripts.
void describeFields(GameData& data, FieldTable& table);

}  // namespace vantor
