// The game's backend client against a server that answers oddly or not at all: every reply
// becomes data or a BackendError on the pumping thread, nothing throws, calls run side by side,
// and closing never waits for one.

#include "engine/Log.h"
#include "online/BackendClient.h"
#include "platform/CurlHttpClient.h"
#include "tests/online/FakeHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace vantor::testing {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// How one call ended, as its handlers saw it. While done is false neither handler has run, which a
// success with empty data could not be told from otherwise. The handlers write here by reference,
// so an Outcome has to stay alive until its call is delivered or its client is gone.
struct Outcome {
    bool done = false;
    json data;
    std::optional<BackendError> error;
    std::thread::id thread;
};

// Pumps like the frame loop until every reply has been delivered (or 20 s have passed).
void pumpUntilIdle(BackendClient& client) {
    // Running out of time is not reported here: the loop just ends, and the caller's checks on its
    // Outcome fail instead of the test run hanging.
    const auto deadline = Clock::now() + std::chrono::seconds(20);
    while (client.pendingCount() > 0 && Clock::now() < deadline) {
        client.pump();
        std::this_thread::sleep_for(milliseconds(1));
    }
}

// Both handlers replace the whole Outcome, so one that holds an error never keeps data from a
// success. With no timeout given, the empty optional is passed on and the client's own limit
// applies.
void callInto(BackendClient& client, const std::string& name, Outcome& outcome,
              std::optional<milliseconds> timeout = {}) {
    client.call(
        name, json::object(),
        [&outcome](const json& data) {
            outcome = {true, data, std::nullopt, std::this_thread::get_id()};
        },
        [&outcome](const BackendError& error) {
            outcome = {true, json(), error, std::this_thread::get_id()};
        },
        timeout);
}

long millisecondsSince(Clock::time_point start) {
    return static_cast<long>(
        std::chrono::duration_cast<milliseconds>(Clock::now() - start).count());
}

// The request is read and counted but gets no answer, so a call to such a route ends only by its
// timeout, by a cancel or by closing the client.
FakeHttpServer::Reply silence() {
    FakeHttpServer::Reply reply;
    reply.silent = true;
    return reply;
}

// Members are destroyed in reverse order, so http_ goes before server_ and the transport is closed
// while the server still stands. Each test's BackendClient is a local and is gone before both;
// keep server_ declared first.
class BackendClientRepliesTest : public ::testing::Test {
protected:
    FakeHttpServer server_;
    CurlHttpClient http_;
};

TEST_F(BackendClientRepliesTest, AnErrorBodyOfAnyShapeBecomesABackendError) {
    // The first two members are what the server sends, the last three what the BackendError must
    // hold. The httpCode is expected to equal status in each case.
    struct Case {
        int status;
        std::string body;
        const char* error;
        int errorCode;
        const char* httpStatus;
    };
    // A member of the wrong type counts as absent. With "error":12 and "errorCode":"1000" nothing
    // usable is left, so the HTTP status 400 decides: InvalidRequest, 1071. With
    // "error":"InvalidParams" beside the same text code, the name is kept and supplies 1000. The
    // code 99999999999999 does not fit a 32-bit int and is dropped as well, and 418 leads to
    // UnknownError with an empty httpStatus.
    const Case cases[] = {
        // The envelope as the backend sends it.
        {400,
         R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,)"
         R"("errorMessage":"Invalid input parameters","errorDetails":{"Email":["bad"]}})",
         "InvalidParams", 1000, "BadRequest"},
        // Numbers where texts belong and texts where numbers belong.
        {400, R"({"error":12,"errorCode":"1000","errorMessage":5,"status":400,"errorDetails":[1]})",
         "InvalidRequest", 1071, "BadRequest"},
        {400, R"({"error":"InvalidParams","errorCode":"1000","status":400,"errorMessage":["x"]})",
         "InvalidParams", 1000, "BadRequest"},
        // Half an envelope: the one member completes the other.
        {401, R"({"errorCode":1074})", "NotAuthenticated", 1074, "Unauthorized"},
        {400, R"({"error":"InvalidParams"})", "InvalidParams", 1000, "BadRequest"},
        {429, R"({"error":null,"errorMessage":null})", "APIClientRequestRateLimitExceeded", 1199,
         "TooManyRequests"},
        // Not the backend talking: a proxy's page, nothing, some other JSON.
        {502, "<html><body><h1>502 Bad Gateway</h1></body></html>", "ServiceUnavailable", 1123,
         "BadGateway"},
        {503, "", "ServiceUnavailable", 1123, "ServiceUnavailable"},
        {500, "[1,2,3]", "InternalServerError", 1110, "InternalServerError"},
        {404, "Not Found", "InvalidRequest", 1071, "NotFound"},
        {418, R"({"errorCode":99999999999999})", "UnknownError", 1039, ""},
        // A 200 that is not a success.
        {200, R"({"code":200,"status":"OK"})", "UnknownError", 1039, "OK"},
        {200, R"({"code":200,"status":"OK","data":"text"})", "UnknownError", 1039, "OK"},
        {200, "{\"data\": {", "UnknownError", 1039, ""},
    };
    BackendClient client(http_, server_.baseUrl(), "VANTOR");
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a path of its own, Odd1, Odd2 and so on, so the report check below also
        // proves that the error names the call that failed.
        const std::string name = "Odd" + std::to_string(++n);
        SCOPED_TRACE(c.body);
        server_.route("/Client/" + name, {c.status, c.body});
        Outcome outcome;
        callInto(client, name, outcome);
        pumpUntilIdle(client);
        ASSERT_TRUE(outcome.done);
        ASSERT_TRUE(outcome.error);
        const BackendError& error = *outcome.error;
        // The handler must run on the thread that pumps, not on one of the transport's, since the
        // game's handlers touch state without locks.
        EXPECT_EQ(outcome.thread, std::this_thread::get_id());
        EXPECT_EQ(error.httpCode, c.status);
        EXPECT_EQ(error.error, c.error);
        EXPECT_EQ(error.errorCode, c.errorCode);
        EXPECT_EQ(error.httpStatus, c.httpStatus);
        // This holds even for bodies that give no message, or a number or a list in its place.
        EXPECT_FALSE(error.errorMessage.empty());
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for a prefix.
        EXPECT_EQ(error.GenerateErrorReport().rfind("/Client/" + name + ": ", 0), 0u);
    }
}

