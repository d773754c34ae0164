#pragma once
// One HTTP request, performed synchronously by whatever the platform provides (libcurl on the
// desktop). The backend client runs it on its worker thread; network time reads the "date"
// header of a reply, so every response header is kept.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vantor {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    std::string body;
    std::chrono::milliseconds timeout{10000};  // the whole exchange, connect included
};

struct HttpResponse {
    int status = 0;
    HttpHeaders headers;  // names as the server sent them
    std::string body;

    // The first header of that name, compared without regard to case; empty when absent.
    std::string header(std::string_view name) const {
        for (const auto& [key, value] : headers) {
            if (key.size() == name.size() &&
                std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
                    return std::tolower(static_cast<unsigned char>(a)) ==
                           std::tolower(static_cast<unsigned char>(b));
                }))
                return value;
        }
        return {};
    }
};

struct HttpResult {
    // Empty when a response arrived (whatever its status); otherwise why none did:
    // refused connection, unknown host, timeout, TLS failure.
    std::string transportError;
    HttpResponse response;

    bool ok() const { return transportError.empty(); }
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Blocks until the response or the timeout; safe to call from several threads at once.
    virtual HttpResult perform(const HttpRequest& request) = 0;
};

}  // namespace vantor
