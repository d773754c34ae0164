// Which of a panel's house ads the desktop's ad service shows at its turn.

#include "platform/DesktopAds.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(DesktopAds, APanelShowsTheFirstOpenHouseAdFromItsTurn) {
    struct Case {
        int turn;
        std::vector<bool> open;
        std::optional<int> shown;
    };
    const Case cases[] = {
        {0, {true, true, true, true}, 0},
        {2, {true, true, true, true}, 2},
        // A new player: every mode locked, only the shop open, whatever the turn.
        {0, {false, false, false, true}, 3},
        {1, {false, false, false, true}, 3},
        {3, {false, false, false, true}, 3},
        // Round the list past the end.
        {3, {true, false, true, false}, 0},
        {1, {true, false, true, false}, 2},
        // A turn beyond the list counts round it.
        {6, {false, true, true, false}, 2},
        {-1, {false, true, false, false}, 1},
        // Nothing open: nothing shown.
        {0, {false, false, false, false}, std::nullopt},
        {0, {}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(openHouseAdFrom(c.turn, c.open), c.shown) << "turn " << c.turn;
}

}  // namespace
}  // namespace vantor
