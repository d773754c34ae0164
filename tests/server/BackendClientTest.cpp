// The game's backend client over libcurl against the embedded server: replies delivered on
// the pumping thread only, the session ticket and the signed-in player id kept and forgotten,
// errors and their report, transport failures and timeouts.

#include "online/BackendClient.h"
#include "platform/CurlHttpClient.h"
#include "platform/EmbeddedBackend.h"
#include "server/TitleConfig.h"
#include "tests/server/CuttingProxy.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <fstream>
#include <set>
#include <thread>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Pumps like the frame loop until every reply has been delivered (or 20 s have passed).
void pumpUntilIdle(BackendClient& client) {
    // The steady clock ignores changes to the system time, so the limit holds however the wall
    // clock is set. Running out of time is not reported here: the loop just ends and the caller's
    // own checks decide.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (client.pendingCount() > 0 && std::chrono::steady_clock::now() < deadline) {
        client.pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// How one call ended. The success callback fills data and leaves error empty; the error callback
// fills error and leaves data null. If neither ran, error is empty as well, and only done tells
// that from a success.
struct Outcome {
    bool done = false;
    json data;
    std::optional<BackendError> error;
    std::thread::id thread;
};

// Calls and pumps until the reply is delivered.
Outcome callAndWait(BackendClient& client, const std::string& name, const json& request,
                    std::optional<std::chrono::milliseconds> timeout = {}) {
    Outcome outcome;
    client.call(
        name, request,
        [&](const json& data) {
            // The thread id is read inside the callback, so it names the thread that delivers the
            // reply, not the one that made the call.
            outcome = {true, data, std::nullopt, std::this_thread::get_id()};
        },
        [&](const BackendError& error) {
            outcome = {true, json(), error, std::this_thread::get_id()};
        },
        timeout);
    pumpUntilIdle(client);
    return outcome;
}

// GoogleTest constructs the fixture anew for each test, so each one starts with its own server and
// a client that has not logged in.
class BackendClientTest : public ::testing::Test {
protected:
    BackendClientTest() {
        const std::string title = dir_.file("title.json");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file. The title is therefore complete on disk before the server is given its path.
        std::ofstream(title) << testTitle().dump();
        backend_ = std::make_unique<EmbeddedBackend>(dir_.file("game.db"), title);
        // The client comes last because the server's base URL can be asked for only once the
        // server exists.
        client_ = std::make_unique<BackendClient>(http_, backend_->baseUrl(), "VANTOR");
    }

    Outcome registerGuest(const std::string& number) {
        return callAndWait(*client_, "RegisterPlayFabUser",
                           {{"Email", number + "x@vantor.example"},
                            {"Password", number + "#1A"},
                            {"Username", number}});
    }

    // Destroyed in reverse: the client and its connections go before the server stops.
    TempDir dir_;
    // Declared after dir_, so the server is gone before the directory object that holds its
    // database and title file.
    std::unique_ptr<EmbeddedBackend> backend_;
    CurlHttpClient http_;
    std::unique_ptr<BackendClient> client_;
};

TEST_F(BackendClientTest, RepliesArriveOnlyThroughPumpOnThePumpingThread) {
    bool delivered = false;
    // Both callbacks set the flag, because this test asks when a reply is delivered and not what
    // it says.
    client_->call(
        "GetCatalogItems", {{"CatalogVersion", "Magic"}}, [&](const json&) { delivered = true; },
        [&](const BackendError&) { delivered = true; });
    // However long the reply takes, nothing runs until the frame loop pumps.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(delivered);
    // A call stays pending until its callback has run, even if the answer has already come in.
    // pumpUntilIdle depends on this to know when to stop.
    EXPECT_EQ(client_->pendingCount(), 1);
    pumpUntilIdle(*client_);
    EXPECT_TRUE(delivered);

    const Outcome outcome = registerGuest("123456789");
    EXPECT_EQ(outcome.thread, std::this_thread::get_id());
}

TEST_F(BackendClientTest, LoginKeepsTheTicketForLaterCallsUntilCredentialsAreForgotten) {
    EXPECT_FALSE(client_->IsClientLoggedIn());
    // The client adds the title id to the calls that log in.
    const Outcome registered = registerGuest("234567891");
    ASSERT_FALSE(registered.error) << registered.error->GenerateErrorReport();
    EXPECT_TRUE(client_->IsClientLoggedIn());
    // The account signed in is the one the reply names.
    ASSERT_TRUE(registered.data["PlayFabId"].is_string());
    EXPECT_EQ(client_->signedInPlayerId(), registered.data["PlayFabId"]);

    // The request names no player or ticket. It succeeds because the client sends the ticket it
    // kept from the registration.
    Outcome write = callAndWait(*client_, "UpdateUserData", {{"Data", {{"getstart", "1"}}}});
    ASSERT_FALSE(write.error) << write.error->GenerateErrorReport();
    EXPECT_EQ(write.data["DataVersion"], 1);

    client_->ForgetAllCredentials();
    EXPECT_FALSE(client_->IsClientLoggedIn());
    EXPECT_EQ(client_->signedInPlayerId(), "");
    // Without a ticket the call still ends in the error callback, with the same fields as any
    // other refusal.
    const Outcome refused = callAndWait(*client_, "GetUserData", json::object());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->error, "NotAuthenticated");
    EXPECT_EQ(refused.error->errorCode, 1074);
    EXPECT_EQ(refused.error->httpCode, 401);

    const Outcome login =
        callAndWait(*client_, "LoginWithEmailAddress",
                    {{"Email", "234567891x@vantor.example"}, {"Password", "234567891#1A"}});
    ASSERT_FALSE(login.error) << login.error->GenerateErrorReport();
    EXPECT_EQ(login.data["PlayFabId"], registered.data["PlayFabId"]);
    EXPECT_EQ(client_->signedInPlayerId(), registered.data["PlayFabId"]);
    // The value was written under the first ticket and is read under a new one, so stored data
    // belongs to the player and not to the session.
    const Outcome read = callAndWait(*client_, "GetUserData", json::object());
    ASSERT_FALSE(read.error);
    EXPECT_EQ(read.data["Data"]["getstart"]["Value"], "1");
}

