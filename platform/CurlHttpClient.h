#pragma once
// HttpClient over libcurl. Easy handles are pooled so consecutive requests to the same server
// reuse the connection (keep-alive), and several threads may perform at once.

#include "engine/HttpClient.h"

#include <mutex>
#include <vector>

namespace vantor {

class CurlHttpClient : public HttpClient {
public:
    CurlHttpClient();
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    HttpResult perform(const HttpRequest& request) override;

    // For a self-signed server certificate in tests and private deployments; on by default.
    void setVerifyPeer(bool verify) { verifyPeer_ = verify; }

private:
    void* takeHandle();
    void returnHandle(void* handle);

    std::mutex mutex_;
    std::vector<void*> idle_;
    bool verifyPeer_ = true;
};

}  // namespace vantor
