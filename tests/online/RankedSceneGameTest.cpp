// A ranked game played through the Game scene as a player plays it, against the embedded server
// with the shipped title (its ranked statistics verified only): a Google Play Games player's
// time attack on the server's seed, the banner's controls pressed and the arrow keys swiped;
// the server stops before the game ends, so the game waits in the save record; the same replay
// with one byte changed is refused and writes nothing; the next start sends the game again and
// the server ranks it with the time the result panel showed.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/DataController.h"
#include "board/GameManager.h"
#include "engine/Audio.h"
#include "engine/Crypto.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ScriptedAds.h"
#include "engine/Widgets.h"
#include "online/BackendClient.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"
#include "online/ServerFunctions.h"
#include "platform/CurlHttpClient.h"
#include "platform/EmbeddedBackend.h"
#include "platform/GameSetup.h"
#include "progression/RankedGameManager.h"
#include "progression/RankedGames.h"
#include "rules/MissionCodes.h"
#include "rules/Replay.h"
#include "tests/online/RankedTestSupport.h"

namespace vantor {
namespace {

using nlohmann::json;
using namespace std::chrono_literals;

// The player: each swipe the one whose board is best on average over where the next rune may
// come (an expectation two moves deep), runes kept in a snake from the bottom-left corner.
double worth(const BoardModel& board) {
    static const int kOrder[4][4] = {{15, 14, 13, 12}, {8, 9, 10, 11}, {7, 6, 5, 4}, {0, 1, 2, 3}};
    double sum = 0;
    for (int x = 0; x < BoardModel::kSize; ++x)
        for (int y = 0; y < BoardModel::kSize; ++y)
            if (const Cell& c = board.at(x, y); c.isRune())
                sum += static_cast<double>(1 << c.level) * (1 << kOrder[y][x]) / 32768.0;
    return sum + 2.0 * board.emptyCount();
}
double bestAfterSpawn(const BoardModel& board, int depth);
double afterSpawn(const BoardModel& board, int depth) {
    int cells = 0;
    double sum = 0;
    for (int x = 0; x < BoardModel::kSize; ++x)
        for (int y = 0; y < BoardModel::kSize; ++y)
            if (board.at(x, y).empty()) {
                BoardModel next = board;
                next.set({x, y}, Cell::rune(0));
                sum += bestAfterSpawn(next, depth);
                ++cells;
            }
    return cells ? sum / cells : worth(board);
}
double bestAfterSpawn(const BoardModel& board, int depth) {
    if (depth == 0) return worth(board);
    double best = -1;
    for (Direction d : {Direction::Down, Direction::Left, Direction::Right, Direction::Up})
        if (const MoveResult r = board.move(d); r.moved())
            best = std::max(best, afterSpawn(r.board, depth - 1));
    return best < 0 ? worth(board) - 1000 : best;
}
Key chooseKey(const BoardModel& board) {
    const std::pair<Direction, Key> keys[] = {{Direction::Down, Key::Down},
                                              {Direction::Left, Key::Left},
                                              {Direction::Right, Key::Right},
                                              {Direction::Up, Key::Up}};
    Key chosen = Key::Down;
    double best = -1e18;
    for (const auto& [direction, key] : keys)
        if (const MoveResult r = board.move(direction); r.moved())
            if (const double v = afterSpawn(r.board, 1); v > best) best = v, chosen = key;
    return chosen;
}

class RankedSceneGame : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-ranked-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        DataController::destroyInstance();
        DataController::setDataDirectory((dir_ / "data").string());
        EngineConfig config;
        config.assetDir = VANTOR_TEST_ASSETS;
        config.audio = &audio_;
        engine_ = std::make_unique<Engine>(config);
        ASSERT_EQ(installGame(*engine_), "");
        engine_->addFrameHook([] { OnlineServices::pump(); });
        startServer(true);
        GameData& record = DataController::Instance().gameData();
        record.login = 2;
        record.mission = MissionCode::kTimeAttack;
        record.level = MissionCode::kTimeAttack;
        record.scoreselect = 3;
    }
    void TearDown() override {
        engine_.reset();
        OnlineServices::reset();
        client_.reset();
        server_.reset();
        DataController::destroyInstance();
        std::filesystem::remove_all(dir_);
    }

