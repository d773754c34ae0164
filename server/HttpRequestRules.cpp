#include "server/HttpRequestRules.h"

#include <algorithm>
#include <cctype>

namespace vantor::backend {

namespace http = boost::beast::http;

namespace {

constexpr const char* kTicketHeader = "X-Authorization";
constexpr const char* kOlderTicketHeader = "X-Authentication";
constexpr const char* kRequestIdHeader = "X-Request-Id";

}  // namespace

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

std::optional<ServiceReply> refuseHeader(const RequestHeader& header, bool chunked) {
    const std::string_view target(header.target().data(), header.target().size());
    if (header.method() != http::verb::post || !clientCallName(target))
        return BackendService::errorReply(ErrorName::NotFound, "Unknown API call");
    // Two framings of one body are how requests get smuggled past a proxy: refuse, don't pick.
    if (header.count(http::field::content_length) > 1 ||
        (header.count(http::field::transfer_encoding) > 0 && !chunked))
        return BackendService::errorReply(ErrorName::InvalidRequest,
                                          "The request body is framed ambiguously.");
    if (header.count(kTicketHeader) + header.count(kOlderTicketHeader) > 1)
        return BackendService::errorReply(ErrorName::InvalidRequest,
                                          "A request carries one session ticket header.");
    if (header.count(kRequestIdHeader) > 1)
        return BackendService::errorReply(ErrorName::InvalidRequest,
                                          "A request carries one X-Request-Id header.");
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
    if (found == header.end()) found = header.find(kOlderTicketHeader);
    if (found == header.end()) return {};
    return std::string(found->value().data(), found->value().size());
}

}  // namespace vantor::backend
