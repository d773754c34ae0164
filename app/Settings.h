#pragma once
// The values a deployment chooses — the save pass phrase, account affixes, web pages, store and
// advertising ids, Google Play Games ids, the backend — read at start-up from a flat JSON object.
// assets/settings.json ships every key with the default below; `--settings FILE` or the
// environment variable VANTOR_SETTINGS replaces it. A file may leave keys out (they keep their
// defaults) but may not name a key that does not exist or give a key a non-text value: a
// deployment that misspells a key should hear about it before players do.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// X(key, default). The shipped assets/settings.json holds the same keys and values.
#define VANTOR_SETTINGS_ENTRIES(X)                                           \
    X(PASSWORD, "quartzmeadow82690")                                         \
    X(GuestEmailSuffix, "x@vantor-runes.example")                            \
    X(LinkedEmailSuffix, "a1@vantor-runes.example")                          \
    X(GuestPasswordSuffix, "#7V")                                            \
    X(LinkedPasswordAffix, "!R")                                             \
    X(LinkedUserNameSuffix, "V")                                             \
    X(GoogleJoinPage, "https://vantor-runes.example/join/google")            \
    X(FacebookJoinPage, "https://vantor-runes.example/join/facebook")        \
    X(StorePackageId, "com.vantorrunes.game")                                \
    X(NetworkTimeUrl, "") /* empty: the backend's GET /time */               \
    X(FreeMagicCurrency, "FM")                                               \
    X(AdMobAppId, "ca-app-pub-3940256099942544~3347511713")                  \
    X(RewardedUnitId, "ca-app-pub-3940256099942544/5224354917")              \
    X(InterstitialUnitId, "ca-app-pub-3940256099942544/1033173712")          \
    X(BannerUnitId, "ca-app-pub-3940256099942544/6300978111")                \
    X(AchievementId1, "CgkIVantorRunesA01")                                  \
    X(AchievementId2, "CgkIVantorRunesA02")                                  \
    X(AchievementId3, "CgkIVantorRunesA03")                                  \
    X(AchievementId4, "CgkIVantorRunesA04")                                  \
    X(AchievementId5, "CgkIVantorRunesA05")                                  \
    X(AchievementId6, "CgkIVantorRunesA06")                                  \
    X(AchievementId7, "CgkIVantorRunesA07")                                  \
    X(LeaderboardId1, "CgkIVantorRunesL01")                                  \
    X(PrivacyPolicyUrl, "https://vantor-runes.example/privacy")              \
    X(BackendTitleId, "VANTOR")                                              \
    X(BackendUrl, "")              /* empty: start the embedded server */    \
    X(BackendTimeoutSeconds, "10") /* each backend call, connect included */ \
    X(BackendTitleFile, "")        /* the embedded server's title; empty: the one installed */

struct SettingsLoad;

struct Settings {
#define VANTOR_SETTINGS_MEMBER(key, value) std::string key = value;
    VANTOR_SETTINGS_ENTRIES(VANTOR_SETTINGS_MEMBER)
#undef VANTOR_SETTINGS_MEMBER

    bool operator==(const Settings&) const = default;

    // The keys in list order, and access by key text (nullptr for an unknown key).
    static const std::vector<std::string_view>& keys();
    const std::string* find(std::string_view key) const;
    std::string* find(std::string_view key);

    // The settings in force. Defaults until install() is called.
    static const Settings& current();
    static void install(Settings settings);

    // BackendTimeoutSeconds in milliseconds, or nullopt when it is not a number of seconds
    // from 0.1 to 300.
    std::optional<long> backendTimeoutMilliseconds() const;

    // Why a pass phrase cannot key the save file, or nullopt when it can: the key and the
    // initialisation vector are its first 16 characters, which must therefore be 16 ASCII bytes.
    static std::optional<std::string> passPhraseProblem(std::string_view passPhrase);

    // Reads settings from JSON text / a file. `source` names the text in messages.
    static SettingsLoad parse(std::string_view jsonText, std::string_view source);
    static SettingsLoad loadFile(const std::string& path);

    // What main calls: the file from the command line, else $VANTOR_SETTINGS, else
    // `shippedPath` (a missing shipped file leaves the built-in defaults). On success the
    // result is installed as current(); on failure main prints message() and exits with 2.
    static SettingsLoad loadForStartup(std::optional<std::string> cliPath,
                                       const std::string& shippedPath = "assets/settings.json");

    // The flat JSON object of every key, in list order (the form of assets/settings.json).
    std::string toJson() const;
};

struct SettingsLoad {
    Settings settings;
    std::string source;               // the file (or text) the settings came from
    std::vector<std::string> errors;  // one readable line each; empty when the load succeeded

    bool ok() const { return errors.empty(); }
    // Every error on its own line, headed by the source: ready to print.
    std::string message() const;
};

}  // namespace vantor
