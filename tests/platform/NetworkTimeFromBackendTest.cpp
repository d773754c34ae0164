// Network time on one machine: with no NetworkTimeUrl the game asks the backend it runs, and
// the embedded server's GET /time answers over real HTTP with its clock, the system's.

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>

#include "economy/NetworkTime.h"
#include "platform/CurlHttpClient.h"
#include "platform/EmbeddedBackend.h"

namespace vantor {
namespace {

std::int64_t utcNow() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

TEST(NetworkTimeFromBackend, TheEmbeddedServerAnswersTheSystemClock) {
    char pattern[] = "/tmp/vantor-nettime-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    {
        EmbeddedBackend backend(dir + "/backend.db");
        CurlHttpClient http;
        HttpDateHeaderSource source(http, [&] { return networkTimeUrl("", backend.baseUrl()); });

        const std::int64_t before = utcNow();
        const DateHeaderSource::Reply reply = source.fetch();
        const std::int64_t after = utcNow();
        ASSERT_TRUE(reply.date) << reply.problem;
        const std::optional<std::int64_t> answered = parseHttpDate(*reply.date);
        ASSERT_TRUE(answered) << *reply.date;
        EXPECT_GE(*answered, before);
        EXPECT_LE(*answered, after);

        const NetworkTimeReading reading =
            NetworkTime::fromHeader(reply, [](std::int64_t) { return 0; });
        EXPECT_EQ(reading.text, formatRecordTime(civilTimeAt(*answered)));
    }
    std::filesystem::remove_all(dir);
}

TEST(NetworkTimeFromBackend, AServerThatIsNotThereGivesNoTimeQuickly) {
    CurlHttpClient http;
    // A port nobody listens on: refused at once, well inside the 3 s bound.
    HttpDateHeaderSource source(http, [] { return std::string("http://127.0.0.1:9/time"); });
    const auto start = std::chrono::steady_clock::now();
    const DateHeaderSource::Reply reply = source.fetch();
    EXPECT_FALSE(reply.date);
    EXPECT_FALSE(reply.problem.empty());
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(3) + std::chrono::milliseconds(500));
}

}  // namespace
}  // namespace vantor
