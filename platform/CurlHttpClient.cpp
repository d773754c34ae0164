#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <future>
#include <mutex>

namespace vantor {

struct CurlHttpClient::Transfer {
    HttpRequestId id = 0;
    HttpRequest request;
    HttpDone done;
    HttpResult result;
    std::size_t received = 0;  // header and body bytes, against request.maxResponseBytes
    bool tooLarge = false;
    curl_slist* headers = nullptr;
    CURL* easy = nullptr;

    ~Transfer() {
        curl_slist_free_all(headers);
        if (easy) curl_easy_cleanup(easy);
    }
};

namespace {

// libcurl's global setup is done once per process, however many clients are made, and before the
// first worker starts.
std::once_flag curlStarted;

using Transfer = CurlHttpClient::Transfer;

// Counts what a reply sends against the request's cap; false once it is over.
bool admit(Transfer& transfer, size_t bytes) {
    // Headers and body share one count. With a cap of 100 and 90 bytes received, 10 more still
    // pass, while 20 make 110: the whole chunk is refused and the flag tells run() why the
    // transfer broke off.
    transfer.received += bytes;
    if (transfer.received > transfer.request.maxResponseBytes) {
        transfer.tooLarge = true;
        return false;
    }
    return true;
}

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    auto& transfer = *static_cast<Transfer*>(target);
    if (!admit(transfer, size * count)) return 0;  // libcurl ends the transfer
    transfer.result.response.body.append(data, size * count);
    return size * count;
}

size_t appendHeader(char* data, size_t size, size_t count, void* target) {
    auto& transfer = *static_cast<Transfer*>(target);
    if (!admit(transfer, size * count)) return 0;
    auto& response = transfer.result.response;
    std::string_view line(data, size * count);
    // A new status line (after a redirect or "100 Continue") starts a new set of headers.
    if (line.rfind("HTTP/", 0) == 0) {
        response.headers.clear();
        return size * count;
    }
    // Splits at the first colon, so a value may contain more of them. "Content-Type: text/html"
    // with its line ending becomes the name "Content-Type" and the value "text/html"; the blank
    // line that closes the headers has no colon and is passed over.
    const auto colon = line.find(':');
    if (colon == std::string_view::npos) return size * count;
    auto trim = [](std::string_view text) {
        while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            text.remove_prefix(1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
            text.remove_suffix(1);
        return std::string(text);
    };
    response.headers.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return size * count;
}

// Sets the easy handle up for the request; false when libcurl cannot make one.
bool configure(Transfer& transfer) {
    transfer.easy = curl_easy_init();
    CURL* curl = transfer.easy;
    if (!curl) return false;
    const HttpRequest& request = transfer.request;
    for (const auto& [name, value] : request.headers)
        transfer.headers = curl_slist_append(transfer.headers, (name + ": " + value).c_str());
    // libcurl would otherwise send "Expect: 100-continue" for large bodies and wait for it.
    transfer.headers = curl_slist_append(transfer.headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, transfer.headers);
    // libcurl sends a request again on a new connection when the reused one it went out on
    // dies before any reply byte, though the server may have applied it: a change without its
    // request id goes on a fresh connection, where it never does.
    const bool safeToRepeat =
        request.mayArriveTwice || request.method == "GET" || request.method == "HEAD";
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, safeToRepeat ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM, thread-safe
    // Closing must not wait for a name lookup still running in libcurl's resolver thread.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);
    // Always checked: the session ticket and the password travel in these requests.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PRIVATE, &transfer);
    return true;
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        // The order matters: set the flag, wake the worker, join it, and only then touch starting_
        // without the lock and free the multi handle the worker was using.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    // Requests started after the worker's last look still get their one `done`.
    for (auto& transfer : starting_) {
        HttpResult cancelled;
        cancelled.transportError = std::string(kHttpCancelled);
        if (transfer->done) transfer->done(std::move(cancelled));
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

HttpRequestId CurlHttpClient::start(HttpRequest request, HttpDone done) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->done = std::move(done);
    HttpRequestId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        transfer->id = id;
        starting_.push_back(std::move(transfer));
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return id;
}

void CurlHttpClient::cancel(HttpRequestId id) {
    {
        std::lock_guard lock(mutex_);
        cancelling_.push_back(id);
    }
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

// Blocks until the worker reports the result. Calling it from a `done` on the worker would make
// that thread wait for itself.
HttpResult CurlHttpClient::perform(const HttpRequest& request) {
    std::promise<HttpResult> promise;
    auto future = promise.get_future();
    start(request, [&promise](HttpResult result) { promise.set_value(std::move(result)); });
    return future.get();
}

void CurlHttpClient::begin(std::unique_ptr<Transfer> transfer) {
    Transfer& t = *transfer;
    // A transfer that cannot start still gets its one `done`, here with a transport error, and
    // never enters running_.
    if (!multi_ || !configure(t) ||
        curl_multi_add_handle(static_cast<CURLM*>(multi_), t.easy) != CURLM_OK) {
        HttpResult failed;
        failed.transportError = "cannot start a libcurl transfer";
        if (t.done) t.done(std::move(failed));
        return;
    }
    running_[t.easy] = std::move(transfer);
}

void CurlHttpClient::end(void* easy, std::string transportError) {
    auto found = running_.find(easy);
    if (found == running_.end()) return;
    // Ownership moves out of the map first, so the transfer counts as finished by the time `done`
    // runs, yet its easy handle stays valid for the status query below and is freed on return.
    std::unique_ptr<Transfer> transfer = std::move(found->second);
    running_.erase(found);
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    HttpResult result = std::move(transfer->result);
    if (transportError.empty()) {
        long status = 0;
        curl_easy_getinfo(static_cast<CURL*>(easy), CURLINFO_RESPONSE_CODE, &status);
        result.response.status = static_cast<int>(status);
    } else {
        // A failed transfer reports no partial reply: headers and body received so far are
        // dropped.
        result.transportError = std::move(transportError);
        result.response = HttpResponse{};
    }
    if (transfer->done) transfer->done(std::move(result));
}

void CurlHttpClient::run() {
    if (!multi_) return;
    CURLM* multi = static_cast<CURLM*>(multi_);
    for (;;) {
        std::vector<std::unique_ptr<Transfer>> starting;
        std::vector<HttpRequestId> cancelling;
        bool stopping = false;
        {
            std::lock_guard lock(mutex_);
            stopping = stopping_;
            // When stopping, queued requests stay in starting_, where the destructor cancels them
            // after the join.
            if (!stopping) starting.swap(starting_);
            cancelling.swap(cancelling_);
        }
        if (stopping) break;
        // Starting comes before cancelling, so a request queued and cancelled between two rounds
        // is already in running_ when its id is looked up. An id that has finished matches nothing
        // and is ignored.
        for (auto& transfer : starting)
            begin(std::move(transfer));
        for (HttpRequestId id : cancelling) {
            for (auto& [easy, transfer] : running_) {
                if (transfer->id == id) {
                    // end() erases the map entry this loop stands on, so the loop must be left
                    // right after it.
                    end(easy, std::string(kHttpCancelled));
                    break;
                }
            }
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg != CURLMSG_DONE) continue;
            // Handle and code are copied out first, because the message is no longer valid once
            // end() removes the handle.
            CURL* easy = message->easy_handle;
            const CURLcode code = message->data.result;
            auto found = running_.find(easy);
            if (found == running_.end()) continue;
            std::string error;
            // Tested before the code: the refused chunk makes libcurl report a plain write error,
            // which would hide the real reason.
            if (found->second->tooLarge) {
                error = "the reply is larger than " +
                        std::to_string(found->second->request.maxResponseBytes) + " bytes";
            } else if (code != CURLE_OK) {
                error = curl_easy_strerror(code);
            }
            end(easy, std::move(error));
        }
        // Sleeps until a socket is ready, a timeout is due or start/cancel/close wakes it.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Closing: whatever is still running ends here, without waiting for it.
    while (!running_.empty())
        end(running_.begin()->first, std::string(kHttpCancelled));
}

}  // namespace vantor
