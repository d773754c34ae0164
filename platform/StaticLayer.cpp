#include "platform/StaticLayer.h"

#include <algorithm>

namespace vantor {

void StaticLayer::beginFrame() {
    current_.clear();
    matched_ = 0;
    matching_ = !expected_.empty() && !unavailable_;
}

void StaticLayer::giveUp() {
    // The held draws were not drawn yet: draw them as they are, in order.
    for (size_t i = 0; i < matched_; ++i)
        painter_.drawDirect(current_[i]);
    matching_ = false;
    painted_ = false;
}

void StaticLayer::offer(DrawCommand command) {
    current_.push_back(std::move(command));
    const DrawCommand& cmd = current_.back();
    if (!matching_) {
        painter_.drawDirect(cmd);
        return;
    }
    if (cmd != expected_[matched_]) {
        giveUp();
        painter_.drawDirect(cmd);
        return;
    }
    if (++matched_ < expected_.size()) return;
    matching_ = false;
    if (!painted_) {
        if (!painter_.paintLayer(expected_)) {
            unavailable_ = true;
            expected_.clear();
            return;
        }
        painted_ = true;
    }
    painter_.showLayer();
}

void StaticLayer::endFrame() {
    if (matching_) giveUp();
    // The longest run of first draws this frame shares with the last one.
    size_t common = 0;
    size_t n = std::min(current_.size(), previous_.size());
    while (common < n && current_[common] == previous_[common])
        ++common;
    bool layerHeld = painted_ && matched_ == expected_.size();
    // Keep a layer that still matches unless the stable part has grown well past it.
    if (!layerHeld || common >= expected_.size() + kMinimumDraws) {
        if (common >= kMinimumDraws) {
            expected_.assign(current_.begin(), current_.begin() + static_cast<long>(common));
        } else {
            expected_.clear();
        }
        painted_ = false;
    }
    if (unavailable_) expected_.clear();
    previous_.swap(current_);
}

size_t StaticLayer::standsFor(const std::vector<DrawCommand>& frame) const {
    if (!painted_ || frame.size() < expected_.size()) return 0;
    return std::equal(expected_.begin(), expected_.end(), frame.begin()) ? expected_.size() : 0;
}

void StaticLayer::invalidate() {
    expected_.clear();
    painted_ = false;
    previous_.clear();
}

}  // namespace vantor
