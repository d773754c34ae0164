// Player data: merge, removal, versions, filters, limits and who may read what.

#include "server/PlayerDataLimits.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Reduces a GetUserData reply to key and value, so that a test can compare it with a plain
// literal; permission and time are dropped. It starts as an empty object, so a reply without
// records gives {} and not null.
json values(const Reply& reply) {
    json result = json::object();
    const json data = reply.data();
    for (const auto& [key, record] : data["Data"].items())
        result[key] = record["Value"];
    return result;
}

TEST(PlayerDataCalls, UpdatesMergeIntoStoredDataAndNullOrKeysToRemoveDelete) {
    TestServer server;
    const Player ivy = server.registerPlayer("ivy");
    // Three keys in one request raise the version by one, not by three: it counts updates.
    Reply reply = server.call("UpdateUserData",
                              {{"Data", {{"score01", "0"}, {"score02", "0"}, {"move", "0"}}}}, ivy);
    ASSERT_EQ(reply.status, 200) << reply.body;
    EXPECT_EQ(reply.data()["DataVersion"], 1);

    // The null deletes move, while score02, which the request does not name, stays. That is the
    // merge.
    reply =
        server.call("UpdateUserData", {{"Data", {{"score01", "3200"}, {"move", nullptr}}}}, ivy);
    EXPECT_EQ(reply.data()["DataVersion"], 2);
    // A removal and a write in one request are again a single step, from version 2 to 3.
    reply = server.call("UpdateUserData",
                        {{"KeysToRemove", {"score02"}}, {"Data", {{"time", "7"}}}}, ivy);
    EXPECT_EQ(reply.data()["DataVersion"], 3);

    const Reply all = server.call("GetUserData", json::object(), ivy);
    EXPECT_EQ(values(all), json({{"score01", "3200"}, {"time", "7"}}));
    EXPECT_EQ(all.data()["DataVersion"], 3);
    const json record = all.data()["Data"]["score01"];
    // The writes above named no permission, so this is the default.
    EXPECT_EQ(record["Permission"], "Private");
    EXPECT_TRUE(record["LastUpdated"].is_string());

    // A key that does not exist is left out of the answer without an error.
    const Reply some = server.call("GetUserData", {{"Keys", {"time", "missing"}}}, ivy);
    EXPECT_EQ(values(some), json({{"time", "7"}}));

    // Nothing newer than the version the caller holds: no records, the version still given.
    const Reply unchanged = server.call("GetUserData", {{"IfChangedFromDataVersion", 3}}, ivy);
    EXPECT_TRUE(unchanged.data()["Data"].empty());
    EXPECT_EQ(unchanged.data()["DataVersion"], 3);
    // The version decides for the whole answer, not for each record: score01 was last written at
    // version 2, yet a caller who holds version 2 gets it along with time from version 3.
    EXPECT_EQ(values(server.call("GetUserData", {{"IfChangedFromDataVersion", 2}}, ivy)).size(),
              2u);
}

TEST(PlayerDataCalls, AnUpdateThatChangesNothingKeepsTheDataVersion) {
    TestServer server;
    const Player ora = server.registerPlayer("ora");
    ASSERT_EQ(
        server.call("UpdateUserData", {{"Data", {{"score01", "10"}}}}, ora).data()["DataVersion"],
        1);
    const Reply before = server.call("GetUserData", json::object(), ora);
    // Requests that are valid but leave the data as it is: nothing named, empty lists, removal of
    // a key that was never there in both forms, and the stored value written again, without and
    // with the permission it already has.
    const json nothingToChange[] = {
        json::object(),
        {{"Data", json::object()}},
        {{"Data", json::object()}, {"KeysToRemove", json::array()}},
        {{"KeysToRemove", {"never-written"}}},
        {{"Data", {{"never-written", nullptr}}}},
        {{"Data", {{"score01", "10"}}}},
        {{"Data", {{"score01", "10"}}}, {"Permission", "Private"}},
    };
    // The requests follow one another on the same data, so the first one that raises the version
    // is named by the trace.
    for (const auto& request : nothingToChange) {
        SCOPED_TRACE(request.dump());
        const Reply reply = server.call("UpdateUserData", request, ora);
        ASSERT_EQ(reply.status, 200) << reply.body;
        EXPECT_EQ(reply.data()["DataVersion"], 1);
    }
    const Reply after = server.call("GetUserData", json::object(), ora);
    EXPECT_EQ(after.data(), before.data());  // LastUpdated too
    // The same value made public is a change.
    EXPECT_EQ(
        server
            .call("UpdateUserData", {{"Data", {{"score01", "10"}}}, {"Permission", "Public"}}, ora)
            .data()["DataVersion"],
        2);
}

