// Requests the server must refuse with the documented error, leaving every stored value as it
// was: broken bodies, wrong types, unknown calls, oversized bodies, bad tickets, too many
// requests.

#include "tests/server/TestServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace vantor::testing {
namespace {

using nlohmann::json;

// A player's stored state as the read calls return it. The inventory reply also carries the
// currency balances, so comparing two snapshots covers user data, items and money.
struct Snapshot {
    json data;
    json inventory;
};

Snapshot snapshot(TestServer& server, const Player& player) {
    return {server.call("GetUserData", json::object(), player).data(),
            server.call("GetUserInventory", json::object(), player).data()};
}

TEST(BadInput, EachBadRequestGetsItsErrorAndChangesNothing) {
    TestServer server;
    const Player ann = server.registerPlayer("ann");
    // Stores a value that the cases below try to replace: they send score01 as "1", so a write
    // that slipped through would show against "100".
    ASSERT_EQ(server.call("UpdateUserData", {{"Data", {{"score01", "100"}}}}, ann).status, 200);
    const Snapshot before = snapshot(server, ann);

    struct Case {
        const char* name;
        const char* call;
        std::string body;
        std::string ticket;  // "" = none; "ann" = ann's
        int status;
        const char* error;
    };
    // A marker and not a ticket: the loop swaps it for ann's real one. Most cases carry it, so
    // that their refusal comes from the body or the call name and not from a missing login.
    const std::string t = "ann";
    // Bodies are raw text because some could not be built as JSON at all; the first lacks its
    // closing braces. The huge amount, 99999999999999999999, is above 2^64 - 1 and fits no 64-bit
    // integer. Call names are case-sensitive, hence the 404 for "updateuserdata". The forged
    // ticket begins with ann's real player id, which must not be enough by itself.
    const Case cases[] = {
        {"malformed JSON", "UpdateUserData", R"({"Data": {"score01": "1")", t, 400,
         "InvalidRequest"},
        {"JSON that is not an object", "UpdateUserData", R"(["Data"])", t, 400, "InvalidRequest"},
        {"a bare string", "AddUserVirtualCurrency", R"("RB")", t, 400, "InvalidRequest"},
        {"wrong type of a map", "UpdateUserData", R"({"Data": "score01=1"})", t, 400,
         "InvalidParams"},
        {"number for a string", "PurchaseItem",
         R"({"ItemId": 1, "VirtualCurrency": "RB", "Price": 5})", t, 400, "InvalidParams"},
        {"string for a number", "AddUserVirtualCurrency",
         R"({"VirtualCurrency": "RB", "Amount": "5"})", t, 400, "InvalidParams"},
        {"missing amount", "SubtractUserVirtualCurrency", R"({"VirtualCurrency": "RB"})", t, 400,
         "InvalidParams"},
        {"missing currency", "AddUserVirtualCurrency", R"({"Amount": 5})", t, 400, "InvalidParams"},
        {"negative amount", "AddUserVirtualCurrency",
         R"({"VirtualCurrency": "RB", "Amount": -100})", t, 400, "InvalidParams"},
        {"huge amount", "AddUserVirtualCurrency",
         R"({"VirtualCurrency": "RB", "Amount": 99999999999999999999})", t, 400, "InvalidParams"},
        {"fractional amount", "SubtractUserVirtualCurrency",
         R"({"VirtualCurrency": "RB", "Amount": 0.5})", t, 400, "InvalidParams"},
        {"unknown call", "DeleteAllUsers", "{}", t, 404, "InvalidRequest"},
        {"unknown call that resembles one", "updateuserdata", R"({"Data": {"score01": "1"}})", t,
         404, "InvalidRequest"},
        {"missing ticket", "UpdateUserData", R"({"Data": {"score01": "1"}})", "", 401,
         "NotAuthenticated"},
        {"forged ticket", "UpdateUserData", R"({"Data": {"score01": "1"}})",
         ann.playerId + "-" + std::string(64, 'A'), 401, "InvalidSessionTicket"},
        {"ticket of another title's form", "AddUserVirtualCurrency",
         R"({"VirtualCurrency": "RB", "Amount": 5})", "' OR 1=1 --", 401, "InvalidSessionTicket"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string ticket = c.ticket == "ann" ? ann.ticket : c.ticket;
        // post sends the text exactly as written, where call takes a JSON value.
        const Reply reply = server.post(c.call, c.body, ticket);
        EXPECT_EQ(reply.status, c.status) << reply.body;
        EXPECT_EQ(reply.body["code"], c.status);
        EXPECT_EQ(reply.error(), c.error);
        // Only the types are checked here, so the wording of a message can change without touching
        // the table.
        EXPECT_TRUE(reply.body["errorCode"].is_number_integer());
        EXPECT_TRUE(reply.body["errorMessage"].is_string());
    }
    // Taken once after all cases: a difference shows that some refused request wrote something,
    // though not which one.
    const Snapshot after = snapshot(server, ann);
    EXPECT_EQ(after.data, before.data);
    EXPECT_EQ(after.inventory, before.inventory);
}

TEST(BadInput, BodyOverOneMebibyteIsRefusedWith413) {
    TestServer server;
    const Player bob = server.registerPlayer("bob");
    // 1 << 20 is 1048576 characters, a full mebibyte in the value alone, so the JSON around it
    // takes the body over the limit.
    const std::string value(1 << 20, 'x');
    const Reply reply = server.call("UpdateUserData", {{"Data", {{"big", value}}}}, bob);
    EXPECT_EQ(reply.status, 413);
    EXPECT_EQ(reply.error(), "BodyTooLarge");
    EXPECT_TRUE(server.call("GetUserData", json::object(), bob).data()["Data"].empty());
}

TEST(BadInput, PathsOutsideClientCallsAnswer404WhateverTheBody) {
    TestServer server;
    const Player gus = server.registerPlayer("gus");
    // 2 << 20 is two mebibytes, twice the size that earns a 413 on a client call. On an unknown
    // path the answer must still be 404.
    const std::string big(2 << 20, 'x');
    // Near misses of a valid call path, each to be refused: another prefix, no call name, an extra
    // segment, another case. "/Client/../Client/GetUserData" would lead to a real call if the dots
    // were resolved.
    struct Case {
        const char* method;
        const char* path;
        std::string body;
    } cases[] = {
        {"POST", "/", "{}"},
        {"POST", "/Server/GetUserData", "{}"},
        {"POST", "/Client", "{}"},
        {"POST", "/Client/", "{}"},
        {"POST", "/Client/GetUserData/more", "{}"},
        {"POST", "/client/GetUserData", "{}"},
        {"POST", "/Client/../Client/GetUserData", "{}"},
        {"POST", "/Admin", "not json at all"},
        {"POST", "/Admin", ""},
        {"POST", "/Admin", big},
        {"GET", "/", ""},
        {"PUT", "/Admin", "{}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.method) + " " + c.path + " with " +
                     std::to_string(c.body.size()) + " bytes");
        // The plain HTTP client is used because these requests need their own methods and paths.
        httplib::Client client("127.0.0.1", server.port());
        // The ticket is valid, so a 404 cannot be put down to a missing login.
        const httplib::Headers headers = {{"X-Authorization", gus.ticket}};
        httplib::Request request;
        request.method = c.method;
        request.path = c.path;
        request.headers = headers;
        request.body = c.body;
        if (!c.body.empty()) request.set_header("Content-Type", "application/json");
        auto result = client.send(request);
        // The result is empty if no response arrived, so it has to be checked before it is
        // dereferenced.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404) << result->body;
        json body = json::parse(result->body, nullptr, false);
        EXPECT_EQ(body["code"], 404);
        EXPECT_EQ(body["error"], "InvalidRequest");
        EXPECT_EQ(body["errorCode"], 1071);
    }
}

TEST(BadInput, TicketExpiresAfterTwentyFourHours) {
    TestServer server;
    const Player cy = server.registerPlayer("cyd");
    // 24 * 3600 * 1000 is 86400000 ms, so this stops one second short of a day. The next step
    // reaches exactly 24 hours, where the ticket must already be refused. The read in between does
    // not extend its life.
    server.advanceClock(24 * 3600 * 1000 - 1000);
    EXPECT_EQ(server.call("GetUserData", json::object(), cy).status, 200);
    server.advanceClock(1000);
    const Reply expired = server.call("GetUserData", json::object(), cy);
    EXPECT_EQ(expired.status, 401);
    EXPECT_EQ(expired.error(), "InvalidSessionTicket");
}

TEST(BadInput, OlderHeaderNameQueryStringsAndUnknownHeadersAreAccepted) {
    TestServer server;
    const Player dot = server.registerPlayer("dot");
    // The last argument sends the ticket under the older header name.
    EXPECT_EQ(server.post("GetUserData", "{}", dot.ticket, "X-Authentication").status, 200);

    httplib::Client client("127.0.0.1", server.port());
    const httplib::Headers headers = {{"X-Authorization", dot.ticket},
                                      {"X-PlayFabSDK", "UnitySDK-2.0"},
                                      {"X-Something-Else", "1"}};
    auto result = client.Post("/Client/UpdateUserData?sdk=UnitySDK-2.0&x=1", headers,
                              R"({"Data":{"k":"v"}})", "application/json");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200) << result->body;
    // Reads the value back, so the call name was found despite the query string and the write
    // really took place.
    EXPECT_EQ(server.call("GetUserData", json::object(), dot).data()["Data"]["k"]["Value"], "v");
    // No body at all is an empty request.
    auto empty = client.Post("/Client/GetUserInventory", headers, "", "application/json");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 200) << empty->body;
}