TEST_F(BackendClientTest, ForgettingCredentialsWhileALoginIsInFlightKeepsTheClientLoggedOut) {
    // Both callbacks are left empty, since only the client's own state matters here.
    client_->call("RegisterPlayFabUser",
                  {{"Email", "345678912x@vantor.example"},
                   {"Password", "pass-word"},
                   {"Username", "345678912"}},
                  {}, {});
    // Nothing has been pumped yet, so the registration's reply is still to be delivered. When it
    // is, its ticket must be dropped, or the client would be logged in again after being told to
    // forget.
    client_->ForgetAllCredentials();
    // The reply has to be taken in before the checks; without this pump they would pass without
    // testing anything.
    pumpUntilIdle(*client_);
    EXPECT_FALSE(client_->IsClientLoggedIn());
    EXPECT_EQ(client_->signedInPlayerId(), "");
}

TEST_F(BackendClientTest, ErrorCarriesNameNumberMessageDetailsAndAReadableReport) {
    // The address and the password are both invalid, and the report below must name both, so the
    // server may not stop at the first bad field.
    const Outcome outcome = callAndWait(*client_, "RegisterPlayFabUser",
                                        {{"Email", "bad"}, {"Password", "1"}, {"Username", "x"}});
    ASSERT_TRUE(outcome.error);
    const BackendError& error = *outcome.error;
    EXPECT_EQ(error.error, "InvalidParams");
    EXPECT_EQ(error.errorCode, 1000);
    EXPECT_EQ(error.httpCode, 400);
    EXPECT_EQ(error.httpStatus, "BadRequest");
    EXPECT_TRUE(error.errorDetails.contains("Password"));
    const std::string report = error.GenerateErrorReport();
    // rfind with position 0 can match only at the start, so a result of 0 means that the report
    // begins with this text.
    EXPECT_EQ(report.rfind("/Client/RegisterPlayFabUser: " + error.errorMessage, 0), 0u) << report;
    EXPECT_NE(report.find("\nPassword: Password must be between 6 and 100 characters."),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\nEmail: "), std::string::npos) << report;
}

TEST_F(BackendClientTest, UnreachableOrSilentServersEndInAServiceUnavailableError) {
    // A port that accepts connections (the kernel completes them) but never answers.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    // Zero-initialised, so sin_port stays 0 and bind lets the kernel choose a free port.
    // getsockname reads the chosen port back below.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent, 4), 0);
    socklen_t length = sizeof address;
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &length);
    // sin_port is in network byte order, so it needs ntohs before it can be written as a decimal
    // number.
    const std::string silentUrl = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));

    BackendClient timingOut(http_, silentUrl, "VANTOR");
    // The 200 ms limit is far below the 20 s of pumpUntilIdle, so the call ends by its own timeout
    // and not because pumping stopped.
    const Outcome timeout =
        callAndWait(timingOut, "GetUserData", json::object(), std::chrono::milliseconds(200));
    // Closed before the assertion, because a failed ASSERT returns from the test and would leave
    // the socket open.
    close(silent);
    ASSERT_TRUE(timeout.error);
    EXPECT_EQ(timeout.error->error, "ServiceUnavailable");
    // No HTTP response came, so there is no status to report and the code is 0.
    EXPECT_EQ(timeout.error->httpCode, 0);

    // The port is closed now: the connection is refused.
    const Outcome refused = callAndWait(timingOut, "GetUserData", json::object());
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->errorCode, 1123);
    // The report names the call even though no server answered.
    EXPECT_NE(refused.error->GenerateErrorReport().find("/Client/GetUserData: "),
              std::string::npos);
}

