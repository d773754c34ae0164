#pragma once
// One row of the ranking panel, made from the row template for each entry: its rank, display
// name, score or time, and the title of its position. Once shown it colours the top three
// ranks, gives the title in the player's language and lights `mycolor` on the player's own
// row (the display name the login manager received in the profile).
//
// Children found by name: playerRankText, DisplayNameText, playerScoreText, timescoreTxt,
// TitleText (texts), the highlight mycolor, and WatchBtn, shown on a row whose player has a
// stored game to watch.

#include <string>

#include "engine/Component.h"
#include "online/LeaderboardRows.h"

namespace vantor {

class Text;

class LearderboardListing : public Component {
public:
    const char* className() const override { return "LearderboardListing"; }
    void start() override { SetUp(); }
    void describe(Binder& binder) override;

    // The texts of an entry, set by the fetch before the row is first shown: `shownName` in the
    // name text, `displayName` (empty for a guest) the name the own-row check compares.
    void fill(const std::string& displayName, const std::string& shownName,
              const rankings::RowTexts& texts);
    // Colours, own-row highlight and title from the texts the row holds.
    void SetUp();
    // The row's player has a stored game of `statistic`: WatchBtn offers to watch it.
    void offerWatching(const std::string& statistic);
    // WatchBtn's press: the ranking fetches the game and opens it on the board.
    void Watch();

    std::string playerId;  // the row's PlayFabId
    std::string myname;  // the row's display name

private:
    Text* text(const char* child) const;

    std::string displayName_;
    std::string shownName_;
    std::string statistic_;  // of the stored game offered
    bool filled_ = false;
};

void registerLearderboardListing(Engine& engine);

}  // namespace vantor
