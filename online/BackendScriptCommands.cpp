/*
 * Gives scripts a "backend" command that steers the game's connection and writes test data to the
 * server. The command looks up its second word in a table and hands the whole argument list to the
 * matching function. Hold, release, lose and deliver only flip a switch; the others send calls and
 * block in callAndWait until the answer is in. An empty result means success, any other text says
 * what went wrong.
 */
#include "online/BackendScriptCommands.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>

#include "engine/ScriptRunner.h"
#include "online/BackendClient.h"
#include "online/OnlineServices.h"

namespace vantor {
namespace {

using nlohmann::json;
using Args = ScriptRunner::Args;

// Three times BackendClient's default timeout of 10 s, so with that default a silent server
// normally ends as a transport error before this limit is reached.
constexpr auto kAnswerLimit = std::chrono::seconds(30);

// Sends one call and pumps `client` until it is answered; the error's text, or "".
std::string callAndWait(BackendClient& client, const std::string& call, json request,
                        json* result = nullptr) {
    // Unset means still waiting; an empty string already counts as an answer, namely success.
    std::optional<std::string> outcome;
    client.call(
        call, std::move(request),
        [&](const json& data) {
            if (result) *result = data;
            outcome = "";
        },
        [&](const BackendError& error) { outcome = call + ": " + error.GenerateErrorReport(); });
    const auto deadline = std::chrono::steady_clock::now() + kAnswerLimit;
    while (!outcome) {
        // Handlers run only inside pump(), so without this call the loop would never see its
        // answer. It delivers every reply waiting on this client, so handlers of the game's own
        // calls may run here too.
        client.pump();
        if (outcome) break;
        if (std::chrono::steady_clock::now() > deadline)
            return call + ": the backend did not answer within 30 s";
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return *outcome;
}

// A password nobody needs again: the seeded player is never signed in a second time.
std::string throwAwayPassword() {
    std::random_device device;
    // Joins four random numbers as decimal digits: 7, 42, 0 and 9 would give "74209".
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += std::to_string(device());
    return text;
}

std::string holdOrRelease(const Args& args) {
    if (args.size() != 2) return "usage: backend hold|release";
    // The subcommand table lets only "hold" and "release" through to here, so anything but "hold"
    // means release.
    OnlineServices::holdReplies(args[1] == "hold");
    return {};
}

// The replies that arrive from now on are lost on their way (the server has answered; the
// game sees a connection that died), until "backend deliver".
std::string loseOrDeliver(const Args& args) {
    if (args.size() != 2) return "usage: backend lose|deliver";
    BackendClient* client = OnlineServices::backend();
    if (!client) return "backend lose: no backend";
    client->loseReplies(args[1] == "lose");
    return {};
}

std::string playerData(const Args& args) {
    if (args.size() != 4) return "usage: backend data KEY VALUE";
    BackendClient* backend = OnlineServices::backend();
    if (!backend) return "backend data: no backend";
    // The nested braces build an object: KEY a and VALUE 5 become {"Data": {"a": "5"}}, the value
    // staying a string.
    return callAndWait(*backend, "UpdateUserData", {{"Data", {{args[2], args[3]}}}});
}

std::string ownStatistic(const Args& args) {
    if (args.size() != 4) return "usage: backend stat STATISTIC VALUE";
    BackendClient* backend = OnlineServices::backend();
    if (!backend) return "backend stat: no backend";
    try {
        size_t used = 0;
        const int value = std::stoi(args[3], &used);
        // stoi stops at the first character it cannot use: "12ab" gives 12 with `used` at 2 of 4,
        // and is refused here. A number beyond int throws out_of_range; both cases fall through to
        // the message at the end.
        if (used != args[3].size()) throw std::invalid_argument(args[3]);
        return callAndWait(*backend, "UpdatePlayerStatistics",
                           {{"Statistics", {{{"StatisticName", args[2]}, {"Value", value}}}}});
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
    }
    return "backend stat: '" + args[3] + "' is not a number";
}

std::string otherPlayer(const Args& args) {
    // The command, "player" and NAME make three arguments and each statistic adds two, so a valid
    // count is odd: 5 is one pair, 4 is half a pair.
    if (args.size() < 3 || args.size() % 2 != 1)
        return "usage: backend player NAME [STATISTIC VALUE]...";
    BackendClient* backend = OnlineServices::backend();
    if (!backend) return "backend player: no backend";
    json statistics = json::array();
    // Every value is parsed before anything is sent, so a bad number leaves no half-made player
    // behind.
    for (size_t i = 3; i + 1 < args.size(); i += 2) {
        try {
            size_t used = 0;
            const int value = std::stoi(args[i + 1], &used);
            if (used != args[i + 1].size()) throw std::invalid_argument(args[i + 1]);
            statistics.push_back({{"StatisticName", args[i]}, {"Value", value}});
        } catch (const std::exception&) {
            return "backend player: '" + args[i + 1] + "' is not a number";
        }
    }
    const std::string& name = args[2];
    // Its own client, so the game's session stays the game's.
    BackendClient other(backend->http(), backend->baseUrl(), backend->titleId());
    const json registration = {{"TitleId", backend->titleId()},
                               {"Username", name},
                               {"Email", name + "@players.invalid"},
                               {"Password", throwAwayPassword()},
                               {"DisplayName", name}};
    // Registration counts as a login: `other` keeps the ticket from the reply, and the statistics
    // sent next go out under the new player.
    if (std::string error = callAndWait(other, "RegisterPlayFabUser", registration); !error.empty())
        return error;
    if (statistics.empty()) return {};
    return callAndWait(other, "UpdatePlayerStatistics", {{"Statistics", statistics}});
}

}  // namespace

void installBackendScriptCommands(ScriptRunner& runner) {
    runner.addCommand("backend", [](const Args& args) -> std::string {
        struct Subcommand {
            const char* name;
            std::string (*run)(const Args&);
        };
        // Names that share a function are told apart there by args[1]; each function also checks
        // its own argument count.
        static const Subcommand kSubcommands[] = {
            {"hold", holdOrRelease},    {"release", holdOrRelease}, {"data", playerData},
            {"stat", ownStatistic},     {"player", otherPlayer},    {"lose", loseOrDeliver},
            {"deliver", loseOrDeliver},
        };
        // A bare "backend" becomes an empty name, which matches no entry and so ends in the usage
        // text.
        const std::string what = args.size() >= 2 ? args[1] : "";
        for (const Subcommand& s : kSubcommands) {
            if (what == s.name) return s.run(args);
        }
        return "usage: backend hold|release|lose|deliver|data KEY VALUE|stat STATISTIC VALUE|"
               "player NAME [STATISTIC VALUE]...";
    });
}

}  // namespace vantor
