#pragma once
// The rewards of claimed achievements that the backend has not confirmed yet (rubies, or the
// magic set's eight items), as the save record keeps them (GameData::owedRubies), so that a
// credit refused or cut off by a closed game is paid at the next chance instead of being lost,
// and paid once, to the account that claimed it.
//
// One entry per claim, named by the goal's backend key and tagged with the player id of the
// account that claimed (several accounts may sign in on one device). An entry is made before
// the claimed flag is written; while that write has not answered it is "unconfirmed", because
// the game may close before it does and only the backend's flag can tell then whether the
// claim happened. A reward in parts (the magic set: one grant per item) counts the parts the
// backend has confirmed, so a set cut off half way goes on where it stopped.
//
// The text form is the entries separated by commas, each the key, "+" and the parts given when
// some are, "@" and the player id when known, "#" and the request id of the credit when it has
// one, and "?" when unconfirmed:
// "mission1@5F1A2B3C4D#9c1e07,chobochk+3@5F1A2B3C4D,adviewchk@77AA01?". Entries saved before they
// carried a player id ("mission1", "adviewchk?") read as entries of no known account; the
// account signed in when they are next settled takes them over if its flag says it claimed
// the goal. An entry leaves only when the backend confirmed its last part.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/AchievementRules.h"

namespace vantor::achievements {

struct OwedCredit {
    std::string key;         // the goal's backend key, "mission1"
    std::string owner;       // the claiming account's player id; empty: not known
    bool confirmed = false;  // the claimed flag is known to be stored
    int given = 0;           // parts of the reward the backend has confirmed
    std::string requestId;   // of the credit being asked for; empty: none yet

    bool operator==(const OwedCredit&) const = default;
};

// The part of an entry to ask the backend for next.
struct OwedPart {
    std::string key;
    std::string owner;
    int part = 0;  // 0-based: the magic set's item part + 1
    // The entry's request id and the part ("<id>.<part>"), empty while the entry has none: the
    // same for every try of one change, so a backend that applied it answers the retry without
    // applying it again.
    std::string requestId;

    bool operator==(const OwedPart&) const = default;
};

class OwedCredits {
public:
    // Entries that are not a key of letters, digits and "_" with an id of the same and "-", or
    // whose part count is no small number (a damaged text), are left out.
    static OwedCredits fromText(std::string_view text);
    std::string text() const;
    // The text form without the player ids (what a test script can expect whatever id a
    // server gave), and the entries of one account.
    std::string keysText() const;
    OwedCredits ofOwner(const std::string& owner) const;

    // `owner` (the player id of the account signed in, empty when not known) claims: owed from
    // now on, unconfirmed until the flag write answers. A claim made again while its entry is
    // unconfirmed (an earlier write failed) is the same claim: no second entry.
    void claimed(const std::string& key, const std::string& owner);
    // The flag write answered that it stored the flag: the entry is owed for good. A write that
    // failed changes nothing: a reply lost after the backend stored the flag looks the same as
    // a refusal, so only the flag read back (settle) may remove the entry.
    void flagStored(const std::string& key, const std::string& owner);

    // The flags of the account `signedIn` as the backend holds them. Its entries left
    // unconfirmed by an earlier run: a claimed flag confirms one, an unclaimed flag means the
    // write never arrived and removes it. Entries of no known account are judged the same way
    // and, once confirmed with a claimed flag, become `signedIn`'s (when it is known). Entries
    // of other accounts are left as they are. `flagOf` answers nullopt for a key it cannot
    // judge now (a claim of this run still on its way), which is left as it is. True when
    // something changed.
    bool settle(const std::string& signedIn,
                const std::function<std::optional<Flag>(const std::string& key)>& flagOf);

    // The next part to ask for: of a confirmed entry of `signedIn` whose flag `isClaimed` there.
    // Entries of other accounts wait for theirs; an entry of no known account is due only while
    // no id is known either (`signedIn` empty). nullopt when none is due.
    std::optional<OwedPart> nextDue(
        const std::string& signedIn,
        const std::function<bool(const std::string& key)>& isClaimed) const;

    // The next part of `signedIn`'s due entry, without a request id yet, gets `requestId`
    // (made by the caller: a new random id). True when one did. The id stays with the entry
    // whatever the answers: a refusal the backend gave before looking at the id (an expired
    // session) may follow a try that was applied, so a new id could apply it twice.
    bool giveRequestId(const std::string& signedIn,
                       const std::function<bool(const std::string& key)>& isClaimed,
                       const std::string& requestId);

    // The backend confirmed `part` of a reward of `parts` parts: the entry counts it, and goes
    // with its last part. True when that was the last part. A part that is not the next one of
    // any entry (an answer confirmed twice) changes nothing.
    bool paid(const OwedPart& part, int parts);

    bool empty() const { return entries_.empty(); }
    const std::vector<OwedCredit>& entries() const { return entries_; }

private:
    std::vector<OwedCredit> entries_;
};

}  // namespace vantor::achievements
