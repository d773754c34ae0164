/*
 * Looks up a regular and a bold font file by trying a list of families in order of preference,
 * each lookup a complete fontconfig query.
 */
#include "platform/FontLocator.h"

#include <fontconfig/fontconfig.h>

namespace vantor {
namespace {

std::string match(int weight) {
    const char* families[] = {"NanumGothic", "NanumBarunGothic", "Noto Sans CJK KR", "DejaVu Sans"};
    for (const char* family : families) {
        std::string result;
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        FcPatternAddInteger(pattern, FC_WEIGHT, weight);
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult matchResult;
        FcPattern* found = FcFontMatch(nullptr, pattern, &matchResult);
        if (found) {
            FcChar8* file = nullptr;
            FcChar8* foundFamily = nullptr;
            // Fontconfig answers with the nearest font even when the family is not installed, so
            // the name found must begin with the one asked for; otherwise the next family is
            // tried.
            if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(found, FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
                std::string(reinterpret_cast<char*>(foundFamily)).find(family) == 0) {
                // The string belongs to `found`, so it is copied before that pattern is destroyed.
                result = reinterpret_cast<char*>(file);
            }
            FcPatternDestroy(found);
        }
        FcPatternDestroy(pattern);
        if (!result.empty()) return result;
    }
    return {};
}

}  // namespace

FontFiles locateFonts() {
    if (!FcInit()) return {};
    // Each weight is matched on its own, so the two files may come from different families.
    FontFiles files{match(FC_WEIGHT_REGULAR), match(FC_WEIGHT_BOLD)};
    // fontconfig's configuration and caches (a few MiB) are not needed once the files are known.
    FcFini();
    return files;
}

}  // namespace vantor
