#pragma once
// Display names: which a player may choose, and the one form under which two names count as
// the same name (so "Éclair", "ÉCLAIR" and "e\u0301clair" cannot belong to three players).

#include <optional>
#include <string>

namespace vantor::backend {

// Why `name` cannot be a display name, or nullopt when it can: 3 to 25 characters of valid
// UTF-8, no control characters (C0, DEL, C1), no bidirectional controls (they let a name
// display as another), and at least one visible character.
std::optional<std::string> displayNameProblem(const std::string& name);

// The canonical caseless form of a name (Unicode full case folding between canonical
// decompositions, composed again), stored beside the name under a unique index.
std::string foldedDisplayName(const std::string& name);

}  // namespace vantor::backend
