#pragma once
// The log facade: every diagnostic message of the game goes through here. Output to stderr
// (and to a file) can be switched off as a whole; listeners (the on-screen console) still
// receive messages only while output is enabled, matching a platform log that is switched off.

#include <functional>
#include <string>
#include <string_view>

namespace vantor {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* logTypeName(LogType type);

class Log {
public:
    using Listener = std::function<void(const std::string& message, const std::string& stackTrace,
                                        LogType type)>;

    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogType type, std::string_view message, std::string_view stackTrace = {});

    // Master switch of log output (the shell turns it off at scene start unless --log).
    static void setEnabled(bool enabled);
    static bool enabled();
    // Where enabled output goes. stderr is on by default; a file is optional.
    static void setStderr(bool on);
    static void setFile(const std::string& path);

    static int subscribe(Listener listener);
    static void unsubscribe(int id);

    // Every message written since the last clear, whether output was enabled or not; tests
    // read it to check what the game logged.
    static const std::string& history();
    static void clearHistory();
};

}  // namespace vantor
