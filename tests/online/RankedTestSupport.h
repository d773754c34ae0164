#pragma once
// What the tests of ranked games against a real server share: a backend call that waits for its
// answer, and the shipped title with its ranked statistics taken only from verified games.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "online/BackendClient.h"
#include "online/BackendError.h"

namespace vantor::testsupport {

// Sends `call` and waits in real time (at most 30 s) for its answer, pumping the client;
// `betweenPolls` runs between two polls (a fixture's frames). A failure fails the test.
inline std::optional<nlohmann::json> callAndWait(BackendClient& client, const std::string& call,
                                                 nlohmann::json request,
                                                 const std::function<void()>& betweenPolls = {}) {
    using namespace std::chrono_literals;
    std::optional<nlohmann::json> reply;
    bool done = false;
    client.call(
        call, std::move(request),
        [&](const nlohmann::json& data) {
            reply = data;
            done = true;
        },
        [&](const BackendError& error) {
            ADD_FAILURE() << error.GenerateErrorReport();
            done = true;
        });
    const auto end = std::chrono::steady_clock::now() + 30s;
    while (!done && std::chrono::steady_clock::now() < end) {
        client.pump();
        if (betweenPolls) betweenPolls();
        std::this_thread::sleep_for(2ms);
    }
    return reply;
}

// Writes the shipped title to `dir`/title.json with every statistic verified only.
inline void writeVerifiedTitle(const std::filesystem::path& dir) {
    std::ifstream in(std::string(VANTOR_SOURCE_DIR) + "/server/title.json");
    nlohmann::json title = nlohmann::json::parse(in);
    for (nlohmann::json& statistic : title["Statistics"])
        statistic["VerifiedOnly"] = true;
    std::ofstream(dir / "title.json") << title.dump();
}

}  // namespace vantor::testsupport
