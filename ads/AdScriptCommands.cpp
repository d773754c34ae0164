/*
 * Registers the `ads` command, its print topic and its expect topic with a script runner. The
 * command looks up a subcommand's row by name, checks the argument count and calls the row's
 * function with the installed service, which must be a ScriptedAds by then. Results travel back as
 * text: empty on success, otherwise a message.
 */
#include "ads/AdScriptCommands.h"

#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/Ads.h"
#include "engine/ScriptRunner.h"
#include "engine/ScriptedAds.h"

namespace vantor {
namespace {

// The cast gives null while another kind of service is installed; the callers turn that into a
// message.
ScriptedAds* scripted() {
    return dynamic_cast<ScriptedAds*>(&Ads::platform());
}

std::string joinedCalls(const ScriptedAds& ads) {
    std::string text;
    for (const std::string& call : ads.calls)
        text += (text.empty() ? "" : " ") + call;
    return text.empty() ? "(none)" : text;
}

using Args = ScriptRunner::Args;

// One row per subcommand.
struct AdCommand {
    const char* name;
    // Counts the command word and the subcommand too: `ads reward 5` has 3, so run may read
    // args[2] without a check.
    std::size_t argumentCount;
    std::string (*run)(ScriptedAds& ads, const Args& args);
};

std::string setLoads(ScriptedAds& ads, const Args& args) {
    if (args[2] == "ok" || args[2] == "fail") {
        ads.answerLoads = true;
        ads.loadsSucceed = args[2] == "ok";
    } else if (args[2] == "wait") {
        // Only the answering is switched off; loadsSucceed keeps its last value.
        ads.answerLoads = false;
    } else {
        return "usage: ads loads ok|fail|wait";
    }
    return {};
}

std::string finishLoad(ScriptedAds& ads, const Args& args) {
    if (args[2] != "ok" && args[2] != "fail") return "usage: ads finish ok|fail";
    if (!ads.scriptedVideo().finishLoad(args[2] == "ok")) return "ads finish: no video load waits";
    return {};
}

std::string reward(ScriptedAds& ads, const Args& args) {
    char* end = nullptr;
    const double amount = std::strtod(args[2].c_str(), &end);
    // strtod stops at the first character it cannot use, so `5x` leaves end on the x and is
    // refused. Empty text needs its own test because end then rests on the terminator. `nan` and
    // `inf` do parse and reach the video.
    if (args[2].empty() || *end) return "usage: ads reward AMOUNT (a number)";
    ads.scriptedVideo().reward(amount);
    return {};
}

std::string close(ScriptedAds& ads, const Args&) {
    ads.scriptedVideo().close();
    return {};
}

std::string clear(ScriptedAds& ads, const Args&) {
    ads.calls.clear();
    return {};
}

const AdCommand kCommands[] = {
    {"loads", 3, setLoads}, {"finish", 3, finishLoad}, {"reward", 3, reward},
    {"close", 2, close},    {"clear", 2, clear},
};

}  // namespace

void installAdScriptCommands(ScriptRunner& runner, Engine&) {
    runner.addCommand("ads", [](const Args& args) -> std::string {
        // Handled ahead of the table because it must work before a scripted service is installed.
        if (args.size() == 2 && args[1] == "scripted") {
            Ads::install(std::make_unique<ScriptedAds>());
            return {};
        }
        for (const AdCommand& command : kCommands) {
            if (args.size() < 2 || args[1] != command.name) continue;
            // Names in the table are unique, so a wrong count ends the search and falls through to
            // the usage text.
            if (args.size() != command.argumentCount) break;
            ScriptedAds* ads = scripted();
            if (!ads) return "ads " + args[1] + ": give `ads scripted` first";
            return command.run(*ads, args);
        }
        return "usage: ads scripted | ads loads ok|fail|wait | ads finish ok|fail | "
               "ads reward AMOUNT | ads close | ads clear";
    });
    runner.addPrintTopic("ads", [](const Args& args, std::ostream& out) -> std::string {
        if (args.size() != 2) return "usage: print ads";
        ScriptedAds* ads = scripted();
        if (!ads) return "print ads: give `ads scripted` first";
        out << "ads: " << joinedCalls(*ads) << "\n";
        return {};
    });
    runner.addExpectTopic("ads", [](const Args& args, std::string& scriptError) -> std::string {
        ScriptedAds* ads = scripted();
        if (!ads) {
            // A missing service is reported through scriptError; the returned text is kept for a
            // mismatch.
            scriptError = "expect ads: give `ads scripted` first";
            return {};
        }
        std::string wanted;
        // Joined just as joinedCalls does it, so the two texts can be compared whole, order
        // included.
        for (std::size_t i = 2; i < args.size(); ++i)
            wanted += (wanted.empty() ? "" : " ") + args[i];
        if (wanted.empty()) wanted = "(none)";
        const std::string got = joinedCalls(*ads);
        if (got == wanted) return {};
        return "ads calls are " + got + ", expected " + wanted;
    });
}

}  // namespace vantor
