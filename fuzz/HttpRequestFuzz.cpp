// The server's request reader and its call table under arbitrary bytes: the bytes are one
// request as a connection reads it (Beast's parser with the server's header and body limits,
// then the rules of the header), and a request that gets through runs its call against a
// real SQLite store. Nothing crashes, every reply is a JSON envelope, and none is a 500 (a
// fault of the server). A ticket header of "@" stands for the session of a registered player,
// so the seeds reach every call.

#include "server/BackendService.h"
#include "server/HttpRequestRules.h"
#include "server/StoreSelection.h"
#include "server/TitleConfig.h"

#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace http = boost::beast::http;
using namespace vantor::backend;
using nlohmann::json;

constexpr const char* kRegistration =
    R"({"TitleId":"VANTOR","Email":"fuzz@example.com","Username":"fuzz","Password":"secret-fuzz"})";

struct Fixture {
    std::unique_ptr<BackendService> service;
    std::string ticket;
};

Fixture& fixture() {
    static Fixture made = [] {
        Fixture f;
        std::ifstream in(shippedTitleConfigPath());
        json title = json::parse(in);
        // Cheap hashes and no limits: the fuzzer is one client calling as fast as it can.
        title["PasswordHash"] = {{"OpsLimit", 1}, {"MemLimitKiB", 8}};
        title["RateLimit"] = {{"RequestsPerSecond", 0}};
        title["LoginRateLimit"] = {{"PerAccountAndAddress", {{"PerMinute", 0}}},
                                   {"PerAccount", {{"PerMinute", 0}}},
                                   {"PerAddress", {{"PerMinute", 0}}},
                                   {"RegistrationsPerAddress", {{"PerMinute", 0}}}};
        static char dir[] = "/tmp/vantor-fuzz-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        std::atexit([] { std::filesystem::remove_all(dir); });
        OpenedStore opened = openStore({std::string(dir) + "/fuzz.db", 4, false, 64 << 20});
        f.service = std::make_unique<BackendService>(TitleConfig::parse(title.dump()),
                                                     std::move(opened.store), Clock(),
                                                     std::move(opened.limits));
        const ServiceReply registered =
            f.service->handle({"RegisterPlayFabUser", "", kRegistration, "127.0.0.1", ""});
        f.ticket = json::parse(registered.body)["data"]["SessionTicket"];
        return f;
    }();
    return made;
}

void checkReply(const ServiceReply& reply) {
    if (reply.httpStatus == 500) std::abort();
    const json body = json::parse(reply.body, nullptr, false);
    if (!body.is_object() || body.value("code", 0) != reply.httpStatus) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fixture& f = fixture();
    http::request_parser<http::string_body> parser;
    parser.header_limit(16 * 1024);
    parser.body_limit(1 << 20);
    parser.eager(true);
    boost::asio::const_buffer rest(data, size);
    bool headerChecked = false;
    boost::beast::error_code ec;
    while (!parser.is_done()) {
        const std::size_t used = parser.put(rest, ec);
        rest += used;
        if (ec == http::error::need_more) {
            ec = {};
            if (used == 0) break;
        } else if (ec) {
            return 0;  // the server answers 400 (or 413) and closes
        }
        if (parser.is_header_done() && !headerChecked) {
            headerChecked = true;
            if (auto refusal = refuseHeader(parser.get().base(), parser.chunked()))
                return checkReply(*refusal), 0;
        }
        if (rest.size() == 0) break;
    }
    if (!parser.is_done()) return 0;  // the server would wait for the rest, then time out
    auto request = parser.release();
    const std::string_view target(request.target().data(), request.target().size());
    const auto name = clientCallName(target);
    if (!name) std::abort();  // refuseHeader lets only POST /Client/<Call> through
    std::string ticket = ticketOf(request.base());
    if (ticket == "@") ticket = f.ticket;
    checkReply(f.service->handle(
        {*name, ticket, std::move(request.body()), "127.0.0.1", requestIdOf(request.base())}));
    return 0;
}
