/*
 * Turns a selection into its mode, its background and the obstacle kinds due at a given best rune,
 * by table lookup and without keeping state. For campaigns, the mission picks a table and a
 * threshold list, the level picks a row, and each kind in the row is paired with the threshold at
 * the same position. The free mode carries kind and threshold together in one ladder. Both
 * obstacle functions return every kind due so far, not just the new ones; switchObstaclesOn skips
 * those already on.
 */
#include "rules/ModeRules.h"

#include <array>
#include <cstddef>

#include "rules/MissionCodes.h"

namespace vantor::rules {
namespace {

using Kind = ObstacleKind;
constexpr Kind Cloud = Kind::Cloud, Black = Kind::Black, Xblock = Kind::Xblock, Bind = Kind::Bind,
               Banghae = Kind::Banghae;

// The kinds of each campaign level, in the order they come on.
using LevelKinds = std::vector<Kind>;
// One kind per level, so only the first threshold is read. Levels 6 to 10 repeat the kinds of 1 to
// 5, but modeRuleFor makes them time-limited.
const std::array<LevelKinds, 10> kMission1 = {
    {{Cloud}, {Black}, {Xblock}, {Bind}, {Banghae}, {Cloud}, {Black}, {Xblock}, {Bind}, {Banghae}}};
// All ten pairs of the five kinds. Order within a row matters: the first kind comes on at best
// rune 3, the second at 5.
const std::array<LevelKinds, 10> kMissions2And3 = {{{Cloud, Black},
                                                    {Cloud, Xblock},
                                                    {Cloud, Bind},
                                                    {Cloud, Banghae},
                                                    {Black, Xblock},
                                                    {Black, Bind},
                                                    {Black, Banghae},
                                                    {Xblock, Bind},
                                                    {Xblock, Banghae},
                                                    {Bind, Banghae}}};
const std::array<LevelKinds, 10> kMissions4And5 = {{{Cloud, Black, Xblock},
                                                    {Cloud, Black, Bind},
                                                    {Cloud, Black, Banghae},
                                                    {Cloud, Xblock, Bind},
                                                    {Cloud, Xblock, Banghae},
                                                    {Cloud, Bind, Banghae},
                                                    {Black, Xblock, Bind},
                                                    {Black, Xblock, Banghae},
                                                    {Black, Bind, Banghae},
                                                    {Xblock, Bind, Banghae}}};
// Five kinds give only five sets of four, so levels 6 to 10 repeat them under a time limit.
const std::array<LevelKinds, 10> kMission6 = {{{Cloud, Black, Xblock, Bind},
                                               {Cloud, Black, Xblock, Banghae},
                                               {Cloud, Black, Bind, Banghae},
                                               {Cloud, Xblock, Bind, Banghae},
                                               {Black, Xblock, Bind, Banghae},
                                               {Cloud, Black, Xblock, Bind},
                                               {Cloud, Black, Xblock, Banghae},
                                               {Cloud, Black, Bind, Banghae},
                                               {Cloud, Xblock, Bind, Banghae},
                                               {Black, Xblock, Bind, Banghae}}};

// The best-rune level at which the first, second, ... kind of a level comes on.
const std::vector<int> kThresholds2 = {3, 5};
const std::vector<int> kThresholds3 = {3, 5, 7};
// A threshold list needs at least as many entries as the longest row it serves, since the lookup
// does not check its index.
const std::vector<int> kThresholds4 = {1, 3, 5, 7};

}  // namespace

// The level matters only in missions 1 and 6, where levels up to 5 limit moves and later ones
// limit time.
ModeRule modeRuleFor(int mission, int level) {
    switch (mission) {
        case 1:
            return {level <= 5 ? kMoveGame : kTimeGame, 1};
        case 2:
            return {kMoveGame, 2};
        case 3:
            return {kTimeGame, 3};
        case 4:
            return {kMoveGame, 4};
        case 5:
            return {kTimeGame, 5};
        case 6:
            return {level <= 5 ? kMoveGame : kTimeGame, 6};
        case MissionCode::kVantor:
            return {kFreeGame, -1};
        case MissionCode::kMoveMode:
            return {kMoveGame, 0};
        case MissionCode::kTimeMode:
            return {kTimeGame, 0};
        case MissionCode::kTimeAttack:
            // Free here means no countdown: time attack counts its played time up instead.
            return {kFreeGame, 7};
        default:
            return {kFreeGame, 0};  // tutorial, practice, and a record with no selection yet
    }
}

// Keeps the shifts in movesFor and secondsFor between 0 and 2: a stored 0 or 4 gives 300 moves,
// not a negative or larger shift.
int scoreSelectOf(int scoreselect) {
    return scoreselect >= 1 && scoreselect <= 3 ? scoreselect : 1;
}

std::vector<ObstacleKind> campaignObstaclesOn(int mission, int level, int clearrune) {
    // Levels count from 1 and rows from 0, so this guard keeps the row index inside the ten rows.
    if (level < 1 || level > 10) return {};
    const std::array<LevelKinds, 10>* table = nullptr;
    const std::vector<int>* thresholds = nullptr;
    switch (mission) {
        case 1:
            table = &kMission1, thresholds = &kThresholds2;
            break;
        case 2:
        case 3:
            table = &kMissions2And3, thresholds = &kThresholds2;
            break;
        case 4:
        case 5:
            table = &kMissions4And5, thresholds = &kThresholds3;
            break;
        case 6:
            table = &kMission6, thresholds = &kThresholds4;
            break;
        default:
            return {};
    }
    const LevelKinds& kinds = (*table)[level - 1];
    std::vector<ObstacleKind> on;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Mission 2, level 5 holds Black and Xblock: at best rune 4 only Black is due, at 5 both
        // are.
        if (clearrune >= (*thresholds)[i]) on.push_back(kinds[i]);
    }
    return on;
}

std::vector<ObstacleKind> freeModeObstaclesOn(int mission, int clearrune) {
    if (mission != MissionCode::kVantor) return {};
    static constexpr struct {
        Kind kind;
        int from;
    } kLadder[] = {{Black, 5}, {Cloud, 6}, {Xblock, 7}, {Bind, 8}, {Banghae, 9}};
    std::vector<ObstacleKind> on;
    for (const auto& step : kLadder) {
        // At best rune 7 this yields Black, Cloud and Xblock, in ladder order.
        if (clearrune >= step.from) on.push_back(step.kind);
    }
    return on;
}

}  // namespace vantor::rules