TEST(BadInput, RequestsBeyondTheRateLimitGet429UntilTheBucketRefills) {
    // Burst is how many requests may come at once, here 5, and RequestsPerSecond is how fast they
    // come back, here 2.
    TestServer server([](json& title) {
        title["RateLimit"] = {{"RequestsPerSecond", 2}, {"Burst", 5}};
    });
    const Player eve = server.registerPlayer("eve");
    const Player fay = server.registerPlayer("fay");
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(server.call("GetUserData", json::object(), eve).status, 200);
    // The five reads have used up the burst. This sixth request is a write so that the end of the
    // test can tell whether a refused request had any effect.
    const Reply limited = server.call("UpdateUserData", {{"Data", {{"k", "v"}}}}, eve);
    EXPECT_EQ(limited.status, 429);
    EXPECT_EQ(limited.error(), "APIClientRequestRateLimitExceeded");
    EXPECT_EQ(limited.body["errorCode"], 1199);
    // The limit is per ticket: another player is unaffected.
    EXPECT_EQ(server.call("GetUserData", json::object(), fay).status, 200);
    server.advanceClock(1000);  // two requests come back
    const Reply read = server.call("GetUserData", json::object(), eve);
    EXPECT_EQ(read.status, 200);
    EXPECT_TRUE(read.data()["Data"].empty());  // the refused write did not happen
}

}  // namespace
}  // namespace vantor::testing