// Behind a proxy that cuts a kept-alive connection after the server applied the request on it,
// libcurl would send the request again on a new connection, unasked. A change without a
// request id goes on a connection of its own, so it never is; one with an id may be, and the
// server applies it once.
TEST_F(BackendClientTest, AChangeIsNeverSentTwiceWithoutItsRequestId) {
    const int port = std::stoi(backend_->baseUrl().substr(backend_->baseUrl().rfind(':') + 1));
    CuttingProxy proxy(port);
    BackendClient client(http_, proxy.baseUrl(), "VANTOR");
    const Outcome registered = callAndWait(
        client, "RegisterPlayFabUser",
        {{"Email", "cut@vantor.example"}, {"Password", "cut-pass#1"}, {"Username", "cutter"}});
    ASSERT_FALSE(registered.error) << registered.error->GenerateErrorReport();
    const json add = {{"VirtualCurrency", "RB"}, {"Amount", 10}};
    for (int i = 0; i < 3; ++i) {
        const Outcome credit = callAndWait(client, "AddUserVirtualCurrency", add);
        ASSERT_FALSE(credit.error) << credit.error->GenerateErrorReport();
        EXPECT_EQ(credit.data["Balance"], 40 + 10 * i);
    }
    EXPECT_EQ(proxy.forwarded(), 4);

    // With ids the connection is reused: the second one's request reaches the server, the
    // connection is cut, libcurl sends it again, and its kept answer comes back.
    for (const char* id : {"credit-a", "credit-b"}) {
        Outcome credit;
        client.call(
            "AddUserVirtualCurrency", add, [&](const json& data) { credit.data = data; },
            [&](const BackendError& error) { credit.error = error; }, {}, id);
        pumpUntilIdle(client);
        ASSERT_FALSE(credit.error) << credit.error->GenerateErrorReport();
    }
    EXPECT_GE(proxy.forwarded(), 7);  // the second id's request arrived twice
    const Outcome inventory =
        callAndWait(*client_, "LoginWithEmailAddress",
                    {{"Email", "cut@vantor.example"}, {"Password", "cut-pass#1"}});
    ASSERT_FALSE(inventory.error);
    const Outcome balance = callAndWait(*client_, "GetUserInventory", json::object());
    EXPECT_EQ(balance.data["VirtualCurrency"]["RB"], 80);
}

