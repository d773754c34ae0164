/*
 * Converts the player's best results between backend JSON, a ScoreRecords value and the text of
 * unsent writes; the requests themselves are left to the caller. Loading fills the struct through
 * readPlayerRecords, then through readGuestRanked or readStatistics. highScoreOf picks the
 * selection's best, which decideScoreSave compares with a finished game to produce writes.
 * keepUnsent merges such writes, they are stored as text per player, and dueToSend filters them
 * against the loaded records. The key names tie these steps together, and no state is held beyond
 * a constant key table.
 */
#include "progression/ScoreRecords.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "rules/MissionCodes.h"

namespace vantor::scores {
namespace {

using nlohmann::json;

// These names are the stored form: they address values on the backend and also identify writes
// kept as text. Renaming one would make existing values read as missing and kept writes be
// dropped. initialKeySets spells the player-data names out again, so both places change together.
constexpr const char* kPracticeKey = "practice";
constexpr const char* kMoveKey = "move";
constexpr const char* kTimeKey = "time";
constexpr const char* kRankKey = "rankscore";
constexpr const char* kVantorKey = "vantorscore";
constexpr const char* kComboKey = "bestcombo";
constexpr const char* kTimeAttackStatistic = "TimeAttack";
constexpr const char* kVantorStatistic = "Vantor";

bool isVantor(int mission, int level) {
    return mission == MissionCode::kVantor && level == 0;
}

// A whole number and nothing else ("12x", "" and "1e3" are not).
std::optional<int> wholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    // from_chars skips no spaces and takes no plus sign, but it accepts a minus, so "-5" passes. A
    // number too large for int sets ec and is refused. The comparison of ptr with end is what
    // turns "12x" away after 12 has been parsed.
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

const char* kindName(RecordWrite::Kind kind) {
    return kind == RecordWrite::Kind::Statistic ? "statistic" : "data";
}

}  // namespace

// Number 0 means outside the campaign and gives 0 here, the same answer as a level with no result,
// so callers that must tell them apart use campaignNumber.
int ScoreRecords::level(int mission, int levelNumber) const {
    int n = campaignNumber(mission, levelNumber);
    return n > 0 ? campaign[static_cast<size_t>(n)] : 0;
}

// Mission 3, level 7 gives 10 x 2 + 7 = 27. Without the level check, level 11 of mission 1 would
// land on the first record of mission 2.
int campaignNumber(int mission, int level) {
    if (!MissionCode::isCampaign(mission) || level < 1 || level > kLevels) return 0;
    return kLevels * (mission - 1) + level;
}

std::string campaignKey(int number) {
    char key[16];
    std::snprintf(key, sizeof key, "score%02d", number);
    return key;
}

// Each failure adds a problem and yields 0, so only the problem list tells a lost value from a
// stored "0". The value must be text inside an object, as in {"Value": "120"}; a bare number is
// refused.
int readDataInt(const json& data, const std::string& key, std::vector<DataProblem>& problems) {
    if (!data.is_object() || !data.contains(key)) {
        problems.push_back({key, "missing"});
        return 0;
    }
    const json& entry = data[key];
    const json* value = entry.is_object() && entry.contains("Value") ? &entry["Value"] : nullptr;
    if (!value || !value->is_string()) {
        problems.push_back({key, "has no text value"});
        return 0;
    }
    std::optional<int> number = wholeNumber(value->get<std::string>());
    if (!number) {
        problems.push_back({key, "is not a whole number: \"" + value->get<std::string>() + "\""});
        return 0;
    }
    return *number;
}

// Sets each of its fields, to 0 where a key is bad, and leaves rankscore and score70 alone for the
// ranked step.
void readPlayerRecords(const json& data, ScoreRecords& records,
                       std::vector<DataProblem>& problems) {
    records.practicescore = readDataInt(data, kPracticeKey, problems);
    records.movescore = readDataInt(data, kMoveKey, problems);
    records.timescore = readDataInt(data, kTimeKey, problems);
    for (int n = 1; n <= kCampaignRecords; ++n)
        records.campaign[static_cast<size_t>(n)] = readDataInt(data, campaignKey(n), problems);
    records.bestcombo = readDataInt(data, kComboKey, problems);
}

void readGuestRanked(const json& data, ScoreRecords& records, std::vector<DataProblem>& problems) {
    records.rankscore = readDataInt(data, kRankKey, problems);
    records.score70 = readDataInt(data, kVantorKey, problems);
}

// A statistic absent from the reply leaves its field as it was, unlike the player-data readers,
// which set 0. Malformed entries are passed over without a problem entry, so the returned pairs
// are the only sign of what was taken.
std::vector<std::pair<std::string, int>> readStatistics(const json& result, ScoreRecords& records) {
    std::vector<std::pair<std::string, int>> read;
    if (!result.is_object() || !result.contains("Statistics") || !result["Statistics"].is_array())
        return read;
    for (const json& statistic : result["Statistics"]) {
        if (!statistic.is_object()) continue;
        auto name = statistic.find("StatisticName");
        auto value = statistic.find("Value");
        if (name == statistic.end() || !name->is_string() || value == statistic.end() ||
            !value->is_number_integer())
            continue;
        const std::string statisticName = name->get<std::string>();
        const int number = value->get<int>();
        if (statisticName == kTimeAttackStatistic) {
            records.rankscore = number;
        } else if (statisticName == kVantorStatistic) {
            records.score70 = number;
        } else {
            continue;
        }
        read.emplace_back(statisticName, number);
    }
    return read;
}

std::optional<int> highScoreOf(const ScoreRecords& records, int mission, int level) {
    switch (mission) {
        case MissionCode::kPractice:
            return records.practicescore;
        case MissionCode::kMoveMode:
            return records.movescore;
        case MissionCode::kTimeMode:
            return records.timescore;
        case MissionCode::kTimeAttack:
            // Stored values grow as clear times shrink: a stored 420 is a best of 180 seconds, and
            // a stored 0 gives 600, which stands for no result.
            return kTimeAttackSeconds - records.rankscore;
        default:
            break;
    }
    if (isVantor(mission, level)) return records.score70;
    if (campaignNumber(mission, level) > 0) return records.level(mission, level);
    return std::nullopt;
}

std::string clockText(int seconds) {
    char text[16];
    // 125 seconds give "02:05". Minutes wrap at 60, so a full hour would read "00:00".
    std::snprintf(text, sizeof text, "%02d:%02d", (seconds / 60) % 60, seconds % 60);
    return text;
}

std::string highScoreText(int mission, int highscore) {
    if (mission != MissionCode::kTimeAttack) return std::to_string(highscore);
    // No result yet reads as no time, not as ten minutes.
    return highscore == kTimeAttackSeconds ? "00:00" : clockText(highscore);
}

SaveDecision decideScoreSave(int mission, int level, int highscore, const GameResult& game,
                             bool linked) {
    using Kind = RecordWrite::Kind;
    SaveDecision decision;
    // Lower is better here, as highscore is in seconds. It is 600 without a result, so a first
    // clear in 180 seconds passes and writes 600 - 180 = 420.
    if (mission == MissionCode::kTimeAttack && game.clearrune >= kTimeAttackGoalRune &&
        highscore >= game.TimeAttack) {
        // A linked account's ranked value is written by the server once it has verified
        // the game (progression/RankedGames.h), never by the game itself.
        if (!linked)
            decision.writes.push_back(
                {Kind::PlayerData, kRankKey, kTimeAttackSeconds - game.TimeAttack});
    }
    // Leaving here still returns a time-attack write added above, with scoreRecord false.
    if (game.clearrune < game.levelclearrune || game.score < highscore) return decision;
    decision.scoreRecord = true;
    const char* key = nullptr;
    switch (mission) {
        case MissionCode::kPractice:
            key = kPracticeKey;
            break;
        case MissionCode::kMoveMode:
            key = kMoveKey;
            break;
        case MissionCode::kTimeMode:
            key = kTimeKey;
            break;
        default:
            break;
    }
    // A linked account's Vantor game matches none of these branches, so scoreRecord can be true
    // while writes is empty.
    if (key) {
        decision.writes.push_back({Kind::PlayerData, key, game.score});
    } else if (int n = campaignNumber(mission, level); n > 0) {
        decision.writes.push_back({Kind::PlayerData, campaignKey(n), game.score});
    } else if (isVantor(mission, level) && !linked) {
        decision.writes.push_back({Kind::PlayerData, kVantorKey, game.score});
    }
    return decision;
}

// The names known here also decide which entries unsentFromText lets back in, so a new record key
// must be added here or its kept writes vanish on reload. Each kind has its own names: "rankscore"
// asked for as a statistic gives nullopt.
std::optional<int> loadedValueOf(const ScoreRecords& records, const RecordWrite& write) {
    const std::string& name = write.name;
    if (write.kind == RecordWrite::Kind::Statistic) {
        if (name == kTimeAttackStatistic) return records.rankscore;
        if (name == kVantorStatistic) return records.score70;
        return std::nullopt;
    }
    if (name == kPracticeKey) return records.practicescore;
    if (name == kMoveKey) return records.movescore;
    if (name == kTimeKey) return records.timescore;
    if (name == kRankKey) return records.rankscore;
    if (name == kVantorKey) return records.score70;
    if (name == kComboKey) return records.bestcombo;
    for (int n = 1; n <= kCampaignRecords; ++n) {
        if (name == campaignKey(n)) return records.campaign[static_cast<size_t>(n)];
    }
    return std::nullopt;
}

// Holds one entry per kind and name: with 300 kept, adding 250 leaves 300, so the order of adding
// does not affect the values.
void keepUnsent(std::vector<RecordWrite>& unsent, const RecordWrite& write) {
    for (RecordWrite& kept : unsent) {
        if (kept.kind == write.kind && kept.name == write.name) {
            kept.value = std::max(kept.value, write.value);
            return;
        }
    }
    unsent.push_back(write);
}

std::vector<RecordWrite> stillAhead(const std::vector<RecordWrite>& unsent,
                                    const ScoreRecords& loaded) {
    std::vector<RecordWrite> ahead;
    for (const RecordWrite& write : unsent) {
        std::optional<int> held = loadedValueOf(loaded, write);
        // A tie is dropped: 500 unsent against 500 loaded would change nothing, even though
        // decideScoreSave produces a write for an equal result.
        if (held && write.value > *held) ahead.push_back(write);
    }
    return ahead;
}

std::string unsentToText(const std::vector<RecordWrite>& unsent) {
    // An empty list becomes empty text rather than "[]", and unsentFromText reads that back as an
    // empty list.
    if (unsent.empty()) return {};
    json list = json::array();
    for (const RecordWrite& write : unsent)
        list.push_back(
            {{"kind", kindName(write.kind)}, {"name", write.name}, {"value", write.value}});
    return list.dump();
}

std::vector<RecordWrite> unsentFromText(const std::string& text) {
    std::vector<RecordWrite> unsent;
    if (text.empty()) return unsent;
    // With false as the last argument a parse error gives a discarded value instead of an
    // exception, and the array test then turns it into an empty list.
    json list = json::parse(text, nullptr, false);
    if (!list.is_array()) return unsent;
    for (const json& entry : list) {
        if (!entry.is_object()) continue;
        auto kind = entry.find("kind");
        auto name = entry.find("name");
        auto value = entry.find("value");
        if (kind == entry.end() || !kind->is_string() || name == entry.end() ||
            !name->is_string() || value == entry.end() || !value->is_number_integer())
            continue;
        RecordWrite write{
            *kind == "statistic" ? RecordWrite::Kind::Statistic : RecordWrite::Kind::PlayerData,
            name->get<std::string>(), value->get<int>()};
        // Only names the game writes come back; anything else in a damaged file is dropped.
        if (loadedValueOf(ScoreRecords{}, write)) keepUnsent(unsent, write);
    }
    return unsent;
}

std::string unsentByPlayerToText(const UnsentByPlayer& unsent) {
    json all = json::object();
    for (const auto& [player, writes] : unsent) {
        // Empty lists must be skipped before the parse below: unsentToText gives empty text for
        // them, on which json::parse would throw.
        if (player.empty() || writes.empty()) continue;
        all[player] = json::parse(unsentToText(writes));
    }
    return all.empty() ? std::string() : all.dump();
}

UnsentByPlayer unsentByPlayerFromText(const std::string& text) {
    UnsentByPlayer unsent;
    if (text.empty()) return unsent;
    const json all = json::parse(text, nullptr, false);
    if (!all.is_object()) return unsent;
    for (const auto& [player, writes] : all.items()) {
        if (player.empty() || !writes.is_array()) continue;
        // Going back through text puts each player's list under the same entry checks and merging
        // as unsentFromText applies.
        std::vector<RecordWrite> list = unsentFromText(writes.dump());
        if (!list.empty()) unsent[player] = std::move(list);
    }
    return unsent;
}

// Only filters: writes that are no longer ahead are left out of the answer but stay in `unsent`.
std::vector<RecordWrite> dueToSend(const UnsentByPlayer& unsent, const std::string& player,
                                   const ScoreRecords* loaded) {
    if (player.empty() || !loaded) return {};
    const auto own = unsent.find(player);
    return own == unsent.end() ? std::vector<RecordWrite>{} : stillAhead(own->second, *loaded);
}

bool raises(const RecordWrite& write, int held) {
    return write.value > held;
}

const InitialKeySets& initialKeySets() {
    // Built once, on the first call, so the returned reference stays valid for later callers.
    static const InitialKeySets sets = [] {
        InitialKeySets s;
        // Sets 0 to 5 hold ten campaign keys each: request 2 with n = 7 gives 2 x 10 + 7,
        // "score27".
        for (int request = 0; request < kMissions; ++request) {
            for (int n = 1; n <= kLevels; ++n)
                s[static_cast<size_t>(request)].push_back(campaignKey(request * kLevels + n));
        }
        s[6] = {"practice", "move",     "time",     "mission1", "mission2",
                "mission3", "mission4", "mission5", "mission6", "getstart"};
        s[7] = {"masterchk", "masterclearchk", "timeattackchk", "combochk",  "starchk",
                "chobochk",  "bestcombo",      "adviewchk",     "rankscore", "vantorscore"};
        s[8] = {"adview"};
        return s;
    }();
    return sets;
}

// Presence alone counts, so a key holding damaged text is not listed. Pass only data from a reply
// that arrived: for anything but an object every key is listed, and writing those as "0" would
// overwrite existing records.
InitialKeySets initialKeysMissingFrom(const json& data) {
    InitialKeySets missing;
    const InitialKeySets& all = initialKeySets();
    for (size_t set = 0; set < all.size(); ++set) {
        for (const std::string& key : all[set]) {
            if (!data.is_object() || !data.contains(key)) missing[set].push_back(key);
        }
    }
    return missing;
}

}  // namespace vantor::scores
