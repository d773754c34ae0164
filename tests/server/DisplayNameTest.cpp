// Display names: what is refused, what counts as the same name, and that the database itself
// keeps two players from carrying one name.

#include "tests/server/PostgresCluster.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Runs one statement on the server's database file; returns SQLite's result code.
int execute(const std::string& dbPath, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(dbPath.c_str(), &db);
    // The server may hold a lock on the same file, so a statement waits up to 5 s for it instead
    // of failing at once with SQLITE_BUSY.
    sqlite3_busy_timeout(db, 5000);
    // sqlite3_exec also takes several statements separated by semicolons and stops at the first
    // that fails, so SQLITE_OK for a script means that all of it ran.
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return rc;
}

// Tries each bad name on both routes that set one, renaming a signed-in player and registering a
// new one, and checks afterwards that neither left anything behind.
TEST(DisplayName, InvisibleControlAndBidiNamesAreRefusedWithDetails) {
    TestServer server;
    const Player ann = server.registerPlayer("ann");
    // The NUL case passes its length, 4, because a plain literal would end at the NUL and leave
    // "ab", which is already the too-short case and would say nothing about NUL.
    struct Case {
        const char* what;
        std::string name;
    } cases[] = {
        {"NUL", std::string("ab\0c", 4)},
        {"C0 tab", "ab\tcd"},
        {"C0 escape", "ab\x1b[31mcd"},
        {"DEL", "abc\x7f"},
        {"C1 next line", "ab\u0085cd"},
        {"C1 CSI", "ab\u009bcd"},
        {"right-to-left override", "abc\u202Edcba"},
        {"left-to-right embedding", "\u202Aabcd"},
        {"right-to-left isolate", "ab\u2067cd\u2069"},
        {"right-to-left mark", "abc\u200F"},
        {"only spaces", "     "},
        {"only ideographic and no-break spaces", "\u3000\u00a0\u3000"},
        {"only zero-width spaces", "\u200B\u200B\u200B"},
        {"too short", "ab"},
        {"too long", std::string(26, 'n')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string body = json{{"DisplayName", c.name}}.dump();
        const Reply reply = server.post("UpdateUserTitleDisplayName", body, ann.ticket);
        EXPECT_EQ(reply.status, 400) << reply.body;
        EXPECT_EQ(reply.error(), "InvalidParams");
        EXPECT_EQ(reply.body["errorCode"], 1000);
        EXPECT_TRUE(reply.body["errorDetails"].contains("DisplayName")) << reply.body;

        // The account data is the same in each round and only the display name changes. A
        // registration that slipped through would leave an account behind for the login after the
        // loop to find.
        const json registration = {{"TitleId", "VANTOR"},
                                   {"Email", "new@example.com"},
                                   {"Username", "newbie"},
                                   {"Password", "secret1"},
                                   {"DisplayName", c.name}};
        const Reply registered = server.call("RegisterPlayFabUser", registration);
        EXPECT_EQ(registered.error(), "InvalidParams");
        EXPECT_TRUE(registered.body["errorDetails"].contains("DisplayName")) << registered.body;
    }
    // Nothing was set, and no account was made.
    EXPECT_FALSE(server.call("GetPlayerProfile", json::object(), ann)
                     .data()["PlayerProfile"]
                     .contains("DisplayName"));
    // AccountNotFound, not a wrong password, is the answer that proves no account exists under
    // this address.
    EXPECT_EQ(
        server
            .call("LoginWithEmailAddress",
                  {{"TitleId", "VANTOR"}, {"Email", "new@example.com"}, {"Password", "secret1"}})
            .error(),
        "AccountNotFound");
    // Spaces inside a name, and letters of any script, are fine.
    for (const std::string good : {"Evening Star", "  ab  ", "반토르", "Ωmega\u00a0x"})
        EXPECT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", good}}, ann).status,
                  200)
            << good;
}