// Calling at("RB") on the text "lots" throws a JSON exception. It must not escape through pump()
// into the frame loop but arrive as a BackendError, whose httpCode stays 200 because the HTTP
// exchange itself succeeded.
TEST_F(BackendClientRepliesTest, DataTheHandlerCannotReadEndsInTheErrorHandler) {
    server_.route("/Client/GetUserInventory",
                  {200, R"({"code":200,"status":"OK","data":{"VirtualCurrency":"lots"}})"});
    BackendClient client(http_, server_.baseUrl(), "VANTOR");
    std::optional<BackendError> failure;
    client.call(
        "GetUserInventory", json::object(),
        [](const json& data) { (void)data.at("VirtualCurrency").at("RB").get<int>(); },
        [&](const BackendError& error) { failure = error; });
    EXPECT_NO_THROW(pumpUntilIdle(client));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, "UnknownError");
    EXPECT_EQ(failure->httpCode, 200);
}

TEST_F(BackendClientRepliesTest, ASuccessOfTheWrongShapeFailsWithTheCallsNameAndRunsNoSuccess) {
    // A charge whose reply has wrong-typed members: the energy it pays for must not be added.
    server_.route(
        "/Client/SubtractUserVirtualCurrency",
        {200, R"({"code":200,"status":"OK","data":{"BalanceChange":"-7","Balance":23}})"});
    BackendClient client(http_, server_.baseUrl(), "VANTOR");
    // The log history is shared by the whole process. Without clearing it, lines from an earlier
    // test could satisfy the searches below.
    Log::clearHistory();
    Outcome outcome;
    callInto(client, "SubtractUserVirtualCurrency", outcome);
    pumpUntilIdle(client);
    ASSERT_TRUE(outcome.done);
    ASSERT_TRUE(outcome.error) << outcome.data;
    EXPECT_EQ(outcome.error->error, "UnknownError");
    EXPECT_EQ(outcome.error->httpCode, 200);
    // The error itself says only UnknownError, so the log has to name both the call and the member
    // at fault. That member is BalanceChange, sent as the text "-7"; Balance is a proper number.
    EXPECT_NE(Log::history().find("/Client/SubtractUserVirtualCurrency: "), std::string::npos)
        << Log::history();
    EXPECT_NE(Log::history().find("BalanceChange is not an int32"), std::string::npos)
        << Log::history();
}

