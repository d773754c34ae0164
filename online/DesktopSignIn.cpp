/*
 * Turns an account name typed into a scene panel into a signed-in Google or Facebook user. A
 * provider's login hands a callback to the shared panel's ask(); the Confirm and Cancel buttons
 * reach that panel through its static instance and run the callback with the name or with nothing.
 * The provider then derives its user id from the name and calls its own caller last. Unlocked
 * achievements and scores are kept in the preferences as comma-joined lists under the Google user
 * id, and the two list screens read them back. DesktopSignInProviders owns the panel both
 * providers refer to.
 */
#include "online/DesktopSignIn.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <memory>

#include "app/LocalizedText.h"
#include "app/Settings.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/InputField.h"
#include "engine/SceneHelpers.h"
#include "engine/Widgets.h"
#include "online/SignInProviders.h"

namespace vantor {
namespace {

// FNV-1a, 64 bits: the same name gives the same id on every machine and build.
std::uint64_t nameHash(const std::string& name, std::string_view salt) {
    // The salt is hashed before the name, so one name gives unrelated ids for the two providers.
    // Changing a salt or a constant would give every known name a new id.
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&](unsigned char c) {
        hash ^= c;
        hash *= 1099511628211ull;
    };
    for (unsigned char c : salt)
        add(c);
    for (unsigned char c : name)
        add(static_cast<unsigned char>(std::tolower(c)));
    return hash;
}

// Empty pieces are dropped: "a,,b," gives "a" and "b", and an empty text gives an empty list.
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) out.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return out;
}

}  // namespace

DesktopSignInPanel* DesktopSignInPanel::instance = nullptr;

DesktopSignInPanel::DesktopSignInPanel(Engine& engine) : engine_(engine) {
    instance = this;
}

DesktopSignInPanel::~DesktopSignInPanel() {
    // A panel created later may have taken over the pointer; it then stays registered.
    if (instance == this) instance = nullptr;
}

bool DesktopSignInPanel::validAccountName(const std::string& name) {
    if (name.size() < 3 || name.size() > 16) return false;
    // The unsigned char parameter matters: std::isalnum is undefined for negative char values.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isalnum(c); });
}

std::string DesktopSignInPanel::googleUserId(const std::string& name) {
    // Room for "g", 16 hex digits and the terminating zero, 18 characters in all.
    char id[20];
    std::snprintf(id, sizeof id, "g%016llx",
                  static_cast<unsigned long long>(nameHash(name, "play-games:")));
    return id;
}

// The remainder is at most 8999999999999999, so the sum runs from 1000000000000000 to
// 9999999999999999.
std::string DesktopSignInPanel::facebookUserId(const std::string& name) {
    // Sixteen digits, never a leading zero.
    const std::uint64_t digits =
        1000000000000000ull + nameHash(name, "facebook:") % 9000000000000000ull;
    return std::to_string(digits);
}

std::string DesktopSignInPanel::rememberedName(const std::string& provider) const {
    const std::string name = engine_.prefs().getString("StandIn." + provider + ".account");
    // The preference is checked again on reading, so a missing or altered value offers an empty
    // field instead of a name confirm() would reject.
    return validAccountName(name) ? name : std::string();
}

bool DesktopSignInPanel::ask(const std::string& provider, Answer answer) {
    GameObject* panel = engine_.findAny("ProviderSignInUI");
    // Returns before the answer is stored, so the caller has to finish its login itself when it
    // gets false.
    if (!panel) return false;
    pending_ = std::move(answer);
    provider_ = provider;
    showObject(engine_, "ProviderSignInGoogle", provider == "Google");
    showObject(engine_, "ProviderSignInFacebook", provider == "Facebook");
    // Clears the hint a rejected name may have left from an earlier time.
    showObject(engine_, "ProviderSignInHint", false);
    // Only the game server is ever reached: the one inside the game, or BackendUrl's.
    setObjectTextKey(
        engine_, "ProviderSignInFoot",
        Settings::current().BackendUrl.empty() ? "provider_foot_local" : "provider_foot_remote");
    panel->setActive(true);
    if (GameObject* input = engine_.findAny("ProviderAccountInput")) {
        if (auto* field = input->getComponent<InputField>()) {
            field->setText(rememberedName(provider));
            engine_.setFocusedField(field);
        }
    }
    return true;
}

