#pragma once
// A time server for scenario scripts: it answers a date the script gives, which then moves on
// with the game's virtual clock, or a header text as it stands, or nothing at all (as with no
// network).

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "economy/NetworkTime.h"

namespace vantor {

class ScriptedDateHeader : public DateHeaderSource {
public:
    // `gameTime` is the engine's clock in seconds.
    explicit ScriptedDateHeader(std::function<double()> gameTime);

    void answerDate(std::int64_t utcSeconds);
    // false when no date is set to move.
    bool shift(std::int64_t seconds);
    void answerText(std::string header);
    void answerNothing();

    Reply fetch() override;

private:
    std::function<double()> gameTime_;
    std::optional<std::int64_t> date_;  // UTC seconds at game time `since_`
    double since_ = 0;
    std::optional<std::string> text_;
};

}  // namespace vantor
