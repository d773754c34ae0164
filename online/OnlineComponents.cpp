#include "online/OnlineComponents.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/ComponentFactories.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "online/BackendClient.h"
#include "online/DesktopSignIn.h"
#include "online/GoogleManager.h"
#include "online/LearderboardListing.h"
#include "online/LoginManager.h"
#include "online/OnlineServices.h"

namespace vantor {
namespace {

// Long enough for a registration under the sanitizers; a reply later than this fails the script.
constexpr auto kAwaitLimit = std::chrono::seconds(30);

}  // namespace

void registerOnline(Engine& engine) {
    engine.registerComponent("LoginManager", plainComponent<LoginManager>());
    engine.registerComponent("GoogleManager", plainComponent<GoogleManager>());
    engine.registerComponent("OfflineProviderPanels", plainComponent<OfflineProviderPanels>());
    registerLearderboardListing(engine);
}

void installOnlineScriptCommands(ScriptRunner& runner, Engine&) {
    runner.addCommand("await", [](const ScriptRunner::Args& args) -> std::string {
        if (args.size() != 2 || args[1] != "backend") return "usage: await backend";
        BackendClient* backend = OnlineServices::existing();
        if (!backend) return {};
        const auto deadline = std::chrono::steady_clock::now() + kAwaitLimit;
        // Handlers run here, between frames, as a script's call does; they may send more.
        for (;;) {
            OnlineServices::pump();
            if (backend->pendingCount() == 0) return {};
            if (std::chrono::steady_clock::now() > deadline)
                return "the backend did not answer within 30 s";
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
}

}  // namespace vantor