void DesktopSignInPanel::confirm() {
    std::string name;
    if (GameObject* input = engine_.findAny("ProviderAccountInput")) {
        if (auto* field = input->getComponent<InputField>()) name = field->text();
    }
    // A missing input field leaves the name empty, which fails here too. The answer stays pending,
    // so the player can correct the name and confirm again.
    if (!validAccountName(name)) {
        showObject(engine_, "ProviderSignInHint", true);
        return;
    }
    // Closed before the answer runs; otherwise a panel reopened by that answer would be hidden
    // again.
    showObject(engine_, "ProviderSignInUI", false);
    engine_.prefs().setString("StandIn." + provider_ + ".account", name);
    engine_.prefs().save();
    // Move out first: the answer may ask again.
    Answer answer = std::move(pending_);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; a further
    // press then finds nothing to call.
    pending_ = nullptr;
    if (answer) answer(name);
}

// Leaves the remembered name as it was; whatever was typed is dropped.
void DesktopSignInPanel::cancel() {
    showObject(engine_, "ProviderSignInUI", false);
    Answer answer = std::move(pending_);
    pending_ = nullptr;
    if (answer) answer(std::nullopt);
}

void DesktopGoogleSignIn::authenticate(Done done) {
    // The id and name are set before done runs, so the caller can already read userId() and
    // userName() in it.
    const bool asked = panel_.ask("Google", [this, done](std::optional<std::string> name) {
        if (name) {
            id_ = DesktopSignInPanel::googleUserId(*name);
            name_ = *name;
        }
        if (done) done(name.has_value());
    });
    // Without a panel the callback above never runs, so the failure is reported here, before
    // authenticate() returns.
    if (!asked && done) done(false);
}

// Only the session ends: the stored lists stay under the user's id and are found again when the
// same name signs in.
void DesktopGoogleSignIn::signOut() {
    id_.clear();
    name_.clear();
}

// While signed out the id part of the key is empty; the report methods never write under that key,
// because they require a signed-in user.
std::vector<std::string> DesktopGoogleSignIn::stored(const std::string& what) const {
    return splitList(panel_.engine().prefs().getString("PlayGames." + id_ + "." + what));
}

// Replaces the whole list, so callers read, change and write it back. Values must not contain a
// comma, or stored() would split them.
void DesktopGoogleSignIn::store(const std::string& what, const std::vector<std::string>& values) {
    std::string joined;
    for (const auto& v : values)
        joined += (joined.empty() ? "" : ",") + v;
    Prefs& prefs = panel_.engine().prefs();
    prefs.setString("PlayGames." + id_ + "." + what, joined);
    prefs.save();
}

void DesktopGoogleSignIn::reportProgress(const std::string& achievementId, double progress,
                                         Done done) {
    // Partial progress is not recorded: 99.0 answers false and leaves the list alone.
    const bool ok = isAuthenticated() && progress >= 100.0 && !achievementId.empty();
    if (ok) {
        auto unlocked = stored("unlocked");
        // An achievement already unlocked is not added twice, yet the report still counts as a
        // success.
        if (std::find(unlocked.begin(), unlocked.end(), achievementId) == unlocked.end()) {
            unlocked.push_back(achievementId);
            store("unlocked", unlocked);
        }
    }
    if (done) done(ok);
}

void DesktopGoogleSignIn::reportScore(long score, const std::string& leaderboardId, Done done) {
    const bool ok = isAuthenticated() && score >= 0 && !leaderboardId.empty();
    if (ok) {
        // Compared as numbers, since as text "90" would sort above "120".
        std::vector<long> scores;
        for (const auto& s : stored("scores"))
            scores.push_back(std::atol(s.c_str()));
        scores.push_back(score);
        // Sorting through reverse iterators puts the highest score first, the order
        // showLeaderboardUI() relies on.
        std::sort(scores.rbegin(), scores.rend());
        // With ten scores kept, an eleventh below them all is dropped again, and done still gets
        // true. Equal scores each keep a place.
        if (scores.size() > kScoresKept) scores.resize(kScoresKept);
        std::vector<std::string> texts;
        for (long s : scores)
            texts.push_back(std::to_string(s));
        store("scores", texts);
    }
    if (done) done(ok);
}

