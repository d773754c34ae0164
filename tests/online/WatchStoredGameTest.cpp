// Watching a stored top game from the ranking panel, on the real scenes and the embedded
// server: another player's verified Vantor game is the one the ranking offers to watch; pressed,
// it opens on the board, which takes no swipe of the watcher's, plays to the game's end at the
// speed chosen and shows its final score and board.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "app/DataController.h"
#include "board/BoardNotation.h"
#include "board/GameManager.h"
#include "board/ReplayViewer.h"
#include "engine/Audio.h"
#include "engine/Crypto.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"
#include "online/BackendClient.h"
#include "online/LearderboardListing.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "online/ServerFunctions.h"
#include "platform/CurlHttpClient.h"
#include "platform/EmbeddedBackend.h"
#include "platform/GameSetup.h"
#include "progression/RankedGameManager.h"
#include "rules/MissionCodes.h"
#include "rules/ReplayCheck.h"
#include "tests/online/RankedTestSupport.h"
#include "tests/rules/ReplayBot.h"

namespace vantor {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// Runs the whole way of a stored game in one process: one player signs up and submits a bot's game
// to an embedded server over HTTP, then a second player's client, wired into the engine, finds
// that game in the ranking and watches it. The expected end comes from replaying the same record
// through the rules, so the board on screen is checked against an independent run. The server's
// clock belongs to the fixture, which moves it forward instead of waiting out each game. Replies
// arrive only while a client is pumped, either by `callAndWait` or by the frame hook the test
// installs.
class WatchStoredGame : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's database
        // and player data.
        dir_ =
            std::filesystem::temp_directory_path() / ("vantor-watch-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        testsupport::writeVerifiedTitle(dir_);
        server_ = std::make_unique<EmbeddedBackend>((dir_ / "backend.db").string(),
                                                    (dir_ / "title.json").string(), "FM",
                                                    [this] { return serverNowMs_.load(); });
        // The old instance goes before the new directory is set, so no record left by an earlier
        // test in this process is carried over.
        DataController::destroyInstance();
        DataController::setDataDirectory((dir_ / "data").string());
        EngineConfig config;
        config.assetDir = VANTOR_TEST_ASSETS;
        config.audio = &audio_;
        engine_ = std::make_unique<Engine>(config);
        // An empty string means the game was installed. A failure here skips the test body, but
        // `TearDown` still runs, so it must cope with members never set.
        ASSERT_EQ(installGame(*engine_), "");
    }
    // The order matters: the engine's frame hook pumps the online services, and their factory
    // hands out a raw pointer to `watcher_`, so both go before the client does. The files are
    // removed last, once the server that uses them is gone.
    void TearDown() override {
        engine_.reset();
        OnlineServices::reset();
        watcher_.reset();
        server_.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(dir_);
    }

