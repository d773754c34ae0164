/*
 * Turns a failed backend call into one error value, whichever way it failed: a reply that is no
 * success, a request that got no reply, or a reply whose data a handler could not read. Two
 * constant tables back this, one pairing error names with numbers and one giving a bare HTTP
 * status its meaning. The reply path reads the body leniently and fills each gap from the tables,
 * so a caller finds an error name even when the body was HTML or empty. The report function then
 * flattens such a value into text.
 */
#include "online/BackendError.h"

#include <limits>
#include <optional>
#include <string_view>

namespace vantor {

namespace {

// The backend's error names and numbers, for a body that gives one without the other.
struct KnownError {
    std::string_view name;
    int code;
};
// Searched from the top in both directions, so names and codes must both stay unique: a repeated
// one would be shadowed by the earlier row.
constexpr KnownError kKnownErrors[] = {
    {"InvalidParams", 1000},
    {"AccountNotFound", 1001},
    {"InvalidUsernameOrPassword", 1003},
    {"InvalidEmailAddress", 1005},
    {"EmailAddressNotAvailable", 1006},
    {"InvalidUsername", 1007},
    {"InvalidPassword", 1008},
    {"UsernameNotAvailable", 1009},
    {"NameNotAvailable", 1058},
    {"InsufficientFunds", 1059},
    {"ItemNotFound", 1047},
    {"NoRemainingUses", 1062},
    {"WrongPrice", 1053},
    {"WrongVirtualCurrency", 1052},
    {"InvalidVirtualCurrency", 1051},
    {"NotAuthenticated", 1074},
    {"NotAuthorized", 1089},
    {"InvalidSessionTicket", 1100},
    {"APIClientRequestRateLimitExceeded", 1199},
    {"DataUpdateRateExceeded", 1287},
    {"InvalidTitleId", 1004},
    {"StatisticNotFound", 1195},
    {"ProfaneDisplayName", 1234},
    {"DuplicateEmail", 1046},
    {"DuplicateUsername", 1065},
    {"BodyTooLarge", 1068},
    {"InvalidRequest", 1071},
    {"UnknownError", 1039},
    {"InternalServerError", 1110},
    {"TooManyKeys", 1147},
    {"InvalidPartnerResponse", 1193},
    {"ServiceUnavailable", 1123},
};

// Both names must keep their row in kKnownErrors, because the factories below dereference codeOf()
// for them without a check.
constexpr std::string_view kServiceUnavailable = "ServiceUnavailable";
constexpr std::string_view kUnknownError = "UnknownError";

std::optional<int> codeOf(std::string_view name) {
    for (const KnownError& known : kKnownErrors) {
        if (known.name == name) return known.code;
    }
    return std::nullopt;
}

std::optional<std::string> nameOf(int code) {
    for (const KnownError& known : kKnownErrors) {
        if (known.code == code) return std::string(known.name);
    }
    return std::nullopt;
}

// The error a bare HTTP status stands for when the body names none, and its reason phrase.
struct StatusMeaning {
    int status;
    std::string_view reason;
    std::string_view error;
};
// Each error named here also has a row in kKnownErrors; without one, a reply known only by its
// status would end up with code 0.
constexpr StatusMeaning kStatusMeanings[] = {
    {400, "BadRequest", "InvalidRequest"},
    {401, "Unauthorized", "NotAuthenticated"},
    {403, "Forbidden", "NotAuthorized"},
    {404, "NotFound", "InvalidRequest"},
    {405, "MethodNotAllowed", "InvalidRequest"},
    {413, "PayloadTooLarge", "BodyTooLarge"},
    {429, "TooManyRequests", "APIClientRequestRateLimitExceeded"},
    {500, "InternalServerError", "InternalServerError"},
    {502, "BadGateway", kServiceUnavailable},
    {503, "ServiceUnavailable", kServiceUnavailable},
    {504, "GatewayTimeout", kServiceUnavailable},
};

// Points into the constant table, so the result stays valid; null for a status not listed, 200
// among them.
const StatusMeaning* meaningOf(int status) {
    for (const StatusMeaning& meaning : kStatusMeanings) {
        if (meaning.status == status) return &meaning;
    }
    return nullptr;
}

// An empty string counts as absent, so the caller's fallback applies instead of a blank text.
std::optional<std::string> textMember(const nlohmann::json& reply, const char* key) {
    auto it = reply.find(key);
    if (it == reply.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return std::nullopt;
    return it->get<std::string>();
}

// Only a JSON integer that fits an int is accepted; "1001" in quotes, 1001.0 and 4294967297 all
// count as absent, where a plain cast could turn the last into 1.
std::optional<int> intMember(const nlohmann::json& reply, const char* key) {
    auto it = reply.find(key);
    if (it == reply.end() || !it->is_number_integer()) return std::nullopt;
    // Unsigned values are tested in their own type first, since one above the int64 range would
    // turn negative in the signed check below.
    if (it->is_number_unsigned()) {
        auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(value);
    }
    auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

}  // namespace

std::string BackendError::GenerateErrorReport() const {
    std::string report = apiName + ": " + errorMessage;
    // Details that were never filled in are no object, and the report stays a single line.
    if (errorDetails.is_object()) {
        // One line per field, its messages joined by spaces: {"Password": ["Too short", "No
        // digit"]} adds "Password: Too short No digit".
        for (const auto& [field, messages] : errorDetails.items()) {
            report += "\n" + field + ": ";
            if (messages.is_array()) {
                bool first = true;
                for (const auto& message : messages) {
                    if (!first) report += " ";
                    // A message that is not text is printed as JSON; the replace handler keeps
                    // dump() from throwing on invalid UTF-8.
                    report += message.is_string()
                                  ? message.get<std::string>()
                                  : message.dump(-1, ' ', false,
                                                 nlohmann::json::error_handler_t::replace);
                    first = false;
                }
            } else {
                report +=
                    messages.is_string()
                        ? messages.get<std::string>()
                        : messages.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            }
        }
    }
    return report;
}

// Also receives a 200 whose body lacks a data object: with no name or code in it, that becomes
// UnknownError, 1039, with an empty httpStatus.
BackendError BackendError::fromReply(const std::string& apiName, int httpCode,
                                     const std::string& body) {
    BackendError result;
    result.apiName = apiName;
    result.httpCode = httpCode;
    const StatusMeaning* meaning = meaningOf(httpCode);

    // With exceptions off, a malformed body gives a discarded value, which the object test below
    // catches as well.
    auto reply = nlohmann::json::parse(body, nullptr, false);
    if (!reply.is_object()) reply = nlohmann::json::object();  // HTML, empty, an array, ...

    // The name and the number complete each other; what neither gives, the status does.
    const auto name = textMember(reply, "error");
    const auto code = intMember(reply, "errorCode");
    // A name in the body wins even if the table lacks it. A body with only errorCode 1001 gives
    // AccountNotFound; an HTML page with status 502 gives ServiceUnavailable.
    if (name) {
        result.error = *name;
    } else if (auto known = code ? nameOf(*code) : std::nullopt) {
        result.error = *known;
    } else {
        result.error = std::string(meaning ? meaning->error : kUnknownError);
    }
    // A code the body sent is kept even when unknown; otherwise it follows from the name chosen
    // above, so the 502 page gets 1123. An unlisted name without a code gets 0.
    result.errorCode = code.value_or(codeOf(result.error).value_or(0));
    result.httpStatus = textMember(reply, "status")
                            .value_or(meaning ? std::string(meaning->reason) : std::string());
    // Falls back to the name the body itself sent, not to one derived from the code or status;
    // without it the text cites the HTTP status.
    result.errorMessage =
        textMember(reply, "errorMessage")
            .value_or(name ? *name
                           : "Unexpected reply with HTTP status " + std::to_string(httpCode));
    auto details = reply.find("errorDetails");
    if (details != reply.end() && details->is_object()) result.errorDetails = *details;
    return result;
}

// No reply arrived, so httpCode and httpStatus keep their defaults and the reason survives only in
// the message.
BackendError BackendError::fromTransport(const std::string& apiName, const std::string& reason) {
    BackendError result;
    result.apiName = apiName;
    result.error = std::string(kServiceUnavailable);
    result.errorCode = *codeOf(kServiceUnavailable);
    result.errorMessage = "Could not reach the backend: " + reason;
    return result;
}

// Used by BackendClient::pump() when a success handler throws a JSON exception; the HTTP fields
// say 200 OK because the exchange itself succeeded.
BackendError BackendError::unexpectedData(const std::string& apiName, const std::string& what) {
    BackendError result;
    result.apiName = apiName;
    result.httpCode = 200;
    result.httpStatus = "OK";
    result.error = std::string(kUnknownError);
    result.errorCode = *codeOf(kUnknownError);
    result.errorMessage = "Unexpected data in the reply: " + what;
    return result;
}

}  // namespace vantor