TEST(BackendClientIds, NewRequestIdsDiffer) {
    std::set<std::string> ids;
    for (int i = 0; i < 1000; ++i) {
        const std::string id = BackendClient::newRequestId();
        EXPECT_EQ(id.size(), 32u);
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000u);
}

TEST_F(BackendClientTest, HttpClientKeepsResponseHeadersWithCaseInsensitiveLookup) {
    HttpRequest request;
    request.method = "POST";
    request.url = backend_->baseUrl() + "/Client/GetUserData";
    request.body = "{}";
    // ok() speaks of the transport alone: an exchange that completes with status 401 still counts
    // as ok.
    const HttpResult result = http_.perform(request);
    ASSERT_TRUE(result.ok()) << result.transportError;
    EXPECT_EQ(result.response.status, 401);
    EXPECT_EQ(result.response.header("content-type"), "application/json");
    EXPECT_EQ(result.response.header("CONTENT-LENGTH"),
              std::to_string(result.response.body.size()));
    // A header that was not sent reads as an empty string.
    EXPECT_EQ(result.response.header("x-not-sent"), "");
}

TEST(EmbeddedBackendTitle, AnotherFreeSetCurrencyCodeRenamesTheCurrencyAndEveryPrice) {
    const auto shipped = backend::TitleConfig::load(backend::shippedTitleConfigPath());
    const auto renamed = backend::TitleConfig::parse(EmbeddedBackend::renameFreeCurrency(
        [] {
            // This reads the same file that load was given above, so the two configurations can
            // differ only through the renaming.
            std::ifstream in(backend::shippedTitleConfigPath());
            return std::string(std::istreambuf_iterator<char>(in), {});
        }(),
        "XM"));
    EXPECT_NE(renamed.findCurrency("XM"), nullptr);
    EXPECT_EQ(renamed.findCurrency("FM"), nullptr);
    ASSERT_NE(renamed.findCurrency("RB"), nullptr);
    ASSERT_EQ(renamed.catalogs.size(), shipped.catalogs.size());
    for (const auto& item : renamed.catalogs.front().items) {
        EXPECT_EQ(item.prices.count("FM"), 0u) << item.itemId;
        EXPECT_EQ(item.prices.at("XM"), 0) << item.itemId;
        // The shipped item is looked up by its id, so the comparison does not depend on the order
        // of the items.
        EXPECT_EQ(item.prices.at("RB"),
                  shipped.catalogs.front().findItem(item.itemId)->prices.at("RB"));
    }
}

TEST(EmbeddedBackendTitle, PasswordsAreHashedAtACostThatFitsBesideTheGame) {
    std::ifstream in(backend::shippedTitleConfigPath());
    const std::string shippedText(std::istreambuf_iterator<char>(in), {});
    const auto shipped = backend::TitleConfig::parse(shippedText);
    for (const char* code : {"FM", "XM"}) {
        SCOPED_TRACE(code);
        const auto title =
            backend::TitleConfig::parse(EmbeddedBackend::embeddedTitle(shippedText, code));
        EXPECT_NE(title.findCurrency(code), nullptr);
        // Below the server's cost, which the game would hold whole while signing in, but not
        // below the least that is recommended for passwords (19 MiB, two passes).
        EXPECT_LT(title.passwordHash.memLimitBytes, shipped.passwordHash.memLimitBytes);
        EXPECT_GE(title.passwordHash.memLimitBytes, 19u << 20);
        EXPECT_GE(title.passwordHash.opsLimit, 2u);
        // Every price is kept, the free set's under its code.
        ASSERT_EQ(title.catalogs.size(), shipped.catalogs.size());
        for (const auto& item : title.catalogs.front().items) {
            const auto* before = shipped.catalogs.front().findItem(item.itemId);
            ASSERT_NE(before, nullptr) << item.itemId;
            EXPECT_EQ(item.prices.size(), before->prices.size()) << item.itemId;
            EXPECT_EQ(item.prices.at(code), before->prices.at("FM")) << item.itemId;
            EXPECT_EQ(item.prices.at("RB"), before->prices.at("RB")) << item.itemId;
        }
    }
}

}  // namespace
}  // namespace vantor::testing