    std::optional<json> callAndWait(BackendClient& client, const std::string& call, json request) {
        return testsupport::callAndWait(client, call, std::move(request));
    }
    // False on a refusal and on a timeout alike, since `callAndWait` returns a reply only if the
    // success callback ran.
    bool signUp(BackendClient& client, const std::string& name) {
        return callAndWait(client, "RegisterPlayFabUser",
                           {{"TitleId", "VANTOR"},
                            {"Username", name},
                            {"Email", name + "@players.invalid"},
                            {"Password", "a long password of " + name},
                            {"DisplayName", name}})
            .has_value();
    }
    // Another player's verified game: games on the server's seeds until the bot clears one.
    rules::Replay storeTopGame(BackendClient& bea) {
        // The bot clears about one Vantor game in forty with the obstacles on: 400 fail together
        // about once in thirty thousand.
        for (int tries = 0; tries < 400; ++tries) {
            const auto issued = callAndWait(
                bea, server_functions::kCall,
                server_functions::request(server_functions::kStartGame,
                                          {{"Mission", MissionCode::kVantor}, {"Level", 0}}));
            if (!issued) break;
            const json& game = (*issued)["FunctionResult"];
            const rules::Replay replay =
                testing::playByBot({MissionCode::kVantor, 0, 1}, game["Seed"].get<std::uint32_t>());
            // The bot plays in no time, so the clock is moved by the length of the game plus a
            // second: a replay ending at 90000 ms moves it by 91000. Lost games move it too.
            serverNowMs_ += replay.endMs + 1000;
            // The rules are run here first, so a game without a ranked value is dropped without a
            // submission.
            if (!rules::rankedValueOf(rules::playReplay(replay).state)) continue;
            const auto verdict = callAndWait(
                bea, server_functions::kCall,
                server_functions::request(server_functions::kSubmitGame,
                                          {{"GameId", game["GameId"]},
                                           {"Replay", base64Encode(rules::encodeReplay(replay))}}));
            if (verdict && (*verdict)["FunctionResult"]["Verified"] == true) return replay;
        }
        // This doesn't stop the test; the caller's check of `claimedScore` has to.
        ADD_FAILURE() << "no game was ranked";
        return {};
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine_->input().beginFrame();
            engine_->step();
            std::this_thread::sleep_for(1ms);  // the replies come in real time
        }
    }
    // `done` is asked before each frame and once more at the end, so it must bear repeated calls.
    // With at least 1 ms slept per frame, 3000 frames allow 3 s or more.
    template <typename Done>
    bool framesUntil(Done done, int most = 20000) {
        for (int i = 0; i < most && !done(); ++i)
            frames(1);
        return done();
    }
    // Returns null while the list or an active button is absent, so it can be polled until the
    // ranking has arrived.
    GameObject* shownWatchButton() {
        GameObject* rows = engine_->findAny("listingContainer");
        if (!rows) return nullptr;
        for (GameObject* row : rows->children()) {
            GameObject* button = row->findChild("WatchBtn");
            if (button && button->activeInHierarchy()) return button;
        }
        return nullptr;
    }

    std::filesystem::path dir_;
    // Atomic because the server reads it through its clock callback while the test may be
    // advancing it.
    std::atomic<std::int64_t> serverNowMs_{std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count()};
    std::unique_ptr<EmbeddedBackend> server_;
    CurlHttpClient http_;
    std::unique_ptr<BackendClient> watcher_;
    // The engine holds a pointer to this, so it is declared before `engine_` and destroyed after
    // it.
    HeadlessAudio audio_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(WatchStoredGame, TheRankingPlaysAStoredTopGameToItsEndAndShowsItsScore) {
    BackendClient bea(http_, server_->baseUrl(), "VANTOR", 5000ms);
    ASSERT_TRUE(signUp(bea, "bea"));
    const rules::Replay top = storeTopGame(bea);
    ASSERT_GT(top.claimedScore, 0);
    const rules::GameState end = rules::playReplay(top).state;

    watcher_ = std::make_unique<BackendClient>(http_, server_->baseUrl(), "VANTOR", 5000ms);
    ASSERT_TRUE(signUp(*watcher_, "cyd"));
    OnlineServices::installBackendFactory([this] { return watcher_.get(); });
    // Without this hook nothing would pump the services during `frames`, and the waits for the
    // ranking and the game would run out.
    engine_->addFrameHook([] { OnlineServices::pump(); });
    GameData& record = DataController::Instance().gameData();
    record.login = 2;
    record.mission = MissionCode::kVantor;
    record.level = 0;
    ASSERT_FALSE(engine_->loadSceneNow("menu").has_value());
    frames(2);
    ASSERT_NE(LoginManager::instance, nullptr);
    LoginManager::instance->GetRankList();  // the ranking button of the Vantor mode
    ASSERT_TRUE(framesUntil([&] { return shownWatchButton() != nullptr; }, 3000));
    GameObject* watch = shownWatchButton();
    // The row offering it is bea's, the only one with a stored game.
    auto* row = watch->parent()->getComponent<LearderboardListing>();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->playerId, bea.signedInPlayerId());
    auto* press = watch->getComponent<Button>();
    ASSERT_NE(press, nullptr);
    ASSERT_TRUE(press->click());

    // The viewer and the board are both awaited, as the code below dereferences both instances.
    ASSERT_TRUE(framesUntil(
        [&] {
            return ReplayViewer::instance && ReplayViewer::instance->watching() &&
                   GameManager::instance;
        },
        3000));
    ReplayViewer& viewer = *ReplayViewer::instance;
    for (int i = 0; i < 3; ++i)
        viewer.WatchSpeed();  // 8x
    EXPECT_EQ(viewer.speed(), 8);
    // Swipes of the watcher's do nothing to the game shown.
    for (Key key : {Key::Left, Key::Up, Key::Right}) {
        // The key goes in after `beginFrame` and before `step`, so it belongs to the frame being
        // stepped; `frames` calls both itself and leaves no room for it.
        engine_->input().beginFrame();
        engine_->input().keyPressed(key);
        engine_->step();
        // Nothing is compared here: a swipe that got through would show in the final board and
        // score.
        frames(4);
    }
    ASSERT_TRUE(framesUntil([&] { return viewer.ended(); }));
    frames(2);
    // Watching is no game of the watcher's: the server was asked for none.
    ASSERT_NE(RankedGameManager::instance, nullptr);
    EXPECT_FALSE(RankedGameManager::instance->ticket());
    EXPECT_FALSE(RankedGameManager::instance->playingRanked());
    GameManager& game = *GameManager::instance;
    // Compared as text, so a mismatch prints both boards.
    EXPECT_EQ(formatBoard(game.board.cells), formatBoard(end.board));
    EXPECT_EQ(game.scoring.score, top.claimedScore);
    GameObject* shown = engine_->findAny("WatchEndTxt");
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeInHierarchy());
    const Text* text = shown->getComponent<Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_NE(text->text.find(std::to_string(top.claimedScore)), std::string::npos) << text->text;
}

}  // namespace
}  // namespace vantor
