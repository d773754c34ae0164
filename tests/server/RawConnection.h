#pragma once
// A bare TCP connection to the test server, for what an HTTP client library will not send:
// headers one line at a time, hand-made framing, bodies without end.

#include <chrono>
#include <string>

namespace vantor::testing {

class RawConnection {
public:
    // From `source`, any address of 127.0.0.0/8, so one test can be many clients.
    explicit RawConnection(int port, const std::string& source = "127.0.0.1");
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    // False once the server has closed or reset the connection.
    bool send(const std::string& bytes);
    // What arrives within `wait` (until the first reply is complete, if it has a length).
    std::string receive(std::chrono::milliseconds wait = std::chrono::milliseconds(3000));
    // True when the server closes the connection within `wait`.
    bool closedWithin(std::chrono::milliseconds wait);
    int fd() const { return fd_; }

private:
    int fd_ = -1;
};

// "POST /Client/<call>" with a JSON body and, when given, a ticket and a request id.
std::string rawCall(const std::string& call, const std::string& body,
                    const std::string& ticket = {}, const std::string& requestId = {});

// The status code of the first reply in `bytes`; 0 when there is none.
int statusOf(const std::string& bytes);

}  // namespace vantor::testing
