/*
 * Reads typed fields out of a JSON request and gathers the errors instead of stopping at the
 * first. Each reader looks its field up through present(), and on a bad value records a message
 * with fail() and returns an empty or zero placeholder. Only check() throws, so a caller reads its
 * fields, calls check(), and relies on the values after that.
 */
#include "server/RequestReader.h"

#include <limits>

namespace vantor::backend {

using nlohmann::json;

std::optional<std::int32_t> asInt32(const json& value) {
    // Unsigned values go first because is_number_integer() is also true for them:
    // 18446744073709551615 read as int64 would become -1 and pass the range test. Fractional
    // numbers such as 5.0 match neither branch and are refused.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()))
            return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<std::int32_t>::min() ||
            v > std::numeric_limits<std::int32_t>::max())
            return std::nullopt;
        return static_cast<std::int32_t>(v);
    }
    return std::nullopt;
}

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3 A9,
// counts as one. The input is not validated.
std::size_t characterCount(const std::string& utf8) {
    std::size_t count = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

// An explicit null counts as a missing field. The pointer refers into the request itself, so it
// holds only while the request is unchanged.
const json* RequestReader::present(const char* field) const {
    auto found = request_.find(field);
    if (found == request_.end() || found->is_null()) return nullptr;
    return &*found;
}

void RequestReader::fail(const std::string& field, const std::string& message) {
    details_[field].push_back(message);
}

void RequestReader::check(ErrorName name) const {
    if (details_.empty()) return;
    std::string message = "Invalid input parameters";
    // The size counts fields, not messages: a single failing field lends its first message to the
    // error, while two or more keep the general text and leave the specifics to the details.
    if (details_.size() == 1) {
        const auto& first = details_.begin().value();
        if (!first.empty()) message = first[0].get<std::string>();
    }
    throw ApiError(name, message, details_);
}

std::optional<std::string> RequestReader::optionalString(const char* field) {
    const json* value = present(field);
    if (!value) return std::nullopt;
    if (!value->is_string()) {
        fail(field, std::string("The ") + field + " field must be a string.");
        return std::nullopt;
    }
    return value->get<std::string>();
}

std::string RequestReader::requiredString(const char* field) {
    if (!present(field)) {
        fail(field, std::string("The ") + field + " field is required.");
        return {};
    }
    // A value of the wrong type is reported by optionalString(), so a field gets either the
    // "required" message or the type message, never both.
    return optionalString(field).value_or(std::string());
}

std::optional<std::int32_t> RequestReader::optionalInt32(const char* field) {
    const json* value = present(field);
    if (!value) return std::nullopt;
    auto number = asInt32(*value);
    if (!number) fail(field, std::string("The ") + field + " field must be a 32-bit integer.");
    return number;
}

std::int32_t RequestReader::requiredInt32(const char* field) {
    if (!present(field)) {
        fail(field, std::string("The ") + field + " field is required.");
        return 0;
    }
    // Zero stands in for a value that failed; it can't be told from a real 0 until check() has
    // passed.
    return optionalInt32(field).value_or(0);
}

std::optional<bool> RequestReader::optionalBool(const char* field) {
    const json* value = present(field);
    if (!value) return std::nullopt;
    if (!value->is_boolean()) {
        fail(field, std::string("The ") + field + " field must be true or false.");
        return std::nullopt;
    }
    return value->get<bool>();
}

std::optional<std::vector<std::string>> RequestReader::optionalStringArray(const char* field) {
    const json* value = present(field);
    if (!value) return std::nullopt;
    if (!value->is_array()) {
        fail(field, std::string("The ") + field + " field must be a list of strings.");
        return std::nullopt;
    }
    std::vector<std::string> result;
    for (const auto& element : *value) {
        if (!element.is_string()) {
            fail(field, std::string("The ") + field + " field must be a list of strings.");
            // One bad element discards the whole list, so a partly read one is never returned.
            return std::nullopt;
        }
        result.push_back(element.get<std::string>());
    }
    return result;
}

std::optional<std::map<std::string, std::optional<std::string>>>
RequestReader::optionalNullableStringMap(const char* field) {
    const json* value = present(field);
    if (!value) return std::nullopt;
    if (!value->is_object()) {
        fail(field, std::string("The ") + field + " field must be an object of strings.");
        return std::nullopt;
    }
    std::map<std::string, std::optional<std::string>> result;
    for (const auto& [key, element] : value->items()) {
        if (element.is_null()) {
            // A null element stays in the map as an empty optional, so {"a":"1","b":null} yields
            // both keys and the caller can tell a null from an absent key.
            result[key] = std::nullopt;
        } else if (element.is_string()) {
            result[key] = element.get<std::string>();
        } else {
            fail(field, "The value of " + key + " must be a string or null.");
            return std::nullopt;
        }
    }
    return result;
}

// Null means either absent or of the wrong type; only the latter leaves an error for check().
const json* RequestReader::optionalObject(const char* field) {
    const json* value = present(field);
    if (!value) return nullptr;
    if (!value->is_object()) {
        fail(field, std::string("The ") + field + " field must be an object.");
        return nullptr;
    }
    return value;
}

const json* RequestReader::requiredArray(const char* field) {
    const json* value = present(field);
    if (!value) {
        fail(field, std::string("The ") + field + " field is required.");
        return nullptr;
    }
    if (!value->is_array()) {
        fail(field, std::string("The ") + field + " field must be a list.");
        return nullptr;
    }
    // Only the list itself is checked here; its elements may be of any type.
    return value;
}

}  // namespace vantor::backend
