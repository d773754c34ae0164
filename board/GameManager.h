#pragma once
// The board controller of the Game scene. The game is the rules' state (rules::GameState): a
// swipe is rules::playMove, the frames feed the game clock that rules::tick judges, and this
// component shows what they return (objects, animations, sounds, texts). What the rules do
// not hold yet (the skills) it still runs itself, on the same state. Its operations live in
// files named after their concern.

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/RunningGame.h"
#include "board/BoardHold.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"
#include "rules/BoardModel.h"
#include "rules/GameEvent.h"
#include "rules/GameState.h"
#include "rules/ObstacleKind.h"
#include "rules/ObstacleState.h"
#include "rules/Replay.h"
#include "rules/ReplayRecorder.h"
#include "rules/ScoreRules.h"
#include "rules/TutorialState.h"

namespace vantor {

namespace magic {
enum class Unready;
}
namespace rules {
struct CastTarget;
enum class CastRefusal;
}  // namespace rules

class GameObject;
class Text;

// The board and the turn loop. The rules' state (rules::GameState) is the truth of the game;
// `cells` and `pause` are names for its board and its clocks' stop, kept for the code that
// still changes them outside the rules (obstacles, skills, the tutorial).
struct BoardState {
    explicit BoardState(rules::GameState& game) : cells(game.board), pause(game.paused) {}
    BoardModel& cells;
    // Square[x][y]: the object standing in cell (x, y); x left to right, y bottom to top.
    std::array<std::array<GameObject*, 4>, 4> Square{};
    std::array<std::array<GameObject*, 4>, 4> CopySquare{};  // the board kept by skill 1
    bool move = false;   // something slid or merged in this move (or a removal made room)
    int combine = 0;     // 1: this move merged
    int mc = 0;          // something is still moving this frame
    bool wait = false;   // a press is down and has not made its move
    bool stop = false;   // input closed for the rest of the game
    bool& pause;         // the clocks stand still
    Vec3 firstPos;       // screen point of the press
    Vec3 gap;            // drag from firstPos, normalised once long enough
    int x = 0;           // the cell of the last random placement
    int y = 0;
    int k = 0;          // empty cells at the last scan
    int l = 0;          // mergeable neighbouring pairs at the last stuck check
    int over = 0;       // 1: the game has to end
    bool bgon = false;  // the board background is darkened (a full board)
};

// How merges, combos and the clear bonus show. The score, the best rune and the running combo
// are the rules' (names for the state's fields).
struct ScoreState {
    explicit ScoreState(rules::GameState& game)
        : score(game.score), clearrune(game.clearrune), comboCount(game.comboCount) {}
    int& score;
    int& clearrune;          // the best rune level reached in this game, one level at a time
    int rg = 0;              // the level the best-rune display shows
    int chainrune = 0;       // the level whose merge note plays next
    int& comboCount;         // the running combo
    int bestcomboCount = 0;  // the combo whose celebration waits (paid by the rules at its end)
    int bc = 0;              // the best combo read back from its label
    int bscore = 0;          // clear bonus shown for the runes left on the board
    int bounsscore = 0;      // moves or whole seconds left at a clear
};

// The mode of this game and how its limits show; the mode, the goal and the moves left are the
// rules' (names for the state's fields), the time left is the state's `timeLeftMs`.
struct ModeState {
    explicit ModeState(rules::GameState& game)
        : gamemode(game.gamemode),
          moveCounter(game.moveCounter),
          levelclearrune(game.levelclearrune) {}
    int& gamemode;        // 0 free, 1 move-limited, 2 time-limited
    int random = 0;       // 0 to 7: the free mode's background (and music)
    int& moveCounter;     // moves left in a move-limited game
    int timechk = 0;      // whole seconds left in a time-limited game, as last shown
    int TimeAttack = 0;   // whole seconds of play in time attack, 0 to 600, as last shown
    int& levelclearrune;  // the goal: the rune level that clears the game
    int bgchk = 0;        // 1 while the low-limit warning is on
    // The game-set panel has been shown (it runs the result once); the time-attack clock shows.
    bool gameset = false;
    bool timeAttackRunning = false;
    bool resultDecided = false;  // GameResult has chosen clear or failure
    bool resultShown = false;    // gameover has put up the result panel
};

// Mana, and the casts that wait for the player or for a delayed step (magic/).
struct ManaState {
    explicit ManaState(rules::GameState& game) : mp(game.mp), casts(game.casts) {}
    int& mp;                   // the rules' mana
    int magicchk = 0;          // the skill waiting on the confirmation panel (kept after it)
    rules::CastState& casts;   // the rules' picker that waits for a cell (skills 2 and 4)
    bool castPending = false;  // a confirmed skill waits the moment before its cast
    // The free runes skill 1 has lifted and not yet put back, each with the cell it goes to.
    std::vector<std::pair<Cell, CellPos>> shuffled;
    // The magic bar's objects, found when the board starts (every spawn refreshes them).
    std::array<GameObject*, 8> readyControls{};  // Magic1ON ... Magic8ON
    std::array<GameObject*, 8> gauges{};         // Magicgage0 ... Magicgage7
};

class GameManager : public Component, public RunningGame {
public:
    static GameManager* instance;
    static constexpr int kRuneLevels = 12;
    static constexpr float kDragThreshold = 100;
    static constexpr int kMaxMana = 60;