TEST(PlayerDataCalls, StringsAreStoredVerbatim) {
    TestServer server;
    const Player joe = server.registerPlayer("joe");
    // Text that careless quoting, escaping or Unicode handling would change: an SQL fragment,
    // quotes in a value and in a key, an accented letter followed by a combining mark, control
    // characters. The empty string is a value like any other and, unlike null, does not delete its
    // key.
    const json data = {
        {"quote", "say \"hi\" and 'bye'"},    {"sql", "'); DROP TABLE player_data; --"},
        {"unicode", "반토르 ✨ \u00e9\u0301"}, {"empty", ""},
        {"weird key ' \" ;", "ok"},           {"control", std::string("tab\tnew\nline\\")}};
    ASSERT_EQ(server.call("UpdateUserData", {{"Data", data}}, joe).status, 200);
    EXPECT_EQ(values(server.call("GetUserData", json::object(), joe)), data);
}

TEST(PlayerDataCalls, UpdatesBeyondTheLimitsAreRefusedAndChangeNothing) {
    TestServer server;
    const Player kim = server.registerPlayer("kim");
    // Stored first, so that there is something for a refused update to damage; it sets the version
    // to 1.
    ASSERT_EQ(server.call("UpdateUserData", {{"Data", {{"keep", "1"}}}}, kim).status, 200);

    // Keys k0, k1, ... (built with append: GCC 12 misreads "k" + to_string as overlapping).
    auto key = [](int i) { return std::string("k").append(std::to_string(i)); };
    json elevenKeys = json::object();
    for (int i = 0; i < 11; ++i)
        elevenKeys[key(i)] = "v";
    // Writes and removals count together against the limit: ten writes and one removal make
    // eleven. The same ten keys without the removal are accepted at the end.
    json tenAndOneRemoval = json::object();
    for (int i = 0; i < 10; ++i)
        tenAndOneRemoval[key(i)] = "v";
    // One byte over the limit, which with the exact size accepted below pins the boundary from
    // both sides.
    const std::string bigValue(backend::kMaxValueBytes + 1, 'v');
    const std::string longKey(backend::kMaxKeyBytes + 1, 'k');

    // Besides the counts and sizes, the cases cover keys that begin with an exclamation mark or
    // hold only spaces, a number as a value, an array where an object belongs and the reverse, and
    // an unknown permission.
    struct Case {
        json request;
        const char* error;
    } cases[] = {
        {{{"Data", elevenKeys}}, "TooManyKeys"},
        {{{"Data", tenAndOneRemoval}, {"KeysToRemove", {"keep"}}}, "TooManyKeys"},
        {{{"Data", {{"big", bigValue}}}}, "InvalidParams"},
        {{{"Data", {{longKey, "v"}}}}, "InvalidParams"},
        {{{"Data", {{"!reserved", "v"}}}}, "InvalidParams"},
        {{{"Data", {{"   ", "v"}}}}, "InvalidParams"},
        {{{"Data", {{"n", 5}}}}, "InvalidParams"},
        {{{"Data", {"a", "b"}}}, "InvalidParams"},
        {{{"KeysToRemove", "keep"}}, "InvalidParams"},
        {{{"Data", {{"x", "y"}}}, {"Permission", "Secret"}}, "InvalidParams"},
    };
    for (const auto& c : cases) {
        // Cut short, because the request with the oversized value would flood the output.
        SCOPED_TRACE(c.request.dump().substr(0, 200));
        const Reply reply = server.call("UpdateUserData", c.request, kim);
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.error(), c.error);
    }
    // A refused update is refused as a whole: of the ten writes sent with the removal none was
    // stored, and keep was not removed.
    const Reply after = server.call("GetUserData", json::object(), kim);
    EXPECT_EQ(values(after), json({{"keep", "1"}}));
    EXPECT_EQ(after.data()["DataVersion"], 1);

    // Exactly ten keys, and a value at the limit, are fine.
    EXPECT_EQ(server.call("UpdateUserData", {{"Data", tenAndOneRemoval}}, kim).status, 200);
    EXPECT_EQ(server
                  .call("UpdateUserData",
                        {{"Data", {{"big", std::string(backend::kMaxValueBytes, 'v')}}}}, kim)
                  .status,
              200);
}