// For each pair, one player takes the first spelling, another player and a new registration are
// refused the second, and the holder then switches to it. Renaming also gives up the name of the
// round before.
TEST(DisplayName, UniquenessIgnoresCaseInEveryScript) {
    TestServer server;
    const Player first = server.registerPlayer("first");
    const Player second = server.registerPlayer("second");
    // Lowercasing letter by letter would not do for these. The Greek pair ends in a final sigma,
    // which has to match the capital that also stands for the ordinary sigma, and the sharp s
    // makes six letters equal to seven.
    const std::pair<std::string, std::string> sameNames[] = {
        {"\u00c9CLAIR", "\u00e9clair"},                            // Latin with accent
        {"e\u0301clair", "\u00c9clair"},                           // decomposed and composed accent
        {"\u0418\u0432\u0430\u043d", "\u0438\u0432\u0430\u043d"},  // Cyrillic
        {"\u03a3\u038a\u03a3\u03a5\u03a6\u039f\u03a3",
         "\u03c3\u03af\u03c3\u03c5\u03c6\u03bf\u03c2"},
        {"Stra\u00dfe", "STRASSE"},                    // sharp s folds to ss
        {"\uff21\uff22\uff23", "\uff41\uff42\uff43"},  // full-width letters
    };
    for (const auto& [taken, other] : sameNames) {
        SCOPED_TRACE(taken + " / " + other);
        ASSERT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", taken}}, first).status,
                  200);
        const Reply refused =
            server.call("UpdateUserTitleDisplayName", {{"DisplayName", other}}, second);
        EXPECT_EQ(refused.error(), "NameNotAvailable");
        json registration = {{"TitleId", "VANTOR"},
                             {"Email", "third@example.com"},
                             {"Username", "third"},
                             {"Password", "secret1"},
                             {"DisplayName", other}};
        // A refused registration makes no account, so the same email and username can serve for
        // each pair.
        EXPECT_EQ(server.call("RegisterPlayFabUser", registration).error(), "NameNotAvailable");
        // The holder may change the case of its own name.
        EXPECT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", other}}, first).status,
                  200);
    }
    // Once given up, a name is free again.
    ASSERT_EQ(
        server.call("UpdateUserTitleDisplayName", {{"DisplayName", "Someone Else"}}, first).status,
        200);
    // The loop left the first player with the full-width spelling of abc, which counts as the same
    // name as plain abc. This succeeds only because that player has since become "Someone Else".
    EXPECT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", "abc"}}, second).status,
              200);
    // The second player now holds abc, so this is a holder respelling its own name, not a claim on
    // a taken one.
    EXPECT_EQ(
        server.call("UpdateUserTitleDisplayName", {{"DisplayName", "\uff41\uff42\uff43"}}, second)
            .status,
        200);
}

// Checks two things that pull apart: names are compared by a reduced key, yet shown exactly as
// they were typed.
TEST(DisplayName, LookalikeNamesAreRefusedAndNamesAreKeptAsTyped) {
    TestServer server;
    const Player first = server.registerPlayer("first");
    const Player second = server.registerPlayer("second");
    // Both spellings of a pair must reduce to one key. In "Evening U+3000 Star " the three spaces
    // in the middle count as one and the last is dropped, which leaves "Evening Star". The early
    // pairs have the plain spelling taken first, the last four the unusual one, so the comparison
    // is tried in both directions.
    const std::pair<std::string, std::string> lookalikes[] = {
        {"Rune", "Rune\u200b"},                  // zero-width space after
        {"Rune", "\u00a0Rune"},                  // no-break space before
        {"Rune", "R\u00adune"},                  // soft hyphen inside
        {"Rune", "\ufeffRune\u2060"},            // byte-order mark, word joiner
        {"Rune", "\uff32\uff55\uff4e\uff45"},     // full-width letters
        {"Evening Star", "Evening \u3000 Star "},  // ideographic space, runs of spaces
        {"Evening Star", "Evening\u2003Star"},    // em space
        {"\ufb01ve", "five"},                     // ligature
        {"\u2460\u2461\u2462", "123"},            // circled digits
        {"\u3131\u3134\u3137", "\u1100\u1102\u1103"},  // compatibility and conjoining jamo
        {"\ud55c\uae00\uae00\u3164", "\ud55c\uae00\uae00"},  // Hangul filler
    };
    for (const auto& [taken, other] : lookalikes) {
        SCOPED_TRACE(taken + " / " + other);
        ASSERT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", taken}}, first).status,
                  200);
        const Reply refused =
            server.call("UpdateUserTitleDisplayName", {{"DisplayName", other}}, second);
        EXPECT_EQ(refused.error(), "NameNotAvailable");
        EXPECT_EQ(refused.body["errorCode"], 1058);
        json registration = {{"TitleId", "VANTOR"},
                             {"Email", "third@example.com"},
                             {"Username", "third"},
                             {"Password", "secret1"},
                             {"DisplayName", other}};
        EXPECT_EQ(server.call("RegisterPlayFabUser", registration).error(), "NameNotAvailable");
        // The holder may take the other spelling, and it is stored as typed.
        ASSERT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", other}}, first).status,
                  200);
        // Storing the reduced form would fail here: the trailing space or the zero-width character
        // has to come back with the name.
        EXPECT_EQ(server.call("GetPlayerProfile", json::object(), first)
                      .data()["PlayerProfile"]["DisplayName"],
                  other);
        // Moves the holder off the pair's key, so the next round claims its name afresh instead of
        // respelling the current one; the first five pairs all begin with "Rune".
        ASSERT_EQ(
            server.call("UpdateUserTitleDisplayName", {{"DisplayName", "placeholder"}}, first)
                .status,
            200);
    }
    // Names that only look alike by a letter, not by an invisible or compatibility form, are
    // two names.
    EXPECT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", "Rune"}}, first).status,
              200);
    EXPECT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", "Runes"}}, second).status,
              200);
}

