#include "engine/HttpClient.h"

namespace vantor {

HttpClient::~HttpClient() {
    finishStartedRequests();
}

HttpRequestId HttpClient::start(HttpRequest request, HttpDone done) {
    std::lock_guard lock(startedMutex_);
    started_.emplace_back(
        [this, request = std::move(request), done = std::move(done)] { done(perform(request)); });
    return started_.size();
}

void HttpClient::finishStartedRequests() {
    std::vector<std::thread> running;
    {
        std::lock_guard lock(startedMutex_);
        running.swap(started_);
    }
    for (std::thread& thread : running)
        thread.join();
}

}  // namespace vantor