    // The server with the shipped title, on the same database each time, and the player's
    // client of it, signed in. Its clock is the test's, which follows the game's.
    void startServer(bool firstTime) {
        OnlineServices::reset();
        client_.reset();
        server_ = std::make_unique<EmbeddedBackend>((dir_ / "backend.db").string(), "", "FM",
                                                    [this] { return serverNowMs_.load(); });
        client_ = std::make_unique<BackendClient>(http_, server_->baseUrl(), "VANTOR", 5000ms);
        OnlineServices::installBackendFactory([this] { return client_.get(); });
        OnlineServices::backend();
        json request = {{"TitleId", "VANTOR"},
                        {"Email", "ranked@players.invalid"},
                        {"Password", "a long password of the ranked player"}};
        if (firstTime) {
            request["Username"] = "ranked";
            request["DisplayName"] = "Ranked";
        }
        ASSERT_TRUE(call(firstTime ? "RegisterPlayFabUser" : "LoginWithEmailAddress", request));
        playerId_ = client_->signedInPlayerId();
    }
    std::optional<json> call(const std::string& name, json request) {
        return testsupport::callAndWait(*client_, name, std::move(request));
    }

    // One frame of 20 ms, as the headless game steps; the server's clock moves with it.
    void frame(const Key* key = nullptr) {
        engine_->input().beginFrame();
        if (key) engine_->input().keyPressed(*key);
        engine_->step();
        serverNowMs_ += 20;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            frame();
    }
    template <typename Done>
    bool framesUntil(Done done, int most) {
        for (int i = 0; i < most && !done(); ++i) {
            frame();
            std::this_thread::sleep_for(1ms);  // replies come in real time
        }
        return done();
    }
    bool press(const char* name) {
        GameObject* o = engine_->findAny(name);
        auto* button = o ? o->getComponent<Button>() : nullptr;
        return button && o->activeInHierarchy() && button->click();
    }
    GameManager& game() { return *GameManager::instance; }

    // Opens the board, waits for the server's game, starts play through the banner and swipes
    // until the game ends (the server stopped just before, when `stopServer`); whether it was
    // cleared.
    bool playTimeAttack(bool stopServer, const std::function<void()>& beforeSwipe = {}) {
        if (engine_->loadSceneNow("Game")) return false;
        if (!framesUntil(
                [&] {
                    return RankedGameManager::instance && RankedGameManager::instance->ticket();
                },
                90)) {
            ADD_FAILURE() << "no game from the server";
            return false;
        }
        frames(110);  // past the start runes, which take the server's seed
        EXPECT_TRUE(RankedGameManager::instance->playingRanked());
        // The scene asks whether the server answers, bounded in real time: a machine under load
        // can let it time out, and then the connection panel covers the board and takes the
        // swipes while the clock runs. Wait for that answer, and close the panel as a player does.
        const auto answerBy = std::chrono::steady_clock::now() + 20s;
        while (LoginManager::instance && !LoginManager::instance->reachable() &&
               std::chrono::steady_clock::now() < answerBy) {
            frame();
            std::this_thread::sleep_for(2ms);
        }
        if (visible("ErrorUI")) {
            press("ErrorUIOk");
            frames(2);
        }
        press("MissionOk");
        for (const char* control : {"gameUIOk", "tipNext", "StartBtn"})
            press(control);
        if (game().state.paused) {
            ADD_FAILURE() << "play did not start";
            return false;
        }
        for (int i = 0; i < 5000 && !game().state.over; ++i) {
            // A swipe, then three frames: as quick as the slide lets a player.
            if (beforeSwipe) beforeSwipe();
            if (game().state.over) break;
            const Key key = chooseKey(game().board.cells);
            if (stopServer && game().state.clearrune >= 9 && server_) server_.reset();
            frame(&key);
            frames(3);
        }
        if (stopServer && server_) server_.reset();
        framesUntil([&] { return engine_->findAny("ResultUI")->activeInHierarchy(); }, 400);
        const rules::GameState& end = game().state;
        tries_ += "\n  rune " + std::to_string(end.clearrune) + ", over " +
                  std::to_string(end.over) + ", paused " + std::to_string(end.paused) +
                  ", ms left " + std::to_string(end.timeLeftMs) + ", note " +
                  RankedGameManager::instance->note + ", error shown " +
                  std::to_string(visible("ErrorUI"));
        return end.clearrune >= 10;
    }
    bool visible(const char* name) {
        GameObject* o = engine_->findAny(name);
        return o && o->activeInHierarchy();
    }
    // The deletion's cell a player would pick: the one of the smallest rune.
    std::string smallestRuneCell() {
        const BoardModel& board = game().board.cells;
        int best = 1000;
        std::string name;
        for (int x = 0; x < BoardModel::kSize; ++x)
            for (int y = 0; y < BoardModel::kSize; ++y)
                if (const Cell& c = board.at(x, y); c.isRune() && c.level < best)
                    best = c.level, name = "Del" + std::to_string(x) + std::to_string(y);
        return name;
    }
    std::size_t unsentGames() {
        const auto unsent =
            ranked::unsentFromText(DataController::Instance().gameData().unsentGames);
        const auto own = unsent.find(playerId_);
        return own == unsent.end() ? 0 : own->second.size();
    }
    int timeAttackStatistic() {
        const auto reply = call("GetPlayerStatistics", json::object());
        if (!reply) return -1;
        for (const json& s : (*reply)["Statistics"])
            if (s["StatisticName"] == "TimeAttack") return s["Value"].get<int>();
        return 0;
    }

