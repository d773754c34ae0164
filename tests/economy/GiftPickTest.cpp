// The gift's random pick: one reward of the list on screen at a time, each granted exactly once
// per opening, both drawn over many openings; an empty list picks nothing.

#include <gtest/gtest.h>

#include "economy/EconomyComponents.h"
#include "economy/GiftReward.h"
#include "economy/LootBox.h"
#include "economy/StaminaManager.h"
#include "engine/GameObject.h"
#include "tests/app/ShellFixture.h"

namespace vantor::testing {
namespace {

// The panel and both rewards start inactive, so a reward comes into view when its own flag and the
// panel's are both set. The two grants differ in size, which lets the energy total tell which one
// was given. BoxList is empty for the second test.
constexpr const char* kScene = R"({"objects": [
  {"name": "StaminaManager", "components": [{"type": "StaminaManager"}]},
  {"name": "LootBox", "components": [{"type": "LootBox",
     "GiftList": ["Reward10", "Reward20"], "BoxList": []}]},
  {"name": "GiftUI", "active": false, "children": [
    {"name": "Reward10", "active": false,
     "components": [{"type": "GiftReward", "grant": ["StaminaManager.Energy10"]}]},
    {"name": "Reward20", "active": false,
     "components": [{"type": "GiftReward", "grant": ["StaminaManager.Energy20"]}]}
  ]}
]})";

class GiftPick : public ::testing::Test {
protected:
    // The component types have to be registered before the scene that names them is opened. The
    // cast gives null if the scene has no LootBox, so the tests assert box before they use it.
    GiftPick() {
        registerEconomy(*shell.engine);
        shell.writeScene("gifts", kScene);
        shell.engine->random().seed(3);
        shell.open("gifts");
        box = dynamic_cast<LootBox*>(shell.engine->manager("LootBox"));
    }
    GiftReward& reward(const char* name) {
        return *shell.engine->findAny(name)->getComponent<GiftReward>();
    }
    void setShown(const char* name, bool shown) { shell.engine->findAny(name)->setActive(shown); }

    ShellFixture shell;
    LootBox* box = nullptr;
};

TEST_F(GiftPick, EachOpeningGrantsThePickedRewardOnce) {
    ASSERT_NE(box, nullptr);
    ASSERT_NE(StaminaManager::instance, nullptr);
    int picked10 = 0, picked20 = 0;
    for (int opening = 0; opening < 20; ++opening) {
        // Both totals are read before the pick, so a grant counts for this opening whether it
        // comes with the pick or with the showing of the panel.
        const int energyBefore = StaminaManager::instance->totalEnergy;
        const int grantsBefore = reward("Reward10").granted + reward("Reward20").granted;
        box->Gift();  // picked while the panel is still hidden, as the gift button does
        setShown("GiftUI", true);
        const bool ten = box->lastGift == "Reward10";
        // These look at the rewards' own flags, because the one not picked must be switched off
        // again. Left on from an earlier opening, it would be shown together with the new pick.
        EXPECT_EQ(shell.engine->findAny("Reward10")->activeSelf(), ten);
        EXPECT_EQ(shell.engine->findAny("Reward20")->activeSelf(), !ten);
        EXPECT_EQ(reward("Reward10").granted + reward("Reward20").granted, grantsBefore + 1);
        EXPECT_EQ(StaminaManager::instance->totalEnergy, energyBefore + (ten ? 10 : 20));
        (ten ? picked10 : picked20) += 1;
        // Closing the panel gives the next round the same start as the first: a pick behind a
        // hidden panel, then a fresh showing.
        setShown("GiftUI", false);
    }
    // A pick stuck on one reward would leave a count at 0. With an even draw, 20 openings miss one
    // of the two about once in 500,000 runs.
    EXPECT_GT(picked10, 0);
    EXPECT_GT(picked20, 0);
}

TEST_F(GiftPick, AnEmptyListPicksNothing) {
    ASSERT_NE(box, nullptr);
    // Box draws from BoxList, so the filled GiftList must not serve in its place and both rewards
    // stay off.
    box->Box();
    EXPECT_EQ(box->lastBox, "");
    EXPECT_FALSE(shell.engine->findAny("Reward10")->activeSelf());
    EXPECT_FALSE(shell.engine->findAny("Reward20")->activeSelf());
}

}  // namespace
}  // namespace vantor::testing
