/*
 * Settles on one backend address, then builds an HTTP client and a BackendClient for it. A
 * configured address is used as it is; with none, the address is read from a file in the data
 * directory or comes from a server started here. Failure on either of those two paths returns
 * nullptr before a client is made.
 */
#include "platform/GameBackend.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>

#include "app/DataController.h"
#include "app/Settings.h"
#include "engine/Log.h"
#include "online/BackendClient.h"
#include "platform/CurlHttpClient.h"
#include "platform/EmbeddedBackend.h"

namespace vantor {

// Defined here because the header only forward-declares the types its unique_ptr members own.
GameBackend::GameBackend() = default;

GameBackend::~GameBackend() {
    std::error_code ignored;
    // Empty unless this copy published the address, so a borrowing copy leaves the file alone. The
    // members go after this body: client first, server last.
    if (!urlFile_.empty()) std::filesystem::remove(urlFile_, ignored);
}

BackendClient* GameBackend::start(const std::string& dataDir) {
    const Settings& settings = Settings::current();
    std::string url = settings.BackendUrl;
    const std::string addressFile = dataDir + "/backend-url";
    try {
        if (url.empty() && !DataController::Instance().heldElsewhere().empty()) {
            // A missing file leaves url empty; reading by word drops the trailing newline.
            std::ifstream(addressFile) >> url;
            if (url.empty()) {
                Log::warning(
                    "another copy of the game holds the record and runs no backend this one "
                    "can reach: this copy stays offline for changes");
                return nullptr;
            }
            Log::info("another copy of the game holds the record: this one uses its backend " +
                      url);
        } else if (url.empty()) {
            // BackendTitleFile is to the embedded server what --title is to vantor-backend.
            embedded_ = std::make_unique<EmbeddedBackend>(
                dataDir + "/backend.db", settings.BackendTitleFile, settings.FreeMagicCurrency);
            url = embedded_->baseUrl();
            const std::string temporary = addressFile + ".tmp";
            std::ofstream(temporary) << url << "\n";
            // The temporary stream has already closed the file, and renaming puts the whole
            // address in place at once.
            std::filesystem::rename(temporary, addressFile);
            urlFile_ = addressFile;
        }
    } catch (const std::exception& e) {
        Log::error(std::string("the embedded backend could not start: ") + e.what());
        return nullptr;
    }
    http_ = std::make_unique<CurlHttpClient>();
    // The settings were checked at start-up, so the timeout is there.
    const std::chrono::milliseconds timeout(
        settings.backendTimeoutMilliseconds().value_or(BackendClient::kDefaultTimeout.count()));
    client_ = std::make_unique<BackendClient>(*http_, url, settings.BackendTitleId, timeout);
    return client_.get();
}

}  // namespace vantor
