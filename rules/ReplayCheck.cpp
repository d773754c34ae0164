/*
 * Plays a replay from its seed through playInput and stops at the first thing that does not hold:
 * for each input its time, its legality and the pace of moves, and after the inputs the end and
 * the score. One generator serves the whole game, since each draw depends on the ones before it.
 * rankedValueOf reads what a finished game ranks on from its state alone; it knows nothing of the
 * verdict, so the caller has to look at that first.
 */
#include "rules/ReplayCheck.h"

#include "engine/Random.h"
#include "rules/MissionCodes.h"
#include "rules/ModeRules.h"

namespace vantor::rules {
namespace {

constexpr int kTimeAttackSeconds = 600;
constexpr int kTimeAttackGoalRune = 10;

ReplayVerdict failed(ReplayCheck check, std::string message, const GameState& state) {
    return {check, std::move(message), state};
}

std::string at(std::size_t index, int ms) {
    return "input " + std::to_string(index) + " at " + std::to_string(ms) + " ms";
}

const char* inputName(InputKind kind) {
    switch (kind) {
        case InputKind::Up:
        case InputKind::Down:
        case InputKind::Left:
        case InputKind::Right:
            return "a move";
        case InputKind::Pause:
            return "a pause";
        case InputKind::Resume:
            return "a resume";
        case InputKind::Cast:
            return "a cast";
        case InputKind::CancelCast:
            return "a picker closed";
        case InputKind::WatchHelpVideo:
            return "the help video";
        case InputKind::DeclineHelpDeletion:
            return "the help deletion turned down";
        case InputKind::ClosePage:
            return "a page closed";
    }
    // Reached only by a value outside the enum, as each kind has its case.
    return "an input";
}

}  // namespace

const char* checkName(ReplayCheck check) {
    switch (check) {
        case ReplayCheck::Passed:
            return "Passed";
        case ReplayCheck::TimesNotIncreasing:
            return "TimesNotIncreasing";
        case ReplayCheck::TooFast:
            return "TooFast";
        case ReplayCheck::IllegalInput:
            return "IllegalInput";
        case ReplayCheck::NotOver:
            return "NotOver";
        case ReplayCheck::ScoreMismatch:
            return "ScoreMismatch";
    }
    return "Unknown";
}

ReplayVerdict playReplay(const Replay& replay) {
    if (replay.endMs < 0 || replay.endMs > kMaxReplayClockMs)
        return failed(ReplayCheck::TimesNotIncreasing,
                      "the end at " + std::to_string(replay.endMs) + " ms is out of range", {});
    Random random(replay.seed);
    GameState state = start(replay.selection, random).state;
    // Lets a first move at 0 ms pass: 0 - (-50) is 50, just not below the minimum.
    int lastMoveMs = -kMinMoveIntervalMs;
    for (std::size_t i = 0; i < replay.inputs.size(); ++i) {
        const ReplayInput& input = replay.inputs[i];
        if (i > 0 && input.atMs < replay.inputs[i - 1].atMs)
            return failed(ReplayCheck::TimesNotIncreasing,
                          at(i, input.atMs) + " is before the one before", state);
        if (input.atMs > replay.endMs)
            return failed(
                ReplayCheck::TimesNotIncreasing,
                at(i, input.atMs) + " is after the end at " + std::to_string(replay.endMs) + " ms",
                state);
        // `state` is replaced only at the foot of the loop, so a TooFast verdict shows the game
        // before the move, an IllegalInput one the game after the refusal.
        PlayedInput played = playInput(state, input, random);
        if (played.refusal)
            return failed(ReplayCheck::IllegalInput,
                          at(i, input.atMs) + ": " + inputName(input.kind) + " " + played.refusal,
                          played.step.state);
        // Only moves set the pace: a pause between two moves does not reset it, and moves 50 ms
        // apart pass while 49 ms fails.
        if (directionOf(input.kind)) {
            if (input.atMs - lastMoveMs < kMinMoveIntervalMs)
                return failed(ReplayCheck::TooFast,
                              at(i, input.atMs) + " follows a move by " +
                                  std::to_string(input.atMs - lastMoveMs) + " ms",
                              state);
            lastMoveMs = input.atMs;
        }
        state = std::move(played.step.state);
    }
    // The last input may come well before the end, and a game can end by its clock alone, so the
    // time in between has to be played too.
    state = tick(state, replay.endMs).state;
    if (!state.over)
        return failed(ReplayCheck::NotOver,
                      "the game is still on at " + std::to_string(replay.endMs) + " ms", state);
    if (state.score != replay.claimedScore)
        return failed(ReplayCheck::ScoreMismatch,
                      "the game scores " + std::to_string(state.score) + ", not " +
                          std::to_string(replay.claimedScore),
                      state);
    return {ReplayCheck::Passed, {}, state};
}

std::optional<RankedValue> rankedValueOf(const GameState& state) {
    if (!state.over) return std::nullopt;
    if (state.selection.mission == MissionCode::kTimeAttack) {
        if (state.clearrune < kTimeAttackGoalRune) return std::nullopt;
        // The division drops the part second: 125,999 ms played count as 125 s, which gives 475.
        return RankedValue{"TimeAttack", kTimeAttackSeconds - state.playedMs / 1000};
    }
    // Needs level 0 and a cleared outcome; a game that is merely over ranks on nothing here.
    if (state.selection.mission == MissionCode::kVantor && state.selection.level == 0 &&
        state.outcome == Outcome::Cleared)
        return RankedValue{"Vantor", state.score};
    return std::nullopt;
}

}  // namespace vantor::rules
