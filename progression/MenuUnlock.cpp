/*
 * Decides which menu buttons and one-time notices a player's scores call for, and returns them
 * with the updated flags. The blocks of menuUnlock run from the first mode to the campaign and
 * later ones overwrite earlier ones, so their order is part of the rule. The caller's flags are
 * taken by value, so a notice stays seen only if the returned ones are kept.
 */
#include "progression/MenuUnlock.h"

namespace vantor::unlock {
namespace {

// A one-time notice: shown the first time, hidden ever after.
void once(std::optional<bool>& notice, int& seen) {
    notice = seen != 1;
    seen = 1;
}

}  // namespace

Step menuUnlock(const scores::ScoreRecords& r, Flags flags, int getstart, int masterchk,
                bool beginnerClaimed) {
    Step step;
    Shown& shown = step.shown;
    flags.getstart = getstart;
    if (getstart == 0) shown.StartUI = true;
    flags.mastermenuon = masterchk;

    // Has to follow the copy of masterchk above, which would otherwise undo the reset of
    // mastermenuon.
    if (r.practicescore == 0) {
        // A player who has not played yet starts with the tutorial.
        flags.tutorial = 1;
        flags.moveopenui = 0;
        flags.timeopenui = 0;
        flags.mastermenuon = 0;
    }
    if (r.practicescore >= kOpenScore) {
        shown.Movebutton = false;
        once(shown.MoveOpenUI, flags.moveopenui);
    }
    // Replaces the move notice the block above may just have raised, so a player who qualifies for
    // both sees only the time notice.
    if (r.movescore >= kOpenScore) {
        flags.moveopenui = 1;
        shown.MoveOpenUI = false;
        shown.Timebutton = false;
        once(shown.TimeOpenUI, flags.timeopenui);
    }
    if (r.practicescore >= kOpenScore && r.timescore >= kOpenScore && r.movescore >= kOpenScore) {
        flags.moveopenui = 1;
        flags.timeopenui = 1;
        shown.MoveOpenUI = false;
        shown.TimeOpenUI = false;
        shown.Attackbutton = false;
        shown.UnlockMasterBtn = false;
        if (beginnerClaimed) {
            shown.MasterOpenUI = false;
        } else {
            once(shown.MasterOpenUI, flags.mastermenuon);
        }
    }
    // Comes last so that any score in this entry silences all three notices, whatever the blocks
    // above decided.
    if (r.campaign[1] > 0) {
        flags.mastermenuon = 1;
        flags.moveopenui = 1;
        flags.timeopenui = 1;
        shown.MasterOpenUI = false;
        shown.MoveOpenUI = false;
        shown.TimeOpenUI = false;
    }
    step.flags = flags;
    return step;
}

}  // namespace vantor::unlock
