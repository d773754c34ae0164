/*
 * Accepts TCP connections on the first event loop and deals them out in turn over all loops, each
 * run by one thread, as plain or TLS sessions sharing one HttpServerState. The constructor builds
 * everything without opening a port, start() binds and then launches the threads, and stop() winds
 * down connections, pools, pending writes and loops in that order. Once the threads run, the
 * acceptor, both timers and nextLoop are used only on loop 0 and need no lock.
 */
#include "server/BackendServer.h"

#include "server/BackendService.h"
#include "server/ConnectionLimits.h"
#include "server/HttpSession.h"
#include "server/StoreSelection.h"
#include "server/TlsContext.h"
#include "server/UsableCpus.h"
#include "server/WorkerPool.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace vantor::backend {

namespace {

using tcp = net::ip::tcp;
using PlainSession = HttpSession<beast::tcp_stream>;
using TlsSession = HttpSession<beast::ssl_stream<beast::tcp_stream>>;

// How long stop() lets calls in flight finish before it closes what is left.
constexpr std::chrono::seconds kStopGrace{10};

}  // namespace

// Members are destroyed in reverse order, so the declaration order matters: the loops go, with
// handlers never run and the sessions those hold, before the state those sessions refer to, the
// pools and the service.
struct BackendServer::Impl {
    BackendServerOptions options;
    std::unique_ptr<BackendService> service;
    std::unique_ptr<StaticFiles> files;  // outlives the connections that send from it
    std::unique_ptr<WorkerPool> workers;
    std::unique_ptr<WorkerPool> hashers;
    std::unique_ptr<ConnectionLimits> connections;
    std::unique_ptr<HttpServerState> state;
    std::unique_ptr<net::ssl::context> tls;
    // One event loop per I/O thread; a connection lives on one loop, so its handlers never
    // run concurrently and need no locks.
    std::vector<std::unique_ptr<net::io_context>> loops;
    // Keeps run() from returning on a loop that has no connection yet; without it every thread but
    // loop 0's would end at once.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> keepRunning;
    std::unique_ptr<tcp::acceptor> acceptor;
    std::unique_ptr<net::steady_timer> acceptRetry;
    std::unique_ptr<net::steady_timer> sweepTimer;
    std::vector<std::thread> threads;
    std::size_t nextLoop = 0;
    int port = 0;
    int ioThreads = 1;
    int workerThreads = 1;
    bool running = false;

    // Keeps one asynchronous accept pending. The new socket belongs to the chosen loop, while the
    // handler runs on the acceptor's loop 0. With three loops, connections go to loops 0, 1, 2, 0
    // and so on.
    void accept() {
        net::io_context& loop = *loops[nextLoop++ % loops.size()];
        acceptor->async_accept(loop, [this](beast::error_code ec, tcp::socket socket) {
            // Checked before the error, because closing the acceptor in stop() also completes this
            // accept with an error, which must be neither logged nor retried.
            if (state->stopping || !acceptor->is_open()) return;
            if (ec) {
                // Out of file descriptors, most likely: let connections close, then go on.
                std::fprintf(stderr, "vantor-backend: accept failed: %s\n", ec.message().c_str());
                // The pause keeps a lasting failure from spinning loop 0 and flooding the log. The
                // timer's handler starts the next accept, hence the return below.
                acceptRetry->expires_after(std::chrono::milliseconds(100));
                acceptRetry->async_wait([this](beast::error_code waitError) {
                    if (!waitError && !state->stopping) accept();
                });
                return;
            }
            admit(std::move(socket));
            acceptWaiting();
            accept();
        });
    }

    // Takes the connections already waiting, up to a bound. One accept per turn of loop 0
    // left thousands queued behind that loop's other work when many clients came at once:
    // at 4,096 connections, 1,159 still waited to be accepted 8 s on, their requests with them.
    void acceptWaiting() {
        constexpr int kMostAtOnce = 256;
        for (int i = 0; i < kMostAtOnce && !state->stopping; ++i) {
            // Reads nextLoop without advancing it; only a successful accept moves it on, so an
            // empty attempt does not skip a loop.
            tcp::socket socket(*loops[nextLoop % loops.size()]);
            beast::error_code ec;
            acceptor->accept(socket, ec);  // non-blocking: would_block once none is waiting
            if (ec) return;                // a failure here is met again by async_accept
            ++nextLoop;
            admit(std::move(socket));
        }
    }

