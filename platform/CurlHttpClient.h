#pragma once
// HttpClient over libcurl: every request started is one easy handle on a single multi handle,
// driven by one worker thread, so requests run side by side and a slow server holds up only its
// own calls. The multi handle keeps the connections open between requests (keep-alive). Closing
// ends what is in flight at once: the worker wakes from its wait, drops the transfers and
// returns, however long their timeouts.

#include "engine/HttpClient.h"

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vantor {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpRequestId start(HttpRequest request, HttpDone done) override;
    void cancel(HttpRequestId id) override;
    // Waits for the worker, so it must not be called from a `done` handler (which runs there).
    HttpResult perform(const HttpRequest& request) override;

    // For a self-signed server certificate in tests and private deployments; on by default.
    // Applies to requests started afterwards.

    struct Transfer;  // one request in flight (CurlHttpClient.cpp)

private:
    void run();
    void begin(std::unique_ptr<Transfer> transfer);
    void end(void* easy, std::string transportError);

    void* multi_ = nullptr;
    std::mutex mutex_;  // guards the four below
    std::vector<std::unique_ptr<Transfer>> starting_;
    std::vector<HttpRequestId> cancelling_;
    HttpRequestId nextId_ = 1;
    bool stopping_ = false;
    std::map<void*, std::unique_ptr<Transfer>> running_;  // the worker's own, by easy handle
    std::thread worker_;
};

}  // namespace vantor
