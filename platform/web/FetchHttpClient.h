#pragma once
// HttpClient over the browser's own requests (emscripten_fetch), for the page's main thread (the
// game's): answered there, from its event loop, so nothing ever waits for the network. A
// blocking perform() would freeze the page; it answers a transport error instead, and the one
// caller that wanted it, the network time, asks ahead without blocking
// (economy/AsyncDateHeader.h).

#include <map>
#include <memory>

#include "engine/HttpClient.h"

struct emscripten_fetch_t;

namespace vantor {

class FetchHttpClient : public HttpClient {
public:
    FetchHttpClient();
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    HttpRequestId start(HttpRequest request, HttpDone done) override;
    void cancel(HttpRequestId id) override;
    HttpResult perform(const HttpRequest& request) override;

    struct Transfer;  // one request in flight (FetchHttpClient.cpp)

private:
    void begin(HttpRequestId id);
    // Drops a request, aborting it when in flight; its `done` sees kHttpCancelled, from the
    // event loop when `later`, else at once.
    void end(HttpRequestId id, bool later);
    static void finished(emscripten_fetch_t* fetch);

    HttpRequestId nextId_ = 1;
    std::map<HttpRequestId, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace vantor
