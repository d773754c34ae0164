#pragma once
// HTTP requests as the platform provides them (libcurl on the desktop): started and left to run
// side by side, each ending in one call of its `done` handler on the client's own thread, or
// performed synchronously. The backend client starts its calls; network time reads the "date"
// header of a reply, so every response header is kept.

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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
    // A reply whose headers and body together are larger ends in a transport error.
    std::size_t maxResponseBytes = 16 * 1024 * 1024;
    // The request may reach the server twice: the transport sends it again, unasked, when a
    // kept-alive connection it reused dies before the reply. True for a GET and for a change
    // that carries its request id (the server applies it once); any other request goes on a
    // connection of its own, where no such resend happens.
    bool mayArriveTwice = false;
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

using HttpRequestId = std::uint64_t;
using HttpDone = std::function<void(HttpResult result)>;

// The transport error of a request ended by cancel().
inline constexpr std::string_view kHttpCancelled = "cancelled";

class HttpClient {
public:
    // A real client ends what is still running at once (each `done` sees kHttpCancelled),
    // waiting for none.
    virtual ~HttpClient();

    // Starts the request and returns at once. `done` runs exactly once, on a thread of the
    // client's own and never inside start(), with the response or the reason there was none.
    // Safe to call from any thread.
    //
    // This default is for simple stand-ins that only perform(): one thread of their own
    // performs the started requests one after another, in the order started. Such a stand-in
    // calls finishStartedRequests() in its destructor, so no request is left inside a
    // half-destroyed object. Real clients override it and run requests side by side.
    virtual HttpRequestId start(HttpRequest request, HttpDone done);
    // Ends a request that has not finished yet: its `done` runs soon with kHttpCancelled
    // (or has run already). Returns at once; an unknown or finished id is ignored. The default
    // cannot cancel and lets the request run out.
    virtual void cancel(HttpRequestId id) { (void)id; }

    // Blocks until the response or the timeout; safe to call from several threads at once.
    virtual HttpResult perform(const HttpRequest& request) = 0;

protected:
    // Ends the default start()'s thread: the request being performed finishes, the ones still
    // waiting end with kHttpCancelled.
    void finishStartedRequests();

private:
    struct Started {
        HttpRequest request;
        HttpDone done;
    };
    void performStarted();

    std::mutex startedMutex_;
    std::condition_variable startedWake_;
    std::deque<Started> started_;
    HttpRequestId startedCount_ = 0;
    bool startedStopping_ = false;
    std::thread startedThread_;
};

}  // namespace vantor