    // Runs on loop 0, though the socket may belong to another loop, so it only builds the session
    // and leaves starting it to that loop.
    void admit(tcp::socket socket) {
        beast::error_code ec;
        const auto peer = socket.remote_endpoint(ec);
        if (ec) return;  // already gone
        // The port is left out, so all connections from one address count against the same cap.
        auto slot = connections->tryOpen(peer.address().to_string());
        if (!slot) return;  // over a cap: the socket closes as it goes out of scope
        socket.set_option(tcp::no_delay(true), ec);
        // Taken before the socket is moved into the stream, since the post below still needs it.
        auto executor = socket.get_executor();
        if (tls) {
            auto session = std::make_shared<TlsSession>(
                beast::ssl_stream<beast::tcp_stream>(beast::tcp_stream(std::move(socket)), *tls),
                *state, std::move(slot));
            // The captured shared_ptr keeps the session alive until start() runs on its own loop.
            net::post(executor, [session] { session->start(); });
        } else {
            auto session = std::make_shared<PlainSession>(beast::tcp_stream(std::move(socket)),
                                                          *state, std::move(slot));
            net::post(executor, [session] { session->start(); });
        }
    }

    // A one-shot timer that arms itself again after each firing. The sweep goes to a worker
    // because waiting on the database here would stall loop 0's connections. A sweep the pool does
    // not take is made up for by the next one.
    void scheduleSweep() {
        sweepTimer->expires_after(std::chrono::milliseconds(options.sessionSweepMs));
        sweepTimer->async_wait([this](beast::error_code ec) {
            if (ec || state->stopping) return;
            workers->trySubmit([service = service.get()] { service->sweepExpiredSessions(); });
            scheduleSweep();
        });
    }
};

BackendServer::BackendServer(const BackendServerOptions& options)
    : impl_(std::make_unique<Impl>()) {
    Impl& impl = *impl_;
    impl.options = options;
    TitleConfig title =
        TitleConfig::load(options.titlePath.empty() ? shippedTitleConfigPath() : options.titlePath);
    OpenedStore opened =
        openStore({options.dbPath, options.dbPoolSize, options.fullSync, options.walLimitBytes});
    impl.service = std::make_unique<BackendService>(std::move(title), std::move(opened.store),
                                                    options.clock, std::move(opened.limits));

    if (!options.tlsCertFile.empty() || !options.tlsKeyFile.empty())
        impl.tls = makeTlsContext(options.tlsCertFile, options.tlsKeyFile);

    // SQLite's readers are pooled as the workers ask for them; PostgreSQL's pool is fixed.
    const ThreadDefaults defaults = defaultThreads(
        usableCpus(), isPostgresConnectionString(options.dbPath) ? options.dbPoolSize : 0);
    impl.ioThreads = options.ioThreads > 0 ? options.ioThreads : defaults.ioThreads;
    impl.workerThreads = options.workerThreads > 0 ? options.workerThreads : defaults.workers;
    impl.workers = std::make_unique<WorkerPool>(impl.workerThreads, options.maxQueuedCalls);
    impl.hashers =
        std::make_unique<WorkerPool>(std::max(1, options.hashThreads), options.maxQueuedHashes);
    impl.connections = std::make_unique<ConnectionLimits>(options.maxConnections,
                                                          options.maxConnectionsPerAddress);
    HttpLimits limits;
    limits.idle = std::chrono::seconds(options.keepAliveSeconds);
    limits.header = std::chrono::milliseconds(options.headerTimeoutMs);
    limits.body = std::chrono::milliseconds(options.bodyTimeoutMs);
    limits.write = std::chrono::milliseconds(options.writeTimeoutMs);
    limits.maxBodyBytes = kMaxBodyBytes;
    impl.state =
        std::make_unique<HttpServerState>(*impl.service, *impl.workers, *impl.hashers, limits);
    if (!options.webRoot.empty()) {
        impl.files = std::make_unique<StaticFiles>(options.webRoot);
        impl.state->files = impl.files.get();
    }

    for (int i = 0; i < impl.ioThreads; ++i) {
        impl.loops.push_back(std::make_unique<net::io_context>(1));
        impl.keepRunning.push_back(net::make_work_guard(*impl.loops.back()));
    }
    impl.acceptor = std::make_unique<tcp::acceptor>(*impl.loops[0]);
    impl.acceptRetry = std::make_unique<net::steady_timer>(*impl.loops[0]);
    impl.sweepTimer = std::make_unique<net::steady_timer>(*impl.loops[0]);
}

