#include "online/BackendScriptCommands.h"

#include <string>

#include "engine/ScriptRunner.h"
#include "online/OnlineServices.h"

namespace vantor {

void installBackendScriptCommands(ScriptRunner& runner) {
    runner.addCommand("backend", [](const ScriptRunner::Args& args) -> std::string {
        const std::string what = args.size() == 2 ? args[1] : "";
        if (what != "hold" && what != "release") return "usage: backend hold|release";
        OnlineServices::holdReplies(what == "hold");
        return {};
    });
}

}  // namespace vantor
