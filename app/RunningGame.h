#pragma once
// What the shell asks of the game in play: its clocks stop under the pause menu (and while the
// app is away) and run on after it, and the free mode's background, whose music the sound plays.
// The board (board/GameManager) answers it and sets `current` while it runs; it sits above the
// shell, so the shell reaches it through this, never by name.

namespace vantor {

class RunningGame {
public:
    static inline RunningGame* current = nullptr;

    virtual void stopTimer() = 0;
    virtual void startTimer() = 0;
    virtual int background() const = 0;  // 0 to 7: the free mode's background, drawn at start

protected:
    ~RunningGame() = default;
};

}  // namespace vantor
