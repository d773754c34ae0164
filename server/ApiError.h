#pragma once
// The errors a call can answer with. Names and numbers are the ones the game's backend library
// knows, so a client written for the hosted service reads ours the same way.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vantor::backend {

enum class ErrorName {
    InvalidParams,
    AccountNotFound,
    InvalidUsernameOrPassword,
    InvalidTitleId,
    InvalidEmailAddress,
    EmailAddressNotAvailable,
    InvalidUsername,
    InvalidPassword,
    UsernameNotAvailable,
    ItemNotFound,
    InvalidVirtualCurrency,
    WrongVirtualCurrency,
    WrongPrice,
    NameNotAvailable,
    InsufficientFunds,
    NoRemainingUses,
    BodyTooLarge,
    InvalidRequest,
    NotAuthenticated,
    NotAuthorized,
    InvalidSessionTicket,
    ServiceUnavailable,
    TooManyKeys,
    StatisticNotFound,
    APIClientRequestRateLimitExceeded,
    RequestIdReused,  // this server's own: an X-Request-Id already kept for another request
    InternalServerError,
    NotFound,  // an unknown call; reported with the number of InvalidRequest
};

struct ErrorInfo {
    const char* name;
    int number;
    int httpStatus;
};

const ErrorInfo& errorInfo(ErrorName name);

// The reason phrase the hosted service puts in "status" for an HTTP status.
const char* httpStatusName(int httpStatus);

// Thrown by a call handler; the service turns it into the error envelope.
class ApiError : public std::runtime_error {
public:
    ApiError(ErrorName name, const std::string& message, nlohmann::json details = nlohmann::json())
        : std::runtime_error(message), name_(name), details_(std::move(details)) {}

    ErrorName name() const { return name_; }
    const nlohmann::json& details() const { return details_; }
    // Seconds for a Retry-After header; 0 = none.
    std::int64_t retryAfterSeconds() const { return retryAfterSeconds_; }

    // APIClientRequestRateLimitExceeded, to be tried again after `waitMs`.
    static ApiError rateLimited(const std::string& message, std::int64_t waitMs);

    // A parameter error naming the field, as {"Field": ["message"]} in errorDetails.
    static ApiError invalidField(ErrorName name, const std::string& field,
                                 const std::string& message);

private:
    ErrorName name_;
    nlohmann::json details_;
    std::int64_t retryAfterSeconds_ = 0;
};

// {"code":..,"status":..,"error":..,"errorCode":..,"errorMessage":..,"errorDetails":..}
nlohmann::json errorEnvelope(ErrorName name, const std::string& message,
                             const nlohmann::json& details);

}  // namespace vantor::backend
