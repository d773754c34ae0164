/*
 * Fills and dresses one row of the ranking list and relays the press that watches its player's
 * stored game. The ranking fetch calls fill() with the entry's texts, and start() runs SetUp(),
 * which reads the rank back from the row's own text to pick colour, title and highlight. When the
 * backend later reports a stored game, offerWatching() notes the statistic and shows the button.
 * The button's press reaches Watch() through a small component that looks up its parent row.
 */
#include "online/LearderboardListing.h"

#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/Widgets.h"
#include "online/LoginManager.h"
#include "online/RankTitles.h"

namespace vantor {
namespace {

// Bright enough to read on the dark rows; the names are what the colours are.
Color colourOf(rankings::TitleColour colour) {
    switch (colour) {
        case rankings::TitleColour::Yellow:
            return {1.0f, 0.88f, 0.3f, 1};
        case rankings::TitleColour::Green:
            return {0.37f, 0.88f, 0.42f, 1};
        case rankings::TitleColour::Blue:
            return {0.35f, 0.66f, 1.0f, 1};
        case rankings::TitleColour::White:
            break;
    }
    return {1, 1, 1, 1};
}

}  // namespace

// Null when the child is missing or carries no Text, so callers test the result and a text that is
// not there is passed over.
Text* LearderboardListing::text(const char* child) const {
    GameObject* o = gameObject().findChild(child);
    return o ? o->getComponent<Text>() : nullptr;
}

void LearderboardListing::fill(const std::string& displayName, const std::string& shownName,
                               const rankings::RowTexts& texts) {
    displayName_ = displayName;
    shownName_ = shownName;
    filled_ = true;
    // Pointers avoid copying the strings; they point into the arguments, which outlive the loop.
    const std::pair<const char*, const std::string*> shown[] = {
        {"DisplayNameText", &shownName},
        {"playerRankText", &texts.rank},
        {"playerScoreText", &texts.score},
        {"timescoreTxt", &texts.timeScore},
    };
    for (const auto& [child, value] : shown) {
        if (Text* t = text(child)) t->text = *value;
    }
}

void LearderboardListing::SetUp() {
    Text* rank = text("playerRankText");
    // The rank is taken from the widget, not from fill(), so a row that was never filled is
    // dressed by whatever text it holds.
    const std::string rankText = rank ? rank->text : std::string();
    if (rank) {
        if (auto colour = rankings::rankTextColour(rankText)) rank->color = colourOf(*colour);
    }
    // A guest's row shows a stand-in name but has no display name to match.
    Text* name = text("DisplayNameText");
    // filled_ tells a guest's empty display name from a row that was never filled; only the latter
    // falls back to the text on show.
    myname = filled_ ? displayName_ : name ? name->text : std::string();
    const std::string own = LoginManager::instance ? LoginManager::instance->myname : std::string();
    if (GameObject* highlight = gameObject().findChild("mycolor"))
        highlight->setActive(rankings::isOwnRow(myname, own));
    // A rank text that gives no position, or a position without a title, leaves TitleText as it
    // was.
    const auto position = rankings::positionOf(rankText);
    const auto title = position ? rankings::rankTitle(*position) : std::nullopt;
    Text* titleText = text("TitleText");
    if (title && titleText) {
        titleText->text = rankings::titleText(*title, engine().prefs().getInt("Lang", 0));
        titleText->color = colourOf(title->colour);
    }
}

void LearderboardListing::offerWatching(const std::string& statistic) {
    statistic_ = statistic;
    if (GameObject* watch = gameObject().findChild("WatchBtn")) watch->setActive(true);
}

void LearderboardListing::Watch() {
    // statistic_ is empty until offerWatching() has set it, so an early press asks for nothing.
    if (statistic_.empty() || !LoginManager::instance) return;
    LoginManager::instance->watchStoredGame(playerId, statistic_, shownName_);
}

void LearderboardListing::describe(Binder& b) {
    b.field("myname", myname);
    b.field("playerId", playerId);
    b.handler("Watch", [this] { Watch(); });
}

namespace {

// The row's watch control: its press is the row's (a button answers on its own object).
class LearderboardWatch : public Component {
public:
    const char* className() const override { return "LearderboardWatch"; }
    void describe(Binder& b) override {
        b.handler("Watch", [this] {
            GameObject* row = gameObject().parent();
            if (auto* listing = row ? row->getComponent<LearderboardListing>() : nullptr)
                listing->Watch();
        });
    }
};

}  // namespace

void registerLearderboardListing(Engine& engine) {
    engine.registerComponent("LearderboardListing", [](const nlohmann::json&) {
        return std::make_unique<LearderboardListing>();
    });
    engine.registerComponent("LearderboardWatch", [](const nlohmann::json&) {
        return std::make_unique<LearderboardWatch>();
    });
}

}  // namespace vantor
