// Verified games: the time to play a 300-move replay again on the rules, and the server's
// submissions per second (submitGame through BackendService on SQLite: the call's parsing,
// the game's lookup, the verification and the transaction that ranks it).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "encoding/Base64.h"
#include "rules/MissionCodes.h"
#include "rules/ReplayCheck.h"
#include "server/BackendService.h"
#include "server/SqliteStore.h"
#include "tests/rules/ReplayBot.h"

namespace vantor {
namespace {

using nlohmann::json;

// Seed 21 of the Vantor mode: the bot plays 303 moves before the game ends.
rules::Replay threeHundredMoveGame() {
    // The mode, the seed and the bot's rules fix this game, so each run of the benchmark times the
    // same moves.
    return testing::playByBot({MissionCode::kVantor, 0, 1}, 21, 400);
}

// The bot plays and the game is encoded once, before the loop. An iteration therefore times
// decoding the bytes plus replaying the moves, and none of the bot's own work.
void BM_VerifyReplay300Moves(benchmark::State& state) {
    const std::string bytes = rules::encodeReplay(threeHundredMoveGame());
    for (auto _ : state) {
        const rules::DecodedReplay decoded = rules::decodeReplay(bytes);
        const rules::ReplayVerdict verdict = rules::playReplay(*decoded.replay);
        // A replay that fails the check may stop early, so its time would mean nothing; the
        // benchmark is marked as failed instead.
        if (verdict.check != rules::ReplayCheck::Passed) state.SkipWithError("not verified");
        benchmark::DoNotOptimize(verdict.state.score);
    }
}
BENCHMARK(BM_VerifyReplay300Moves)->Unit(benchmark::kMicrosecond);

// A backend run in this process, with its database in a temporary directory and its clock in now_.
// The constructor registers one player, whose ticket goes with the later calls.
class Server {
public:
    Server() {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantor-replay-bench-" + std::to_string(::getpid()));
        // Process ids come round again, so a directory left by a run that was killed could hold an
        // old database in which this player already exists.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        // The session has to outlast a clock that jumps a whole game ahead per submission:
        // 1,000,000,000 s leaves room for millions of games of a few minutes.
        json title = json::parse(R"({"TitleId": "VANTOR", "Currencies": [], "Catalogs": [],
            "Statistics": [{"StatisticName": "Vantor", "Aggregation": "Max", "VerifiedOnly": true},
                           {"StatisticName": "TimeAttack", "Aggregation": "Max", "VerifiedOnly": true}],
            "RateLimit": {"RequestsPerSecond": 0}, "SessionLifetimeSeconds": 1000000000,
            "PasswordHash": {"OpsLimit": 1, "MemLimitKiB": 8}})");
        // The service reads the time through this lambda, so raising now_ moves the server's time
        // without any waiting.
        service_ = std::make_unique<backend::BackendService>(
            backend::TitleConfig::parse(title.dump()),
            std::make_unique<backend::SqliteStore>(
                backend::SqliteStoreOptions{(dir_ / "bench.db").string()}),
            [this] { return now_; });
        const json registered = call("RegisterPlayFabUser", {{"TitleId", "VANTOR"},
                                                             {"Email", "bench@example.com"},
                                                             {"Username", "bench"},
                                                             {"Password", "secret-bench"}});
        if (!registered.contains("data")) throw std::runtime_error(registered.dump());
        ticket_ = registered["data"]["SessionTicket"];
    }
    ~Server() {
        // The service owns the store, so it goes first: members outlive the destructor's body, and
        // the database would otherwise still be in use while its directory is deleted.
        service_.reset();
        std::filesystem::remove_all(dir_);
    }
    // Returns just the parsed body, so a refusal looks like any other reply; callers look for
    // "data" to tell them apart.
    json call(const std::string& name, const json& body) {
        const backend::ServiceReply reply =
            service_->handle({name, ticket_, body.dump(), "127.0.0.1", {}});
        return json::parse(reply.body);
    }
    // A game the server issued whose seed the bot clears, and its replay as sent.
    std::pair<std::string, std::string> clearedGame() {
        // The server picks the seed, and the bot does not clear every one. A game it fails is left
        // unsubmitted and a new one is started.
        for (;;) {
            const json reply =
                call("ExecuteCloudScript",
                     {{"FunctionName", "startGame"},
                      {"FunctionParameter", {{"Mission", 7}, {"Level", 0}, {"ScoreSelect", 1}}}});
            if (!reply.contains("data")) throw std::runtime_error(reply.dump());
            const json& result = reply["data"]["FunctionResult"];
            const rules::Replay replay = testing::playByBot({MissionCode::kVantor, 0, 1},
                                                            result["Seed"].get<std::uint32_t>());
            if (!rules::rankedValueOf(rules::playReplay(replay).state)) continue;
            // Lets the game's length pass on the server's clock before the submission: a replay
            // ending at 90,000 ms moves it 91,000 ms. Without this, 90 s of play would be handed
            // in at the very instant the game was issued.
            now_ += replay.endMs + 1000;
            return {result["GameId"], encoding::base64Encode(rules::encodeReplay(replay))};
        }
    }

private:
    std::filesystem::path dir_;
    // In milliseconds, like endMs, and from a fixed start, so runs don't depend on the wall clock.
    std::int64_t now_ = 1'800'000'000'000;
    std::unique_ptr<backend::BackendService> service_;
    std::string ticket_;
};

void BM_SubmitGame(benchmark::State& state) {
    Server server;
    for (auto _ : state) {
        // Each submission needs a fresh game, and finding one may take the bot several tries, so
        // that is kept out of the time.
        state.PauseTiming();
        const auto [gameId, replay] = server.clearedGame();
        state.ResumeTiming();
        const json reply =
            server.call("ExecuteCloudScript",
                        {{"FunctionName", "submitGame"},
                         {"FunctionParameter", {{"GameId", gameId}, {"Replay", replay}}}});
        // The default of false also covers an error reply that lacks this path; either way the
        // reply's text becomes the failure message.
        if (reply.value("/data/FunctionResult/Verified"_json_pointer, false) != true) {
            state.SkipWithError(reply.dump().c_str());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
// Wall time, because waiting for the disk in the ranking transaction uses no CPU and would
// otherwise be missing from the rate.
BENCHMARK(BM_SubmitGame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
}  // namespace vantor
