#pragma once
// The guided tutorial's progress and the help video of a full board, as a game's state keeps
// them; rules/Tutorial.h holds the rules that change them.

namespace vantor::rules {

// The help video's one free deletion of a game (`adv`): it only moves forward.
constexpr int kHelpUnused = 0;           // the video has not been watched
constexpr int kHelpDeletionPending = 1;  // watched: its free deletion waits for a cell
constexpr int kHelpUsed = 2;             // the deletion was made or turned down

struct TutorialState {
    bool guided = false;      // the guided tutorial runs; its forced clear ends it
    int tuto = 0;             // the step, 0 to 11
    int tmove = 0;            // moves since the step's counting began
    int page = -1;            // the page open (tutorialPanel[page]), or -1
    unsigned highlights = 0;  // the magic highlights shown: bit i for tutoMagic[i]
    int adv = kHelpUnused;    // the help video

    bool operator==(const TutorialState&) const = default;
};

}  // namespace vantor::rules
