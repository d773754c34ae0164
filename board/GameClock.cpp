// The game's clock and generator: the frames' times summed into whole milliseconds, the rules'
// clocks brought to them once a frame (the time limit, time attack, the combo window), and the
// inputs recorded with their times, so that the rules alone can play the game again.
//
// A frame's time counts in its own update, with the clocks' stop as it stands then: a stop
// made later in the frame holds them from the next frame on, as a recorded pause at that time.

#include <cmath>

#include "board/GameManager.h"
#include "board/RankedPlay.h"
#include "engine/Binder.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "rules/MissionCodes.h"

namespace vantor {

// The game starts with its first draw (the start runes): a ranked game takes the server's
// seed if it has come by then, any other a local one.
Random& GameManager::gameRandom() {
    if (!seeded_) {
        const std::uint32_t local = engine().random().next();
        seedGame(RankedPlay::current ? RankedPlay::current->seedFor(state.selection, local)
                                     : local);
    }
    return random_;
}

void GameManager::seedGame(std::uint32_t seed) {
    random_.seed(seed);
    seeded_ = true;
    recorder_ = rules::ReplayRecorder(state.selection, seed);
}

void GameManager::finishRecording() {
    if (recordingFinished_) return;
    recordingFinished_ = true;
    if (RankedPlay::current) RankedPlay::current->finished(recorder_.finish(state), state);
}

void GameManager::notePause() {
    if (state.over || state.paused == recordedPaused_) return;
    rules::GameState before = state;
    before.paused = recordedPaused_;
    recordedPaused_ = state.paused;
    if (seeded_) recorder_.setPaused(before, state.paused, state.nowMs);
}

rules::Step GameManager::playRecorded(const rules::GameState& on, const rules::ReplayInput& input) {
    notePause();
    Random& random = gameRandom();
    rules::PlayedInput played = recorder_.play(on, input, random);
    // A picker's hold on the clocks (or its release) is part of the input: the next frame must
    // not record it again as a pause.
    recordedPaused_ = played.step.state.paused;
    return std::move(played.step);
}

void GameManager::tickClocks() {
    notePause();
    elapsedSeconds_ += engine().deltaTime();
    clockMs_ = static_cast<int>(std::lround(elapsedSeconds_ * 1000.0));
    rules::Step step = rules::tick(state, clockMs_);
    state = step.state;
    if (!step.events.empty()) showClockEvents(step.events);
}

void GameManager::showClockEvents(const std::vector<rules::GameEvent>& events) {
    for (const rules::GameEvent& e : events) {
        if (e.kind == rules::EventKind::ComboEnded) {
            // The rules have paid the bonus; its celebration (ComboScore) may wait for a picker.
            scoring.bestcomboCount = e.value;
            setText("ComboTxt", "0");
            show("ComboUI", false);
        } else if (e.kind == rules::EventKind::GameOver) {
            if (e.value == static_cast<int>(rules::EndCause::BoundRunesMet)) {
                gameover();  // a bind left no free rune: nothing can be played
            } else if (state.selection.mission == MissionCode::kTimeAttack) {
                showTimeAttackClock();  // 10:00
                GameResult();           // time attack goes straight to its result
            } else {
                board.over = 1;  // the clock has run out: the game-set panel comes next frame
            }
        } else {
            showObstacleEvent(e);  // the binds the still board let come
        }
    }
}

void GameManager::describeClock(Binder& b) {
    FieldTable& fields = b.fields();
    // The time left, in seconds as the panels show it; a value set counts from now.
    fields.add(
        "timeCost", [this] { return FieldTable::format(secondsLeft()); },
        [this](const std::string& text) {
            float seconds = 0;
            if (!FieldTable::parse(text, seconds)) return false;
            state.timeLeftMs = static_cast<int>(std::lround(seconds * 1000.0f));
            return true;
        });
    // Seconds since the running combo last counted.
    fields.add(
        "cTime",
        [this] {
            return FieldTable::format(static_cast<float>(state.nowMs - state.comboCountedAtMs) /
                                      1000.0f);
        },
        [this](const std::string& text) {
            float seconds = 0;
            if (!FieldTable::parse(text, seconds)) return false;
            state.comboCountedAtMs = state.nowMs - static_cast<int>(std::lround(seconds * 1000));
            return true;
        });
    // A combo set by hand counts now: its window runs from this moment.
    fields.add(
        "comboCount", [this] { return FieldTable::format(state.comboCount); },
        [this](const std::string& text) {
            int count = 0;
            if (!FieldTable::parse(text, count)) return false;
            state.comboCount = count;
            state.comboCountedAtMs = state.nowMs;
            return true;
        });
    // Whole seconds of time attack; a value set is the time played from now.
    fields.add(
        "TimeAttack", [this] { return FieldTable::format(mode.TimeAttack); },
        [this](const std::string& text) {
            int seconds = 0;
            if (!FieldTable::parse(text, seconds)) return false;
            state.playedMs = 1000 * seconds;
            mode.TimeAttack = seconds;
            return true;
        });
}

}  // namespace vantor