    const char* className() const override { return "GameManager"; }
    bool isManager() const override { return true; }
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void describe(Binder& binder) override;

    // World position of cell (x, y): columns at -3, -1, 1, 3; rows at -6, -4, -2, 0.
    static Vec3 cellPosition(int x, int y) {
        return {2.0f * static_cast<float>(x) - 3, 2.0f * static_cast<float>(y) - 6, 0};
    }
    static std::string runeTemplate(int level);  // "Rune00" ... "Rune11"
    static constexpr const char* kObstructionTemplate = "banghae1";
    static constexpr const char* kXblockTemplate = "XBlock";
    // The template and the tag that show a cell of the model.
    static std::string templateOf(const Cell& cell);
    static const char* tagOf(const Cell& cell);

    // --- The game's clock and generator, and the inputs it takes (board/GameClock.cpp) ---
    // The game clock in whole milliseconds: the frames' times summed since the board started.
    int gameClockMs() const { return clockMs_; }
    // The generator the rules draw from; nothing else of the scene does (the background, loot
    // boxes and guest numbers draw from the engine's). Seeded at the game's first draw.
    Random& gameRandom();
    // Seeds it and starts the recording over (scripts' `seed N` too).
    void seedGame(std::uint32_t seed);
    // The game so far as a replay: its selection and seed, and the inputs the rules have taken
    // (moves and the clocks' stops and restarts, with their times).
    const rules::Replay& recorded() const { return recorder_.replay(); }
    // The time-limited game's clock as the panels and scripts see it, in seconds.
    float secondsLeft() const { return static_cast<float>(state.timeLeftMs) / 1000.0f; }
    void addSeconds(int seconds) { state.timeLeftMs += 1000 * seconds; }

    // --- The board and the turn loop (board/BoardMoves.cpp) ---
    void Spawn();
    void startSpawn();
    void Move();  // the stuck check
    void RuneLvOff();
    void moveBoard(Direction direction);  // one move: the loops, then the after-move steps
    // The scene holds moves back while the shuffle has the free runes off the board.
    bool movesRefused() const;
    // The shown panel that holds the board (board/BoardHold.h): no move while there is one.
    std::optional<BoardCover> boardHeldBy() const;
    // The pairs the stuck check counts: runes that can merge, and obstacles side by side.
    int stuckCheckPairs() const;
    // The board changes through these, so the model and the objects always agree.
    GameObject* placeCell(int x, int y, Cell cell);
    // `cell` on a random empty cell (x, y), restarting `animation` on its object.
    GameObject* placeRandom(Cell cell, const std::string& animation);
    void removeCell(int x, int y);
    void setBound(CellPos cell, bool bound);
    void clearBoard();
    // The look of a bound rune: its movement off and the web over it.
    static void showBound(GameObject& rune, bool bound);

    // --- Merge scoring and combos (board/Scoring.cpp) ---
    void scoreLevel(int level);   // score00 ... score11
    void bscoreLevel(int level);  // bscore01 ... bscore10
    void ShowRune();              // the best rune reached, on the best-rune display
    void AddMoveTime();           // the level-4 reward's display
    void ComboScore();
    void ComboScoreOff();
    void ScoreChk();
    void Scorestar();
    void BounsRune();
    void BounsScore();
    void writeScore();  // ScoreTxt and FinalScoreText
    int shownScore() const;
    void findScoreDisplay();
    static int mergePoints(int level) { return rules::mergePoints(level); }

    // --- Mana and notes (board/ManaSteps.cpp) ---
    void manaStep();
    void DiconCool();
    void DoreMi();
    void DoremiCancel();

