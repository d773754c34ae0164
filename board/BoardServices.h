#pragma once
// What the board asks of the components above it: the account's connection, the switch of the
// rune-level markers, the energy that pays a new game. Each of them answers its interface and
// sets `current` while its scene runs; the board finds none where its scene has none (tests,
// benchmarks). They sit above the board, so it reaches them through these, never by name.

namespace vantor {

// The backend connection of the signed-in account (online/LoginManager).
class ConnectionStatus {
public:
    static inline ConnectionStatus* current = nullptr;
    virtual bool connectionLost() const = 0;  // a backend call of this game has failed

protected:
    ~ConnectionStatus() = default;
};

// The rune-level markers (progression/UnlockManager).
class RuneLevelSwitch {
public:
    static inline RuneLevelSwitch* current = nullptr;
    virtual void RuneLvOff() = 0;

protected:
    ~RuneLevelSwitch() = default;
};

// A new game of the same selection, paid with energy (economy/RubyManager).
class GameStarter {
public:
    static inline GameStarter* current = nullptr;
    virtual void GameStart() = 0;

protected:
    ~GameStarter() = default;
};

}  // namespace vantor
