/*
 * Keeps preferences as strings in a map and mirrors them to a JSON object on disk. open() fills
 * the map, the getters read only the map, and both setters end in setString(), which rewrites the
 * whole file through save().
 */
#include "engine/Prefs.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/StorageWrites.h"

namespace vantor {

void Prefs::open(const std::string& path) {
    path_ = path;
    values_.clear();
    if (path_.empty()) return;
    std::ifstream in(path_);
    if (!in) return;
    // With exceptions off, malformed text gives a discarded value, which fails the is_object()
    // test just as a valid array does.
    auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_object()) {
        Log::warning("preferences file unreadable, starting with defaults: " + path_);
        return;
    }
    for (auto& [key, value] : json.items()) {
        if (value.is_string()) values_[key] = value.get<std::string>();
    }
}

int Prefs::getInt(const std::string& key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    try {
        // Text such as "abc", or a number too large for int, makes stoi throw, and the caller gets
        // the fallback.
        return std::stoi(it->second);
    } catch (...) {
        return fallback;
    }
}

void Prefs::setInt(const std::string& key, int value) {
    setString(key, std::to_string(value));
}

std::string Prefs::getString(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void Prefs::setString(const std::string& key, const std::string& value) {
    values_[key] = value;
    save();
}

bool Prefs::save() const {
    if (path_.empty()) return true;
    nlohmann::json json = nlohmann::json::object();
    for (auto& [k, v] : values_)
        json[k] = v;
    // Written beside the real file and renamed over it once flushed and closed, so a failed write
    // leaves the old preferences intact.
    std::string temp = path_ + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        if (!out) return false;
        out << json.dump(2);
        if (!out.flush()) return false;
    }
    if (std::rename(temp.c_str(), path_.c_str()) != 0) {
        Log::warning("could not write preferences: " + path_);
        return false;
    }
    noteStorageWrite();
    return true;
}

}  // namespace vantor
