/*
 * Reads a JSON text table into a map and serves label lookups from it. Loading goes from file to
 * LocalizationData::parse to toMap, and line breaks are expanded only when a value is looked up.
 * ReloadTexts must replace the map before it visits the labels, because each label pulls its new
 * text from the Instance.
 */
#include "app/LocalizationManager.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/LocalizedText.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace vantor {

LocalizationManager* LocalizationManager::Instance = nullptr;

LocalizationData LocalizationData::parse(std::string_view text) {
    LocalizationData data;
    // With exceptions turned off, malformed text yields a discarded value, which is_object() then
    // rejects.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("items") || !json["items"].is_array()) return data;
    for (const auto& item : json["items"]) {
        // One malformed item rejects the whole table, including the items already read, so a
        // half-filled table is never returned.
        if (!item.is_object()) return {};
        auto key = item.find("key");
        auto value = item.find("value");
        if (key == item.end() || value == item.end() || !key->is_string() || !value->is_string()) {
            return {};
        }
        data.items.push_back({key->get<std::string>(), value->get<std::string>()});
    }
    data.ok = true;
    return data;
}

std::map<std::string, std::string> LocalizationManager::toMap(const LocalizationData& data) {
    std::map<std::string, std::string> map;
    for (const auto& item : data.items)
        map.emplace(item.key, item.value);  // first one stays
    return map;
}

// The six characters a, b, \, n, c, d become five, with a line break after "ab". A backslash at
// the end, or before another character, is copied unchanged.
std::string LocalizationManager::expandLineBreaks(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            out.push_back('\n');
            ++i;
        } else {
            out.push_back(value[i]);
        }
    }
    return out;
}

void LocalizationManager::awake() {
    // A duplicate returns before loading anything, so it cannot disturb the table in use.
    if (Instance && Instance != this) {
        scene().destroy(&gameObject());
        return;
    }
    Instance = this;
    if (!gameObject().persistent()) scene().keepAcrossScenes(&gameObject());
    LoadLocalizedText(fileName);
}

void LocalizationManager::onDestroy() {
    // A duplicate turned away in awake() is not the Instance, so its destruction leaves the
    // surviving manager registered.
    if (Instance == this) Instance = nullptr;
}

void LocalizationManager::LoadLocalizedText(const std::string& name) {
    // Cleared before the read: after a failed load the map is empty, lookups give
    // `missingTextString`, and `isReady` still becomes true.
    localizedText.clear();
    loadedTable = name;
    std::string path = engine().config().assetDir + "/Texts/" + name + ".json";
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (in) text << in.rdbuf();
    if (text.str().empty()) {
        Log::error("Cannot find file!");
    } else {
        LocalizationData data = LocalizationData::parse(text.str());
        if (!data.ok) Log::error("text table " + path + " is not a list of key/value items");
        localizedText = toMap(data);
    }
    isReady = true;
}

std::string LocalizationManager::GetLocalizedValue(const std::string& key) const {
    auto it = localizedText.find(key);
    if (it == localizedText.end()) return missingTextString;
    return expandLineBreaks(it->second);
}

void LocalizationManager::ReloadTexts(const std::string& name) {
    LoadLocalizedText(name);
    // Kept objects live outside the current scene, so both are walked; the current scene may be
    // null.
    for (Scene* s : {engine().scene(), &engine().keep()}) {
        if (!s) continue;
        for (const auto& o : s->objects()) {
            if (o->destroyed()) continue;
            if (auto* label = o->getComponent<LocalizedText>()) label->ReloadText();
        }
    }
}

}  // namespace vantor
