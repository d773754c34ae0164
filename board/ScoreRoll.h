#pragma once
// The score as the player watches it: an overlay that rolls up to each new score in a fraction
// of a second. The score text under it always holds the exact score (the result panel shows the
// same number, and scripts read it); it is drawn transparent and the overlay takes its look.

#include <string>

#include "engine/Component.h"

namespace vantor {

class Text;

class ScoreRoll : public Component {
public:
    const char* className() const override { return "ScoreRoll"; }
    void start() override;
    void update() override;

    std::string source = "ScoreTxt";  // scene properties
    float seconds = 0.12f;            // time constant of the roll: most of a gap closes in 3x

    double shown() const { return shown_; }

private:
    Text* source_ = nullptr;
    Text* own_ = nullptr;
    double shown_ = 0;
    long long target_ = 0;
};

}  // namespace vantor
