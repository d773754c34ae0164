#pragma once
// Reads the fields of a call's request with the types the wire contract gives them. Every
// problem is collected per field, and check() throws one InvalidParams error that lists them
// all in errorDetails, the way the client library shows them. A null counts as absent.

#include "server/ApiError.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vantor::backend {

class RequestReader {
public:
    explicit RequestReader(const nlohmann::json& request) : request_(request) {}

    std::optional<std::string> optionalString(const char* field);
    std::string requiredString(const char* field);
    std::optional<std::int32_t> optionalInt32(const char* field);
    std::int32_t requiredInt32(const char* field);
    std::optional<bool> optionalBool(const char* field);
    std::optional<std::vector<std::string>> optionalStringArray(const char* field);
    // A map whose values are strings or null (null = remove).
    std::optional<std::map<std::string, std::optional<std::string>>> optionalNullableStringMap(
        const char* field);
    const nlohmann::json* optionalObject(const char* field);
    const nlohmann::json* requiredArray(const char* field);

    void fail(const std::string& field, const std::string& message);
    bool hasProblems() const { return !details_.empty(); }
    const nlohmann::json& details() const { return details_; }
    // Throws `name` (InvalidParams unless given) when any field was wrong.
    void check(ErrorName name = ErrorName::InvalidParams) const;

private:
    const nlohmann::json* present(const char* field) const;

    const nlohmann::json& request_;
    nlohmann::json details_ = nlohmann::json::object();
};

// Reads an int32 out of a JSON value; nullopt when it is not an integer in range.
std::optional<std::int32_t> asInt32(const nlohmann::json& value);

// Number of Unicode code points of UTF-8 text (lengths in the contract count characters).
std::size_t characterCount(const std::string& utf8);

}  // namespace vantor::backend
