#include "online/BackendError.h"

namespace vantor {

namespace {

// Numbers of the two errors the client makes up itself, as the backend library names them.
constexpr int kServiceUnavailable = 1123;
constexpr int kUnknownError = 1039;

}  // namespace

std::string BackendError::GenerateErrorReport() const {
    std::string report = apiName + ": " + errorMessage;
    if (errorDetails.is_object()) {
        for (const auto& [field, messages] : errorDetails.items()) {
            report += "\n" + field + ": ";
            if (messages.is_array()) {
                bool first = true;
                for (const auto& message : messages) {
                    if (!first) report += " ";
                    report += message.is_string() ? message.get<std::string>() : message.dump();
                    first = false;
                }
            } else {
                report += messages.is_string() ? messages.get<std::string>() : messages.dump();
            }
        }
    }
    return report;
}

BackendError BackendError::fromReply(const std::string& apiName, int httpCode,
                                     const std::string& body) {
    BackendError result;
    result.apiName = apiName;
    result.httpCode = httpCode;
    const auto reply = nlohmann::json::parse(body, nullptr, false);
    if (reply.is_object() && reply.contains("error") && reply["error"].is_string()) {
        result.httpStatus = reply.value("status", "");
        result.error = reply["error"].get<std::string>();
        result.errorCode = reply.value("errorCode", 0);
        result.errorMessage = reply.value("errorMessage", result.error);
        if (reply.contains("errorDetails") && reply["errorDetails"].is_object())
            result.errorDetails = reply["errorDetails"];
        return result;
    }
    // A proxy's error page or a truncated reply: keep the status so the report says something.
    result.error = "UnknownError";
    result.errorCode = kUnknownError;
    result.errorMessage = "Unexpected reply with HTTP status " + std::to_string(httpCode);
    return result;
}

BackendError BackendError::fromTransport(const std::string& apiName, const std::string& reason) {
    BackendError result;
    result.apiName = apiName;
    result.error = "ServiceUnavailable";
    result.errorCode = kServiceUnavailable;
    result.errorMessage = "Could not reach the backend: " + reason;
    return result;
}

}  // namespace vantor
