#pragma once
#include <string>

namespace vantor {
// Path of a font file that renders Hangul and Latin (NanumGothic), found through fontconfig;
// "" when none is installed.
std::string locateFont(bool bold);
}  // namespace vantor
