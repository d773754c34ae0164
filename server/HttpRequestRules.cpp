/*
 * Judges a request from its parsed header alone and reads the call name, session ticket and
 * request id out of it. refuseHeader runs the checks in a fixed order and turns the first failure
 * into the reply; nullopt lets the session go on. ticketOf and requestIdOf check nothing
 * themselves, so they rely on refuseHeader having passed the same header first. Nothing is kept
 * between calls.
 */
#include "server/HttpRequestRules.h"

#include <boost/beast/core/string.hpp>

#include <algorithm>
#include <cctype>

namespace vantor::backend {

namespace beast = boost::beast;
namespace http = beast::http;

namespace {

constexpr const char* kTicketHeader = "X-Authorization";
constexpr const char* kOlderTicketHeader = "X-Authentication";
constexpr const char* kRequestIdHeader = "X-Request-Id";

// The result is a view into the argument, not a copy. For " 42 " first is 1 and the last kept
// index is 2, so the length is 2 - 1 + 1 = 2.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    // All-blank text must leave here: substr throws when its start is npos.
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// One Content-Length of digits alone: "2, 2" is a list a proxy may read another way.
bool plainLength(const RequestHeader& header) {
    // find sees only the first such header; refuseHeader counts repeats itself.
    const auto found = header.find(http::field::content_length);
    if (found == header.end()) return true;
    const std::string_view value = trimmed({found->value().data(), found->value().size()});
    // all_of is true for an empty range, so a blank value needs its own test.
    return !value.empty() &&
           std::all_of(value.begin(), value.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The one transfer coding taken is a lone "chunked" on HTTP/1.1: a list ("gzip, chunked"),
// a second header or chunks on HTTP/1.0 (which has no transfer codings) are all read
// differently by different parsers.
bool plainChunked(const RequestHeader& header) {
    const auto count = header.count(http::field::transfer_encoding);
    if (count == 0) return true;
    // The version is major * 10 + minor, so 11 is HTTP/1.1.
    if (count > 1 || header.version() < 11) return false;
    const auto value = header[http::field::transfer_encoding];
    const std::string_view coding = trimmed({value.data(), value.size()});
    return beast::iequals(beast::string_view(coding.data(), coding.size()), "chunked");
}

}  // namespace

std::optional<std::string_view> clientCallName(std::string_view target) {
    constexpr std::string_view prefix = "/Client/";
    // Without a '?' find gives npos and substr keeps the whole target. The returned name points
    // into target, which must outlive it.
    const std::string_view path = target.substr(0, target.find('?'));
    // A path shorter than the prefix just compares unequal, and a bare "/Client/" has no name to
    // return.
    if (path.substr(0, prefix.size()) != prefix || path.size() == prefix.size())
        return std::nullopt;
    const std::string_view name = path.substr(prefix.size());
    // A further '/' fails here, so "/Client/A/B" is no call.
    if (!std::all_of(name.begin(), name.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '_'; }))
        return std::nullopt;
    return name;
}

// Method and path come first, so a wrong path answers 404 even when its framing is bad too.
std::optional<ServiceReply> refuseHeader(const RequestHeader& header, bool chunked) {
    const std::string_view target(header.target().data(), header.target().size());
    if (header.method() != http::verb::post || !clientCallName(target))
        return BackendService::errorReply(ErrorName::NotFound, "Unknown API call");
    // Two framings of one body are how requests get smuggled past a proxy: refuse, don't pick.
    if (header.count(http::field::content_length) > 1 || !plainLength(header) ||
        (header.count(http::field::transfer_encoding) > 0 && !chunked) || !plainChunked(header))
        return BackendService::errorReply(ErrorName::InvalidRequest,
                                          "The request body is framed ambiguously.");
    // The sum also catches one header of each name, so ticketOf never has to choose between two
    // tickets.
    if (header.count(kTicketHeader) + header.count(kOlderTicketHeader) > 1)
        return BackendService::errorReply(ErrorName::InvalidRequest,
                                          "A request carries one session ticket header.");
    if (header.count(kRequestIdHeader) > 1)
        return BackendService::errorReply(ErrorName::InvalidRequest,
                                          "A request carries one X-Request-Id header.");
    // An absent id passes but an empty one is refused, so after this check an empty requestIdOf
    // means no id was sent.
    if (auto found = header.find(kRequestIdHeader); found != header.end()) {
        const std::string_view id(found->value().data(), found->value().size());
        if (!validRequestId(id))
            return BackendService::errorReply(ErrorName::InvalidRequest,
                                              "X-Request-Id must be 1 to " +
                                                  std::to_string(kMaxRequestIdLength) +
                                                  " letters, digits or any of \"-_.:\".");
    }
    return std::nullopt;
}

bool validRequestId(std::string_view id) {
    return !id.empty() && id.size() <= kMaxRequestIdLength &&
           std::all_of(id.begin(), id.end(), [](unsigned char c) {
               return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':';
           });
}

std::string requestIdOf(const RequestHeader& header) {
    auto found = header.find(kRequestIdHeader);
    if (found == header.end()) return {};
    return std::string(found->value().data(), found->value().size());
}

std::string ticketOf(const RequestHeader& header) {
    auto found = header.find(kTicketHeader);
    // The older name is tried only when the first is missing; an empty X-Authorization still
    // counts as found.
    if (found == header.end()) found = header.find(kOlderTicketHeader);
    if (found == header.end()) return {};
    return std::string(found->value().data(), found->value().size());
}

}  // namespace vantor::backend
