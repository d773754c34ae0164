#pragma once
// The key-value preference store (the "Lang" preference), kept as a small JSON file.

#include <map>
#include <string>

namespace vantor {

class Prefs {
public:
    // An empty path keeps preferences in memory only.
    void open(const std::string& path);
    int getInt(const std::string& key, int fallback = 0) const;
    void setInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& fallback = {}) const;
    void setString(const std::string& key, const std::string& value);
    bool has(const std::string& key) const { return values_.count(key) != 0; }
    bool save() const;

private:
    std::string path_;
    std::map<std::string, std::string> values_;
};

}  // namespace vantor
