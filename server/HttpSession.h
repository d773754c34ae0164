#pragma once
// One client connection on an event loop: reads requests one after another (keep-alive), each
// under the server's time and size limits, hands each call to the worker pool and writes the
// reply when the pool is done. Nothing here blocks its I/O thread.
//
// Time limits: `idle` for the first byte of a request, `header` from there to the end of the
// header, `body` for the body, `write` for the reply. A slow client is dropped, not waited for.
// The body limit is applied by the parser as bytes arrive, chunked or not.

#include "server/BackendService.h"
#include "server/Clock.h"
#include "server/ConnectionLimits.h"
#include "server/HttpRequestRules.h"
#include "server/StaticFiles.h"
#include "server/WorkerPool.h"

#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <unordered_map>

namespace vantor::backend {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

struct HttpLimits {
    std::chrono::milliseconds idle{5000};
    std::chrono::milliseconds header{10000};
    std::chrono::milliseconds body{30000};
    std::chrono::milliseconds write{30000};
    std::size_t maxHeaderBytes = 16 * 1024;
    std::size_t maxBodyBytes = 1 << 20;
};

class HttpSessionBase {
public:
    virtual ~HttpSessionBase() = default;
    // From any thread: closes the connection now unless a call of it is in flight, in which
    // case it closes after that reply.
    virtual void stopWhenIdle() = 0;
};

// What every connection shares with the server, and the list of open connections that stop()
// needs to close the idle ones.
class HttpServerState {
public:
    HttpServerState(BackendService& service, WorkerPool& workers, WorkerPool& hashers,
                    HttpLimits limits)
        : service(service), workers(workers), hashers(hashers), limits(limits) {}

    BackendService& service;
    WorkerPool& workers;
    WorkerPool& hashers;  // the calls that hash a password, on threads of their own
    const HttpLimits limits;
    const StaticFiles* files = nullptr;  // the web game's folder, when the server serves one
    std::atomic<bool> stopping{false};

    void add(const std::shared_ptr<HttpSessionBase>& session);
    void remove(HttpSessionBase* session);
    void stopAllWhenIdle();
    // True when every connection closed before `deadline`.
    bool waitUntilAllClosed(std::chrono::steady_clock::time_point deadline);

private:
    std::mutex mutex_;
    std::condition_variable allClosed_;
    std::unordered_map<HttpSessionBase*, std::weak_ptr<HttpSessionBase>> sessions_;
};

template <class Stream>
class HttpSession : public HttpSessionBase,
                    public std::enable_shared_from_this<HttpSession<Stream>> {
    static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

public:
    HttpSession(Stream stream, HttpServerState& server,
                std::unique_ptr<ConnectionLimits::Slot> slot)
        : stream_(std::move(stream)),
          server_(server),
          slot_(std::move(slot)),
          buffer_(kMaxBufferedBytes),
          delay_(beast::get_lowest_layer(stream_).get_executor()) {}
    ~HttpSession() override { server_.remove(this); }

    // On the connection's own I/O thread.
    void start() {
        server_.add(this->shared_from_this());
        if constexpr (kTls) {
            lowest().expires_after(server_.limits.header);
            stream_.async_handshake(net::ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (ec) return self->close();
                                        self->waitForRequest();
                                    });
        } else {
            waitForRequest();
        }
    }

    void stopWhenIdle() override {
        net::post(lowest().get_executor(), [self = this->shared_from_this()] {
            if (!self->busy_) self->close();
        });
    }

private:
    // The read buffer holds a header and one read of the body at most.
    static constexpr std::size_t kMaxBufferedBytes = 128 * 1024;
    static constexpr std::size_t kReadBytes = 16 * 1024;
    // After an error reply that closes the connection, what the client still sends is read
    // and dropped for a moment, so it sees the reply instead of a reset.
    static constexpr std::size_t kMaxLingerBytes = 8 << 20;
    static constexpr std::chrono::milliseconds kLinger{2000};

    beast::tcp_stream& lowest() { return beast::get_lowest_layer(stream_); }

