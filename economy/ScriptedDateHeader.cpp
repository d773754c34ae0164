/*
 * Keeps at most one of a date and a header text, each answer call clearing what it does not set,
 * so fetch replies with the latest.
 */
#include "economy/ScriptedDateHeader.h"

#include <cmath>
#include <utility>

namespace vantor {

ScriptedDateHeader::ScriptedDateHeader(std::function<double()> gameTime)
    : gameTime_(std::move(gameTime)) {}

void ScriptedDateHeader::answerDate(std::int64_t utcSeconds) {
    date_ = utcSeconds;
    since_ = gameTime_();
    text_.reset();
}

bool ScriptedDateHeader::shift(std::int64_t seconds) {
    // since_ stays, so a date of 1000 set at game time 10 and shifted by 60 reads 1065 at 15.
    if (!date_) return false;
    *date_ += seconds;
    return true;
}

void ScriptedDateHeader::answerText(std::string header) {
    text_ = std::move(header);
    date_.reset();
}

void ScriptedDateHeader::answerNothing() {
    date_.reset();
    text_.reset();
}

DateHeaderSource::Reply ScriptedDateHeader::fetch() {
    if (text_) return {*text_, {}};
    if (!date_) return {std::nullopt, "the script's time server does not answer"};
    // The small addition keeps 2.9999999999 passed seconds from counting as 2.
    const auto passed = static_cast<std::int64_t>(std::floor(gameTime_() - since_ + 1e-9));
    return {formatHttpDate(*date_ + passed), {}};
}

}  // namespace vantor
