#pragma once
// What a game asks of the player's score records: the bests it compares with while it runs,
// and the hand-offs of its results. The score records (progression/ScoreManager) answer it and
// set `current` while their scene runs; a Game scene without them (tests, benchmarks) has none.
// The records sit above the board, so the board reaches them through this, never by name.

namespace vantor {

class BestScores {
public:
    static inline BestScores* current = nullptr;

    virtual int bestScore() const = 0;  // of the game's selection (in time attack a time)
    virtual int bestCombo() const = 0;
    virtual int practiceBest() const = 0;
    virtual void keepCombo() = 0;   // the combo just shown is the best one: store it
    virtual void keepResult() = 0;  // a cleared game's result: a record if it is one
    virtual void reloadBests() = 0;

protected:
    ~BestScores() = default;
};

}  // namespace vantor
