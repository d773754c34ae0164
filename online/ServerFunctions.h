#pragma once
// The server's own functions, called through ExecuteCloudScript as the hosted service's
// clients call theirs: the ranked games' startGame and submitGame, and getReplay and
// listReplays for watching the stored best games.

#include <nlohmann/json.hpp>

namespace vantor::server_functions {

constexpr const char* kCall = "ExecuteCloudScript";
constexpr const char* kStartGame = "startGame";
constexpr const char* kSubmitGame = "submitGame";
constexpr const char* kGetReplay = "getReplay";
constexpr const char* kListReplays = "listReplays";

// The ExecuteCloudScript request of `function` with `parameter`.
inline nlohmann::json request(const char* function, nlohmann::json parameter) {
    return {{"FunctionName", function}, {"FunctionParameter", std::move(parameter)}};
}

// The function's result in ExecuteCloudScript's reply data; nullptr when the function failed
// or the reply has none.
inline const nlohmann::json* resultOf(const nlohmann::json& data) {
    if (!data.is_object()) return nullptr;
    auto result = data.find("FunctionResult");
    return result == data.end() || !result->is_object() ? nullptr : &*result;
}

}  // namespace vantor::server_functions