TEST(PlayerDataCalls, TotalSizeOfAPlayersDataIsBounded) {
    TestServer server;
    const Player lee = server.registerPlayer("lee");
    const std::string value(backend::kMaxValueBytes, 'x');
    const int fit = static_cast<int>(backend::kMaxPlayerDataBytes / (value.size() + 8));
    int written = 0;
    // Five tries more than should fit. Without a limit the loop would still end, with written at
    // fit + 5, and the comparison after it would fail. When a write is refused, written is the
    // number of those accepted, as the keys count from 0.
    for (; written < fit + 5; ++written) {
        char key[16];
        std::snprintf(key, sizeof key, "key%04d", written);
        const Reply reply = server.call("UpdateUserData", {{"Data", {{key, value}}}}, lee);
        if (reply.status != 200) {
            EXPECT_EQ(reply.error(), "InvalidParams");
            break;
        }
    }
    EXPECT_EQ(written, fit);
    // Removing a key makes room again.
    EXPECT_EQ(server.call("UpdateUserData", {{"KeysToRemove", {"key0000"}}}, lee).status, 200);
    // The new key is shorter than key0000 and its value is the same size, so it needs no more room
    // than the removal freed.
    EXPECT_EQ(server.call("UpdateUserData", {{"Data", {{"again", value}}}}, lee).status, 200);
}

TEST(PlayerDataCalls, AnotherPlayerReadsOnlyPublicKeysAndCannotWrite) {
    TestServer server;
    const Player mia = server.registerPlayer("mia");
    const Player ned = server.registerPlayer("ned");
    // Two requests, because the permission applies to all keys of a request. This one names none,
    // so secret is private.
    server.call("UpdateUserData", {{"Data", {{"secret", "s"}}}}, mia);
    server.call("UpdateUserData", {{"Data", {{"shown", "p"}}}, {"Permission", "Public"}}, mia);

    const Reply seen = server.call("GetUserData", {{"PlayFabId", mia.playerId}}, ned);
    ASSERT_EQ(seen.status, 200) << seen.body;
    // The private key is left out silently, with no error or empty record that would give away its
    // existence.
    EXPECT_EQ(values(seen), json({{"shown", "p"}}));
    EXPECT_EQ(seen.data()["Data"]["shown"]["Permission"], "Public");

    // A player id in a write request does not redirect the write: it lands in the caller's data.
    ASSERT_EQ(server
                  .call("UpdateUserData",
                        {{"PlayFabId", mia.playerId}, {"Data", {{"secret", "hacked"}}}}, ned)
                  .status,
              200);
    // Both sides are checked: mia's value is untouched, and ned has the key among his own data, so
    // the write was neither redirected nor dropped.
    EXPECT_EQ(values(server.call("GetUserData", json::object(), mia))["secret"], "s");
    EXPECT_EQ(values(server.call("GetUserData", json::object(), ned))["secret"], "hacked");

    // A player who does not exist is an error, unlike one with nothing public to show.
    EXPECT_EQ(server.call("GetUserData", {{"PlayFabId", "FFFFFFFFFFFFFFFF"}}, ned).error(),
              "AccountNotFound");
}

}  // namespace
}  // namespace vantor::testing
