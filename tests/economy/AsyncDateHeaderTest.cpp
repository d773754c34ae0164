// The browser's network time: asked ahead, never waited for, moved on by the steady clock
// between answers, asked again when due, and tried again soon after a failure.

#include "economy/AsyncDateHeader.h"

#include <gtest/gtest.h>

#include <vector>

#include "economy/TimeText.h"

namespace vantor {
namespace {

// Keeps the started requests for the test to answer when it likes, as a browser would.
class HeldHttp : public HttpClient {
public:
    struct Held {
        HttpRequestId id;
        HttpRequest request;
        HttpDone done;
    };
    std::vector<Held> held;
    std::vector<HttpRequestId> cancelled;

    HttpRequestId start(HttpRequest request, HttpDone done) override {
        held.push_back({++next_, std::move(request), std::move(done)});
        return next_;
    }
    void cancel(HttpRequestId id) override { cancelled.push_back(id); }
    HttpResult perform(const HttpRequest&) override {
        ADD_FAILURE() << "the browser's time source must never block";
        return {};
    }
    void answer(const std::string& date, int status = 200) {
        Held h = std::move(held.front());
        held.erase(held.begin());
        HttpResult result;
        result.response.status = status;
        if (!date.empty()) result.response.headers = {{"Date", date}};
        h.done(std::move(result));
    }
    void fail(const std::string& why) {
        Held h = std::move(held.front());
        held.erase(held.begin());
        HttpResult result;
        result.transportError = why;
        h.done(std::move(result));
    }

private:
    HttpRequestId next_ = 0;
};

struct Clock {
    std::chrono::steady_clock::time_point now{};
    void pass(std::chrono::seconds s) { now += s; }
};

TEST(AsyncDateHeader, AsksAheadAndMovesTheAnswerOnWithTheSteadyClock) {
    HeldHttp http;
    Clock clock;
    AsyncDateHeaderSource source(
        http, [] { return std::string("http://127.0.0.1:9/time"); }, [&] { return clock.now; });
    source.poll();
    ASSERT_EQ(http.held.size(), 1u);
    EXPECT_EQ(http.held[0].request.url, "http://127.0.0.1:9/time");
    EXPECT_EQ(http.held[0].request.timeout, HttpDateHeaderSource::kTimeout);

    // Before the answer: no time, and no second request.
    auto before = source.fetch();
    EXPECT_FALSE(before.date);
    EXPECT_NE(before.problem.find("not arrived"), std::string::npos);
    EXPECT_EQ(http.held.size(), 1u);

    http.answer("Wed, 23 Dec 2026 23:28:05 GMT", 404);  // any status carries the date
    EXPECT_EQ(source.fetch().date, "Wed, 23 Dec 2026 23:28:05 GMT");
    clock.pass(std::chrono::seconds(42));
    EXPECT_EQ(source.fetch().date, "Wed, 23 Dec 2026 23:28:47 GMT");
    EXPECT_TRUE(http.held.empty());

    // Due for a refresh: asked again, the old answer still counts until the new one is in.
    clock.pass(AsyncDateHeaderSource::kRefresh);
    EXPECT_EQ(source.fetch().date, "Wed, 23 Dec 2026 23:29:47 GMT");
    ASSERT_EQ(http.held.size(), 1u);
    http.answer("Thu, 24 Dec 2026 00:00:00 GMT");
    clock.pass(std::chrono::seconds(1));
    EXPECT_EQ(source.fetch().date, "Thu, 24 Dec 2026 00:00:01 GMT");
}

TEST(AsyncDateHeader, AFailedOrDatelessAnswerIsTriedAgainAfterThePause) {
    HeldHttp http;
    Clock clock;
    AsyncDateHeaderSource source(
        http, [] { return std::string("http://127.0.0.1:9/time"); }, [&] { return clock.now; });
    struct Case {
        std::string date;  // empty with `transport` set: no reply at all
        std::string transport;
        std::string problem;
    };
    const Case cases[] = {
        {"", "refused", "refused"},
        {"", "", "no date header"},
        {"yesterday", "", "not a date: yesterday"},
    };
    for (const Case& c : cases) {
        source.poll();
        ASSERT_EQ(http.held.size(), 1u) << c.problem;
        if (!c.transport.empty())
            http.fail(c.transport);
        else
            http.answer(c.date);
        auto reply = source.fetch();
        EXPECT_FALSE(reply.date) << c.problem;
        EXPECT_NE(reply.problem.find(c.problem), std::string::npos) << reply.problem;
        EXPECT_TRUE(http.held.empty()) << "asked again before the pause: " << c.problem;
        clock.pass(AsyncDateHeaderSource::kRetry);
    }
}

TEST(AsyncDateHeader, NoAddressAsksNothingAndAnOpenRequestIsCancelledAtTheEnd) {
    HeldHttp http;
    {
        AsyncDateHeaderSource none(http, [] { return std::string(); });
        EXPECT_NE(none.fetch().problem.find("no address"), std::string::npos);
        EXPECT_TRUE(http.held.empty());
    }
    {
        AsyncDateHeaderSource source(http, [] { return std::string("http://127.0.0.1:9/time"); });
        source.poll();
        ASSERT_EQ(http.held.size(), 1u);
    }
    EXPECT_EQ(http.cancelled, (std::vector<HttpRequestId>{1}));
}

}  // namespace
}  // namespace vantor
