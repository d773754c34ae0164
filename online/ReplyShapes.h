#pragma once
// The shape of the "data" of each call's success reply, as the wire contract gives it: the
// members the game cannot act without must be there with their type, and every other member
// the contract names that the game reads must have its type when present. A reply that does not fit
// is not a success: the call fails with the member that is wrong, and its success handler never
// runs.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace vantor {

// Why `data` does not fit the reply of `callName` ("GetUserData"; a leading "/Client/" is
// allowed), e.g. "Balance is not an int32"; nullopt when it fits or the call has no shape.
std::optional<std::string> replyShapeProblem(std::string_view callName, const nlohmann::json& data);

}  // namespace vantor
