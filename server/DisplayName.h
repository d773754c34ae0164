#pragma once
// Display names: which a player may choose, and the one form under which two names count as
// the same name (so "Éclair", "ÉCLAIR" and "e\u0301clair" cannot belong to three players, nor
// "Rune", "Rune" with a zero-width space and "Rune" after a no-break space).

#include <optional>
#include <string>

namespace vantor::backend {

// Why `name` cannot be a display name, or nullopt when it can: 3 to 25 characters of valid
// UTF-8, no control characters (C0, DEL, C1), no bidirectional controls (they let a name
// display as another), and at least one visible character.
std::optional<std::string> displayNameProblem(const std::string& name);

// The key two names are compared by, stored beside the name (kept as typed) under a unique
// index: Unicode NFKC with full case folding and every default-ignorable code point removed
// (ICU's NFKC_Casefold; Hangul compatibility jamo become the conjoining jamo NFKC maps them
// to), then each run of spaces made one ASCII space and the ends trimmed.
std::string foldedDisplayName(const std::string& name);

}  // namespace vantor::backend