void DesktopGoogleSignIn::showList(const char* heading, const std::vector<std::string>& lines) {
    Engine& engine = panel_.engine();
    // Converted to std::string so that the characters are compared, not the pointers.
    showObject(engine, "PlayGamesAchievementsTitle", std::string(heading) == "achievements");
    showObject(engine, "PlayGamesLeaderboardTitle", std::string(heading) == "leaderboard");
    std::string text;
    for (const auto& line : lines)
        text += (text.empty() ? "" : "\n") + line;
    if (text.empty()) text = localizedText("pg_empty", "Nothing yet.");
    setObjectText(engine, "PlayGamesList", text);
    showObject(engine, "PlayGamesUI", true);
}

void DesktopGoogleSignIn::showAchievementsUI() {
    const Settings& settings = Settings::current();
    // The order gives the number in the text key: an id equal to AchievementId3 is found at i = 2
    // and uses "pg_achievement3".
    const std::string* ids[] = {&settings.AchievementId1, &settings.AchievementId2,
                                &settings.AchievementId3, &settings.AchievementId4,
                                &settings.AchievementId5, &settings.AchievementId6,
                                &settings.AchievementId7};
    std::vector<std::string> lines;
    for (const auto& id : stored("unlocked")) {
        // An id that matches none of the settings is listed as it is.
        std::string line = id;
        for (int i = 0; i < 7; ++i) {
            if (*ids[i] == id) {
                const std::string key = "pg_achievement" + std::to_string(i + 1);
                line = localizedText(key, "Achievement " + std::to_string(i + 1));
            }
        }
        lines.push_back(line);
    }
    showList("achievements", lines);
}

void DesktopGoogleSignIn::showLeaderboardUI() {
    std::vector<std::string> lines;
    int place = 0;
    // The stored order is already the ranking, so counting is enough: scores 120 and 90 become "1.
    // 120" and "2.  90".
    for (const auto& score : stored("scores"))
        lines.push_back(std::to_string(++place) + ".  " + score);
    showList("leaderboard", lines);
}

void DesktopFacebookSignIn::init(InitDone onInitComplete, HideHandler onHide) {
    // Set before the callback, which runs inside this call and may ask isInitialized().
    initialized_ = true;
    onHide_ = std::move(onHide);
    if (onInitComplete) onInitComplete();
}

void DesktopFacebookSignIn::logInWithReadPermissions(const std::vector<std::string>&,
                                                     LoginDone done) {
    // The login covers the game, as the real one does: the game is told it is hidden.
    HideHandler hide = onHide_;
    // A copy of the handler is used throughout, so the same one hears both false and true even if
    // init() replaces onHide_ while the panel is open.
    if (hide) hide(false);
    const bool asked = panel_.ask("Facebook", [this, hide, done](std::optional<std::string> name) {
        if (name) {
            id_ = DesktopSignInPanel::facebookUserId(*name);
            name_ = *name;
        }
        // The game is shown again before done runs, on cancelling as well; done then learns the
        // outcome from isLoggedIn().
        if (hide) hide(true);
        if (done) done();
    });
    // No panel came up, so the hiding is undone here; otherwise the game would go on believing it
    // is hidden.
    if (!asked) {
        if (hide) hide(true);
        if (done) done();
    }
}

void OfflineProviderPanels::describe(Binder& b) {
    // The panel is looked up at each press, not when binding, so the buttons do nothing while no
    // panel exists.
    b.handler("Confirm", [] {
        if (DesktopSignInPanel::instance) DesktopSignInPanel::instance->confirm();
    });
    b.handler("Cancel", [] {
        if (DesktopSignInPanel::instance) DesktopSignInPanel::instance->cancel();
    });
    b.handler("ClosePlayGames", [this] {
        if (GameObject* o = engine().findAny("PlayGamesUI")) o->setActive(false);
    });
}

DesktopSignInProviders::DesktopSignInProviders(Engine& engine) : panel_(engine) {
    SignInProviders::install(std::make_unique<DesktopGoogleSignIn>(panel_),
                             std::make_unique<DesktopFacebookSignIn>(panel_));
}

DesktopSignInProviders::~DesktopSignInProviders() {
    // Runs before the member panel_ is destroyed, which matters because both providers hold a
    // reference to it.
    SignInProviders::reset();
}

}  // namespace vantor
