#pragma once
// The server's notion of now, injected so tests can move time (ticket expiry, rate refill).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vantor::backend {

using Clock = std::function<std::int64_t()>;  // milliseconds since 1970, UTC

inline std::int64_t systemNowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// "2024-05-01T12:30:45.123Z", the form every date of the wire contract takes.
std::string isoTime(std::int64_t ms);
// "Wed, 23 Dec 2026 23:28:05 GMT", the form of an HTTP Date header.
std::string httpDate(std::int64_t ms);

}  // namespace vantor::backend
