// The browser build's fonts: shipped in its package at fixed paths (there is no fontconfig),
// cut to the characters the game shows and the common Hangul syllables.

#include "platform/FontLocator.h"

namespace vantor {

FontFiles locateFonts() {
    return {"/fonts/NanumGothic.ttf", "/fonts/NanumGothicBold.ttf"};
}

}  // namespace vantor
