/*
 * Turns a leaderboard reply into entries and each entry into the texts of its row. entriesOf()
 * filters the JSON first; rowTexts() and shownName() then work on one entry at a time. Nothing is
 * kept between calls.
 */
#include "online/LeaderboardRows.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace vantor::rankings {

const char* statisticOf(Ranking ranking) {
    return ranking == Ranking::TimeAttack ? "TimeAttack" : "Vantor";
}

std::optional<std::vector<Entry>> entriesOf(const nlohmann::json& reply) {
    const auto list = reply.find("Leaderboard");
    // No value means the reply holds no list at all; a list without usable entries gives an empty
    // vector instead.
    if (list == reply.end() || !list->is_array()) return std::nullopt;
    std::vector<Entry> entries;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        const auto value = item.find("StatValue");
        const auto position = item.find("Position");
        // Presence is tested before type, and both before get<int>(), which throws on a value that
        // is not a number. A fraction such as 3.5 is no integer, so its entry is skipped.
        if (value == item.end() || !value->is_number_integer() || position == item.end() ||
            !position->is_number_integer())
            continue;
        Entry entry;
        const auto name = item.find("DisplayName");
        if (name != item.end() && name->is_string()) entry.displayName = name->get<std::string>();
        entry.statValue = value->get<int>();
        entry.position = position->get<int>();
        const auto id = item.find("PlayFabId");
        if (id != item.end() && id->is_string()) entry.playerId = id->get<std::string>();
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Two digits, with a sign for a negative part (a statistic above 600 is no time of ours).
namespace {

// 7 becomes "07" and -5 becomes "-05".
std::string twoDigits(int value) {
    char text[16];
    std::snprintf(text, sizeof text, value < 0 ? "-%02d" : "%02d", std::abs(value));
    return text;
}

}  // namespace

// 125 gives "02:05". Whole hours drop out, so 3661 gives "01:01"; a negative time carries the sign
// in both parts, so -75 gives "-01:-15".
std::string clockText(int seconds) {
    // Truncating division, as every clock of the game counts.
    return twoDigits((seconds / 60) % 60) + ":" + twoDigits(seconds % 60);
}

RowTexts rowTexts(Ranking ranking, const Entry& entry) {
    RowTexts texts;
    texts.rank = std::to_string(entry.position + 1);
    if (ranking == Ranking::TimeAttack) {
        // A statistic of 480 means 120 seconds, shown as "02:00".
        const int timeresult = kTimeAttackSeconds - entry.statValue;
        texts.timeScore = std::to_string(timeresult);
        texts.score = clockText(timeresult);
        // Reached when the statistic is 0. Only score and rank are cleared; timeScore keeps "600".
        if (timeresult == kTimeAttackSeconds) {
            texts.score.clear();
            texts.rank.clear();
        }
    } else {
        texts.score = std::to_string(entry.statValue);
        if (entry.statValue == 0) {
            texts.score.clear();
            texts.rank.clear();
        }
    }
    return texts;
}

std::string shownName(const Entry& entry, const std::string& guestWord) {
    if (!entry.displayName.empty()) return entry.displayName;
    // substr() accepts an id shorter than the limit, and an empty id leaves just the guest word.
    std::string shortId = entry.playerId.substr(0, kShortIdLength);
    for (char& c : shortId)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return shortId.empty() ? guestWord : guestWord + " " + shortId;
}

bool isOwnRow(const std::string& rowName, const std::string& myname) {
    return !myname.empty() && rowName == myname;
}

}  // namespace vantor::rankings