    void waitForRequest() {
        busy_ = false;
        if (closed_ || server_.stopping) return close();
        if (buffer_.size() > 0) return readHeader();  // a pipelined request is already here
        lowest().expires_after(server_.limits.idle);
        stream_.async_read_some(
            buffer_.prepare(kReadBytes),
            [self = this->shared_from_this()](beast::error_code ec, std::size_t bytes) {
                if (ec) return self->close();
                self->buffer_.commit(bytes);
                self->readHeader();
            });
    }

    void readHeader() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(server_.limits.maxHeaderBytes));
        parser_->body_limit(server_.limits.maxBodyBytes);
        lowest().expires_after(server_.limits.header);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](
                                    beast::error_code ec, std::size_t) { self->onHeader(ec); });
    }

    static bool isDisconnect(const beast::error_code& ec) {
        return ec == http::error::end_of_stream || ec == net::error::operation_aborted ||
               ec == beast::error::timeout || ec == net::error::eof ||
               ec == net::error::connection_reset || ec == net::ssl::error::stream_truncated;
    }

    void onHeader(beast::error_code ec) {
        if (closed_ || isDisconnect(ec)) return close();
        if (ec == http::error::body_limit) {
            // A Content-Length over the limit fails at the header already; a wrong path
            // still answers 404 first.
            if (auto refusal = refuseHeader(parser_->get().base(), parser_->chunked()))
                return reply(std::move(*refusal), true);
            return refuseBodyTooLarge();
        }
        if (ec)
            return reply(
                BackendService::errorReply(ErrorName::InvalidRequest, "Malformed HTTP request"),
                true);
        const auto& header = parser_->get().base();
        keepAlive_ = parser_->get().keep_alive();
        if (isTimeRequest(header)) return replyTime(header.method() == http::verb::head);
        if (const StaticFile* file = fileRequested(header)) return replyFile(*file, header);
        if (auto refusal = refuseHeader(header, parser_->chunked())) {
            // A refused request's body is not read; the connection goes with it.
            return reply(std::move(*refusal),
                         !parser_->is_done() || !keepAlive_ || refusal->httpStatus != 404);
        }
        if (parser_->is_done()) return onRequest();
        if (beast::iequals(header[http::field::expect], "100-continue")) {
            continueResponse_.emplace(http::status::continue_, 11);
            lowest().expires_after(server_.limits.write);
            return http::async_write(
                stream_, *continueResponse_,
                [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                    if (ec) return self->close();
                    self->readBody();
                });
        }
        readBody();
    }

    void readBody() {
        lowest().expires_after(server_.limits.body);
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->onBody(ec);
                         });
    }

    void onBody(beast::error_code ec) {
        if (closed_ || isDisconnect(ec)) return close();
        if (ec == http::error::body_limit) return refuseBodyTooLarge();
        if (ec)
            return reply(
                BackendService::errorReply(ErrorName::InvalidRequest, "Malformed HTTP request"),
                true);
        onRequest();
    }

    void refuseBodyTooLarge() {
        reply(BackendService::errorReply(ErrorName::BodyTooLarge,
                                         "The request body is larger than 1 MiB"),
              true);
    }

    void onRequest() {
        busy_ = true;
        auto request = parser_->release();
        parser_.reset();
        const std::string_view target(request.target().data(), request.target().size());
        callName_ = std::string(clientCallName(target).value_or(std::string_view()));
        ServiceRequest call{callName_, ticketOf(request.base()), std::move(request.body()),
                            slot_->address(), requestIdOf(request.base())};
        // The hot reads usually come straight from memory; only the rest goes to a worker.
        if (auto answer = server_.service.answerFromMemory(call))
            return reply(std::move(*answer), !keepAlive_);
        dispatch(std::move(call));
    }

    void dispatch(ServiceRequest call) {
        // Writes run where they commit, and answer from there.
        auto self = this->shared_from_this();
        auto answerHere = [self](ServiceReply answer) {
            net::post(self->lowest().get_executor(), [self, answer = std::move(answer)]() mutable {
                self->reply(std::move(answer), !self->keepAlive_);
            });
        };
        if (server_.service.submitGroupedWrite(call, answerHere)) return;
        // On a shared database the hot reads need the data's version from it: read together.
        if (server_.service.submitVersionedRead(call, answerHere, [self](ServiceRequest request) {
                self->runOnWorker(std::move(request));
            }))
            return;
        runOnWorker(std::move(call));
    }

    // May run on any thread: the reply goes through the connection's executor. A password
    // hash takes its own threads: a call that needs none never waits behind one, and when
    // their queue is full a login is refused at once (429) rather than queued.
    void runOnWorker(ServiceRequest call) {
        auto self = this->shared_from_this();
        const bool hashes = BackendService::hashesPassword(call.callName);
        WorkerPool& pool = hashes ? server_.hashers : server_.workers;
        const bool queued = pool.trySubmit([self, call = std::move(call)]() mutable {
            ServiceReply answer = self->server_.service.handle(call);
            net::post(self->lowest().get_executor(),
                      [self, answer = std::move(answer), call = std::move(call)]() mutable {
                          if (answer.rerunAfterMs > 0)
                              return self->rerunLater(std::move(call), answer.rerunAfterMs);
                          self->reply(std::move(answer), !self->keepAlive_);
                      });
        });
        if (queued) return;
        ServiceReply busy =
            hashes ? BackendService::errorReply(
                         ErrorName::APIClientRequestRateLimitExceeded,
                         "The server is busy with logins; try again in a moment.")
                   : BackendService::errorReply(ErrorName::ServiceUnavailable,
                                                "The server is busy; try again shortly.");
        if (hashes) busy.retryAfterSeconds = 1;
        net::post(lowest().get_executor(), [self, busy = std::move(busy)]() mutable {
            self->reply(std::move(busy), !self->keepAlive_);
        });
    }

    // The call asked to be run again later (a slowed login): a timer, no thread, meanwhile.
    void rerunLater(ServiceRequest call, std::int64_t afterMs) {
        if (closed_) return;
        call.delayedMs += afterMs;
        delay_.expires_after(std::chrono::milliseconds(afterMs));
        delay_.async_wait([self = this->shared_from_this(),
                           call = std::move(call)](beast::error_code ec) mutable {
            if (ec || self->closed_) return self->close();
            self->dispatch(std::move(call));
        });
    }

    // GET or HEAD /time: the server's clock in a standard Date header (and as ISO text in the
    // body), the game's network time. Answered on the I/O thread: it reads only the clock.
    static bool isTimeRequest(const RequestHeader& header) {
        const std::string_view target(header.target().data(), header.target().size());
        return target.substr(0, target.find('?')) == "/time" &&
               (header.method() == http::verb::get || header.method() == http::verb::head);
    }

    void replyTime(bool headOnly) {
        const std::int64_t now = server_.service.now();
        std::string body = isoTime(now) + "\n";
        response_.emplace(http::status::ok, 11);
        response_->set(http::field::date, httpDate(now));
        response_->set(http::field::cache_control, "no-store");
        response_->set(http::field::content_type, "text/plain");
        if (headOnly)
            response_->content_length(body.size());
        else
            response_->body() = std::move(body);
        // A body sent with the request is not read; the connection goes with it.
        const bool closeAfter = !parser_->is_done() || !keepAlive_;
        response_->keep_alive(!closeAfter);
        if (!headOnly) response_->prepare_payload();
        send(*response_, closeAfter);
    }

    // GET or HEAD of a file of the web game's folder; the calls' paths are never files.
    const StaticFile* fileRequested(const RequestHeader& header) const {
        if (!server_.files) return nullptr;
        if (header.method() != http::verb::get && header.method() != http::verb::head)
            return nullptr;
        const std::string_view target(header.target().data(), header.target().size());
        if (clientCallName(target) || target.substr(0, 8) == "/Client/") return nullptr;
        return server_.files->find(target);
    }

    // The page runs threads (shared memory), which a browser allows only to a page isolated
    // from other origins: the two isolation headers go with every file.
    void replyFile(const StaticFile& file, const RequestHeader& header) {
        const bool headOnly = header.method() == http::verb::head;
        fileResponse_.emplace(http::status::ok, 11);
        auto& response = *fileResponse_;
        response.set(http::field::content_type, file.contentType);
        response.set(http::field::cache_control, "no-cache");
        response.set(http::field::etag, file.etag);
        response.set(http::field::vary, "Accept-Encoding");
        response.set("Cross-Origin-Opener-Policy", "same-origin");
        response.set("Cross-Origin-Embedder-Policy", "require-corp");
        response.set("Cross-Origin-Resource-Policy", "same-origin");
        const bool unchanged = header[http::field::if_none_match] == file.etag;
        const auto accept = header[http::field::accept_encoding];
        const StaticBody body =
            StaticFiles::choose(file, std::string_view(accept.data(), accept.size()));
        if (unchanged) {
            response.result(http::status::not_modified);
        } else {
            if (!body.encoding.empty())
                response.set(http::field::content_encoding,
                             beast::string_view(body.encoding.data(), body.encoding.size()));
            if (headOnly)
                response.content_length(body.bytes->size());
            else
                response.body() = {body.bytes->data(), body.bytes->size()};
        }
        const bool closeAfter = !parser_->is_done() || !keepAlive_;
        response.keep_alive(!closeAfter);
        if (!headOnly && !unchanged) response.prepare_payload();
        send(response, closeAfter);
    }

    void reply(ServiceReply answer, bool closeAfter) {
        if (closed_) return;
        response_.emplace(static_cast<http::status>(answer.httpStatus), 11);
        response_->set(http::field::content_type, "application/json");
        if (answer.retryAfterSeconds > 0)
            response_->set(http::field::retry_after, std::to_string(answer.retryAfterSeconds));
        response_->body() = std::move(answer.body);
        response_->keep_alive(!closeAfter);
        response_->prepare_payload();
        send(*response_, closeAfter);
    }

    template <class Message>
    void send(Message& message, bool closeAfter) {
        busy_ = true;
        // Only a reply that leaves part of the request unread needs the linger.
        const bool linger = closeAfter && parser_ && !parser_->is_done();
        lowest().expires_after(server_.limits.write);
        http::async_write(stream_, message,
                          [self = this->shared_from_this(), closeAfter, linger](
                              beast::error_code ec, std::size_t) {
                              self->response_.reset();
                              self->fileResponse_.reset();
                              if (ec) return self->close();
                              if (linger) return self->lingerThenClose();
                              if (closeAfter) return self->close();
                              self->waitForRequest();
                          });
    }

    void lingerThenClose() {
        busy_ = false;
        beast::error_code ignored;
        lowest().socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
        buffer_.consume(buffer_.size());
        lingerUntil_ = std::chrono::steady_clock::now() + kLinger;
        lowest().expires_at(lingerUntil_);
        drain();
    }

    void drain() {
        lowest().async_read_some(
            buffer_.prepare(kReadBytes),
            [self = this->shared_from_this()](beast::error_code ec, std::size_t bytes) {
                self->lingered_ += bytes;
                if (ec || self->closed_ || self->lingered_ > kMaxLingerBytes) return self->close();
                self->drain();
            });
    }

    void close() {
        if (closed_) return;
        closed_ = true;
        beast::error_code ignored;
        lowest().socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
        lowest().close();
    }

    Stream stream_;
    HttpServerState& server_;
    std::unique_ptr<ConnectionLimits::Slot> slot_;
    beast::flat_buffer buffer_;
    net::steady_timer delay_;
    std::optional<http::request_parser<http::string_body>> parser_;
    std::optional<http::response<http::empty_body>> continueResponse_;
    std::optional<http::response<http::string_body>> response_;
    // A file's reply points into the server's copy of the folder instead of copying it.
    std::optional<http::response<http::span_body<const char>>> fileResponse_;
    std::string callName_;
    bool keepAlive_ = true;
    bool busy_ = false;  // a call is in flight or its reply is being written
    bool closed_ = false;
    std::size_t lingered_ = 0;
    std::chrono::steady_clock::time_point lingerUntil_;
};

}  // namespace vantor::backend
