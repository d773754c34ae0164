#pragma once
// The backend server running inside the game process, for a game with no backend address
// configured: 127.0.0.1, a free port, its database in the data directory. Stops with the
// object.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vantor {

namespace backend {
class BackendServer;
}

class EmbeddedBackend {
public:
    // An empty `titleConfigPath` uses a copy of the title.json shipped with the server, written
    // beside the database (see embeddedTitle). Throws std::runtime_error when the database or
    // the title cannot be opened. `clock` (milliseconds since 1970, UTC; called from the
    // server's threads) replaces the system clock, for tests that move time.
    EmbeddedBackend(const std::string& dbPath, const std::string& titleConfigPath = {},
                    const std::string& freeCurrencyCode = "FM",
                    std::function<std::int64_t()> clock = {});

    // The title text with the free-set currency "FM" renamed to `code` (currencies and prices).
    static std::string renameFreeCurrency(const std::string& titleJson, const std::string& code);
    // The shipped title as the game serves it to itself: the free-set currency under `code`
    // and passwords hashed at a cost that fits beside the game in memory.
    static std::string embeddedTitle(const std::string& titleJson, const std::string& code);
    ~EmbeddedBackend();
    EmbeddedBackend(const EmbeddedBackend&) = delete;
    EmbeddedBackend& operator=(const EmbeddedBackend&) = delete;

    // "http://127.0.0.1:PORT", the BackendUrl to hand to the BackendClient.
    const std::string& baseUrl() const { return baseUrl_; }

private:
    std::unique_ptr<backend::BackendServer> server_;
    std::string baseUrl_;
};

}  // namespace vantor
