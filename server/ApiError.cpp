/*
 * Turns an error name into what the client receives. errorInfo is the one source of text, number
 * and HTTP status, and errorEnvelope builds the JSON body from it and from the message and details
 * of the call. The two factory functions prepare an ApiError for the common cases of a wrong field
 * and a caller who must wait.
 */
#include "server/ApiError.h"

namespace vantor::backend {

// The order is the enum's, not that of the numbers: 1110 comes after 1900. NotFound shares 1071
// with InvalidRequest and differs from it by its status, 404.
const ErrorInfo& errorInfo(ErrorName name) {
    // Indexed by ErrorName; keep in the enum's order.
    static const ErrorInfo table[] = {
        {"InvalidParams", 1000, 400},
        {"AccountNotFound", 1001, 400},
        {"InvalidUsernameOrPassword", 1003, 400},
        {"InvalidTitleId", 1004, 400},
        {"InvalidEmailAddress", 1005, 400},
        {"EmailAddressNotAvailable", 1006, 400},
        {"InvalidUsername", 1007, 400},
        {"InvalidPassword", 1008, 400},
        {"UsernameNotAvailable", 1009, 400},
        {"ItemNotFound", 1047, 400},
        {"InvalidVirtualCurrency", 1051, 400},
        {"WrongVirtualCurrency", 1052, 400},
        {"WrongPrice", 1053, 400},
        {"NameNotAvailable", 1058, 400},
        {"InsufficientFunds", 1059, 400},
        {"NoRemainingUses", 1062, 400},
        {"BodyTooLarge", 1068, 413},
        {"InvalidRequest", 1071, 400},
        {"NotAuthenticated", 1074, 401},
        {"NotAuthorized", 1089, 400},
        {"InvalidSessionTicket", 1100, 401},
        {"ServiceUnavailable", 1123, 503},
        {"TooManyKeys", 1147, 400},
        {"StatisticNotFound", 1195, 400},
        {"APIClientRequestRateLimitExceeded", 1199, 429},
        {"RequestIdReused", 1900, 409},
        {"InternalServerError", 1110, 500},
        {"NotFound", 1071, 404},
    };
    // Catches a missing or extra row when NotFound is the last name, but not two rows that changed
    // places.
    static_assert(sizeof(table) / sizeof(table[0]) == static_cast<size_t>(ErrorName::NotFound) + 1);
    return table[static_cast<size_t>(name)];
}

// 500 and any status without a case read as InternalServerError, so a new status in the table
// needs a case here.
const char* httpStatusName(int httpStatus) {
    switch (httpStatus) {
        case 200:
            return "OK";
        case 400:
            return "BadRequest";
        case 401:
            return "Unauthorized";
        case 404:
            return "NotFound";
        case 409:
            return "Conflict";
        case 413:
            return "RequestEntityTooLarge";
        case 429:
            return "TooManyRequests";
        case 503:
            return "ServiceUnavailable";
        default:
            return "InternalServerError";
    }
}

ApiError ApiError::invalidField(ErrorName name, const std::string& field,
                                const std::string& message) {
    return ApiError(name, message, nlohmann::json{{field, nlohmann::json::array({message})}});
}

// 1 ms gives 1 second, 1500 give 2 and 2000 give 2, so the client is not told to return too early.
// A wait of 0 stays 0, which means no header.
ApiError ApiError::rateLimited(const std::string& message, std::int64_t waitMs) {
    ApiError error(ErrorName::APIClientRequestRateLimitExceeded, message);
    error.retryAfterSeconds_ = (waitMs + 999) / 1000;  // whole seconds, rounded up
    return error;
}

nlohmann::json errorEnvelope(ErrorName name, const std::string& message,
                             const nlohmann::json& details) {
    const ErrorInfo& info = errorInfo(name);
    // The unknown-call error has no name of its own in the client library; it reads as
    // InvalidRequest with the 404 status.
    const char* errorName = name == ErrorName::NotFound ? "InvalidRequest" : info.name;
    nlohmann::json envelope = {{"code", info.httpStatus},
                               {"status", httpStatusName(info.httpStatus)},
                               {"error", errorName},
                               {"errorCode", info.number},
                               {"errorMessage", message}};
    // Details that are null, empty or not an object leave the key out altogether.
    if (details.is_object() && !details.empty()) envelope["errorDetails"] = details;
    return envelope;
}

}  // namespace vantor::backend
