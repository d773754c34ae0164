// The two time texts of the economy: the HTTP date header the network time arrives in, and the
// record's month/day/year form the timers store and subtract.

#include "economy/TimeText.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

// Checks the conversions against fixed instants and against each other. Each parser answers with
// an empty optional unless the whole text has its exact form and names a real date and time, and
// what a formatter writes must read back as the same value. The difference of two civil times is
// counted in seconds, across calendar borders and with a sign.
TEST(TimeText, ReadsTheDateHeaderFormOnly) {
    struct Case {
        const char* header;
        // Zero is a real answer, the epoch row, so a refusal has to be nullopt and not 0.
        std::optional<std::int64_t> utc;
    };
    const Case cases[] = {
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Wed, 23 Dec 2026 23:08:05 GMT", 1798067285},
        {"tue, 29 feb 2000 00:00:00 gmt", std::nullopt},  // "GMT" is a literal
        {"tue, 29 FEB 2000 00:00:00 GMT", 951782400},     // names in any case
        {"Mon, 29 Feb 2000 00:00:00 GMT", std::nullopt},  // 29 Feb 2000 was a Tuesday
        {"Thu, 29 Feb 2001 00:00:00 GMT", std::nullopt},  // no such day
        {"Wed, 23 Dec 2026 24:00:00 GMT", std::nullopt},
        {"Wed, 23 Dec 2026 23:60:00 GMT", std::nullopt},
        {"Wed, 3 Dec 2026 23:08:05 GMT", std::nullopt},       // two-digit day
        {"Wednesday, 23-Dec-26 23:08:05 GMT", std::nullopt},  // the old RFC 850 form
        {"Wed Dec 23 23:08:05 2026", std::nullopt},           // asctime
        {"Wed, 23 Dec 2026 23:08:05 +0000", std::nullopt},
        {"Wed, 23 Dec 2026 23:08:05 GMT ", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseHttpDate(c.header), c.utc) << c.header;
}

TEST(TimeText, WritesTheDateHeaderItReads) {
    for (std::int64_t utc : {0LL, 951782400LL, 1798067285LL, 253402300799LL}) {
        const std::string header = formatHttpDate(utc);
        EXPECT_EQ(parseHttpDate(header), utc) << header;
    }
    // A round trip alone would pass if reader and writer shared one mistake, so the exact text is
    // pinned too.
    EXPECT_EQ(formatHttpDate(1798067285), "Wed, 23 Dec 2026 23:08:05 GMT");
}

TEST(TimeText, RecordTimesRoundTripAndRejectOtherForms) {
    // The fields run year, month, day, hour, minute, second, while the text puts the month first.
    const CivilTime shipped{2020, 6, 1, 19, 2, 57};
    EXPECT_EQ(parseRecordTime("06/01/2020 19:02:57"), shipped);
    EXPECT_EQ(formatRecordTime(shipped), "06/01/2020 19:02:57");
    for (const char* bad : {"6/1/2020 19:02:57", "06/01/2020 7:02:57 PM", "2020-06-01 19:02:57",
                            "13/01/2020 19:02:57", "02/30/2020 00:00:00", "06/01/2020 19:02",
                            "06/01/2020 19:02:57 ", ""})
        EXPECT_FALSE(parseRecordTime(bad)) << bad;
}

TEST(TimeText, SecondsBetweenCountsAcrossMonthsYearsAndLeapDays) {
    struct Case {
        CivilTime since, now;
        std::int64_t seconds;
    };
    // 10 s before midnight and 10 s after it make 20; 28 February to 1 March is two days in 2024,
    // which has a 29th, but one in 2023.
    const Case cases[] = {
        {{2026, 12, 31, 23, 59, 50}, {2027, 1, 1, 0, 0, 10}, 20},
        {{2024, 2, 28, 12, 0, 0}, {2024, 3, 1, 12, 0, 0}, 2 * 86400},
        {{2023, 2, 28, 12, 0, 0}, {2023, 3, 1, 12, 0, 0}, 86400},
        {{2026, 1, 1, 1, 0, 0}, {2026, 1, 1, 0, 0, 0}, -3600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(secondsBetween(c.since, c.now), c.seconds);
}

TEST(TimeText, UtcInstantsReadBackWhatTheyWrite) {
    EXPECT_EQ(formatUtcInstant(1782907200), "2026-07-01T12:00:00Z");
    EXPECT_EQ(parseUtcInstant("2026-07-01T12:00:00Z"), 1782907200);
    // A day and a second before the epoch, 1969-12-30T23:59:59Z: splitting it into days and
    // seconds has to round down, not towards zero.
    EXPECT_EQ(parseUtcInstant(formatUtcInstant(-86401)), -86401);
    for (const char* bad : {"2026-07-01 12:00:00Z", "2026-07-01T12:00:00", "2026-02-30T12:00:00Z",
                            "07/01/2026 12:00:00", "2026-07-01T12:00:00Z ", ""})
        EXPECT_FALSE(parseUtcInstant(bad)) << bad;
}

}  // namespace
}  // namespace vantor
