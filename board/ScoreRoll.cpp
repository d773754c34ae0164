/*
 * Reads the source text every frame and makes its own text chase that number. start() must find
 * both texts, or update() does nothing. target_ keeps the last score read, while shown_ keeps the
 * fraction between frames so that slow rolls are not lost to rounding.
 */
#include "board/ScoreRoll.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"

namespace vantor {
namespace {

bool parseScore(const std::string& text, long long& out) {
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && at == end;
}

}  // namespace

void ScoreRoll::start() {
    own_ = gameObject().getComponent<Text>();
    GameObject* holder = engine().findAny(source);
    source_ = holder ? holder->getComponent<Text>() : nullptr;
    if (!own_ || !source_) return;
    own_->fontSize = source_->fontSize;
    own_->color = source_->color;
    own_->bold = source_->bold;
    own_->outline = source_->outline;
    own_->align = source_->align;
    source_->color.a = 0;  // still there, still exact; the overlay is what is seen
    // Starting at the current score avoids a roll up from zero when the scene opens.
    if (parseScore(source_->text, target_)) shown_ = static_cast<double>(target_);
    own_->text = source_->text;
}

void ScoreRoll::update() {
    if (!own_ || !source_) return;
    long long target = 0;
    if (!parseScore(source_->text, target)) {
        own_->text = source_->text;  // not a number: shown as it stands
        return;
    }
    if (target != target_) {
        if (target > target_) engine().playAnimation(gameObject(), "ScoreBump");
        target_ = target;
    }
    if (static_cast<double>(target_) <= shown_) {
        shown_ = static_cast<double>(target_);  // a lower score (a new game) is shown at once
    } else {
        double gap = static_cast<double>(target_) - shown_;
        // The exponential share makes the roll independent of the frame rate: a frame of 0.12 s
        // closes about 63% of the gap. The floor under seconds prevents a division by zero.
        double step = gap * (1.0 - std::exp(-engine().deltaTime() / std::max(seconds, 1e-3f)));
        // A step of at least one point makes the roll finish, as the share alone would only
        // approach the target; the minimum stops it overshooting.
        shown_ = std::min(static_cast<double>(target_), shown_ + std::max(step, 1.0));
    }
    own_->text = std::to_string(std::llround(shown_));
}

}  // namespace vantor
