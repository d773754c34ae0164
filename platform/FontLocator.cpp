#include "platform/FontLocator.h"

#include <fontconfig/fontconfig.h>

namespace vantor {

std::string locateFont(bool bold) {
    if (!FcInit()) return {};
    std::string result;
    const char* families[] = {"NanumGothic", "NanumBarunGothic", "Noto Sans CJK KR", "DejaVu Sans"};
    for (const char* family : families) {
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult matchResult;
        FcPattern* match = FcFontMatch(nullptr, pattern, &matchResult);
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* foundFamily = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(foundFamily)).find(family) == 0) {
                result = reinterpret_cast<char*>(file);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
        if (!result.empty()) break;
    }
    return result;
}

}  // namespace vantor
