/*
 * Registers the economy's component types under the names scenes use, installs the HTTP source of
 * the network time and adds the nettime script command. Except in its zone form, that command
 * replaces any other time source with a ScriptedDateHeader and works on it from then on. One
 * shared count of seconds away feeds the monotonic clock, so nettime +S moves the answered date
 * and the run's clock together.
 */
#include "economy/EconomyComponents.h"

#include <memory>

#include <nlohmann/json.hpp>

#include "app/Settings.h"
#include "economy/EnergyOffer.h"
#include "economy/GiftReward.h"
#include "economy/GiftTimer.h"
#include "economy/LootBox.h"
#include "economy/NetworkTime.h"
#include "economy/ScriptedDateHeader.h"
#include "economy/StaminaManager.h"
#include "engine/ComponentFactories.h"
#include "engine/Engine.h"
#include "engine/FieldTable.h"
#include "engine/ScriptRunner.h"
#include "online/BackendClient.h"
#include "online/OnlineServices.h"

namespace vantor {
namespace {

using json = nlohmann::json;

// "+09:00", "-05:30", "+0": seconds east of UTC.
std::optional<std::int64_t> parseZone(const std::string& text) {
    if (text.size() < 2 || (text[0] != '+' && text[0] != '-')) return std::nullopt;
    int hours = 0, minutes = 0;
    const auto colon = text.find(':');
    // Without a colon the whole rest is the hours and the minutes stay 0. In "+09:00" the colon is
    // at index 3, so the two characters from index 1 are the hours.
    if (!FieldTable::parse(
            text.substr(1, colon == std::string::npos ? std::string::npos : colon - 1), hours) ||
        (colon != std::string::npos && !FieldTable::parse(text.substr(colon + 1), minutes)))
        return std::nullopt;
    if (hours < 0 || hours > 14 || minutes < 0 || minutes > 59) return std::nullopt;
    // "-05:30" gives 5 * 3600 + 30 * 60 = 19800 and returns -19800: the sign is applied last so
    // that it covers the minutes too.
    const std::int64_t offset = hours * 3600 + minutes * 60;
    return text[0] == '-' ? -offset : offset;
}

}  // namespace

void registerEconomy(Engine& engine) {
    engine.registerComponent("StaminaManager", plainComponent<StaminaManager>());
    engine.registerComponent("GiftTimer", plainComponent<GiftTimer>());
    engine.registerComponent("EnergyOffer", plainComponent<EnergyOffer>());
    // LootBox and GiftReward need factories of their own because their name lists are read from
    // the component's JSON.
    engine.registerComponent("LootBox", [](const json& p) {
        auto box = std::make_unique<LootBox>();
        box->GiftList = stringList(p, "GiftList");
        box->BoxList = stringList(p, "BoxList");
        return box;
    });
    engine.registerComponent("GiftReward", [](const json& p) {
        auto reward = std::make_unique<GiftReward>();
        reward->grant = stringList(p, "grant");
        return reward;
    });
}

void installNetworkTime(HttpClient& http) {
    // The address is worked out in a callback that runs on each fetch, so a setting or backend
    // that changes after this call is followed. With no setting and no backend the address is
    // empty and the fetch sends no request.
    NetworkTime::install(std::make_unique<HttpDateHeaderSource>(http, [] {
        const std::string& setting = Settings::current().NetworkTimeUrl;
        if (!setting.empty()) return setting;
        BackendClient* backend = OnlineServices::backend();
        return networkTimeUrl(setting, backend ? backend->baseUrl() : std::string());
    }));
}

void installEconomyScriptCommands(ScriptRunner& runner, Engine& engine) {
    // A script's monotonic clock is the game's virtual clock, moved on by the time spent away
    // (`nettime +S`), so runs repeat exactly.
    auto away = std::make_shared<double>(0);
    // The clock and the command share ownership of away, but hold the engine by reference, so it
    // must outlive their use.
    NetworkTime::setMonotonicClock([&engine, away] { return engine.time() + *away; });
    runner.addCommand("nettime", [&engine, away](const ScriptRunner::Args& args) -> std::string {
        constexpr const char* kUsage =
            "usage: nettime DATE GMT | nettime +SECONDS | nettime header TEXT | nettime off | "
            "nettime zone +HH:MM";
        if (args.size() < 2) return kUsage;
        if (args[1] == "zone") {
            auto offset = args.size() == 3 ? parseZone(args[2]) : std::nullopt;
            if (!offset) return "usage: nettime zone +HH:MM (hours east of UTC)";
            NetworkTime::setLocalZone([seconds = *offset](std::int64_t) { return seconds; });
            return {};
        }
        // The first use puts the script's time server in place of the network's.
        auto* scripted = dynamic_cast<ScriptedDateHeader*>(NetworkTime::source());
        if (!scripted) {
            auto source = std::make_unique<ScriptedDateHeader>([&engine] { return engine.time(); });
            scripted = source.get();
            NetworkTime::install(std::move(source));
        }
        // Without this, a reading already taken in the current frame would go on being returned in
        // place of the change made below.
        NetworkTime::forget();
        const std::string& what = args[1];
        if (what == "off") {
            if (args.size() != 2) return kUsage;
            scripted->answerNothing();
        } else if (what == "header") {
            scripted->answerText(ScriptRunner::join(args, 2));
        } else if (what[0] == '+' || what[0] == '-') {
            int seconds = 0;
            if (args.size() != 2 || !FieldTable::parse(what.substr(1), seconds)) return kUsage;
            // Time away moves the monotonic clock too (backwards only the network's).
            if (what[0] == '+') *away += seconds;
            // With no date given yet, +400 still moves the monotonic clock and succeeds, while -60
            // has nothing to act on and reports it.
            if (!scripted->shift(what[0] == '-' ? -seconds : seconds) && what[0] == '-')
                return "nettime " + what + ": no date to move (give one with nettime DATE GMT)";
        } else {
            auto date = parseHttpDate(ScriptRunner::join(args, 1));
            if (!date) return "nettime: not a date of the form \"Wed, 01 Jul 2026 12:00:00 GMT\"";
            scripted->answerDate(*date);
        }
        return {};
    });
}

}  // namespace vantor
