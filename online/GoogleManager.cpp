/*
 * Forwards achievement, score and screen requests from named scene handlers or direct calls to the
 * current Google provider. The provider is fetched anew on each call, and ids come from the
 * current settings.
 */
#include "online/GoogleManager.h"

#include <string>

#include "app/Settings.h"
#include "board/GameManager.h"
#include "engine/Binder.h"
#include "online/GoogleSignIn.h"
#include "online/SignInProviders.h"

namespace vantor {

GoogleManager* GoogleManager::instance = nullptr;

void GoogleManager::awake() {
    instance = this;
}

void GoogleManager::onDestroy() {
    // Leaves the pointer alone if another manager has since awoken.
    if (instance == this) instance = nullptr;
}

void GoogleManager::UnlockAchievement(int number) {
    const Settings& s = Settings::current();
    const std::string* ids[kAchievements] = {
        &s.AchievementId1, &s.AchievementId2, &s.AchievementId3, &s.AchievementId4,
        &s.AchievementId5, &s.AchievementId6, &s.AchievementId7};
    // Numbers count from 1, so 7 reads ids[6]; others are ignored.
    if (number < 1 || number > kAchievements) return;
    SignInProviders::google().reportProgress(*ids[number - 1], 100.0, [](bool) {});
}

void GoogleManager::AddLeaderboard_1() {
    // Without a board the score sent is 0.
    postScore(GameManager::instance ? GameManager::instance->scoring.score : 0);
}

void GoogleManager::postScore(long score) {
    SignInProviders::google().reportScore(score, Settings::current().LeaderboardId1, [](bool) {});
}

void GoogleManager::ShowAchievementUI() {
    SignInProviders::google().showAchievementsUI();
}

void GoogleManager::ShowLeaderboardUI() {
    SignInProviders::google().showLeaderboardUI();
}

void GoogleManager::describe(Binder& b) {
    // n is captured by value, because the handlers run after the loop has ended.
    for (int n = 1; n <= kAchievements; ++n)
        b.handler("UnlockAchievement_" + std::to_string(n), [this, n] { UnlockAchievement(n); });
    b.handler("AddLeaderboard_1", [this] { AddLeaderboard_1(); });
    b.handler("ShowAchievementUI", [this] { ShowAchievementUI(); });
    b.handler("ShowLeaderboardUI", [this] { ShowLeaderboardUI(); });
}

}  // namespace vantor
