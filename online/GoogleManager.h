#pragma once
// Google Play Games achievements and the leaderboard, over the sign-in provider: the seven
// achievements (the six campaign missions and the master clear), the free-mode score, and the
// provider's own achievement and leaderboard screens. Callers decide when, and call it only for
// a Google Play Games player; results are ignored and nothing is retried.

#include "engine/Component.h"

namespace vantor {

class GoogleManager : public Component {
public:
    static GoogleManager* instance;
    static constexpr int kAchievements = 7;

    const char* className() const override { return "GoogleManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    // UnlockAchievement_1 … UnlockAchievement_7: achievement `number` reported at 100.
    void UnlockAchievement(int number);
    // The board's current score to the leaderboard.
    void AddLeaderboard_1();
    // `score` to the leaderboard: a verified game's, once the server has ranked it.
    void postScore(long score);
    void ShowAchievementUI();
    void ShowLeaderboardUI();
};

}  // namespace vantor
