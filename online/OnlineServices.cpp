/*
 * Keeps the process's single backend client in one shared state that every call here reads or
 * replaces; only backend() runs the factory, the others work with the client already there.
 */
#include "online/OnlineServices.h"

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
        // Marked before the factory runs, so a start that gave nullptr is not repeated on each
        // call; installing a factory again clears the mark.
        s.tried = true;
        s.client = s.factory();
    }
    return s.client;
}

bool OnlineServices::configured() {
    return static_cast<bool>(state().factory);
}

BackendClient* OnlineServices::existing() {
    return state().client;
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

}  // namespace vantor
