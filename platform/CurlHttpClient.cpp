#include "platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <mutex>

namespace vantor {

namespace {

std::once_flag curlStarted;

size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

size_t appendHeader(char* data, size_t size, size_t count, void* target) {
    auto& response = *static_cast<HttpResponse*>(target);
    std::string_view line(data, size * count);
    // A new status line (after a redirect or "100 Continue") starts a new set of headers.
    if (line.rfind("HTTP/", 0) == 0) {
        response.headers.clear();
        return size * count;
    }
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

}  // namespace

CurlHttpClient::CurlHttpClient() {
    std::call_once(curlStarted, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttpClient::~CurlHttpClient() {
    for (void* handle : idle_)
        curl_easy_cleanup(static_cast<CURL*>(handle));
}

void* CurlHttpClient::takeHandle() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            void* handle = idle_.back();
            idle_.pop_back();
            return handle;
        }
    }
    return curl_easy_init();
}

void CurlHttpClient::returnHandle(void* handle) {
    std::lock_guard lock(mutex_);
    idle_.push_back(handle);
}

HttpResult CurlHttpClient::perform(const HttpRequest& request) {
    HttpResult result;
    CURL* curl = static_cast<CURL*>(takeHandle());
    if (!curl) {
        result.transportError = "cannot create a libcurl handle";
        return result;
    }
    curl_easy_reset(curl);  // keeps the connection cache, forgets the last request's options
    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers)
        headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // libcurl would otherwise send "Expect: 100-continue" for large bodies and wait for it.
    headers = curl_slist_append(headers, "Expect:");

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
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // timeouts without SIGALRM, thread-safe
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &result.response.body);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &result.response);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, verifyPeer_ ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, verifyPeer_ ? 2L : 0L);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        result.response.status = static_cast<int>(status);
    } else {
        result.transportError = curl_easy_strerror(code);
        result.response = HttpResponse{};
    }
    curl_slist_free_all(headers);
    returnHandle(curl);
    return result;
}

}  // namespace vantor
