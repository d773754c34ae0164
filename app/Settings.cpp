/*
 * Loads string settings from JSON, checks them and publishes one process-wide copy. The table
 * kEntries ties each key to its member, and key listing, lookup, parsing and writing all go
 * through it. loadForStartup picks one source and runs it through loadFile and parse, which gather
 * errors instead of stopping at the first bad member. Only a result without problems replaces what
 * current() returns.
 */
#include "app/Settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace vantor {
namespace {

struct SettingsEntry {
    std::string_view key;
    std::string Settings::*member;
};

// Each entry of the list macro expands to its name as text plus a pointer to the member of that
// name, so key and member cannot drift apart.
constexpr SettingsEntry kEntries[] = {
#define VANTOR_SETTINGS_ENTRY(key, value) {#key, &Settings::key},
    VANTOR_SETTINGS_ENTRIES(VANTOR_SETTINGS_ENTRY)
#undef VANTOR_SETTINGS_ENTRY
};

constexpr size_t kKeyBytes = 16;

// Built on first use with the default values, so current() works before anything is installed.
Settings& installed() {
    static Settings settings;
    return settings;
}

// The wording completes parse()'s sentence "must be a text (a JSON string), not ...", hence the
// articles.
const char* jsonTypeName(const nlohmann::json& value) {
    if (value.is_number()) return "a number";
    if (value.is_boolean()) return "true/false";
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    if (value.is_object()) return "an object";
    return value.type_name();
}

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    // An empty file is not a read failure: it returns an empty string, which parse() then reports
    // as invalid JSON.
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace

const std::vector<std::string_view>& Settings::keys() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> list;
        for (const SettingsEntry& entry : kEntries)
            list.push_back(entry.key);
        return list;
    }();
    return names;
}

const std::string* Settings::find(std::string_view key) const {
    for (const SettingsEntry& entry : kEntries) {
        if (entry.key == key) return &(this->*entry.member);
    }
    return nullptr;
}

std::string* Settings::find(std::string_view key) {
    // Reuses the const lookup; casting const away is valid because this overload runs only on a
    // non-const object.
    return const_cast<std::string*>(std::as_const(*this).find(key));
}

const Settings& Settings::current() {
    return installed();
}

void Settings::install(Settings settings) {
    // Assigns into the same object, so references obtained from current() stay valid and see the
    // new values.
    installed() = std::move(settings);
}

std::optional<std::string> Settings::passPhraseProblem(std::string_view passPhrase) {
    // A byte of 0x80 or above starts a multi-byte UTF-8 character, so checking bytes covers
    // both "fewer than 16 characters" and "not ASCII in the first 16".
    for (size_t i = 0; i < kKeyBytes && i < passPhrase.size(); ++i) {
        // Every earlier byte was ASCII, so the byte index plus one is also the character position:
        // in "abcdé" the report names character 5. This check precedes the length check, so that
        // short text gets this message.
        if (static_cast<unsigned char>(passPhrase[i]) >= 0x80) {
            return "PASSWORD must begin with 16 ASCII characters; character " +
                   std::to_string(i + 1) + " is not ASCII";
        }
    }
    if (passPhrase.size() < kKeyBytes) {
        return "PASSWORD must be at least 16 characters long; it has " +
               std::to_string(passPhrase.size());
    }
    return std::nullopt;
}

std::optional<long> Settings::backendTimeoutMilliseconds() const {
    const std::string& text = BackendTimeoutSeconds;
    char* end = nullptr;
    // strtod stops at the first character it cannot use, so comparing `end` with the end of the
    // text rejects input such as "5s". The negated range test also rejects NaN, for which both
    // comparisons are false.
    const double seconds = std::strtod(text.c_str(), &end);
    // Bounded both ways: a call must be able to succeed, and a dead server must not hold the
    // game's online features for long.
    if (text.empty() || end != text.c_str() + text.size() || !(seconds >= 0.1 && seconds <= 300))
        return std::nullopt;
    // Adding 0.5 rounds to the nearest millisecond instead of cutting off: 2.0006 s gives 2001,
    // not 2000.
    return static_cast<long>(seconds * 1000 + 0.5);
}

SettingsLoad Settings::parse(std::string_view jsonText, std::string_view source) {
    SettingsLoad result;
    result.source = std::string(source);
    nlohmann::json root = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, false);
    if (root.is_discarded()) {
        result.errors.push_back("not valid JSON");
        return result;
    }
    if (!root.is_object()) {
        result.errors.push_back("must be one JSON object of \"key\": \"text\" members");
        return result;
    }
    // Members left out of the file, or given with a wrong type, keep their default. The checks
    // after the loop therefore run on the merged result, not just on what the file contains.
    for (const auto& [key, value] : root.items()) {
        std::string* target = result.settings.find(key);
        if (!target) {
            result.errors.push_back("unknown key \"" + key + "\"");
        } else if (!value.is_string()) {
            result.errors.push_back("\"" + key + "\" must be a text (a JSON string), not " +
                                    jsonTypeName(value));
        } else {
            *target = value.get<std::string>();
        }
    }
    if (auto problem = passPhraseProblem(result.settings.PASSWORD)) {
        result.errors.push_back(*problem);
    }
    if (!result.settings.backendTimeoutMilliseconds()) {
        result.errors.push_back(
            "\"BackendTimeoutSeconds\" must be a number of seconds from 0.1 to "
            "300, not \"" +
            result.settings.BackendTimeoutSeconds + "\"");
    }
    return result;
}

SettingsLoad Settings::loadFile(const std::string& path) {
    auto text = readWholeFile(path);
    if (!text) {
        SettingsLoad result;
        result.source = path;
        result.errors.push_back("cannot be read");
        return result;
    }
    return parse(*text, path);
}

// The first source present wins: command line, then a non-empty environment variable, then the
// shipped file. A chosen source that fails is reported in the result, with no fall back to the
// next one.
SettingsLoad Settings::loadForStartup(std::optional<std::string> cliPath,
                                      const std::string& shippedPath) {
    SettingsLoad result;
    if (cliPath) {
        result = loadFile(*cliPath);
    } else if (const char* fromEnvironment = std::getenv("VANTOR_SETTINGS");
               fromEnvironment && *fromEnvironment) {
        result = loadFile(fromEnvironment);
    } else if (std::filesystem::exists(shippedPath)) {
        result = loadFile(shippedPath);
    } else {
        // Only the shipped file may be absent: its contents are the built-in defaults anyway.
        result.source = "built-in defaults";
    }
    // On errors the installed settings stay as they were. A copy is installed, so the returned
    // result keeps its own values.
    if (result.ok()) install(result.settings);
    return result;
}

std::string Settings::toJson() const {
    // The ordered variant writes keys in kEntries order; the plain json type would sort them by
    // name.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const SettingsEntry& entry : kEntries)
        object[std::string(entry.key)] = this->*entry.member;
    return object.dump(4);
}

std::string SettingsLoad::message() const {
    std::string text = "settings " + source + ":";
    for (const std::string& error : errors)
        text += "\n  " + error;
    return text;
}

}  // namespace vantor
