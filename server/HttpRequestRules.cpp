/*
 * Applies the rules a request header must meet before its body is read, and extracts the call name
 * and ticket. HttpSession runs refuseHeader first and uses the other two once the request is
 * complete, so ticketOf can expect at most one ticket header.
 */
#include "server/HttpRequestRules.h"

#include <algorithm>
#include <cctype>

namespace vantor::backend {

namespace http = boost::beast::http;

namespace {

constexpr const char* kTicketHeader = "X-Authorization";
constexpr const char* kOlderTicketHeader = "X-Authentication";

}  // namespace

// "/Client/Login?x=1" gives "Login"; "/Client/" and "/Client/a/b" give nullopt. The result is a
// view into target and must not outlive it.
std::optional<std::string_view> clientCallName(std::string_view target) {
    constexpr std::string_view prefix = "/Client/";
    const std::string_view path = target.substr(0, target.find('?'));
    if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size())
        return std::nullopt;
    const std::string_view name = path.substr(prefix.size());
    if (!std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
        return std::nullopt;
    return name;
}

// The path is judged first, so a wrong one answers 404 whatever else is wrong. HttpSession can
// keep the connection open after a 404 but closes it after the other refusals.
std::optional<ServiceReply> refuseHeader(const RequestHeader& header, bool chunked) {
    const std::string_view target(header.target().data(), header.target().size());
    if (header.method() != http::verb::post || !clientCallName(target))
        return BackendService::errorReply(ErrorName::NotFound, "Unknown API call");
    // Two framings of one body are how requests get smuggled past a proxy: refuse, don't pick.
    if (header.count(http::field::content_length) > 1 ||
        (header.count(http::field::transfer_encoding) > 0 && !chunked))
        return BackendService::errorReply(ErrorName::InvalidRequest,
                                          "The request body is framed ambiguously.");
    // Adding the counts also catches the same header sent twice.
    if (header.count(kTicketHeader) + header.count(kOlderTicketHeader) > 1)
        return BackendService::errorReply(ErrorName::InvalidRequest,
                                          "A request carries one session ticket header.");
    return std::nullopt;
}

std::string ticketOf(const RequestHeader& header) {
    auto found = header.find(kTicketHeader);
    if (found == header.end()) found = header.find(kOlderTicketHeader);
    if (found == header.end()) return {};
    return std::string(found->value().data(), found->value().size());
}

}  // namespace vantor::backend
