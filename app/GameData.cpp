#include "app/GameData.h"

#include <cstdint>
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

}  // namespace

GameDataParse gameDataFromJson(std::string_view json) {
    GameDataParse result;
    // Parsing into the plain (unordered) form: reading looks members up by name.
    nlohmann::json root = nlohmann::json::parse(json.begin(), json.end(), nullptr, false);
    if (root.is_discarded()) {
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
