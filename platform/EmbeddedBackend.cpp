#include "platform/EmbeddedBackend.h"

#include "server/BackendServer.h"

namespace vantor {

EmbeddedBackend::EmbeddedBackend(const std::string& dbPath, const std::string& titleConfigPath) {
    backend::BackendServerOptions options;
    options.bind = "127.0.0.1";
    options.port = 0;
    options.dbPath = dbPath;
    options.titlePath = titleConfigPath;
    // One player on one machine: a handful of workers is plenty.
    options.workerThreads = 8;
    // The game's own connection may still be open when it quits; do not hold the exit long.
    options.keepAliveSeconds = 1;
    server_ = std::make_unique<backend::BackendServer>(options);
    server_->start();
    baseUrl_ = server_->baseUrl();
}

EmbeddedBackend::~EmbeddedBackend() {
    server_->stop();
}

}  // namespace vantor
