// The HTTP layer under clients that misbehave: slow or idle connections are dropped while
// others are served, bodies are cut off at the limit as they arrive, ambiguous framing and
// doubled ticket headers are refused, and the connection caps hold.

#include "tests/server/RawConnection.h"
#include "tests/server/TestServer.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <memory>
#include <thread>
#include <vector>

namespace vantor::testing {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

// Resident memory of this process (the test server runs in it).
std::size_t residentBytes() {
    // The first two fields of statm are the total program size and the resident size, both in
    // pages; the first is read only to get past it. Both start at zero, so a file that cannot be
    // opened gives 0.
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    // Pages to bytes: 5000 resident pages of 4096 bytes are 20480000 bytes.
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

TEST(HttpLimits, SlowHeaderClientsAreDroppedWhileANormalRequestIsServed) {
    TestServer server(
        {}, {}, [](backend::BackendServerOptions& options) { options.headerTimeoutMs = 300; });
    const Player ann = server.registerPlayer("ann");
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 50; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server.port()));
        // Only the request line is sent. No blank line ever follows, so the header stays
        // unfinished and the header timeout applies.
        slow.back()->send("POST /Client/GetUserData HTTP/1.1\r\n");
    }
    // They trickle one header line each 100 ms, which would keep them alive for ever if the
    // time limit counted from the last byte.
    bool allDropped = false;
    // Thirty rounds last at least 3 s, ten times the 300 ms timeout; the loop ends early in the
    // first round in which no send succeeds.
    for (int round = 0; round < 30 && !allDropped; ++round) {
        std::this_thread::sleep_for(100ms);
        // Assumed anew each round and disproved by one successful send. A send can still succeed
        // just after the peer has closed, so a drop may show up a round late.
        allDropped = true;
        for (auto& connection : slow)
            if (connection->send("X-Slow: " + std::to_string(round) + "\r\n")) allDropped = false;
        // Round 1 comes about 200 ms after the headers began, before the 300 ms limit, so the
        // normal call competes with slow connections that are still open.
        if (round == 1) {
            const Reply reply = server.call("GetUserData", json::object(), ann);
            EXPECT_EQ(reply.status, 200) << reply.body;
        }
    }
    for (auto& connection : slow)
        EXPECT_TRUE(connection->closedWithin(1000ms));
    EXPECT_EQ(server.call("GetUserData", json::object(), ann).status, 200);
}

TEST(HttpLimits, AnIdleKeepAliveConnectionIsClosedAfterItsTimeout) {
    TestServer server({}, {},
                      [](backend::BackendServerOptions& options) { options.keepAliveSeconds = 1; });
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.send(rawCall("GetCatalogItems", "{}")));
    EXPECT_EQ(statusOf(connection.receive()), 401);  // answered, and kept open
    // 300 ms is well inside the 1 s keep-alive time, so a close here would mean the connection was
    // not kept at all; the 3 s below leave room for a late timer.
    EXPECT_FALSE(connection.closedWithin(300ms));
    EXPECT_TRUE(connection.closedWithin(3000ms));
}

