// Which of the placed rectangles cover part of each other.

#include "app/LayoutChecks.h"

#include <gtest/gtest.h>

namespace vantor {
namespace {

TEST(LayoutChecks, OnlyRectanglesThatShareAnAreaOverlap) {
    const std::vector<PlacedRect> placed = {
        {"goal", {300, 100, 120, 120}},
        {"combo", {400, 100, 120, 120}},    // 20 pixels into the goal
        {"best", {100, 100, 120, 120}},     // apart
        {"limit", {220, 100, 80, 120}},     // touches best and goal at their edges only
        {"strip", {100, 219.8f, 400, 40}},  // 0.2 pixel under them: within the tolerance
        {"portrait", {425, 210, 80, 80}},   // into the combo's corner and the strip
    };
    const std::vector<std::pair<std::string, std::string>> want = {
        {"goal", "combo"}, {"combo", "portrait"}, {"strip", "portrait"}};
    EXPECT_EQ(overlappingPairs(placed), want);
    EXPECT_TRUE(overlappingPairs({}).empty());
}

}  // namespace
}  // namespace vantor