    // --- Mana displays and casting (magic/MagicCasting.cpp) ---
    void MagicOn();
    void MagicCool();
    void MpBack();
    void useMagic(int n);  // useMagic1 ... useMagic8: the tap on a ready control
    // whyNotMagic1 ... whyNotMagic8: the press on a dimmed skill: MagicWhyUI says why it
    // cannot be cast (MagicWhyPic, MagicWhyName, MagicWhyTxt) and offers the shop
    // (MagicWhyShop) when an item is missing.
    void whyNotMagic(int n);
    void refreshReadyControls();
    magic::Unready unready(int n) const;
    // A cell picker, the cast question, the reason panel or the shop stands over the board.
    bool choiceOpen() const;
    void MagicChk(int n);  // MagicChk1 ... MagicChk8: cast, or ask first
    void UseMagicChk();
    void DelayUseMagic();
    void UseMagic();
    void closeMagicChk();            // the way out of the confirmation panel
    void payForCast(int n, int mp);  // the payment shown: one item, the mana, the displays
    // A full board held only by obstacle pairs that nothing can free any more ends the game.
    bool trappedByObstaclePairs() const;
    void describeMagic(Binder& binder);
    void findMagicBar();
    // The game as the skills' rules read it (the state, over once the board has closed its
    // input), and a cast's state taken in (magic/CastingState.cpp).
    rules::GameState castingState() const;
    void takeCastState(const rules::GameState& next);
    bool castingOver() const;  // the game has ended, or the board has closed its input
    // An input other than a move (a cast, a cancel, the help video) played on `on` at its
    // time, and recorded if the rules take it (board/GameClock.cpp).
    rules::Step playRecorded(const rules::GameState& on, const rules::ReplayInput& input);

    // --- The eight effects (magic/MagicEffects.cpp) ---
    void castMagic(int n);  // Magic1 ... Magic8
    // Casts skill n on `target` through the rules and shows what it did: true when the skill
    // acted (and was paid for).
    bool playCast(int n, const rules::CastTarget& target);
    bool showCast(const rules::Step& step, int n);
    void showRefusal(rules::CastRefusal why);
    void showSkillLook(int n);
    void showDeletePicker(bool open);  // skill 4's cell picker and its look
    void finishCast(int n);
    void skill1a();
    void magic5rune();
    void Del(int x, int y);  // Del00 ... Del33
    void Magic4Use();
    void DelOff();  // the way out of skill 4's cell picker
    void FinalRune();
    void showFreedBoard();
    void showPlaced(GameObject* rune, const Cell& cell, const char* animation);
    // A rune made while the level markers are switched off hides its marker too.
    void hideLevelIfOff(GameObject& rune);

    // --- Modes, limits and the end of a game (board/GameModes.cpp) ---
    void GameSelection();
    void modeStartSteps();
    void timegame();
    void movegame();
    void BounsGame();
    void GameRule2();
    void MoveOver();
    void ClearChk();
    void GameResult();
    void GameClear();
    void gameover();
    void showGameSet();
    void titleFailure(bool freeGame) const;
    void startTimer() override;
    void stopTimer() override;
    int background() const override { return mode.random; }
    // A skill's confirmation or picker stops the clocks while it is open; its release starts
    // them again only if they ran when it opened.
    void holdClockForMagic();
    void releaseClockAfterMagic();
    void RestartGame();
    void ScoreSave();
    void ScoreLoad();
    void TestTA();
    void GameClearTest();
    void GameFailTest();
    // The start of play while no mission banner does it: 2 s and a frame after the board starts.
    void beginPlayAfterStartRunes();
    // The failure picture (0 to 5) that fits what ended the game.
    int failPicture() const;
    void startTimeAttackClock();
    // The seconds of play, shown when they change.
    void showTimeAttackClock();
    void describeModes(Binder& binder);
    void startNewGame();

    // --- Obstacles (obstacles/) ---
    void MoveGameObstacle();
    void showObstacleIcons();
    void describeObstacles(Binder& binder);
    void BlackGame();
    void CloudGame();
    void XblockGame();
    void BanghaeGame();
    void Xblockrune();
    void banghaerune();
    void BindRune();  // starts the bind routine: binds one free rune once the board is still
    void BindGame();
    void XblockChk();
    void CureBind();
    void CureBlock();
    void Delbanghae();
    void scorebagnhae();
    void bscorebagnhae();
    // Counts the empty cells into k (l = 0), ending the merged marks on the way.
    int scanCells();
    // After an obstacle placement: the warning background, and the end when nothing can merge.
    void checkFullAfterPlacement(bool obstructionHints);
    // The object of a cell the rules just placed, restarting `animation` on it.
    void showPlacement(std::optional<CellPos> cell, const char* animation);
    // What the obstacles' rules did, shown (obstacles/ObstacleEvents.cpp); a placement shows
    // 0.1 s later.
    void showObstacleEvent(const rules::GameEvent& event);
    void showClouds();
    void showRuneBound(const rules::GameEvent& bound);
    void showXblockPlaced(CellPos cell);
    void showObstructionPlaced(CellPos cell);