TEST(HttpLimits, AChunkedBodyOverTheLimitIsRefusedAsItArrivesWithoutBufferingIt) {
    TestServer server;
    // Measured once the server is up, so that its start does not count as growth. The client runs
    // in this process too, so its own chunk is part of the later figure.
    const std::size_t residentBefore = residentBytes();
    RawConnection connection(server.port());
    ASSERT_TRUE(connection.send(
        "POST /Client/UpdateUserData HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // Chunk sizes are hexadecimal: 10000 announces 65536 bytes, the 0x10000 in the string. With
    // the size line and line ends a chunk is 65545 bytes.
    const std::string chunk = "10000\r\n" + std::string(0x10000, 'x') + "\r\n";
    constexpr std::size_t kOffered = 256u << 20;  // what the client would send
    std::size_t sent = 0;
    std::string reply;
    while (sent < kOffered) {
        // A poll with no wait only asks whether an answer or a close has arrived; until then the
        // client keeps sending, as one that ignores the limit would.
        pollfd ready{connection.fd(), POLLIN, 0};
        if (::poll(&ready, 1, 0) > 0) {
            reply = connection.receive(1000ms);
            break;
        }
        if (!connection.send(chunk)) break;
        sent += chunk.size();
    }
    // A failed send leaves the loop without reading, yet the refusal may already be waiting in the
    // socket.
    if (reply.empty()) reply = connection.receive(1000ms);
    EXPECT_EQ(statusOf(reply), 413) << reply.substr(0, 200);
    EXPECT_NE(reply.find("BodyTooLarge"), std::string::npos);
    // Refused near the 1 MiB limit (plus what sits in socket buffers and the short linger),
    // not after the whole body.
    EXPECT_LT(sent, 32u << 20);
    EXPECT_TRUE(connection.closedWithin(5000ms));
    // The growth allowed is far below the 256 MiB on offer, so a server that collected the whole
    // body before refusing it would fail here.
    EXPECT_LT(residentBytes(), residentBefore + (24u << 20));
}

TEST(HttpLimits, AmbiguousFramingAndDoubledTicketHeadersAreRefusedWith400) {
    TestServer server;
    const Player bob = server.registerPlayer("bob");
    // If a refused request were carried out all the same, it would leave the key k in bob's data,
    // which is checked after the cases.
    const std::string body = R"({"Data":{"k":"smuggled"}})";
    const std::string length = std::to_string(body.size());
    // Ends without the blank line, so that each case can add its own headers and close the header
    // itself.
    const std::string start = "POST /Client/UpdateUserData HTTP/1.1\r\nHost: x\r\n";
    const std::string ticket = "X-Authorization: " + bob.ticket + "\r\n";
    const std::string older = "X-Authentication: " + bob.ticket + "\r\n";
    char chunkSize[16];  // chunk sizes are hexadecimal
    // The body is 25 bytes, written as 19; a decimal 25 would be read as 37 bytes and spoil the
    // framing.
    std::snprintf(chunkSize, sizeof chunkSize, "%zx", body.size());
    // The parentheses build a std::string first; without them two character pointers would be
    // added, which does not compile. The zero-size chunk ends the body.
    const std::string chunked = chunkSize + ("\r\n" + body + "\r\n0\r\n\r\n");
    struct Case {
        const char* what;
        std::string request;
    } cases[] = {
        {"Content-Length and Transfer-Encoding", start + ticket + "Content-Length: " + length +
                                                     "\r\nTransfer-Encoding: chunked\r\n\r\n" +
                                                     chunked},
        {"Transfer-Encoding and Content-Length",
         start + ticket + "Transfer-Encoding: chunked\r\nContent-Length: " + length + "\r\n\r\n" +
             chunked},
        {"two Content-Length headers", start + ticket + "Content-Length: " + length +
                                           "\r\nContent-Length: " + length + "\r\n\r\n" + body},
        {"two different Content-Length values",
         start + ticket + "Content-Length: " + length + "\r\nContent-Length: 3\r\n\r\n" + body},
        {"a transfer coding other than chunked",
         start + ticket + "Transfer-Encoding: gzip\r\n\r\n" + body},
        {"a list of transfer codings ending in chunked",
         start + ticket + "Transfer-Encoding: gzip, chunked\r\n\r\n" + chunked},
        {"two Transfer-Encoding headers", start + ticket +
                                              "Transfer-Encoding: chunked\r\nTransfer-Encoding: "
                                              "chunked\r\n\r\n" +
                                              chunked},
        {"a chunked body on HTTP/1.0", "POST /Client/UpdateUserData HTTP/1.0\r\nHost: x\r\n" +
                                           ticket + "Transfer-Encoding: chunked\r\n\r\n" + chunked},
        {"a Content-Length list of one value twice",
         start + ticket + "Content-Length: " + length + ", " + length + "\r\n\r\n" + body},
        {"two X-Authorization headers",
         start + ticket + ticket + "Content-Length: " + length + "\r\n\r\n" + body},
        {"X-Authorization and X-Authentication",
         start + ticket + older + "Content-Length: " + length + "\r\n\r\n" + body},
        {"two X-Authentication headers",
         start + older + older + "Content-Length: " + length + "\r\n\r\n" + body},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new connection for each case, so that unread bytes of a refused request cannot run
        // into the next one.
        RawConnection connection(server.port());
        ASSERT_TRUE(connection.send(c.request));
        const std::string reply = connection.receive();
        EXPECT_EQ(statusOf(reply), 400) << reply;
        // The quotes are part of the search, so only the complete JSON string matches, not a
        // longer name containing it.
        EXPECT_NE(reply.find("\"InvalidRequest\""), std::string::npos) << reply;
    }
    // Has to come before the two accepted requests below, since those do write the key.
    EXPECT_TRUE(server.call("GetUserData", json::object(), bob).data()["Data"].empty());
    // One header of each kind, well framed, goes through.
    RawConnection connection(server.port());
    // Shows that the body, its length and the older ticket header are accepted on their own, so
    // the refusals above come from the combinations.
    ASSERT_TRUE(connection.send(start + older + "Content-Length: " + length + "\r\n\r\n" + body));
    EXPECT_EQ(statusOf(connection.receive()), 200);
    // So does a lone chunked coding, in any case.
    RawConnection chunkedConnection(server.port());
    ASSERT_TRUE(
        chunkedConnection.send(start + ticket + "Transfer-Encoding: Chunked\r\n\r\n" + chunked));
    EXPECT_EQ(statusOf(chunkedConnection.receive()), 200);
}

TEST(HttpLimits, ConnectionsOverTheCapPerAddressAreRefusedAndServedOnesKeepWorking) {
    TestServer server({}, {}, [](backend::BackendServerOptions& options) {
        options.maxConnectionsPerAddress = 4;
    });
    std::vector<std::unique_ptr<RawConnection>> open;
    for (int i = 0; i < 4; ++i) {
        open.push_back(std::make_unique<RawConnection>(server.port()));
        ASSERT_TRUE(open.back()->send(rawCall("GetCatalogItems", "{}")));
        // Waiting for the answer makes sure the server has taken in this connection before the
        // next one opens, so all four count when the fifth arrives.
        ASSERT_EQ(statusOf(open.back()->receive()), 401);
    }
    // The fifth connection sends nothing, so its close cannot be the end of an answered request.
    RawConnection refused(server.port());
    EXPECT_TRUE(refused.closedWithin(2000ms));
    for (auto& connection : open) {
        ASSERT_TRUE(connection->send(rawCall("GetCatalogItems", "{}")));
        EXPECT_EQ(statusOf(connection->receive()), 401);
    }
    // Destroying the last connection closes it and brings the count to three, one below the cap.
    open.pop_back();
    std::this_thread::sleep_for(100ms);  // the server sees the close
    RawConnection again(server.port());
    ASSERT_TRUE(again.send(rawCall("GetCatalogItems", "{}")));
    // An answer instead of a close shows that the place of a closed connection is given back.
    EXPECT_EQ(statusOf(again.receive()), 401);
}

}  // namespace
}  // namespace vantor::testing
