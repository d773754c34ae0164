// GET /time: the game's network time. The server's clock goes out in a standard Date header,
// so any HTTP client reads it the way it reads a web server's.

#include "tests/server/TestServer.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace vantor::testing {
namespace {

TEST(TimeRoute, HttpDateFormatsTheClockAsTheDateHeaderDoes) {
    struct Case {
        std::int64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "Thu, 01 Jan 1970 00:00:00 GMT"},
        {951782400999, "Tue, 29 Feb 2000 00:00:00 GMT"},  // leap day; milliseconds dropped
        {1798067285000, "Wed, 23 Dec 2026 23:08:05 GMT"},
        {1593028977000, "Wed, 24 Jun 2020 20:02:57 GMT"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backend::httpDate(c.ms), c.text) << c.ms;
}

TEST(TimeRoute, AnswersTheServerClockInTheDateHeader) {
    const std::int64_t before = backend::systemNowMs() / 1000;
    TestServer server;  // its clock stands at the time of its start until the test moves it
    const std::int64_t after = backend::systemNowMs() / 1000;

    httplib::Client client("127.0.0.1", server.port());
    auto first = client.Get("/time");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    const std::string date = first->get_header_value("Date");
    std::int64_t second = -1;
    for (std::int64_t s = before; s <= after; ++s)
        if (backend::httpDate(s * 1000) == date) second = s;
    ASSERT_NE(second, -1) << "Date: " << date;

    server.advanceClock(86400 * 1000);
    auto next = client.Get("/time");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->get_header_value("Date"), backend::httpDate((second + 86400) * 1000));
    EXPECT_EQ(next->get_header_value("Cache-Control"), "no-store");

    auto head = client.Head("/time");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->get_header_value("Date"), backend::httpDate((second + 86400) * 1000));
}

}  // namespace
}  // namespace vantor::testing
