// A text too wide for its box: shrunk down to a readable size, then cut with an ellipsis.

#include "engine/TextFit.h"

#include <gtest/gtest.h>

#include "engine/Utf8.h"

namespace vantor {
namespace {

// Every character, and the ellipsis, 10 wide.
float tenEach(const std::string& text) {
    return 10.0f * static_cast<float>(utf8::length(text));
}

TEST(TextFit, ShrinksNoFurtherThanReadable) {
    EXPECT_EQ(textfit::fittedSize(40, 0.9f, 16), 36);
    EXPECT_EQ(textfit::fittedSize(40, 0.2f, 16), 16);
    // A text drawn smaller than readable to begin with is not made bigger.
    EXPECT_EQ(textfit::fittedSize(12, 0.5f, 16), 12);
}

TEST(TextFit, CutsOnlyWhatDoesNotFitAtCharacterBoundaries) {
    const struct {
        const char* text;
        float width;
        const char* shown;
    } cases[] = {
        {"Rune", 40, "Rune"},               // fits exactly
        {"Runemaster", 60, "Runem\u2026"},  // five letters and the ellipsis
        {"\ubc18\ud1a0\ub974\ub9c8\uc2a4\ud130", 40, "\ubc18\ud1a0\ub974\u2026"},  // Hangul
        {"Evening Star", 90, "Evening\u2026"},              // no space left before the ellipsis
        {"ab", 5, "\u2026"},                                // nothing fits but the ellipsis
        {"short\nmuch too long", 60, "short\nmuch\u2026"},  // line by line
    };
    for (const auto& c : cases)
        EXPECT_EQ(textfit::ellipsized(c.text, c.width, tenEach), c.shown) << c.text;
}

}  // namespace
}  // namespace vantor
