#pragma once
// Why the backend refused a display name, as the text key the name-error panel shows: taken,
// too short, too long, characters not allowed, or the server not reached.

#include <string>

namespace vantor {

struct BackendError;

// The key of the reason for `error`, the refusal of `typedName`.
std::string nameRefusalKey(const BackendError& error, const std::string& typedName);

}  // namespace vantor
