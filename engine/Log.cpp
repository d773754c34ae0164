/*
 * Each message runs through `write`, which first appends it to an in-memory history and then,
 * while output is enabled, sends it to stderr, the optional file and the listeners, in that order.
 * `info`, `warning` and `error` merely pick the type. Everything lives in one process-wide state
 * object, with no locking around it.
 */
#include "engine/Log.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>

namespace vantor {
namespace {

struct LogState {
    bool enabled = true;
    bool toStderr = true;
    std::unique_ptr<std::ofstream> file;
    std::map<int, Log::Listener> listeners;
    int nextId = 1;
    std::string history;
};

// A function-local static is built on first use, so even a message logged during static
// initialisation finds a ready state.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* logTypeName(LogType type) {
    switch (type) {
        case LogType::Log:
            return "Log";
        case LogType::Warning:
            return "Warning";
        case LogType::Error:
            return "Error";
        case LogType::Assert:
            return "Assert";
        case LogType::Exception:
            return "Exception";
    }
    return "Log";
}

void Log::info(std::string_view message) {
    write(LogType::Log, message);
}
void Log::warning(std::string_view message) {
    write(LogType::Warning, message);
}
void Log::error(std::string_view message) {
    write(LogType::Error, message);
}

void Log::write(LogType type, std::string_view message, std::string_view stackTrace) {
    LogState& s = state();
    s.history.append(message);
    s.history.push_back('\n');
    // Only the recent past matters to readers; keep the memory bounded on long sessions.
    constexpr size_t kHistoryLimit = 256 * 1024;
    // Trimming to half the limit makes cuts rare: past 262144 bytes the newest 131072 stay, and as
    // many again must arrive before the next cut.
    if (s.history.size() > kHistoryLimit) s.history.erase(0, s.history.size() - kHistoryLimit / 2);
    if (!s.enabled) return;
    if (s.toStderr) {
        // A string_view need not end in a null character, so the length is passed explicitly.
        std::fprintf(stderr, "[%s] %.*s\n", logTypeName(type), static_cast<int>(message.size()),
                     message.data());
    }
    if (s.file) *s.file << '[' << logTypeName(type) << "] " << message << '\n' << std::flush;
    // Copy so a listener may unsubscribe while being called.
    auto listeners = s.listeners;
    // Because this walks the copy, a listener removed by an earlier one still receives the current
    // message.
    for (auto& [id, listener] : listeners) {
        listener(std::string(message), std::string(stackTrace), type);
    }
}

void Log::setEnabled(bool enabled) {
    state().enabled = enabled;
}
bool Log::enabled() {
    return state().enabled;
}
void Log::setStderr(bool on) {
    state().toStderr = on;
}

void Log::setFile(const std::string& path) {
    if (path.empty()) {
        state().file.reset();
        return;
    }
    state().file = std::make_unique<std::ofstream>(path, std::ios::app);
}

int Log::subscribe(Listener listener) {
    LogState& s = state();
    // Ids only count up, so a stale id cannot remove a later subscriber.
    int id = s.nextId++;
    s.listeners[id] = std::move(listener);
    return id;
}

void Log::unsubscribe(int id) {
    state().listeners.erase(id);
}

const std::string& Log::history() {
    return state().history;
}
void Log::clearHistory() {
    state().history.clear();
}

}  // namespace vantor
