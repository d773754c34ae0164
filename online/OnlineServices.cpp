#include "online/OnlineServices.h"

#include <thread>

#include "online/BackendClient.h"

namespace vantor {
namespace {

struct State {
    OnlineServices::Factory factory;
    BackendClient* client = nullptr;
    bool tried = false;
    bool held = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void OnlineServices::installBackendFactory(Factory factory) {
    state() = State{std::move(factory), nullptr, false};
}

BackendClient* OnlineServices::backend() {
    State& s = state();
    if (!s.tried && s.factory) {
        s.tried = true;
        s.client = s.factory();
    }
    return s.client;
}

void OnlineServices::pump() {
    if (state().held) return;
    if (BackendClient* client = state().client) client->pump();
}

void OnlineServices::reset() {
    state() = State{};
}

void OnlineServices::holdReplies(bool hold) {
    state().held = hold;
}

bool OnlineServices::repliesHeld() {
    return state().held;
}

bool OnlineServices::settle(std::chrono::milliseconds limit) {
    BackendClient* client = state().client;
    if (!client) return true;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        pump();
        if (client->pendingCount() == 0) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace vantor
