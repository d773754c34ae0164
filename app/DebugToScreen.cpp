/*
 * Mirrors the log into a Text widget: the subscription made on enabling feeds HandleLog(), which
 * rebuilds one string, and update() copies that string to the label each frame. Disabling or
 * destroying the component ends the subscription but keeps the collected text.
 */
#include "app/DebugToScreen.h"

#include "engine/Binder.h"
#include "engine/GameObject.h"
#include "engine/Widgets.h"

namespace vantor {

void DebugToScreen::onEnable() {
    // Zero means not subscribed. start() may call this after the engine has; a second subscription
    // would show messages twice and lose the first id.
    if (subscription_) return;
    subscription_ = Log::subscribe([this](const std::string& message, const std::string& trace,
                                          LogType type) { HandleLog(message, trace, type); });
}

void DebugToScreen::onDisable() {
    if (subscription_) Log::unsubscribe(subscription_);
    subscription_ = 0;
}

void DebugToScreen::start() {
    if (gameObject().activeInHierarchy()) onEnable();
}

void DebugToScreen::HandleLog(const std::string& message, const std::string& stackTrace,
                              LogType type) {
    myLogQueue.push_back("\n [" + std::string(logTypeName(type)) + "] : " + message);
    if (type == LogType::Exception) myLogQueue.push_back("\n" + stackTrace);
    myLog.clear();
    for (const auto& entry : myLogQueue)
        myLog += entry;
}

void DebugToScreen::update() {
    if (auto* text = gameObject().getComponent<Text>()) text->text = myLog;
}

void DebugToScreen::describe(Binder& binder) {
    binder.field("myLog", myLog);
}

}  // namespace vantor
