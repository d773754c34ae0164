/*
 * Converts between calendar values, seconds since 1970 and three fixed text forms, without asking
 * any clock or time zone. The parsers chain small readers that share one position: each reader
 * moves it only on a match, and the first failure ends the parse with nullopt. A parsed date must
 * also exist in the calendar before it is returned. The formatters go the other way through
 * civilTimeAt, and all day arithmetic rests on daysFromCivil and its inverse.
 */
#include "economy/TimeText.h"

#include <array>
#include <cctype>
#include <cstdio>

namespace vantor {
namespace {

constexpr std::array<std::string_view, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed",
                                                       "Thu", "Fri", "Sat"};
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Days from 1970-01-01 to the date, proleptic Gregorian (H. Hinnant's days_from_civil).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // The year is taken to start in March, which puts the leap day at its end; January and
    // February therefore belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives -400 / 400 = -1, not 0.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year, from 0: 1 March gives 0 and 1 April gives (153 + 2) / 5 = 31.
    // Adding -3 to an unsigned month wraps round to the right value.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years hold 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01. For
    // 2026-12-23 this is 5 * 146097 + 9793 - 719468 = 20810.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool leapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leapYear(year) ? 29 : kDays[month - 1];
}

bool validTime(const CivilTime& t) {
    // The month is tested before daysInMonth uses it as an array index, so the order of these
    // tests must stay. A leap second (second 60) is refused.
    return t.year >= 1 && t.year <= 9999 && t.month >= 1 && t.month <= 12 && t.day >= 1 &&
           t.day <= daysInMonth(t.year, t.month) && t.hour >= 0 && t.hour <= 23 && t.minute >= 0 &&
           t.minute <= 59 && t.second >= 0 && t.second <= 59;
}

// Reads exactly `count` digits at `pos`, moving past them.
bool digits(std::string_view text, size_t& pos, size_t count, int& out) {
    // On failure neither pos nor out changes. Callers ask for two or four digits, so the value
    // cannot overflow.
    if (pos + count > text.size()) return false;
    int value = 0;
    for (size_t i = 0; i < count; ++i) {
        const char c = text[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    out = value;
    return true;
}

bool literal(std::string_view text, size_t& pos, std::string_view expected) {
    // substr throws if pos is past the end, but pos moves only over matched text and so never gets
    // there. Near the end it returns a shorter piece, which fails to match.
    if (text.substr(pos, expected.size()) != expected) return false;
    pos += expected.size();
    return true;
}

// One of `names` (three letters, any case); its index.
template <size_t N>
bool name(std::string_view text, size_t& pos, const std::array<std::string_view, N>& names,
          int& index) {
    if (pos + 3 > text.size()) return false;
    for (size_t i = 0; i < N; ++i) {
        bool same = true;
        for (size_t k = 0; k < 3; ++k) {
            // tolower is undefined for negative values, which a plain char can hold for non-ASCII
            // bytes, hence the casts.
            same = same && std::tolower(static_cast<unsigned char>(text[pos + k])) ==
                               std::tolower(static_cast<unsigned char>(names[i][k]));
        }
        if (same) {
            pos += 3;
            index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

int weekday(const CivilTime& t) {
    const std::int64_t days =
        daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    // Sunday is 0, so day 0 gives 4, Thursday. The second remainder keeps days before 1970 in
    // range: day -5 gives -1, then 6, Saturday.
    return static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
}

}  // namespace

std::int64_t secondsSinceEpoch(const CivilTime& t) {
    return daysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) *
               86400 +
           t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime civilTimeAt(std::int64_t seconds) {
    std::int64_t days = seconds / 86400;
    std::int64_t rest = seconds % 86400;
    // The time of day must not be negative: second -1 becomes day -1 with 86399 seconds left,
    // which is 1969-12-31 23:59:59.
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    // H. Hinnant's civil_from_days.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing by 365. Day 1460 is the 29 February that
    // ends year 3: 1459 / 365 = 3, where a plain division would give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // Months count from March as 0, so 0 to 9 become March to December, and 10 and 11 become
    // January and February, which the line for the year moves into the next calendar year.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    CivilTime t;
    t.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    return t;
}

std::optional<std::int64_t> parseHttpDate(std::string_view text) {
    CivilTime t;
    int day = 0, month = 0;
    size_t pos = 0;
    if (!name(text, pos, kWeekdays, day) || !literal(text, pos, ", ") ||
        !digits(text, pos, 2, t.day) || !literal(text, pos, " ") ||
        !name(text, pos, kMonths, month) || !literal(text, pos, " ") ||
        !digits(text, pos, 4, t.year) || !literal(text, pos, " ") ||
        !digits(text, pos, 2, t.hour) || !literal(text, pos, ":") ||
        !digits(text, pos, 2, t.minute) || !literal(text, pos, ":") ||
        !digits(text, pos, 2, t.second) || !literal(text, pos, " GMT") || pos != text.size())
        return std::nullopt;
    t.month = month + 1;
    // validTime must pass first, since weekday needs a real date. "Wed, 23 Dec 2026" passes: day
    // 20810 gives weekday 3, while "Thu" with the same date is refused.
    if (!validTime(t) || weekday(t) != day) return std::nullopt;
    return secondsSinceEpoch(t);
}

std::string formatHttpDate(std::int64_t utcSeconds) {
    const CivilTime t = civilTimeAt(utcSeconds);
    char text[40];
    // %s needs a terminated string; the views span whole string literals, so data() is one.
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT",
                  kWeekdays[static_cast<size_t>(weekday(t))].data(), t.day,
                  kMonths[static_cast<size_t>(t.month - 1)].data(), t.year, t.hour, t.minute,
                  t.second);
    return text;
}

std::optional<CivilTime> parseRecordTime(std::string_view text) {
    CivilTime t;
    size_t pos = 0;
    // The month comes first, so a text starting "23/12/2026" is refused for month 23.
    if (!digits(text, pos, 2, t.month) || !literal(text, pos, "/") ||
        !digits(text, pos, 2, t.day) || !literal(text, pos, "/") || !digits(text, pos, 4, t.year) ||
        !literal(text, pos, " ") || !digits(text, pos, 2, t.hour) || !literal(text, pos, ":") ||
        !digits(text, pos, 2, t.minute) || !literal(text, pos, ":") ||
        !digits(text, pos, 2, t.second) || pos != text.size() || !validTime(t))
        return std::nullopt;
    return t;
}

std::string formatRecordTime(const CivilTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", t.month, t.day, t.year,
                  t.hour, t.minute, t.second);
    return text;
}

std::optional<std::int64_t> parseUtcInstant(std::string_view text) {
    CivilTime t;
    size_t pos = 0;
    // Only this exact form passes: capital T and Z, no fractions of a second and no zone offset.
    if (!digits(text, pos, 4, t.year) || !literal(text, pos, "-") ||
        !digits(text, pos, 2, t.month) || !literal(text, pos, "-") ||
        !digits(text, pos, 2, t.day) || !literal(text, pos, "T") || !digits(text, pos, 2, t.hour) ||
        !literal(text, pos, ":") || !digits(text, pos, 2, t.minute) || !literal(text, pos, ":") ||
        !digits(text, pos, 2, t.second) || !literal(text, pos, "Z") || pos != text.size() ||
        !validTime(t))
        return std::nullopt;
    return secondsSinceEpoch(t);
}

std::string formatUtcInstant(std::int64_t utcSeconds) {
    const CivilTime t = civilTimeAt(utcSeconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::int64_t secondsBetween(const CivilTime& since, const CivilTime& now) {
    // Both times must be in the same zone. From 23:59:50 to 00:00:10 the next day is 20 seconds.
    return secondsSinceEpoch(now) - secondsSinceEpoch(since);
}

}  // namespace vantor
