// The network time: one bounded GET whose date header becomes the record's local time, at
// most one request a frame, and no time at all rather than a guess when the reply is missing
// or unreadable.

#include "economy/NetworkTime.h"

#include "engine/HttpClient.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Answers every request with a fixed result and remembers what it was asked.
class FakeHttp : public HttpClient {
public:
    HttpResult reply;
    std::vector<HttpRequest> asked;
    HttpResult perform(const HttpRequest& request) override {
        asked.push_back(request);
        return reply;
    }
};

HttpResult withDate(const std::string& date, int status = 200) {
    HttpResult result;
    result.response.status = status;
    result.response.headers = {{"Content-Type", "text/plain"}, {"Date", date}};
    return result;
}

class NetworkTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<HttpDateHeaderSource>(http, [this] { return url; });
        NetworkTime::install(std::move(source));
        NetworkTime::setLocalZone([](std::int64_t) { return 0; });
    }
    void TearDown() override { NetworkTime::reset(); }

    FakeHttp http;
    std::string url = "http://127.0.0.1:5000/time";
};

TEST_F(NetworkTimeTest, OneGetWithAThreeSecondTimeoutGivesTheRecordText) {
    http.reply = withDate("Wed, 01 Jul 2026 12:00:00 GMT");
    const NetworkTimeReading reading = NetworkTime::read(1);
    EXPECT_EQ(reading.text, "07/01/2026 12:00:00");
    ASSERT_EQ(http.asked.size(), 1u);
    EXPECT_EQ(http.asked[0].method, "GET");
    EXPECT_EQ(http.asked[0].url, url);
    EXPECT_EQ(http.asked[0].timeout, std::chrono::milliseconds(3000));
}

TEST_F(NetworkTimeTest, TheDateOfAnErrorPageServesAsWell) {
    http.reply = withDate("Wed, 01 Jul 2026 12:00:00 GMT", 404);
    EXPECT_EQ(NetworkTime::read(1).text, "07/01/2026 12:00:00");
}

// The timers count with the UTC instant, the same in every zone; the local text is for showing.
TEST_F(NetworkTimeTest, TheInstantIsUtcInEveryZoneAndTheTextLocal) {
    http.reply = withDate("Wed, 01 Jul 2026 20:30:00 GMT");
    NetworkTime::setLocalZone([](std::int64_t) { return 9 * 3600; });
    NetworkTimeReading seoul = NetworkTime::read(1);
    EXPECT_EQ(seoul.utc, 1782937800);
    EXPECT_EQ(seoul.text, "07/02/2026 05:30:00");
    NetworkTime::setLocalZone([](std::int64_t) { return -5 * 3600; });
    NetworkTimeReading newYork = NetworkTime::read(1);
    EXPECT_EQ(newYork.utc, seoul.utc);
    EXPECT_EQ(newYork.text, "07/01/2026 15:30:00");
}

// A record from before the instants were kept has only the local text: read once as local time.
TEST_F(NetworkTimeTest, ALocalTextReadsAsTheInstantOfTheZone) {
    NetworkTime::setLocalZone([](std::int64_t) { return 9 * 3600; });
    EXPECT_EQ(NetworkTime::fromLocalText("07/02/2026 05:30:00"), 1782937800);
    EXPECT_EQ(NetworkTime::localText(1782937800), "07/02/2026 05:30:00");
    EXPECT_FALSE(NetworkTime::fromLocalText("not a time"));
    // Across a change of offset (daylight saving), the offset of the instant itself.
    NetworkTime::setLocalZone([](std::int64_t utc) { return utc < 1782900000 ? 3600 : 7200; });
    EXPECT_EQ(NetworkTime::fromLocalText("07/01/2026 14:00:00"), 1782907200);
}

TEST_F(NetworkTimeTest, NoTimeWithoutAReadableDate) {
    struct Case {
        const char* what;
        HttpResult reply;
    };
    HttpResult refused;
    refused.transportError = "Couldn't connect to server";
    HttpResult noDate;
    noDate.response.status = 200;
    const Case cases[] = {
        {"no connection", refused},
        {"no date header", noDate},
        {"another form", withDate("Wednesday, 01-Jul-26 12:00:00 GMT")},
        {"not GMT", withDate("Wed, 01 Jul 2026 12:00:00 +0200")},
    };
    long frame = 0;
    for (const Case& c : cases) {
        http.reply = c.reply;
        const NetworkTimeReading reading = NetworkTime::read(++frame);
        EXPECT_FALSE(reading.text) << c.what;
        EXPECT_FALSE(reading.problem.empty()) << c.what;
        EXPECT_TRUE(reading.failed()) << c.what;  // the player hears of it
    }
}

TEST_F(NetworkTimeTest, NoSourceAtAllIsNoFailureToReport) {
    NetworkTime::reset();
    const NetworkTimeReading reading = NetworkTime::read(1);
    EXPECT_FALSE(reading.text);
    EXPECT_FALSE(reading.failed());
}

TEST_F(NetworkTimeTest, NoAddressAsksNobody) {
    url.clear();
    EXPECT_FALSE(NetworkTime::read(1).text);
    EXPECT_TRUE(http.asked.empty());
}

TEST_F(NetworkTimeTest, OneRequestServesEveryTimerOfAFrame) {
    http.reply = HttpResult{};
    http.reply.transportError = "Timeout was reached";
    // The energy and the gift both load and save in one frame: a dead network costs one
    // timeout, not four.
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(NetworkTime::read(7).text);
    EXPECT_EQ(http.asked.size(), 1u);

    http.reply = withDate("Wed, 01 Jul 2026 12:00:00 GMT");
    EXPECT_EQ(NetworkTime::read(8).text, "07/01/2026 12:00:00");
    EXPECT_EQ(NetworkTime::read(8).text, "07/01/2026 12:00:00");
    EXPECT_EQ(http.asked.size(), 2u);
    NetworkTime::forget();
    NetworkTime::read(8);
    EXPECT_EQ(http.asked.size(), 3u);
}

TEST(NetworkTimeUrl, TheSettingElseTheBackendsTimePath) {
    EXPECT_EQ(networkTimeUrl("https://time.example/", "http://127.0.0.1:4000"),
              "https://time.example/");
    EXPECT_EQ(networkTimeUrl("", "http://127.0.0.1:4000"), "http://127.0.0.1:4000/time");
    EXPECT_EQ(networkTimeUrl("", "http://127.0.0.1:4000/"), "http://127.0.0.1:4000/time");
    EXPECT_EQ(networkTimeUrl("", ""), "");
}

TEST(NetworkTimeZone, TheSystemZoneFollowsTz) {
    // One instant in summer and one in winter: the offset includes daylight saving. A POSIX
    // rule, so no zone database is needed.
    const char* saved = std::getenv("TZ");
    const std::string before = saved ? saved : "";
    setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
    tzset();
    EXPECT_EQ(systemZoneOffset(1782907200), -4 * 3600);  // 2026-07-01 12:00 UTC
    EXPECT_EQ(systemZoneOffset(1798070400), -5 * 3600);  // 2026-12-24 00:00 UTC
    if (saved) {
        setenv("TZ", before.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}

}  // namespace
}  // namespace vantor
