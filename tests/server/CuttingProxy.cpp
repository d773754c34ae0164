/*
 * Relays HTTP requests from loopback clients to a server on another local port, and drops a
 * client's connection once its second request has been answered, without handing that answer on.
 * The constructor opens the listener and starts the accepting thread, which gives each client a
 * thread running the relay loop. Accepting thread and destructor share the socket and thread lists
 * under one mutex, and an atomic flag tells the loops to end. Accepting has to stop before the
 * relays are joined.
 */
#include "tests/server/CuttingProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace vantor::testing {
namespace {

int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One HTTP message (headers and a Content-Length body) from `fd`, after what `buffer` holds;
// empty when the peer closed first or 5 s passed.
std::string readMessage(int fd, std::string& buffer) {
    for (;;) {
        const auto end = buffer.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::string head = buffer.substr(0, end);
            std::transform(head.begin(), head.end(), head.begin(),
                           [](unsigned char c) { return std::tolower(c); });
            std::size_t length = 0;
            // The header name is 15 characters long, so the number starts there, and stoul skips a
            // space before it. Without the header the length stays 0 and the message ends at the
            // blank line.
            if (const auto at = head.find("content-length:"); at != std::string::npos)
                length = std::stoul(head.substr(at + 15));
            if (buffer.size() >= end + 4 + length) {
                std::string message = buffer.substr(0, end + 4 + length);
                // Bytes past this message stay in the buffer for the next call, since one recv can
                // bring more than one message.
                buffer.erase(0, message.size());
                return message;
            }
        }
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 5000) <= 0) return {};
        char chunk[4096];
        const ssize_t got = recv(fd, chunk, sizeof chunk, 0);
        if (got <= 0) return {};
        buffer.append(chunk, static_cast<std::size_t>(got));
    }
}

bool sendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        const ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

CuttingProxy::CuttingProxy(int serverPort) : serverPort_(serverPort) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener_, 16) != 0)
        throw std::runtime_error("the proxy cannot listen");
    // The bind asked for port 0, so the kernel chose a free one; this reads back which.
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
}

CuttingProxy::~CuttingProxy() {
    stopping_ = true;
    // Wakes the accepting thread from its poll. The descriptor is closed after the join, so its
    // number cannot be reused while that thread still polls it.
    shutdown(listener_, SHUT_RDWR);
    acceptor_.join();
    close(listener_);
    std::lock_guard lock(mutex_);
    // Ends reads on the client sockets, so a relay waiting for a request need not sit out its 5 s
    // poll before the join.
    for (int fd : sockets_)
        shutdown(fd, SHUT_RDWR);
    for (auto& connection : connections_)
        connection.join();
}

void CuttingProxy::acceptLoop() {
    while (!stopping_) {
        pollfd ready{listener_, POLLIN, 0};
        if (poll(&ready, 1, 100) <= 0) continue;
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(mutex_);
        sockets_.push_back(client);
        connections_.emplace_back([this, client] { serve(client); });
    }
}

void CuttingProxy::serve(int client) {
    const int server = connectTo(serverPort_);
    std::string fromClient;
    std::string fromServer;
    for (int request = 1; server >= 0 && !stopping_; ++request) {
        const std::string message = readMessage(client, fromClient);
        if (message.empty() || !sendAll(server, message)) break;
        // Counted before the reply is awaited, so a request whose answer is dropped counts too:
        // two requests on one connection give 2, though the client hears one answer.
        ++forwarded_;
        const std::string reply = readMessage(server, fromServer);
        if (reply.empty()) break;
        // The server has answered, so it applied the request; the client never hears of it.
        if (request >= 2) break;
        if (!sendAll(client, reply)) break;
    }
    if (server >= 0) close(server);
    shutdown(client, SHUT_RDWR);
}

}  // namespace vantor::testing
