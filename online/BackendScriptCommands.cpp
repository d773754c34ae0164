#include "online/BackendScriptCommands.h"

#include <chrono>
#include <memory>
#include <random>
#include <string>

#include "app/Settings.h"
#include "engine/ScriptRunner.h"
#include "online/BackendClient.h"
#include "online/OnlineServices.h"

namespace vantor {
namespace {

constexpr std::chrono::seconds kSettleLimit{10};

std::string settle() {
    if (OnlineServices::repliesHeld()) return "backend wait: replies are held (backend release)";
    if (!OnlineServices::settle(kSettleLimit)) return "backend wait: no answer within 10 s";
    return {};
}

// A guest as the login flow makes one: a nine-digit number in the e-mail and user name. The
// number comes from the device, not the game's seeded generator, so a script's play stays the
// same with or without it.
std::string registerGuest() {
    BackendClient* client = OnlineServices::backend();
    if (!client) return "backend guest: no backend";
    std::random_device device;
    const auto number =
        std::to_string(std::uniform_int_distribution<int>(100000000, 999999998)(device));
    const Settings& settings = Settings::current();
    // Shared with the handlers: a reply that comes after the wait gave up finds it still there.
    struct Outcome {
        bool done = false;
        std::string failure;
    };
    auto outcome = std::make_shared<Outcome>();
    client->call(
        "RegisterPlayFabUser",
        {{"Email", number + settings.GuestEmailSuffix},
         {"Password", number + std::to_string(device()) + settings.GuestPasswordSuffix},
         {"Username", number}},
        [outcome](const nlohmann::json&) { outcome->done = true; },
        [outcome](const BackendError& error) { outcome->failure = error.GenerateErrorReport(); });
    if (std::string error = settle(); !error.empty()) return error;
    if (!outcome->failure.empty()) return "backend guest: " + outcome->failure;
    if (!outcome->done || !client->IsClientLoggedIn()) return "backend guest: no session";
    return {};
}

}  // namespace

void installBackendScriptCommands(ScriptRunner& runner) {
    runner.addCommand("backend", [](const ScriptRunner::Args& args) -> std::string {
        const std::string what = args.size() == 2 ? args[1] : "";
        if (what == "wait") return settle();
        if (what == "hold") {
            OnlineServices::holdReplies(true);
            return {};
        }
        if (what == "release") {
            OnlineServices::holdReplies(false);
            return {};
        }
        if (what == "guest") return registerGuest();
        return "backend needs wait, hold, release or guest";
    });
}

}  // namespace vantor
