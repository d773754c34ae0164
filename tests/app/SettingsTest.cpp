/*
 * Exercises settings from JSON text to the value the process runs with. The plain tests look at
 * the SettingsLoad that parse and loadFile return, which carries the settings together with a list
 * of errors. The SettingsStartup tests go through loadForStartup, which picks one source and, when
 * the load succeeds, replaces Settings::current(). That value and the VANTOR_SETTINGS variable
 * belong to the whole process and outlive a test, so the fixture resets both before and after each
 * of its tests.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "tests/FileBytes.h"

namespace vantor {
namespace {

namespace fs = std::filesystem;

// Without VANTOR_TEST_ASSETS the path is derived from __FILE__, so it resolves only if the path
// given to the compiler is still valid from the directory the test runs in.
fs::path shippedSettings() {
#ifdef VANTOR_TEST_ASSETS
    return fs::path(VANTOR_TEST_ASSETS) / "settings.json";
#else
    // tests/app/SettingsTest.cpp -> the repository root.
    return fs::path(__FILE__).parent_path().parent_path().parent_path() / "assets" /
           "settings.json";
#endif
}

using testing::readBytes;

// Matches a substring in any position of the error list, so a case quotes just the telling part of
// a message and does not depend on the order of errors.
bool mentions(const SettingsLoad& load, std::string_view text) {
    for (const std::string& error : load.errors) {
        if (error.find(text) != std::string::npos) return true;
    }
    return false;
}

TEST(Settings, TheShippedFileHoldsEveryKeyWithItsBuiltInDefault) {
    ASSERT_TRUE(fs::exists(shippedSettings())) << shippedSettings();
    SettingsLoad load = Settings::loadFile(shippedSettings().string());
    ASSERT_TRUE(load.ok()) << load.message();
    EXPECT_EQ(load.settings, Settings{});
    // Same keys, same order, same form: the file is what toJson writes.
    EXPECT_EQ(readBytes(shippedSettings()), Settings{}.toJson());
}

TEST(Settings, DefaultsTheGameReliesOn) {
    Settings defaults;
    EXPECT_EQ(defaults.PASSWORD, "quartzmeadow82690");
    EXPECT_EQ(defaults.FreeMagicCurrency, "FM");
    EXPECT_EQ(defaults.BackendTitleId, "VANTOR");
    EXPECT_EQ(defaults.BackendUrl, "");
    EXPECT_EQ(defaults.backendTimeoutMilliseconds(), 10000);
    EXPECT_EQ(defaults.BackendTitleFile, "");
    // Adding or removing a setting changes this count, so it has to be updated together with the
    // shipped file.
    EXPECT_EQ(Settings::keys().size(), 28u);
    for (int n = 1; n <= 7; ++n) {
        const std::string* id = defaults.find("AchievementId" + std::to_string(n));
        ASSERT_NE(id, nullptr) << n;
        EXPECT_EQ(id->size(), 18u);
    }
    EXPECT_EQ(defaults.find("LeaderboardId1")->size(), 18u);
    EXPECT_EQ(defaults.find("NoSuchKey"), nullptr);
}

TEST(Settings, TheBackendTimeoutIsANumberOfSecondsWithinBounds) {
    // An empty optional marks a text that must be refused. The accepted range includes both ends,
    // 0.1 and 300 seconds, while 0.05 and 301 fall outside; fractions survive the conversion, so
    // "2.5" becomes 2500 milliseconds.
    const std::pair<const char*, std::optional<long>> cases[] = {
        {"10", 10000}, {"2.5", 2500}, {"0.1", 100}, {"300", 300000}, {"0", {}},   {"0.05", {}},
        {"301", {}},   {"-3", {}},    {"", {}},     {"ten", {}},     {"10s", {}}, {"nan", {}},
    };
    for (const auto& [text, milliseconds] : cases) {
        SettingsLoad load =
            Settings::parse(std::string(R"({"BackendTimeoutSeconds": ")") + text + "\"}", "test");
        EXPECT_EQ(load.settings.backendTimeoutMilliseconds(), milliseconds) << text;
        // The same text must fail twice over: the accessor gives no value, and parsing already
        // reports an error, so a bad timeout is found at load time and not at first use.
        EXPECT_EQ(load.ok(), milliseconds.has_value()) << text << load.message();
    }
}

TEST(Settings, AFileMayLeaveKeysOut) {
    SettingsLoad load = Settings::parse(R"({"BackendUrl": "http://127.0.0.1:9000"})", "test");
    ASSERT_TRUE(load.ok()) << load.message();
    Settings expected;
    expected.BackendUrl = "http://127.0.0.1:9000";
    // Comparing with a default object that differs in one field shows that every key left out kept
    // its default.
    EXPECT_EQ(load.settings, expected);
    EXPECT_TRUE(Settings::parse("{}", "empty").ok());
}

TEST(Settings, MistakesAreReportedByKey) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"BackendURL": "x"})", "unknown key \"BackendURL\""},
        {R"({"StorePackageId": 12})", "\"StorePackageId\" must be a text"},
        {R"({"BackendUrl": null})", "\"BackendUrl\" must be a text (a JSON string), not null"},
        {R"({"FreeMagicCurrency": ["FM"]})", "\"FreeMagicCurrency\" must be a text"},
        {R"({"AdMobAppId": true})", "\"AdMobAppId\" must be a text"},
        {R"({"PASSWORD": "quartzmeadow82690",)", "not valid JSON"},
        {R"(["PASSWORD"])", "must be one JSON object"},
    };
    for (const auto& [json, error] : cases) {
        SettingsLoad load = Settings::parse(json, "my.json");
        EXPECT_FALSE(load.ok()) << json;
        EXPECT_TRUE(mentions(load, error)) << load.message();
        // rfind with position 0 can match only at the very start, which makes this a prefix test:
        // the source name passed to parse, then each message on an indented line.
        EXPECT_EQ(load.message().rfind("settings my.json:\n  ", 0), 0u) << load.message();
    }
    // All mistakes at once, not only the first.
    EXPECT_EQ(Settings::parse(R"({"a": "1", "b": "2", "BannerUnitId": 3})", "t").errors.size(), 3u);
}

TEST(Settings, ThePassPhraseMustBeginWithSixteenAsciiCharacters) {
    // A null problem marks an accepted phrase. Lengths and positions count characters from 1, not
    // bytes: fifteen ASCII characters followed by a three-byte one are reported at character 16.
    const std::pair<const char*, const char*> cases[] = {
        {"quartzmeadow8269", nullptr},    // exactly 16
        {"quartzmeadow8269룬", nullptr},  // non-ASCII after the key is fine
        {"quartzmeadow826", "at least 16 characters"},
        {"", "at least 16 characters"},
        {"룬quartzmeadow82690", "character 1 is not ASCII"},
        {"quartzmeadow826룬0", "character 16 is not ASCII"},
        {"룬룬룬룬룬룬", "not ASCII"},  // 18 bytes, 6 characters
    };
    for (const auto& [passPhrase, problem] : cases) {
        auto found = Settings::passPhraseProblem(passPhrase);
        if (!problem) {
            EXPECT_EQ(found, std::nullopt) << passPhrase;
        } else {
            // Has to be an ASSERT, because the next line dereferences the optional.
            ASSERT_TRUE(found) << passPhrase;
            EXPECT_NE(found->find(problem), std::string::npos) << *found;
        }
    }
    // parse applies the same check to the PASSWORD key, so a short phrase also makes a load fail.
    SettingsLoad load = Settings::parse(R"({"PASSWORD": "tooshort"})", "t");
    EXPECT_TRUE(mentions(load, "PASSWORD must be at least 16 characters long; it has 8"));
}

class SettingsStartup : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so this must be a writable array, and dir_
        // can be set only after the call.
        char pattern[] = "/tmp/vantor-settings-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        unsetenv("VANTOR_SETTINGS");
        Settings::install(Settings{});
    }
    void TearDown() override {
        unsetenv("VANTOR_SETTINGS");
        Settings::install(Settings{});
        fs::remove_all(dir_);
    }
    // titleId goes into the JSON unescaped, which lets a test smuggle in further keys. The
    // temporary stream closes at the end of its statement, so the file is complete before its path
    // is returned.
    std::string file(const std::string& name, const std::string& titleId) {
        fs::path path = dir_ / name;
        std::ofstream(path) << R"({"BackendTitleId": ")" + titleId + "\"}";
        return path.string();
    }
    fs::path dir_;
};

TEST_F(SettingsStartup, TheCommandLineWinsOverTheEnvironmentWhichWinsOverTheShippedFile) {
    std::string shipped = file("shipped.json", "SHIPPED");
    std::string fromEnvironment = file("env.json", "ENV");
    std::string fromCommandLine = file("cli.json", "CLI");

    EXPECT_TRUE(Settings::loadForStartup(std::nullopt, shipped).ok());
    EXPECT_EQ(Settings::current().BackendTitleId, "SHIPPED");

    setenv("VANTOR_SETTINGS", fromEnvironment.c_str(), 1);
    EXPECT_TRUE(Settings::loadForStartup(std::nullopt, shipped).ok());
    EXPECT_EQ(Settings::current().BackendTitleId, "ENV");

    // The environment variable is still set here, so this call shows the command line winning over
    // both other sources at once.
    SettingsLoad load = Settings::loadForStartup(fromCommandLine, shipped);
    EXPECT_TRUE(load.ok());
    EXPECT_EQ(load.source, fromCommandLine);
    EXPECT_EQ(Settings::current().BackendTitleId, "CLI");
}

TEST_F(SettingsStartup, AMissingShippedFileLeavesTheBuiltInDefaults) {
    // An absent shipped file is no error, unlike an absent file named explicitly, which the next
    // test expects to fail.
    SettingsLoad load = Settings::loadForStartup(std::nullopt, (dir_ / "absent.json").string());
    EXPECT_TRUE(load.ok());
    EXPECT_EQ(Settings::current(), Settings{});
}

TEST_F(SettingsStartup, AFailedLoadInstallsNothing) {
    // Installs a value that differs from the defaults, so that a failed load which reset the
    // settings would be noticed too.
    Settings::loadForStartup(file("good.json", "GOOD"), "unused");
    // The second file reads {"BackendTitleId": "", "Typo": ""}: one valid key beside an unknown
    // one. Its empty title must not replace GOOD, so nothing is installed from a partly valid
    // file.
    const std::pair<std::string, const char*> failures[] = {
        {(dir_ / "absent.json").string(), "cannot be read"},
        {file("bad.json", "\", \"Typo\": \""), "unknown key \"Typo\""},
    };
    for (const auto& [path, error] : failures) {
        SettingsLoad load = Settings::loadForStartup(path, "unused");
        EXPECT_FALSE(load.ok());
        EXPECT_TRUE(mentions(load, error)) << load.message();
        EXPECT_EQ(Settings::current().BackendTitleId, "GOOD");
    }
}

}  // namespace
}  // namespace vantor