    // --- The tutorial (board/Tutorial.cpp) ---
    void Tutorial();
    void TutoMagicUI();  // a page closed: tutoMagicUI shows while any magic highlight does
    void presentTutorial(const std::vector<rules::GameEvent>& events);
    void demonstrate(const rules::GameEvent& demo);
    void showTutorialPage(int page);
    // The closing row: a level-10 rune, 12000 points and the clear.
    void forcedClear(const rules::GameEvent& cleared);
    void describeTutorial(Binder& binder);

    // --- The help video of a full board (board/HelpVideo.cpp) ---
    void HelpVideo();      // the press on the offer: a rewarded video grants skill 4
    void showHelpOffer();  // ADview as the board now stands
    // The video watched to its end: false when this game takes no reward (already used, over).
    bool takeHelpVideo();
    // The video's free deletion, if one waits, is used up (made or turned down).
    bool spendHelpDeletion();

    // The game: its rules' state (the truth the scene shows) and what the scene calls it by.
    rules::GameState state;
    BoardState board{state};
    ScoreState scoring{state};
    ModeState mode{state};
    rules::ObstacleState& obstacles = state.obstacles;  // switches, countdowns, clouds
    ManaState mana{state};
    // The tutorial's steps and pages, and the help video (`adv`): the state's.
    rules::TutorialState& tutorial = state.tutorial;

    // Scene objects, found when the board starts.
    std::array<std::string, 13> rune{};  // template names by level; 12 is the obstruction rune
    std::vector<GameObject*> runeG;      // the best-rune display, one per level
    std::vector<GameObject*> doremi;     // the merge notes
    // What every merge writes: found once, not by name each time.
    struct ScoreDisplay {
        Text* score = nullptr;               // ScoreTxt
        Text* finalScore = nullptr;          // FinalScoreText
        Text* high = nullptr;                // HighScoreTxt
        GameObject* bar = nullptr;           // ScoreBar
        std::array<GameObject*, 3> stars{};  // scorestar1 ... scorestar3
    } scoreDisplay;

private:
    // Brings the rules' clocks to the game clock and shows what they did.
    void tickClocks();
    void showClockEvents(const std::vector<rules::GameEvent>& events);
    // A stop or a restart of the clocks since the last input, recorded at its time.
    void notePause();
    void describeClock(Binder& binder);
    // A game that the scene has ended (an obstacle, a skill) ends in the rules too.
    void endInRules();
    void showMerge(const rules::GameEvent& merge);
    void showAfterMoveEvent(const rules::GameEvent& event);
    void showSpawn(CellPos cell);
    void showBestRune(int level);
    void showLimitAdded();
    void showCombo(int count);
    void readInput();
    void readPress(bool released, Vec3 releasedAt);
    void showMove(const rules::Step& step);
    // The after-move displays still the scene's (at the obstacles' place in the order), then how
    // the board looks after the move.
    void sceneStepsAfterSpawn();
    void showBoardAfterMove();
    void finishMoveWithoutSpawn();  // a move that ended the game: no spawn, no after-move steps
    void endMergeMarks();
    GameObject* object(const std::string& name) const;  // shown or hidden
    void show(const std::string& name, bool visible) const;
    void setText(const std::string& name, const std::string& text) const;
    void playSound(const std::string& name) const;
    void animate(const std::string& name, const std::string& id) const;
    bool pointerPressStarted() const;
    bool pointerDragging(Vec3& current) const;
    bool pointerReleased(Vec3& at) const;

    Random random_;              // the game's generator: only the rules draw from it
    double elapsedSeconds_ = 0;  // the frames' times summed
    int clockMs_ = 0;
    bool recordedPaused_ = true;  // the clocks' stop as last recorded
    bool bonusShown_ = false;     // BounsScore has shown the clear bonus
    bool seeded_ = false;
    rules::ReplayRecorder recorder_;
    bool recordingFinished_ = false;
    // The ended game goes to ranked play with its recording, once.
    void finishRecording();

    bool clockHeldForMagic_ = false;       // a skill's panel or picker holds the clocks
    bool clockPausedBeforeMagic_ = false;  // they stood already when it took them
};

}  // namespace vantor
