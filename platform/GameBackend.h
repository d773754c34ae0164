#pragma once
// The backend the game talks to: the configured address, or the server run in-process with its
// database in the data directory. Made on first use (OnlineServices' backend factory calls
// start); torn down with the object.
//
// Only the copy of the game that holds the record runs that server, and leaves its address in
// the data directory ("backend-url"). A second copy on the same directory uses the first one's
// server rather than open a second one on the same database (whose cached answers would be
// stale), or, when it finds none, stays offline for every change.

#include <memory>
#include <string>

namespace vantor {

class BackendClient;
class CurlHttpClient;
class EmbeddedBackend;

class GameBackend {
public:
    GameBackend();
    ~GameBackend();
    GameBackend(const GameBackend&) = delete;
    GameBackend& operator=(const GameBackend&) = delete;

    // The client of the backend, or nullptr (with the reason logged) when there is none to
    // reach. The settings must have been loaded.
    BackendClient* start(const std::string& dataDir);

private:
    std::unique_ptr<EmbeddedBackend> embedded_;
    std::unique_ptr<CurlHttpClient> http_;
    std::unique_ptr<BackendClient> client_;
    std::string urlFile_;  // written by this copy, removed with it
};

}  // namespace vantor
