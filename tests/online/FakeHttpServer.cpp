/*
 * Plays an HTTP server on the loopback address, with one thread that accepts connections and
 * another for each connection, which handles a single request. Such a thread reads the whole
 * request, counts it, copies the reply for its path under the mutex, then sends it or holds the
 * connection in silence. Every wait for input also watches the stop pipe, so closing its write end
 * wakes all threads at once. Routes may be added or changed while the server runs.
 */
#include "tests/online/FakeHttpServer.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace vantor::testing {

namespace {

const char* reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 404:
            return "Not Found";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        // Other statuses, such as the 418 of the client tests, still get a complete status line.
        default:
            return "Whatever";
    }
}

}  // namespace

FakeHttpServer::FakeHttpServer() {
    if (::pipe(stopPipe_) != 0) throw std::runtime_error("pipe");
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system pick a free one, so servers running at the same
    // time do not collide.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 64) != 0) {
        throw std::runtime_error("cannot listen on 127.0.0.1");
    }
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // The chosen port is known only after binding, and it comes back in network byte order.
    port_ = ntohs(address.sin_port);
    // Started last, because the loop uses the listener and the pipe at once.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

FakeHttpServer::~FakeHttpServer() {
    ::close(stopPipe_[1]);  // every loop polls the read end: EOF there means stop
    // The acceptor must end first: it alone adds to connections_, so the list is stable only after
    // this join.
    acceptor_.join();
    for (auto& connection : connections_)
        connection.join();
    ::close(stopPipe_[0]);
    ::close(listener_);
}

void FakeHttpServer::route(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    routes_[path] = std::move(reply);
}

void FakeHttpServer::acceptLoop() {
    for (;;) {
        pollfd waits[2] = {{listener_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        // A failed wait, for instance one interrupted by a signal, is simply tried again.
        if (::poll(waits, 2, -1) < 0) continue;
        // A closed pipe reports a hang-up even though only POLLIN was asked for, so any event here
        // means stop.
        if (waits[1].revents) return;
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        connections_.emplace_back([this, connection] { serve(connection); });
    }
}

// Owns the socket it is given and closes it on every way out.
void FakeHttpServer::serve(int connection) {
    std::string request;
    size_t bodyStart = std::string::npos;
    size_t wanted = 0;
    // Reads the head, then as many body bytes as Content-Length says.
    while (bodyStart == std::string::npos || request.size() < bodyStart + wanted) {
        pollfd waits[2] = {{connection, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        ::poll(waits, 2, -1);
        if (waits[1].revents) {
            ::close(connection);
            return;
        }
        char buffer[4096];
        const ssize_t got = ::read(connection, buffer, sizeof buffer);
        // The client hung up or the read failed before the request was whole, so it is not
        // counted.
        if (got <= 0) {
            ::close(connection);
            return;
        }
        request.append(buffer, static_cast<size_t>(got));
        if (bodyStart == std::string::npos) {
            const size_t end = request.find("\r\n\r\n");
            // The head may arrive in several pieces, so reading goes on until its closing blank
            // line is there.
            if (end == std::string::npos) continue;
            bodyStart = end + 4;
            // Both spellings are 15 characters long, the offset at which the number is read. A
            // match beyond the head is ignored, as it would belong to the body. Without the header
            // no body is expected.
            for (const char* name : {"Content-Length:", "content-length:"}) {
                const size_t at = request.find(name);
                if (at != std::string::npos && at < end)
                    wanted = std::strtoul(request.c_str() + at + 15, nullptr, 10);
            }
        }
    }
    ++requests_;
    const size_t space = request.find(' ');
    // For "GET /slow HTTP/1.1" the spaces are at 3 and 9, so 5 characters from position 4 give
    // "/slow".
    const std::string path = request.substr(space + 1, request.find(' ', space + 1) - space - 1);
    Reply reply{404, "", "text/plain", false};
    {
        // The reply is copied so that the lock is not held during a slow send or a long silence.
        std::lock_guard lock(mutex_);
        if (auto it = routes_.find(path); it != routes_.end()) reply = it->second;
    }
    if (reply.silent) {
        // Hold the connection open, saying nothing, until the server stops.
        pollfd wait{stopPipe_[0], POLLIN, 0};
        ::poll(&wait, 1, -1);
        ::close(connection);
        return;
    }
    std::string response = "HTTP/1.1 " + std::to_string(reply.status) + " " +
                           reasonOf(reply.status) + "\r\nContent-Type: " + reply.contentType +
                           "\r\nContent-Length: " + std::to_string(reply.body.size()) +
                           "\r\nConnection: close\r\n\r\n" + reply.body;
    size_t sent = 0;
    while (sent < response.size()) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has already hung up into an error instead of a signal that would end the test process.
        const ssize_t wrote =
            ::send(connection, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0) break;
        sent += static_cast<size_t>(wrote);
    }
    ::close(connection);
}

}  // namespace vantor::testing
