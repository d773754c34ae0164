#pragma once
// The shell fixture with the game's backend client over a server that the test plays (an
// HttpClient that answers as the test scripts it): the client is installed where the game's
// online code finds it and pumped every frame, as main does.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/HttpClient.h"
#include "online/BackendClient.h"
#include "online/OnlineServices.h"
#include "online/ScriptedSignIn.h"
#include "online/SignInProviders.h"
#include "tests/app/ShellFixture.h"

namespace vantor::testing {

// How long a test waits for replies it expects before it goes on and lets its checks fail. Waits
// end as soon as their replies are in; the bound is long because a sanitizer build on a loaded
// machine can take seconds for a chain of them.
inline constexpr std::chrono::seconds kReplyPatience{30};

// The backend call a request makes: the last part of its address.
inline std::string callName(const HttpRequest& request) {
    return request.url.substr(request.url.rfind('/') + 1);
}

template <typename Server>
struct BackendTest : ::testing::Test {
    ShellFixture fx;
    Server server;
    std::unique_ptr<BackendClient> client;
    ScriptedGoogleSignIn* google = nullptr;  // after scriptSignIns

    // Makes the client, each call bounded by `timeout`, and installs it.
    void connect(std::chrono::milliseconds timeout) {
        client = std::make_unique<BackendClient>(server, "http://backend.test", "VANTOR", timeout);
        OnlineServices::installBackendFactory([this] { return client.get(); });
        fx.engine->addFrameHook([] { OnlineServices::pump(); });
    }
    // Google Play Games and Facebook as scripts; `google` is the first.
    void scriptSignIns() {
        auto g = std::make_unique<ScriptedGoogleSignIn>();
        google = g.get();
        SignInProviders::install(std::move(g), std::make_unique<ScriptedFacebookSignIn>());
    }
    void TearDown() override {
        fx.engine->loadSceneNow("__none__");
        OnlineServices::reset();
        client.reset();
        SignInProviders::reset();
    }

    // Frames on until `done` holds or the reply patience runs out; the frames that ran.
    template <typename Done>
    int framesUntil(Done done) {
        const auto end = std::chrono::steady_clock::now() + kReplyPatience;
        int frames = 0;
        while (!done() && std::chrono::steady_clock::now() < end) {
            fx.frames(1);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }
    // Frames on until no call is pending (the reply patience at most), then one more.
    void settle() {
        const auto end = std::chrono::steady_clock::now() + kReplyPatience;
        while (client->pendingCount() > 0 && std::chrono::steady_clock::now() < end) {
            client->pump();  // also before any scene has asked for the backend
            fx.frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        fx.frames(1);
    }
};

}  // namespace vantor::testing