    std::filesystem::path dir_;
    std::atomic<std::int64_t> serverNowMs_{std::chrono::duration_cast<std::chrono::milliseconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count()};
    CurlHttpClient http_;
    std::unique_ptr<EmbeddedBackend> server_;
    std::unique_ptr<BackendClient> client_;
    std::string playerId_;
    std::string tries_;  // how each game played ended, for a failure's message
    HeadlessAudio audio_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(RankedSceneGame, AGamePlayedOnTheBoardIsRankedWithTheTimeThePlayerSawAndATamperedOneIsNot) {
    bool cleared = false;
    for (int tries = 0; tries < 8 && !cleared; ++tries) {  // it clears three in five
        cleared = playTimeAttack(true);
        if (!cleared) startServer(false);
    }
    ASSERT_TRUE(cleared) << "the player cleared no time attack:" << tries_;
    framesUntil([&] { return RankedGameManager::instance->note != "rank_sending"; }, 500);
    // The server stopped before the end: the game waits, and the result says so.
    const Text* shown = engine_->findAny("ResultTimeAttackTxt")->getComponent<Text>();
    ASSERT_EQ(shown->text.size(), 5u) << shown->text;  // mm:ss
    const int seconds = std::stoi(shown->text.substr(0, 2)) * 60 + std::stoi(shown->text.substr(3));
    EXPECT_EQ(RankedGameManager::instance->note, "rank_later");
    ASSERT_EQ(unsentGames(), 1u);
    const ranked::UnsentGame kept =
        ranked::unsentFromText(DataController::Instance().gameData().unsentGames)[playerId_][0];
    EXPECT_EQ(kept.value, 600 - seconds);

    // Back up, the same replay with one byte changed is refused and writes nothing.
    startServer(false);
    std::string bytes = *base64Decode(kept.replay);
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x10);
    const auto tampered =
        call(server_functions::kCall,
             server_functions::request(server_functions::kSubmitGame,
                                       {{"GameId", kept.gameId}, {"Replay", base64Encode(bytes)}}));
    ASSERT_TRUE(tampered);
    EXPECT_EQ((*tampered)["FunctionResult"]["Verified"], false) << tampered->dump();
    EXPECT_EQ(timeAttackStatistic(), 0);

    // The next board sends the kept game: ranked with the time the result showed.
    ASSERT_FALSE(engine_->loadSceneNow("Game").has_value());
    framesUntil([&] { return unsentGames() == 0; }, 500);
    EXPECT_EQ(unsentGames(), 0u);
    EXPECT_EQ(timeAttackStatistic(), 600 - seconds);
}

