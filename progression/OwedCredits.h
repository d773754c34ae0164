#pragma once
// The ruby rewards of claimed achievements that the backend has not confirmed yet, as the save
// record keeps them (GameData::owedRubies), so that a credit refused or cut off by a closed game
// is paid at the next chance instead of being lost, and paid once.
//
// One entry per claim, named by the goal's backend key. An entry is made before the claimed
// flag is written; while that write has not answered it is "unconfirmed", because the game may
// close before it does and only the backend's flag can tell then whether the claim happened.
// The text form is the keys separated by commas, an unconfirmed one ending in "?":
// "mission1,adviewchk?". An entry leaves only when the backend confirmed its credit.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progression/AchievementRules.h"

namespace vantor::achievements {

struct OwedCredit {
    std::string key;         // the goal's backend key, "mission1"
    bool confirmed = false;  // the claimed flag is known to be stored

    bool operator==(const OwedCredit&) const = default;
};

class OwedCredits {
public:
    // Entries that are not a key of letters, digits and "_" (a damaged text) are left out.
    static OwedCredits fromText(std::string_view text);
    std::string text() const;

    // The player claims: owed from now on, unconfirmed until the flag write answers.
    void claimed(const std::string& key);
    // The flag write answered: stored makes the entry owed for good, refused removes it (the
    // goal stays claimable and nothing was earned).
    void flagStored(const std::string& key);
    void flagRefused(const std::string& key);

    // The flags as the backend holds them, for entries left unconfirmed by an earlier run:
    // a claimed flag confirms the entry, an unclaimed one means the write never arrived and
    // removes it. `flagOf` answers nullopt for a key it cannot judge now (a claim of this run
    // still on its way), which is left as it is. True when something changed.
    bool settle(const std::function<std::optional<Flag>(const std::string& key)>& flagOf);

    // The next credit to ask for: a confirmed entry whose flag `isClaimed` here (an entry of
    // another account on this device waits for that account). nullopt when none is due.
    std::optional<std::string> nextDue(
        const std::function<bool(const std::string& key)>& isClaimed) const;

    // The backend confirmed one credit of `key`: its entry goes.
    void paid(const std::string& key);

    bool empty() const { return entries_.empty(); }
    const std::vector<OwedCredit>& entries() const { return entries_; }

private:
    std::vector<OwedCredit> entries_;
};

}  // namespace vantor::achievements
