#pragma once
// How a text that is wider than its box is drawn: smaller, but never below a readable size,
// and what still does not fit is cut with an ellipsis instead of squeezed further.

#include <functional>
#include <string>

namespace vantor::textfit {

// The size to draw at: `size` times `fit` (the shrink that would make it fit), but no smaller
// than `readable`, unless `size` itself already is.
int fittedSize(int size, float fit, int readable);

// Each line of `text` that is wider than `maxWidth` (as `width` measures a text) cut at a
// character boundary and ended with "…", as long as still fits; lines that fit stay whole.
std::string ellipsized(const std::string& text, float maxWidth,
                       const std::function<float(const std::string&)>& width);

}  // namespace vantor::textfit
