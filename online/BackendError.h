#pragma once
// What a failed backend call reports: the backend's error name and number, its message and
// per-field details, or a transport failure (no reply at all). GenerateErrorReport() is the
// readable text the game logs.

#include <nlohmann/json.hpp>

#include <string>

namespace vantor {

struct BackendError {
    std::string apiName;     // "/Client/GetUserData"
    int httpCode = 0;        // 0 when no reply arrived
    std::string httpStatus;  // "BadRequest"
    std::string error;       // "InvalidParams"
    int errorCode = 0;       // 1000
    std::string errorMessage;
    nlohmann::json errorDetails = nlohmann::json::object();  // {"Field": ["message", ...]}

    // "/Client/GetUserData: Invalid input parameters" followed by one line per detail.
    std::string GenerateErrorReport() const;

    // From a reply that is not a success, whatever its body: the backend's error envelope, one
    // with members missing or of other types, a proxy's HTML page, nothing. What the body does
    // not give comes from the HTTP status (a 503 is "ServiceUnavailable", a 404
    // "InvalidRequest"). Never throws.
    static BackendError fromReply(const std::string& apiName, int httpCode,
                                  const std::string& body);
    // No reply: connection refused, timeout, unknown host.
    static BackendError fromTransport(const std::string& apiName, const std::string& reason);
    // A success reply whose data the game could not read (`what` says which member).
    static BackendError unexpectedData(const std::string& apiName, const std::string& what);
};

}  // namespace vantor