// Builds a database in which two players hold names that are now one name, then starts a second
// server on it. Both players must keep what they have, while newcomers are refused.
TEST(DisplayName, NamesTakenUnderTheFormerKeyKeepWorking) {
    // Declared outside the inner block so that the database file outlives the first server and the
    // second can open it.
    TempDir keep;
    const std::string db = keep.file("shared.db");
    std::string annId;
    {
        TestServer server({}, db);
        annId = server.registerPlayer("ann", "Rune").playerId;
        server.advanceClock(1000);  // the older account keeps the key
        server.registerPlayer("bob");
        // As the former key let it: bob's name differs from ann's by a zero-width space only.
        const std::string sql =
            "UPDATE players SET display_name = 'Rune\u200b', display_name_folded = "
            "'rune\u200b' WHERE username = 'bob'";
        // Besides changing bob's row, both branches take back the record of schema version 3, so
        // the server started below meets a version 2 database. The edited key still differs from
        // ann's 'rune' by its zero-width space, so the unique index accepts the row.
        if (testingPostgres()) {
            ASSERT_EQ(PostgresCluster::execute(server.database(), sql), "");
            ASSERT_EQ(PostgresCluster::execute(server.database(),
                                               "DELETE FROM schema_migrations WHERE version = 3"),
                      "");
        } else {
            ASSERT_EQ(execute(db, sql + ";PRAGMA user_version = 2;"), SQLITE_OK);
        }
    }
    TestServer server({}, db);
    const Reply login = server.call(
        "LoginWithEmailAddress",
        {{"TitleId", "VANTOR"}, {"Email", "bob@example.com"}, {"Password", "secret-bob"}});
    ASSERT_EQ(login.status, 200) << login.body;
    // Bob's name collides with ann's under the present key, but he can still sign in and his name
    // is neither changed nor cleared.
    EXPECT_EQ(server.call("GetPlayerProfile", json::object(), login.data()["SessionTicket"])
                  .data()["PlayerProfile"]["DisplayName"],
              "Rune\u200b");
    // The first holder keeps the key; nobody new gets either spelling.
    EXPECT_EQ(server.queryInteger("SELECT count(*) FROM players WHERE display_name_folded = "
                                  "'rune' AND id = '" +
                                  annId + "'"),
              1);
    const Player cat = server.registerPlayer("cat");
    // All three reduce to 'rune', the key ann holds: the second loses its zero-width space, the
    // third its leading no-break space and its capitals.
    for (const std::string name : {"Rune", "Rune\u200b", "\u00a0RUNE"})
        EXPECT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", name}}, cat).error(),
                  "NameNotAvailable")
            << name;
}

