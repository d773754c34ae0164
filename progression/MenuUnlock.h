#pragma once
// Which play modes the menu opens as the best scores grow, and which one-time notices it shows:
// a plain function of the loaded records and the player's notice flags. ScoreManager applies
// the result to the lock covers and notices of the menu.

#include <optional>

#include "progression/ScoreRecords.h"

namespace vantor::unlock {

// A mode opens at this best in the mode before it.
constexpr int kOpenScore = 3000;

struct Flags {
    int getstart = 0;
    int mastermenuon = 0;
    int tutorial = 0;
    int moveopenui = 0;
    int timeopenui = 0;
};

// What to show (true) or hide (false); an empty entry leaves the object as it is.
struct Shown {
    std::optional<bool> StartUI, Movebutton, MoveOpenUI, Timebutton, TimeOpenUI, Attackbutton,
        UnlockMasterBtn, MasterOpenUI;
};

struct Step {
    Flags flags;
    Shown shown;
};

// `getstart` and `masterchk` are the backend's values of those keys; `beginnerClaimed` is the
// beginner achievement (false while no achievement manager exists).
Step menuUnlock(const scores::ScoreRecords& records, Flags flags, int getstart, int masterchk,
                bool beginnerClaimed);

}  // namespace vantor::unlock
