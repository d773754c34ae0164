// Cost of keeping the record: a whole save (JSON, AES, Base64, write, fsync, rename) and a whole
// load (read, Base64, AES, parse), plus the in-memory part of a save on its own, since the disk
// flush dominates and varies by machine.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "app/DataController.h"
#include "app/Settings.h"
#include "engine/Log.h"

namespace vantor {
namespace {

// A record like a player's after some weeks: selections made, account and timers filled in.
GameData playedRecord() {
    GameData data;
    data.agree = 1;
    data.login = 1;
    data.code = 1;
    data.mission = 3;
    data.level = 7;
    data.scoreselect = 2;
    data.totalEnergy = 14;
    data.restEnergyTime = 412;
    data.magic1 = data.magic2 = data.magic5 = 1;
    data.playerId = "418822x@vantor-runes.example";
    data.playerPw = "418822#7V";
    data.playerName = "418822";
    data.LastTime = data.LastgiftTime = "11/23/2024 21:14:09";
    return data;
}

class SaveFixture : public benchmark::Fixture {
public:
    void SetUp(const benchmark::State&) override {
        char pattern[] = "/tmp/vantor-bench-XXXXXX";
        if (!mkdtemp(pattern)) return;
        root_ = pattern;
        Log::setEnabled(false);
        Settings::install(Settings{});
        DataController::destroyInstance();
        DataController::setDataDirectory((root_ / "files").string());
        DataController::Instance().gameData() = playedRecord();
        DataController::Instance().SaveGameData();
    }
    void TearDown(const benchmark::State&) override {
        DataController::destroyInstance();
        std::filesystem::remove_all(root_);
        Log::clearHistory();
        Log::setEnabled(true);
    }

protected:
    std::filesystem::path root_;
};

BENCHMARK_DEFINE_F(SaveFixture, SaveGameData)(benchmark::State& state) {
    DataController& controller = DataController::Instance();
    for (auto _ : state) {
        benchmark::DoNotOptimize(controller.SaveGameData());
        Log::clearHistory();  // the log keeps every line; do not let it grow without bound
    }
}
BENCHMARK_REGISTER_F(SaveFixture, SaveGameData)->Unit(benchmark::kMicrosecond);

BENCHMARK_DEFINE_F(SaveFixture, LoadGameData)(benchmark::State& state) {
    DataController& controller = DataController::Instance();
    for (auto _ : state) {
        controller.LoadGameData();
        benchmark::DoNotOptimize(controller.gameData().mission);
        Log::clearHistory();
    }
}
BENCHMARK_REGISTER_F(SaveFixture, LoadGameData)->Unit(benchmark::kMicrosecond);

// The save without the disk: serialise and encrypt.
void SaveEncodeOnly(benchmark::State& state) {
    Settings::install(Settings{});
    GameData data = playedRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(DataController::AESEncrypt128(gameDataToJson(data)));
    }
}
BENCHMARK(SaveEncodeOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vantor
