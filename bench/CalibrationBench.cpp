// A fixed piece of work of the same kinds as a move and a frame (small allocations, string keys
// in a map, a walk over pointers), so that bench/check can judge the game's figures against
// what the machine gives at the moment it measures them: a busy machine slows both alike.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vantor {
namespace {

void BM_Calibration(benchmark::State& state) {
    std::vector<std::string> keys;
    for (int i = 0; i < 64; ++i)
        keys.push_back("ObjectName" + std::to_string(i));
    for (auto _ : state) {
        std::map<std::string, std::unique_ptr<int>> table;
        for (int i = 0; i < 64; ++i)
            table.emplace(keys[i], std::make_unique<int>(i));
        long sum = 0;
        for (int round = 0; round < 4; ++round) {
            for (const std::string& key : keys)
                sum += *table.find(key)->second;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_Calibration);

}  // namespace
}  // namespace vantor
