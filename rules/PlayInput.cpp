/*
 * Judges one input of a game and plays it. playInput first runs the clocks to the input's time,
 * lets inputRefusal judge the game as it stands then, and hands the untouched `state` to the rule
 * function for that kind. Moves, pauses and resumes are judged beforehand; the other kinds, unless
 * the game is over, by whether they changed anything.
 */
#include "rules/PlayInput.h"

#include "rules/Casts.h"
#include "rules/ModeRules.h"
#include "rules/Tutorial.h"

namespace vantor::rules {

const char* inputRefusal(const GameState& ticked, InputKind kind) {
    if (ticked.over) return "while the game is over";
    if (directionOf(kind)) {
        // With no moves left in this mode only the moves are refused here; pauses, casts and the
        // rest go on to their own checks.
        if (ticked.gamemode == kMoveGame && ticked.moveCounter <= 0)
            return "while the game is over";
        return ticked.paused ? "while the game is paused" : nullptr;
    }
    if (kind == InputKind::Pause) return ticked.paused ? "while the game is paused" : nullptr;
    if (kind == InputKind::Resume) return ticked.paused ? nullptr : "while the game runs";
    return nullptr;
}

PlayedInput playInput(const GameState& state, const ReplayInput& input, Random& random) {
    Step ticked = tick(state, input.atMs);
    if (const char* refusal = inputRefusal(ticked.state, input.kind)) {
        // A refused cast still says why, for the board to show.
        if (input.kind == InputKind::Cast)
            return {cast(state, input.skill, input.target, input.atMs, random), refusal};
        // A refused input still lets time pass: this is the game with its clocks run to the
        // input's time.
        return {std::move(ticked), refusal};
    }
    Step step;
    switch (input.kind) {
        case InputKind::Up:
        case InputKind::Down:
        case InputKind::Left:
        case InputKind::Right:
            return {playMove(state, *directionOf(input.kind), input.atMs, random)};
        case InputKind::Pause:
        case InputKind::Resume:
            return {setPaused(state, input.kind == InputKind::Pause, input.atMs)};
        case InputKind::Cast:
            step = cast(state, input.skill, input.target, input.atMs, random);
            break;
        case InputKind::CancelCast:
            step = cancelCast(state, input.atMs);
            break;
        case InputKind::WatchHelpVideo:
            step = watchHelpVideo(state, input.atMs);
            break;
        case InputKind::DeclineHelpDeletion:
            step = declineHelpDeletion(state, input.atMs);
            break;
        case InputKind::ClosePage:
            step = closePage(state, input.atMs);
            break;
    }
    // Compared with the ticked game, not with `state`: the clocks alone can change a game, so a
    // cancel with no picker open would otherwise count as taken.
    if (step.state == ticked.state) return {std::move(step), "that changes nothing"};
    return {std::move(step)};
}

}  // namespace vantor::rules
