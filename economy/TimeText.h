#pragma once
// The two texts a time takes in the economy: the "date" header of an HTTP reply
// ("Wed, 23 Dec 2026 23:28:05 GMT", always UTC) and the record's form of a local time
// ("12/23/2026 23:28:05", month/day/year, 24-hour clock). The timers only ever subtract two
// record times, so they work on calendar values and never ask the device clock.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// A calendar date and time of day with no zone attached.
struct CivilTime {
    int year = 1970;
    int month = 1;  // 1-12
    int day = 1;    // 1-31
    int hour = 0;
    int minute = 0;
    int second = 0;
    friend bool operator==(const CivilTime&, const CivilTime&) = default;
};

// Seconds since 1970-01-01 00:00:00 of the same zone; negative before it.
std::int64_t secondsSinceEpoch(const CivilTime& time);
CivilTime civilTimeAt(std::int64_t secondsSinceEpoch);

// The header form "ddd, dd MMM yyyy HH:mm:ss GMT" exactly, names compared without regard to
// case; the weekday must be the date's own. Any other form, or a date that does not exist,
// gives nullopt. The result is UTC seconds since 1970.
std::optional<std::int64_t> parseHttpDate(std::string_view text);
std::string formatHttpDate(std::int64_t utcSeconds);

// The record form "MM/dd/yyyy HH:mm:ss", two digits each but the year; nullopt otherwise.
std::optional<CivilTime> parseRecordTime(std::string_view text);
std::string formatRecordTime(const CivilTime& time);

// A UTC instant as the record keeps it, "2026-12-23T23:28:05Z"; nullopt for any other text.
std::optional<std::int64_t> parseUtcInstant(std::string_view text);
std::string formatUtcInstant(std::int64_t utcSeconds);

// Whole seconds from `since` to `now` (negative when `since` is later).
std::int64_t secondsBetween(const CivilTime& since, const CivilTime& now);

}  // namespace vantor