// The subquery copies ann's key as the server stored it, so the test needs no knowledge of how
// names are folded. The visible name 'x' differs from hers, which leaves the key as the only
// clash.
TEST(DisplayName, TheDatabaseRefusesTwoPlayersWithOneFoldedName) {
    TestServer server;
    const Player ann = server.registerPlayer("ann", "\u00c9clair");
    const Player bob = server.registerPlayer("bob");
    // Written past the server's calls, straight into its database: the unique index refuses.
    const std::string sql =
        "UPDATE players SET display_name = 'x', display_name_folded = "
        "(SELECT display_name_folded FROM players WHERE id = '" +
        ann.playerId + "') WHERE id = '" + bob.playerId + "'";
    // PostgreSQL is recognised by its message text, SQLite by its result code. SQLITE_CONSTRAINT
    // is the primary code, which sqlite3_exec returns while extended result codes are off, as they
    // are on a new connection.
    if (testingPostgres())
        EXPECT_NE(PostgresCluster::execute(server.database(), sql).find("duplicate key"),
                  std::string::npos);
    else
        EXPECT_EQ(execute(server.database(), sql), SQLITE_CONSTRAINT);
}

// Makes a version 1 database by undoing the present schema on a live one, then checks that a
// server opening the copy works out keys for the names already in it.
TEST(DisplayName, ADatabaseOfTheFormerSchemaGainsFoldedNames) {
    if (testingPostgres())
        GTEST_SKIP() << "an SQLite file of the former schema; PostgreSQL databases begin with "
                        "folded names";
    TempDir keep;
    const std::string db = keep.file("old.db");
    {
        // The order of the script below matters. SQLite will not drop a column that an index uses,
        // so the index goes first, and bob's clashing name can be written only once the index is
        // gone. VACUUM INTO comes last so that the copy holds all the edits, the version number
        // included.
        TestServer server;
        server.registerPlayer("ann", "\u00c9clair");
        server.registerPlayer("bob");
        // Back to the former schema, where bob could take a name that differs from ann's only
        // in the case of a non-ASCII letter.
        ASSERT_EQ(execute(server.dir().file("backend.db"),
                          "DROP INDEX players_display_name_folded;"
                          "ALTER TABLE players DROP COLUMN display_name_folded;"
                          "UPDATE players SET display_name = '\u00e9CLAIR' WHERE username = 'bob';"
                          "PRAGMA user_version = 1;"
                          "VACUUM INTO '" +
                              db + "';"),
                  SQLITE_OK);
    }
    TestServer server({}, db);
    const Player cat = server.registerPlayer("cat");
    // Nobody has been renamed since the upgrade, so this refusal can only come from a key computed
    // for a row that was already there.
    EXPECT_EQ(
        server.call("UpdateUserTitleDisplayName", {{"DisplayName", "\u00c9CLAIR"}}, cat).error(),
        "NameNotAvailable");
    const Reply login = server.call(
        "LoginWithEmailAddress",
        {{"TitleId", "VANTOR"}, {"Email", "bob@example.com"}, {"Password", "secret-bob"}});
    ASSERT_EQ(login.status, 200) << login.body;
    // Ann's and bob's names fold alike and the index allows one holder per key, yet bob's own
    // spelling must survive the upgrade.
    EXPECT_EQ(server.call("GetPlayerProfile", json::object(), login.data()["SessionTicket"])
                  .data()["PlayerProfile"]["DisplayName"],
              "\u00e9CLAIR");
}

TEST(DisplayName, ALeaderboardShowsTheNewNameAtOnce) {
    TestServer server(clientWrittenStatistics);
    const Player ann = server.registerPlayer("ann", "Old Name");
    // A leaderboard lists players with a value, so ann needs one first; as the sole scorer she is
    // entry 0 in both reads.
    ASSERT_EQ(server
                  .call("UpdatePlayerStatistics",
                        {{"Statistics", {{{"StatisticName", "Vantor"}, {"Value", 10}}}}}, ann)
                  .status,
              200);
    // The read before the rename is needed: a name remembered from that first answer would show up
    // again in the second.
    const json request = {{"StatisticName", "Vantor"}, {"MaxResultsCount", 10}};
    EXPECT_EQ(server.call("GetLeaderboard", request, ann).data()["Leaderboard"][0]["DisplayName"],
              "Old Name");
    ASSERT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", "New Name"}}, ann).status,
              200);
    EXPECT_EQ(server.call("GetLeaderboard", request, ann).data()["Leaderboard"][0]["DisplayName"],
              "New Name");
}

}  // namespace
}  // namespace vantor::testing
