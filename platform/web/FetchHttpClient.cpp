/*
 * Runs HTTP requests through the browser's fetch API and hands each outcome to its callback on the
 * event loop. start() files a Transfer in transfers_ under a new id and queues begin(), which
 * looks the id up again and issues the fetch. The fetch ends in finished(), while cancel() and the
 * destructor go through end(). Whichever of the two comes first takes the entry out of the map, so
 * a request's callback runs once.
 */
#include "platform/web/FetchHttpClient.h"

#include <emscripten.h>
#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace vantor {

// Holds what the fetch points into while it runs: the body, the header strings and the pointer
// list. The map owns it through a unique_ptr, so its address stays fixed and can serve as the
// fetch's userData.
struct FetchHttpClient::Transfer {
    FetchHttpClient* client = nullptr;
    HttpRequestId id = 0;
    HttpRequest request;
    HttpDone done;
    std::vector<std::string> headerText;  // keeps the strings headerList points at
    std::vector<const char*> headerList;  // name, value, ..., nullptr
    // Null until begin() has issued the request; end() reads it to tell whether there is anything
    // to abort.
    emscripten_fetch_t* fetch = nullptr;
};

namespace {

// The headers of a reply, from the browser's "Name: value\r\n" list.
HttpHeaders headersOf(emscripten_fetch_t* fetch) {
    HttpHeaders headers;
    const size_t length = emscripten_fetch_get_response_headers_length(fetch);
    if (length == 0) return headers;
    // One char more than the reported length, for the terminating zero.
    std::string text(length + 1, '\0');
    emscripten_fetch_get_response_headers(fetch, text.data(), text.size());
    char** pairs = emscripten_fetch_unpack_response_headers(text.c_str());
    // The browser's list keeps the blank after the colon and the line break: trimmed here.
    auto trimmed = [](std::string text) {
        const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
        while (!text.empty() && blank(text.back()))
            text.pop_back();
        size_t start = 0;
        while (start < text.size() && blank(text[start]))
            ++start;
        return text.substr(start);
    };
    // The unpacked array alternates names and values and ends with a null pointer, hence the step
    // of two.
    for (char** p = pairs; p && p[0] && p[1]; p += 2)
        headers.emplace_back(trimmed(p[0]), trimmed(p[1]));
    if (pairs) emscripten_fetch_free_unpacked_response_headers(pairs);
    return headers;
}

// Requests are started on the main thread, where their replies arrive.
struct StartOnMain {
    FetchHttpClient* client;
    HttpRequestId id;
};

}  // namespace

FetchHttpClient::FetchHttpClient() = default;

FetchHttpClient::~FetchHttpClient() {
    // The ids are copied first because end() erases from transfers_, which would invalidate the
    // iterator of a loop over the map itself.
    std::vector<HttpRequestId> open;
    for (auto& [id, transfer] : transfers_)
        open.push_back(id);
    for (HttpRequestId id : open)
        end(id, false);
}

HttpRequestId FetchHttpClient::start(HttpRequest request, HttpDone done) {
    const HttpRequestId id = nextId_++;
    auto transfer = std::make_unique<Transfer>();
    transfer->client = this;
    transfer->id = id;
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    transfers_[id] = std::move(transfer);
    // Begun from the event loop, never inside start(): `done` must not run before start()
    // returns the id, and a failure to begin calls it at once.
    emscripten_async_call(
        [](void* arg) {
            auto* start = static_cast<StartOnMain*>(arg);
            start->client->begin(start->id);
            delete start;
        },
        new StartOnMain{this, id}, 0);
    return id;
}

void FetchHttpClient::begin(HttpRequestId id) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) return;  // cancelled before it began
    Transfer& t = *found->second;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strncpy(attr.requestMethod, t.request.method.c_str(), sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(t.request.timeout.count());
    for (const auto& [name, value] : t.request.headers) {
        t.headerText.push_back(name);
        t.headerText.push_back(value);
    }
    // Pointers are taken only once every string is in: a push_back that reallocates moves the
    // strings and would leave earlier pointers dangling.
    for (const std::string& text : t.headerText)
        t.headerList.push_back(text.c_str());
    t.headerList.push_back(nullptr);
    attr.requestHeaders = t.headerList.data();
    if (!t.request.body.empty()) {
        attr.requestData = t.request.body.data();
        attr.requestDataSize = t.request.body.size();
    }
    attr.userData = &t;
    attr.onsuccess = &FetchHttpClient::finished;
    // Both outcomes share one handler, which goes by the status: a 404 is delivered as a response,
    // not as a transport error.
    attr.onerror = &FetchHttpClient::finished;
    t.fetch = emscripten_fetch(&attr, t.request.url.c_str());
}

void FetchHttpClient::finished(emscripten_fetch_t* fetch) {
    auto* t = static_cast<Transfer*>(fetch->userData);
    if (!t) return;  // closed by end(), which answers itself
    FetchHttpClient* client = t->client;
    const HttpRequestId id = t->id;
    HttpResult result;
    // 0: no reply (refused, unreachable, timed out).
    if (fetch->status == 0) {
        result.transportError = "no reply from " + t->request.url + " (refused, unreachable or " +
                                std::to_string(t->request.timeout.count()) + " ms passed)";
    } else {
        result.response.status = fetch->status;
        result.response.headers = headersOf(fetch);
        if (fetch->data && fetch->numBytes > 0)
            result.response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        std::size_t bytes = result.response.body.size();
        for (const auto& [name, value] : result.response.headers)
            bytes += name.size() + value.size();
        // Names and values count as well as the body: "Age" with "10" adds 5 bytes. Over the
        // limit, the whole result is replaced, status included.
        if (bytes > t->request.maxResponseBytes) {
            result = HttpResult{};
            result.transportError = "the reply is larger than " +
                                    std::to_string(t->request.maxResponseBytes) + " bytes";
        }
    }
    // The callback and id are taken out before erase() destroys the Transfer, and the callback
    // runs last, so it finds the request already gone and may start another.
    HttpDone done = std::move(t->done);
    client->transfers_.erase(id);
    emscripten_fetch_close(fetch);
    if (done) done(std::move(result));
}

void FetchHttpClient::cancel(HttpRequestId id) {
    end(id, true);
}

void FetchHttpClient::end(HttpRequestId id, bool later) {
    auto found = transfers_.find(id);
    if (found == transfers_.end()) return;
    // Owned locally from here, so the buffers outlive the close below while a repeated end() for
    // this id finds nothing.
    std::unique_ptr<Transfer> t = std::move(found->second);
    transfers_.erase(found);
    if (t->fetch) {
        // Cleared before the close, which can call onerror synchronously; finished() then returns
        // without touching the Transfer.
        t->fetch->userData = nullptr;
        emscripten_fetch_close(t->fetch);  // aborts the request
    }
    if (!t->done) return;
    // The caller of cancel() may hold a lock that `done` takes: it runs from the event loop.
    auto* done = new HttpDone(std::move(t->done));
    auto answer = [](void* arg) {
        std::unique_ptr<HttpDone> done(static_cast<HttpDone*>(arg));
        HttpResult result;
        result.transportError = std::string(kHttpCancelled);
        (*done)(std::move(result));
    };
    if (later)
        emscripten_async_call(answer, done, 0);
    else
        answer(done);
}

HttpResult FetchHttpClient::perform(const HttpRequest& request) {
    HttpResult result;
    result.transportError = "a blocking request to " + request.url +
                            " would stop the page; the browser build asks ahead instead";
    return result;
}

}  // namespace vantor