// The same player casts as they play: the shuffle and the deletion (on the cell of the smallest
// rune) when their controls light, and the help video's free deletion when the full board
// offers it; every cast is an input of the replay, and the server ranks the game with the time
// the result showed.
TEST_F(RankedSceneGame, AGameWithCastsAndTheHelpVideoIsRankedWithTheTimeThePlayerSaw) {
    auto ads = std::make_unique<ScriptedAds>();
    ScriptedAds* scripted = ads.get();
    Ads::install(std::move(ads));
    // Items of the shuffle and the deletion on the server (one of each a try), carried into
    // the game.
    for (int i = 0; i < 8; ++i)
        for (const char* item : {"magic1", "magic4"})
            ASSERT_TRUE(call("PurchaseItem", {{"ItemId", item},
                                              {"VirtualCurrency", "FM"},
                                              {"Price", 0},
                                              {"CatalogVersion", "Magic"}}));
    GameData& record = DataController::Instance().gameData();
    record.magic1 = 1;
    record.magic4 = 1;
    record.magicok = 1;
    record.magicchk = 0;

    int shuffles = 0, deletions = 0, videos = 0;
    const auto cast = [&] {
        if (videos == 0 && visible("ADview") && press("ADview")) {
            frames(1);
            scripted->scriptedVideo().reward(1);
            scripted->scriptedVideo().close();
            frames(2);
            if (visible("DelruneUI") && press(smallestRuneCell().c_str())) ++videos;
            frames(2);
        }
        if (deletions == 0 && visible("Magic4ON") && press("Magic4ON")) {
            frames(1);
            if (visible("DelruneUI") && press(smallestRuneCell().c_str())) ++deletions;
            frames(2);
        }
        if (shuffles == 0 && game().board.cells.emptyCount() > 0 && visible("Magic1ON") &&
            press("Magic1ON")) {
            ++shuffles;
            frames(3);
        }
    };
    bool cleared = false;
    // Every cleared try is ranked, one without every cast too: the statistic is the best of
    // them, so the last try's time is checked against the best before it.
    int before = 0;
    for (int tries = 0; tries < 8 && !cleared; ++tries) {
        if (tries > 0) framesUntil([&] { return unsentGames() == 0; }, 500);  // answered
        before = timeAttackStatistic();
        shuffles = deletions = videos = 0;
        cleared = playTimeAttack(false, cast) && shuffles > 0 && deletions > 0 && videos > 0;
    }
    ASSERT_TRUE(cleared) << "no cleared time attack with every cast (shuffles " << shuffles
                         << ", deletions " << deletions << ", videos " << videos << "):" << tries_;
    const rules::Replay& replay = game().recorded();
    const auto count = [&](rules::InputKind kind, int cells) {
        return std::count_if(replay.inputs.begin(), replay.inputs.end(), [&](const auto& in) {
            return in.kind == kind && (cells < 0 || in.target.count == cells);
        });
    };
    EXPECT_EQ(count(rules::InputKind::Cast, 1), deletions + videos);
    EXPECT_GE(count(rules::InputKind::Cast, 0), shuffles + deletions + videos);
    EXPECT_EQ(count(rules::InputKind::WatchHelpVideo, -1), videos);

    framesUntil([&] { return RankedGameManager::instance->note != "rank_sending"; }, 500);
    const Text* shown = engine_->findAny("ResultTimeAttackTxt")->getComponent<Text>();
    ASSERT_EQ(shown->text.size(), 5u) << shown->text;  // mm:ss
    const int seconds = std::stoi(shown->text.substr(0, 2)) * 60 + std::stoi(shown->text.substr(3));
    EXPECT_EQ(RankedGameManager::instance->note, "rank_done");
    EXPECT_EQ(unsentGames(), 0u);
    EXPECT_EQ(timeAttackStatistic(), std::max(before, 600 - seconds)) << "best before " << before;
    Ads::reset();
}

}  // namespace
}  // namespace vantor
