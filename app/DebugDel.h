#pragma once
// The game's debug facade over the log. Debug lines and rays are drawn only by editor
// tooling, which this engine does not have; they are accepted and ignored so callers need
// no build switches.

#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/Math.h"

namespace vantor {

class GameObject;

class DebugDel {
public:
#ifdef NDEBUG
    static constexpr bool isDebugBuild = false;
#else
    static constexpr bool isDebugBuild = true;
#endif

    template <typename T>
    static void Log(const T& message) {
        vantor::Log::info(text(message));
    }
    template <typename T>
    static void Log(const T& message, const GameObject* context) {
        vantor::Log::info(text(message) + contextSuffix(context));
    }
    template <typename T>
    static void LogError(const T& message, const GameObject* context = nullptr) {
        vantor::Log::error(text(message) + contextSuffix(context));
    }
    template <typename T>
    static void LogWarning(const T& message, const GameObject* context = nullptr) {
        vantor::Log::warning(text(message) + contextSuffix(context));
    }
    static void DrawLine(Vec3, Vec3, Color = {}, float = 0, bool = true) {}
    static void DrawRay(Vec3, Vec3, Color = {}, float = 0, bool = true) {}
    // Reports a failed assertion through the log as an assertion error.
    static void Assert(bool condition);

private:
    template <typename T>
    static std::string text(const T& message) {
        std::ostringstream out;
        out << message;
        return out.str();
    }
    static std::string contextSuffix(const GameObject* context);
};

}  // namespace vantor
