#pragma once
// What the header of a request decides before its body is read: the path, the framing, the
// session ticket and the request id. Pure functions over a parsed header, so the rules read in one
// place.

#include "server/BackendService.h"

#include <boost/beast/http/fields.hpp>
#include <boost/beast/http/message.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vantor::backend {

using RequestHeader = boost::beast::http::request_header<>;

// The call name of "/Client/<Call>" (letters, digits, '_'; a query string is ignored), or
// nullopt for any other path.
std::optional<std::string_view> clientCallName(std::string_view target);

// The error reply for a header the server will not take, or nullopt to go on and read the
// body: any path but POST /Client/<Call> (404), a body framed two ways, a Content-Length
// that is not one number, a Transfer-Encoding other than a lone `chunked` on HTTP/1.1, two
// session ticket headers, or a request id that is not one (400). `chunked` is what the
// parser made of Transfer-Encoding.
std::optional<ServiceReply> refuseHeader(const RequestHeader& header, bool chunked);

// X-Authorization, or the older X-Authentication; empty when neither is there.
std::string ticketOf(const RequestHeader& header);

// X-Request-Id: what a client sends with a change so that sending it again (after a lost
// reply) applies it once. 1 to 128 letters, digits and "-_.:"; empty when absent.
constexpr std::size_t kMaxRequestIdLength = 128;
bool validRequestId(std::string_view id);
std::string requestIdOf(const RequestHeader& header);

}  // namespace vantor::backend
