#pragma once
// An on-screen log console: while enabled it collects every log message and shows them all
// in one label at the top left (a Text widget on the same object).

#include <deque>
#include <string>

#include "engine/Component.h"
#include "engine/Log.h"

namespace vantor {

class DebugToScreen : public Component {
public:
    const char* className() const override { return "DebugToScreen"; }
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void update() override;
    void onDestroy() override { onDisable(); }
    void describe(Binder& binder) override;

    // One log message received: queue it and rebuild the shown text.
    void HandleLog(const std::string& message, const std::string& stackTrace, LogType type);

    std::string myLog;
    std::deque<std::string> myLogQueue;

private:
    int subscription_ = 0;
};

}  // namespace vantor
