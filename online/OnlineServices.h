#pragma once
// Where the game's online code finds the backend client. main installs a factory; the client
// (and, with no backend address configured, the embedded server behind it) is made on first
// use, so a game that never goes online starts nothing.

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
    // Whether a factory is installed (the game has a backend to go to; unit tests of scenes
    // without one have none, and nothing online is tried there).
    static bool configured();
    // The client when it has been made already; never starts it.
    static BackendClient* existing();
    // Delivers the replies that have arrived (once per frame, main thread); cheap when idle.
    static void pump();
    static void reset();

    // For scenario scripts on the virtual clock, where a frame takes no real time: held
    // replies wait in the client until released, as those of a backend slower than any wait.
    static void holdReplies(bool hold);
};

}  // namespace vantor
