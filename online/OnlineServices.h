#pragma once
// Where the game's online code finds the backend client. main installs a factory; the client
// (and, with no backend address configured, the embedded server behind it) is made on first
// use, so a game that never goes online starts nothing.

#include <chrono>
#include <functional>
#include <memory>

namespace vantor {

class BackendClient;

class OnlineServices {
public:
    using Factory = std::function<BackendClient*()>;
    static void installBackendFactory(Factory factory);
    // nullptr when no factory is installed or the backend could not be started.
    static BackendClient* backend();
    // Delivers the replies that have arrived (once per frame, main thread); cheap when idle.
    static void pump();
    static void reset();

    // For scenario scripts on the virtual clock, where a frame takes no real time:
    // held replies wait in the client until released (a backend slower than any wait), and
    // settle() waits in real time, up to `limit`, until every request sent (also those sent by
    // the handlers it runs) has been answered and delivered. false: the limit passed first.
    static void holdReplies(bool hold);
    static bool repliesHeld();
    static bool settle(std::chrono::milliseconds limit);
};

}  // namespace vantor