TEST_F(BackendClientRepliesTest, CallsToASilentServerRunSideBySideAndFailAfterOneTimeout) {
    server_.route("/Client/GetUserData", silence());
    const milliseconds timeout(500);
    BackendClient client(http_, server_.baseUrl(), "VANTOR", timeout);
    Outcome outcomes[3];
    const auto start = Clock::now();
    for (Outcome& outcome : outcomes)
        callInto(client, "GetUserData", outcome);
    pumpUntilIdle(client);
    const long elapsed = millisecondsSince(start);
    for (const Outcome& outcome : outcomes) {
        ASSERT_TRUE(outcome.error);
        // An httpCode of 0 marks a call that got no HTTP reply at all, unlike the 503 case above,
        // which has the same error name.
        EXPECT_EQ(outcome.error->error, "ServiceUnavailable");
        EXPECT_EQ(outcome.error->httpCode, 0);
    }
    EXPECT_EQ(server_.requestsSeen(), 3);
    // One after another they would take three timeouts.
    EXPECT_GE(elapsed, 450);
    EXPECT_LT(elapsed, 2 * timeout.count()) << elapsed << " ms";
}

TEST_F(BackendClientRepliesTest, ACallsOwnTimeoutReplacesTheClientsOne) {
    server_.route("/Client/GetTime", silence());
    BackendClient client(http_, server_.baseUrl(), "VANTOR", std::chrono::seconds(10));
    EXPECT_EQ(client.timeout(), std::chrono::seconds(10));
    Outcome outcome;
    const auto start = Clock::now();
    callInto(client, "GetTime", outcome, milliseconds(300));
    pumpUntilIdle(client);
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(outcome.error->error, "ServiceUnavailable");
    // The bound lies between the call's own 300 ms and the client's 10 s, so a call that ignored
    // its own timeout would fail here even on a slow machine.
    EXPECT_LT(millisecondsSince(start), 5000);
}

TEST_F(BackendClientRepliesTest, ClosingWithCallsInFlightWaitsForNoneAndRunsNoHandler) {
    server_.route("/Client/GetUserData", silence());
    bool handled = false;
    // The transport and the client are on the heap so that the test can destroy them at a chosen
    // moment and time it. The fixture's http_ would live on until the test is over.
    auto http = std::make_unique<CurlHttpClient>();
    auto client = std::make_unique<BackendClient>(*http, server_.baseUrl(), "VANTOR");
    for (int i = 0; i < 3; ++i) {
        client->call(
            "GetUserData", json::object(), [&](const json&) { handled = true; },
            [&](const BackendError&) { handled = true; });
    }
    // Let the requests reach the server, so they are truly in flight.
    const auto reached = Clock::now() + std::chrono::seconds(10);
    while (server_.requestsSeen() < 3 && Clock::now() < reached)
        std::this_thread::sleep_for(milliseconds(5));
    ASSERT_EQ(server_.requestsSeen(), 3);

    const auto start = Clock::now();
    // The client goes first because it was built on *http and must not outlive it.
    client.reset();
    http.reset();
    const long elapsed = millisecondsSince(start);
    EXPECT_FALSE(handled);
    // The calls had ten seconds left each.
    EXPECT_LT(elapsed, 1000) << elapsed << " ms";
}

TEST_F(BackendClientRepliesTest, AReplyOverTheSizeLimitIsATransportError) {
    server_.route("/big", {200, std::string(5000, 'x'), "text/plain"});
    HttpRequest request;
    request.url = server_.baseUrl() + "/big";
    // The same 5000-byte body is requested twice: a limit of 1000 refuses it, a limit of 100000
    // lets it through whole. The refusal comes back as a transportError in the result, not as an
    // exception.
    request.maxResponseBytes = 1000;
    const HttpResult refused = http_.perform(request);
    EXPECT_FALSE(refused.ok());
    EXPECT_NE(refused.transportError.find("larger than 1000 bytes"), std::string::npos)
        << refused.transportError;
    request.maxResponseBytes = 100000;
    const HttpResult taken = http_.perform(request);
    ASSERT_TRUE(taken.ok()) << taken.transportError;
    EXPECT_EQ(taken.response.body.size(), 5000u);
}

TEST_F(BackendClientRepliesTest, ACancelledRequestEndsAtOnceWithItsOwnError) {
    server_.route("/slow", silence());
    HttpRequest request;
    request.url = server_.baseUrl() + "/slow";
    request.timeout = std::chrono::seconds(10);
    std::promise<HttpResult> ended;
    // The callback must run exactly once even for a cancelled request: a second set_value would
    // throw, and without a first one the wait below runs out.
    const HttpRequestId id =
        http_.start(request, [&](HttpResult result) { ended.set_value(std::move(result)); });
    const auto start = Clock::now();
    http_.cancel(id);
    auto future = ended.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    // The cancel has an error text of its own, so it cannot be mistaken for a timeout. Ending
    // within a second, with 10 s allowed, shows that the cancel ended the request.
    EXPECT_EQ(future.get().transportError, kHttpCancelled);
    EXPECT_LT(millisecondsSince(start), 1000);
}

}  // namespace
}  // namespace vantor::testing
