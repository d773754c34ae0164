#include "server/BackendServer.h"

#include "server/ApiError.h"
#include "server/BackendService.h"
#include "server/SqliteStore.h"

#include <httplib.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>

namespace vantor::backend {

namespace {

// httplib listens with a backlog of 5, which drops the connections of a burst of clients
// (a game's start-up, a load test) into SYN retries. The listening socket is a protected
// member; this opens it up so start() can widen the backlog.
template <typename Base>
class WideBacklogServer : public Base {
public:
    using Base::Base;
    void widenBacklog() { ::listen(this->svr_sock_, SOMAXCONN); }
};

using PlainServer = WideBacklogServer<httplib::Server>;
using TlsServer = WideBacklogServer<httplib::SSLServer>;

// "/Client/<Call>" with a call name of letters, digits and underscores.
bool isClientCallPath(const std::string& path) {
    constexpr std::string_view prefix = "/Client/";
    if (path.rfind(prefix, 0) != 0 || path.size() == prefix.size()) return false;
    return std::all_of(path.begin() + prefix.size(), path.end(),
                       [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

}  // namespace

struct BackendServer::Impl {
    BackendServerOptions options;
    std::unique_ptr<BackendService> service;
    std::unique_ptr<httplib::Server> http;
    std::thread listener;
    int port = 0;

    void send(httplib::Response& response, const ServiceReply& reply) {
        response.status = reply.httpStatus;
        response.set_content(reply.body, "application/json");
    }

    void handleCall(const std::string& callName, const httplib::Request& request,
                    httplib::Response& response) {
        std::string ticket = request.get_header_value("X-Authorization");
        // Older clients name the header X-Authentication.
        if (ticket.empty()) ticket = request.get_header_value("X-Authentication");
        send(response, service->handle(callName, ticket, request.body));
    }

    void routes() {
        // GET /time: the server's clock in the Date header, the game's network time.
        http->Get("/time", [this](const httplib::Request&, httplib::Response& response) {
            const std::int64_t now = options.clock ? options.clock() : systemNowMs();
            response.set_header("Date", httpDate(now));
            response.set_header("Cache-Control", "no-store");
            response.set_content(isoTime(now) + "\n", "text/plain");
        });
        http->Post(R"(/Client/([A-Za-z0-9_]+))",
                   [this](const httplib::Request& request, httplib::Response& response) {
                       handleCall(request.matches[1].str(), request, response);
                   });
        // A POST with no length and no chunks has no body; httplib would not route it.
        http->set_pre_routing_handler(
            [this](const httplib::Request& request, httplib::Response& response) {
                constexpr std::string_view prefix = "/Client/";
                if (request.method != "POST" || request.path.rfind(prefix, 0) != 0 ||
                    request.has_header("Content-Length") || request.has_header("Transfer-Encoding"))
                    return httplib::Server::HandlerResponse::Unhandled;
                handleCall(request.path.substr(prefix.size()), request, response);
                return httplib::Server::HandlerResponse::Handled;
            });
        // Every reply the routes did not write (unknown paths and methods, a body over the
        // limit) still carries the error envelope.
        httplib::Server::HandlerWithResponse onError = [this](const httplib::Request& request,
                                                              httplib::Response& response) {
            if (!response.body.empty()) return httplib::Server::HandlerResponse::Unhandled;
            if (!isClientCallPath(request.path))
                send(response, BackendService::errorReply(ErrorName::NotFound, "Unknown API call"));
            else if (response.status == 413)
                send(response, BackendService::errorReply(ErrorName::BodyTooLarge,
                                                          "The request body is larger than 1 MiB"));
            else if (response.status == 400)
                send(response, BackendService::errorReply(ErrorName::InvalidRequest,
                                                          "Malformed HTTP request"));
            else
                send(response, BackendService::errorReply(ErrorName::NotFound, "Unknown API call"));
            return httplib::Server::HandlerResponse::Handled;
        };
        http->set_error_handler(std::move(onError));
    }
};

BackendServer::BackendServer(const BackendServerOptions& options)
    : impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    TitleConfig title =
        TitleConfig::load(options.titlePath.empty() ? shippedTitleConfigPath() : options.titlePath);
    auto store =
        std::make_unique<SqliteStore>(SqliteStoreOptions{options.dbPath, options.fullSync});
    impl_->service =
        std::make_unique<BackendService>(std::move(title), std::move(store), options.clock);

    if (!options.tlsCertFile.empty() || !options.tlsKeyFile.empty()) {
        auto tls =
            std::make_unique<TlsServer>(options.tlsCertFile.c_str(), options.tlsKeyFile.c_str());
        if (!tls->is_valid())
            throw std::runtime_error("cannot load TLS certificate " + options.tlsCertFile +
                                     " and key " + options.tlsKeyFile);
        impl_->http = std::move(tls);
    } else {
        impl_->http = std::make_unique<PlainServer>();
    }
    auto& http = *impl_->http;
    // httplib keeps one worker per open connection, so the pool is sized for many keep-alive
    // clients rather than for the cores.
    const int threads =
        options.workerThreads > 0
            ? options.workerThreads
            : std::max(128, static_cast<int>(std::thread::hardware_concurrency()) * 8);
    http.new_task_queue = [threads] {
        return new httplib::ThreadPool(static_cast<size_t>(threads));
    };
    http.set_payload_max_length(kMaxBodyBytes);
    http.set_keep_alive_max_count(100000);
    http.set_keep_alive_timeout(options.keepAliveSeconds);
    http.set_tcp_nodelay(true);
    impl_->routes();
}

BackendServer::~BackendServer() {
    stop();
}

int BackendServer::start() {
    auto& http = *impl_->http;
    const int port =
        impl_->options.port == 0
            ? http.bind_to_any_port(impl_->options.bind)
            : (http.bind_to_port(impl_->options.bind, impl_->options.port) ? impl_->options.port
                                                                           : -1);
    if (port <= 0)
        throw std::runtime_error("cannot listen on " + impl_->options.bind + ":" +
                                 std::to_string(impl_->options.port));
    impl_->port = port;
    if (auto* plain = dynamic_cast<PlainServer*>(&http))
        plain->widenBacklog();
    else if (auto* tls = dynamic_cast<TlsServer*>(&http))
        tls->widenBacklog();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    impl_->listener = std::thread([&http, finished] {
        http.listen_after_bind();
        *finished = true;
    });
    // stop() only takes effect once the accept loop runs; wait for it so a quick stop works.
    while (!http.is_running() && !*finished)
        std::this_thread::yield();
    return port;
}

void BackendServer::stop() {
    if (!impl_ || !impl_->listener.joinable()) return;
    impl_->http->stop();
    impl_->listener.join();
}

int BackendServer::port() const {
    return impl_->port;
}

std::string BackendServer::baseUrl() const {
    const bool tls = !impl_->options.tlsCertFile.empty();
    std::string host = impl_->options.bind;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(impl_->port);
}

}  // namespace vantor::backend
