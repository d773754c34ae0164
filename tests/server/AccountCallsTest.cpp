// Registration, login, profiles and display names.

#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

namespace vantor::testing {
namespace {

using nlohmann::json;

// Builds a complete request for the title the test server runs under. Tests change or erase single
// fields afterwards, so that one thing at a time is wrong.
json registration(const std::string& email, const std::string& username,
                  const std::string& password) {
    return {
        {"TitleId", "VANTOR"}, {"Email", email}, {"Username", username}, {"Password", password}};
}

TEST(AccountCalls, RegisteredPlayerLogsInWithEmailAndPasswordAndGetsAFreshTicket) {
    TestServer server;
    const Reply registered =
        server.call("RegisterPlayFabUser", registration("ann@example.com", "ann01", "secret1"));
    // An assertion that stops the test, because the id and ticket read below are needed by every
    // later step.
    ASSERT_EQ(registered.status, 200) << registered.body;
    EXPECT_EQ(registered.body["code"], 200);
    EXPECT_EQ(registered.body["status"], "OK");
    EXPECT_EQ(registered.data()["Username"], "ann01");
    const std::string playerId = registered.data()["PlayFabId"];
    const std::string firstTicket = registered.data()["SessionTicket"];
    EXPECT_EQ(playerId.size(), 16u);

    const Reply login =
        server.call("LoginWithEmailAddress",
                    {{"TitleId", "VANTOR"}, {"Email", "ann@example.com"}, {"Password", "secret1"}});
    ASSERT_EQ(login.status, 200) << login.body;
    EXPECT_EQ(login.data()["PlayFabId"], playerId);
    EXPECT_EQ(login.data()["NewlyCreated"], false);
    const std::string secondTicket = login.data()["SessionTicket"];
    // A login issues a new ticket instead of handing out the earlier one, and the loop below shows
    // that it does not end the earlier session either.
    EXPECT_NE(secondTicket, firstTicket);

    // Both tickets open the same player's session.
    for (const std::string& ticket : {firstTicket, secondTicket}) {
        // The request is empty, so the server can tell whose profile is meant by the ticket alone.
        const Reply profile = server.call("GetPlayerProfile", json::object(), ticket);
        ASSERT_EQ(profile.status, 200) << profile.body;
        EXPECT_EQ(profile.data()["PlayerProfile"]["PlayerId"], playerId);
        EXPECT_EQ(profile.data()["PlayerProfile"]["TitleId"], "VANTOR");
    }
}

// One bad e-mail or password gets its own error name, while a bad user name, a missing field or
// several bad fields together give InvalidParams. With several, the details must name each of
// them, so checking cannot stop at the first.
TEST(AccountCalls, RegistrationRejectsInvalidFieldsWithTheirErrorAndDetails) {
    TestServer server;
    // 250 letters plus the six characters of "@x.com", one more than the longest address accepted
    // below.
    const std::string longEmail = std::string(250, 'a') + "@x.com";  // 256 characters
    // The fields are those that must appear in errorDetails; further entries would not fail the
    // case. The name with the umlaut is three characters long, so it is refused for its letter and
    // not for its length.
    struct Case {
        json request;
        const char* error;
        std::vector<std::string> fields;
    } cases[] = {
        {registration("not-an-email", "valid1", "secret1"), "InvalidEmailAddress", {"Email"}},
        {registration(longEmail, "valid1", "secret1"), "InvalidEmailAddress", {"Email"}},
        // A user name of the wrong form is InvalidParams, as the hosted service answers it.
        {registration("a@b.cd", "ab", "secret1"), "InvalidParams", {"Username"}},
        {registration("a@b.cd", std::string(21, 'a'), "secret1"), "InvalidParams", {"Username"}},
        {registration("a@b.cd", "bad name", "secret1"), "InvalidParams", {"Username"}},
        {registration("a@b.cd", "b\u00e4d", "secret1"), "InvalidParams", {"Username"}},
        {registration("a@b.cd", "valid1", "12345"), "InvalidPassword", {"Password"}},
        {registration("a@b.cd", "valid1", std::string(101, 'p')), "InvalidPassword", {"Password"}},
        {registration("nope", "x", "1"), "InvalidParams", {"Email", "Username", "Password"}},
        {{{"TitleId", "VANTOR"}, {"Email", "a@b.cd"}, {"Password", "secret1"}},
         "InvalidParams",
         {"Username"}},
    };
    for (const auto& c : cases) {
        const Reply reply = server.call("RegisterPlayFabUser", c.request);
        SCOPED_TRACE(c.request.dump());
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.error(), c.error);
        for (const auto& field : c.fields)
            EXPECT_TRUE(reply.body["errorDetails"].contains(field)) << reply.body;
    }
    // The boundaries themselves are accepted: 255-character e-mail, 3 and 20 character names,
    // 6 and 100 character passwords (counted in characters, not bytes).
    const std::string email255 = std::string(249, 'b') + "@x.com";
    // 249 + 6 = 255 characters. Each accepted registration here creates an account, so all three
    // need their own e-mail and user name or they would collide.
    EXPECT_EQ(server.call("RegisterPlayFabUser", registration(email255, "abc", "123456")).status,
              200);
    EXPECT_EQ(server
                  .call("RegisterPlayFabUser",
                        registration("c@x.com", std::string(20, 'c'), std::string(100, 'p')))
                  .status,
              200);
    EXPECT_EQ(server.call("RegisterPlayFabUser", registration("d@x.com", "ddd", "éééééé")).status,
              200);
}

TEST(AccountCalls, EmailAndUsernameAreUniqueRegardlessOfCase) {
    TestServer server;
    server.registerPlayer("bob");
    Reply reply =
        server.call("RegisterPlayFabUser", registration("BOB@example.com", "other", "secret1"));
    EXPECT_EQ(reply.error(), "EmailAddressNotAvailable");
    EXPECT_EQ(reply.body["errorCode"], 1006);
    reply = server.call("RegisterPlayFabUser", registration("new@example.com", "Bob", "secret1"));
    EXPECT_EQ(reply.error(), "UsernameNotAvailable");
    EXPECT_EQ(reply.body["errorCode"], 1009);
}

TEST(AccountCalls, TitleIdIsRequiredAndMustMatchOnRegisterAndLogin) {
    TestServer server;
    server.registerPlayer("cat");
    // E-mail and user name are unused, which leaves the title as the one reason to refuse. A wrong
    // title has its own error, whereas an absent one is an ordinary missing field listed in the
    // details.
    json wrongTitle = registration("new@example.com", "newbie", "secret1");
    wrongTitle["TitleId"] = "OTHER";
    EXPECT_EQ(server.call("RegisterPlayFabUser", wrongTitle).error(), "InvalidTitleId");
    json noTitle = wrongTitle;
    noTitle.erase("TitleId");
    const Reply missing = server.call("RegisterPlayFabUser", noTitle);
    EXPECT_EQ(missing.error(), "InvalidParams");
    EXPECT_TRUE(missing.body["errorDetails"].contains("TitleId"));
    // These are cat's real credentials, so the refusal comes from the title and not from the login
    // data.
    EXPECT_EQ(
        server
            .call("LoginWithEmailAddress",
                  {{"TitleId", "OTHER"}, {"Email", "cat@example.com"}, {"Password", "secret-cat"}})
            .error(),
        "InvalidTitleId");
}

TEST(AccountCalls, LoginFailsForUnknownEmailAndWrongPassword) {
    TestServer server;
    server.registerPlayer("dan");
    // The password belongs to dan, but the account is looked up by e-mail, so the answer is
    // AccountNotFound.
    const Reply unknown = server.call(
        "LoginWithEmailAddress",
        {{"TitleId", "VANTOR"}, {"Email", "nobody@example.com"}, {"Password", "secret-dan"}});
    EXPECT_EQ(unknown.status, 400);
    EXPECT_EQ(unknown.error(), "AccountNotFound");
    // Here the account exists and the password differs, which gives a different error from the
    // unknown e-mail.
    const Reply wrong = server.call(
        "LoginWithEmailAddress",
        {{"TitleId", "VANTOR"}, {"Email", "dan@example.com"}, {"Password", "secret-eve"}});
    EXPECT_EQ(wrong.error(), "InvalidUsernameOrPassword");
    EXPECT_EQ(wrong.body["errorCode"], 1003);
}

TEST(AccountCalls, DisplayNameIsSetShownInTheProfileAndUniqueWithinTheTitle) {
    TestServer server;
    // The third argument of call may be a Player, as here, or a bare session ticket. Two players
    // are needed because a name conflict can arise only between accounts.
    const Player eve = server.registerPlayer("eve");
    const Player fay = server.registerPlayer("fay");
    const json showName = {{"ProfileConstraints", {{"ShowDisplayName", true}}}};

    // Without a display name the profile has no such key at all, so a reader must test for it
    // before taking the value.
    EXPECT_FALSE(server.call("GetPlayerProfile", showName, eve)
                     .data()["PlayerProfile"]
                     .contains("DisplayName"));
    const Reply set =
        server.call("UpdateUserTitleDisplayName", {{"DisplayName", "Evening Star"}}, eve);
    ASSERT_EQ(set.status, 200) << set.body;
    EXPECT_EQ(set.data()["DisplayName"], "Evening Star");
    EXPECT_EQ(server.call("GetPlayerProfile", showName, eve).data()["PlayerProfile"]["DisplayName"],
              "Evening Star");
    // Another player reads it through the player id.
    EXPECT_EQ(server.call("GetPlayerProfile", {{"PlayFabId", eve.playerId}}, fay)
                  .data()["PlayerProfile"]["DisplayName"],
              "Evening Star");

    // Names are compared without regard to case, so fay cannot take "evening star" while eve holds
    // "Evening Star".
    const Reply taken =
        server.call("UpdateUserTitleDisplayName", {{"DisplayName", "evening star"}}, fay);
    EXPECT_EQ(taken.error(), "NameNotAvailable");
    EXPECT_EQ(taken.body["errorCode"], 1058);
    // Setting one's own name again is no conflict.
    EXPECT_EQ(
        server.call("UpdateUserTitleDisplayName", {{"DisplayName", "Evening Star"}}, eve).status,
        200);

    // The names are 2 and 26 characters long, just outside the accepted 3 to 25. Both fail on
    // their form, before fay has any name of her own.
    for (const std::string& bad : {std::string("ab"), std::string(26, 'n')})
        EXPECT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", bad}}, fay).error(),
                  "InvalidParams");
    // 25 characters of Hangul are 75 bytes and still a valid name.
    std::string hangul;
    // One syllable takes three bytes in UTF-8, so a limit counted in bytes would refuse this name
    // after the eighth.
    for (int i = 0; i < 25; ++i)
        hangul += "가";
    EXPECT_EQ(server.call("UpdateUserTitleDisplayName", {{"DisplayName", hangul}}, fay).status,
              200);

    // An id that belongs to no player is answered like an unknown e-mail at login.
    EXPECT_EQ(server.call("GetPlayerProfile", {{"PlayFabId", "0000000000000000"}}, fay).error(),
              "AccountNotFound");
}

TEST(AccountCalls, DisplayNameGivenAtRegistrationIsCheckedForUniqueness) {
    TestServer server;
    // The second argument is the display name. The request below uses a new e-mail and user name,
    // so the name is its one conflict, and registration must refuse it just as
    // UpdateUserTitleDisplayName would.
    server.registerPlayer("gil", "Gilded");
    json request = registration("hal@example.com", "hal", "secret-hal");
    request["DisplayName"] = "Gilded";
    EXPECT_EQ(server.call("RegisterPlayFabUser", request).error(), "NameNotAvailable");
}

}  // namespace
}  // namespace vantor::testing
