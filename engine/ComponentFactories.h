#pragma once
// Small pieces of the factories that make components from a scene file's properties.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace vantor {

// A factory for a component that takes no properties.
template <typename T>
ComponentFactory plainComponent() {
    return [](const nlohmann::json&) { return std::make_unique<T>(); };
}

// The texts listed under `key` ("BGM": ["Title", "Game"]); none when the key is absent.
std::vector<std::string> stringList(const nlohmann::json& properties, const char* key);

}  // namespace vantor