// Stopping here is essential while the server runs, as destroying a joinable std::thread ends the
// program.
BackendServer::~BackendServer() {
    stop();
}

int BackendServer::start() {
    Impl& impl = *impl_;
    beast::error_code ec;
    // Takes a numeric address only: "localhost" ends in the exception below. Each later step is
    // skipped after an error, so the message reports the first failure.
    const auto address = net::ip::make_address(impl.options.bind, ec);
    const tcp::endpoint endpoint(address, static_cast<unsigned short>(impl.options.port));
    if (!ec) impl.acceptor->open(endpoint.protocol(), ec);
    if (!ec) impl.acceptor->set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) impl.acceptor->bind(endpoint, ec);
    if (!ec) impl.acceptor->listen(net::socket_base::max_listen_connections, ec);
    // acceptWaiting() relies on this: on a blocking acceptor its plain accept would hold up loop 0
    // until the next client came.
    if (!ec) impl.acceptor->non_blocking(true, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + impl.options.bind + ":" +
                                 std::to_string(impl.options.port) + ": " + ec.message());
    impl.port = impl.acceptor->local_endpoint().port();
    impl.running = true;
    // Both are armed before any thread runs, so nothing else can touch nextLoop or the timers yet.
    impl.accept();
    impl.scheduleSweep();
    for (auto& loop : impl.loops)
        impl.threads.emplace_back([&loop] { loop->run(); });
    return impl.port;
}

void BackendServer::stop() {
    // A second call returns here. The flag is a plain bool, so start() and stop() must not run at
    // the same time.
    if (!impl_ || !impl_->running) return;
    Impl& impl = *impl_;
    impl.running = false;
    impl.state->stopping = true;
    // An Asio object must not be used from two threads at once, so the close and the cancels run
    // on loop 0. The reference to impl stays valid because the threads are joined before stop()
    // returns.
    net::post(*impl.loops[0], [&impl] {
        beast::error_code ignored;
        impl.acceptor->close(ignored);
        impl.acceptRetry->cancel();
        impl.sweepTimer->cancel();
    });
    impl.state->stopAllWhenIdle();
    // The loops must still run here, as open sessions need them to finish.
    impl.state->waitUntilAllClosed(std::chrono::steady_clock::now() + kStopGrace);
    impl.workers->stop();
    impl.hashers->stop();
    // Grouped writes answer through the event loops: let them all finish first.
    impl.service->flushWrites();
    impl.keepRunning.clear();
    // Dropping the guards alone would let a loop run until its last connection ended; stop() makes
    // run() return regardless.
    for (auto& loop : impl.loops)
        loop->stop();
    for (auto& thread : impl.threads)
        thread.join();
    impl.threads.clear();
}

int BackendServer::port() const {
    return impl_->port;
}

int BackendServer::ioThreads() const {
    return impl_->ioThreads;
}

int BackendServer::workerThreads() const {
    return impl_->workerThreads;
}

std::string BackendServer::baseUrl() const {
    const bool tls = !impl_->options.tlsCertFile.empty();
    std::string host = impl_->options.bind;
    if (host == "0.0.0.0" || host.empty()) host = "127.0.0.1";
    // An IPv6 address needs brackets to set its colons apart from the port: ::1 on port 8080
    // becomes [::1]:8080.
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    return std::string(tls ? "https://" : "http://") + host + ":" + std::to_string(impl_->port);
}

}  // namespace vantor::backend
