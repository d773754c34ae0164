#include "app/GameData.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/FieldTable.h"

namespace vantor {

using OrderedJson = nlohmann::ordered_json;

std::string gameDataToJson(const GameData& data) {
    OrderedJson object = OrderedJson::object();
    for (const GameDataField& field : kGameDataFields) {
        std::string key(field.name);
        if (field.isInt()) {
            object[key] = data.*field.intMember;
        } else {
            object[key] = data.*field.textMember;
        }
    }
    // A text field may hold bytes that are not UTF-8 (a script or a provider can put anything
    // there); write a replacement character rather than refuse to save.
    return object.dump(4, ' ', false, OrderedJson::error_handler_t::replace);
}

namespace {

bool readInt(const OrderedJson& value, int& out) {
    if (value.is_number_integer()) {  // signed or unsigned, never a fraction
        if (value.is_number_unsigned()) {
            auto number = value.get<std::uint64_t>();
            if (number > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(number);
            return true;
        }
        auto number = value.get<std::int64_t>();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            return false;
        }
        out = static_cast<int>(number);
        return true;
    }
    return false;
}

bool startsNumber(char c) {
    return c == '-' || (c >= '0' && c <= '9');
}

bool inNumber(char c) {
    return startsNumber(c) || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The JSON reader refuses a whole text over one number too large for a double ("1e999"), which
// would cost the player every field for one bad one. Such a number is written as the largest
// double of its sign instead: still a number, still out of the int range, so that field alone
// takes its default.
std::string tameOverflowingNumbers(std::string_view json) {
    std::string out;
    out.reserve(json.size());
    bool inString = false;
    for (size_t i = 0; i < json.size();) {
        const char c = json[i];
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < json.size()) {
                out += json[i + 1];
                i += 2;
                continue;
            }
            if (c == '"') inString = false;
            ++i;
        } else if (c == '"') {
            inString = true;
            out += c;
            ++i;
        } else if (startsNumber(c)) {
            size_t end = i;
            while (end < json.size() && inNumber(json[end]))
                ++end;
            const std::string literal(json.substr(i, end - i));
            const double value = std::strtod(literal.c_str(), nullptr);
            if (std::isinf(value)) {
                out += value < 0 ? "-1e308" : "1e308";
            } else {
                out += literal;
            }
            i = end;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

}  // namespace

GameDataParse gameDataFromJson(std::string_view json) {
    GameDataParse result;
    const std::string tamed = tameOverflowingNumbers(json);
    // Parsing into the plain (unordered) form: reading looks members up by name.
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(tamed);
    } catch (const nlohmann::json::parse_error& error) {
        // The reader reports the position past the last character when the text stops early.
        result.endsEarly = error.byte >= tamed.size();
        result.error = result.endsEarly ? "JSON text that ends early" : "not JSON text";
        return result;
    } catch (const nlohmann::json::exception&) {
        result.error = "not JSON text";
        return result;
    }
    if (!root.is_object()) {
        result.error = "JSON text that is not an object";
        return result;
    }
    result.valid = true;
    for (const GameDataField& field : kGameDataFields) {
        auto it = root.find(std::string(field.name));
        if (it == root.end()) {
            result.missing.emplace_back(field.name);
            continue;
        }
        bool ok = false;
        if (field.isInt()) {
            int number = 0;
            ok = readInt(*it, number);
            if (ok) result.data.*field.intMember = number;
        } else if (it->is_string()) {
            result.data.*field.textMember = it->get<std::string>();
            ok = true;
        }
        if (!ok) result.wrongType.emplace_back(field.name);
    }
    return result;
}

void describeFields(GameData& data, FieldTable& table) {
    for (const GameDataField& field : kGameDataFields) {
        std::string name(field.name);
        if (field.isInt()) {
            table.add(name, data.*field.intMember);
        } else {
            table.add(name, data.*field.textMember);
        }
    }
}

}  // namespace vantor
