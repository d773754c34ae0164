#pragma once
// Counts open connections in total and per client address. A connection over either cap is
// closed as soon as it is accepted, so a flood of connections from one address cannot take
// the sockets and memory that other players' connections need.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace vantor::backend {

class ConnectionLimits {
public:
    ConnectionLimits(std::size_t maxTotal, std::size_t maxPerAddress)
        : maxTotal_(maxTotal), maxPerAddress_(maxPerAddress) {}

    // Held by a connection for its life; releases its place when destroyed.
    class Slot {
    public:
        Slot(ConnectionLimits& limits, std::string address)
            : limits_(limits), address_(std::move(address)) {}
        ~Slot() { limits_.release(address_); }
        Slot(const Slot&) = delete;
        Slot& operator=(const Slot&) = delete;
        const std::string& address() const { return address_; }

    private:
        ConnectionLimits& limits_;
        std::string address_;
    };

    // A slot for a new connection from `address`, or nullptr when a cap is reached.
    std::unique_ptr<Slot> tryOpen(const std::string& address);
    std::size_t open() const;

private:
    void release(const std::string& address);

    const std::size_t maxTotal_;
    const std::size_t maxPerAddress_;
    mutable std::mutex mutex_;
    std::size_t total_ = 0;
    std::unordered_map<std::string, std::size_t> perAddress_;
};

}  // namespace vantor::backend
