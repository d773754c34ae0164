#include "platform/GameComponents.h"

#include "app/Diagnostics.h"
#include "app/PanelSwitch.h"
#include "app/ShellComponents.h"
#include "board/BoardComponents.h"
#include "board/BoardNotation.h"
#include "economy/EconomyComponents.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "obstacles/ObstacleComponents.h"
#include "online/OnlineComponents.h"
#include "progression/GameSelectManager.h"

namespace vantor {

void registerGameComponents(Engine& engine) {
    registerDiagnostics(engine);
    registerBoard(engine);
    registerObstacles(engine);
    registerShell(engine);
    registerPanelSwitch(engine);
    registerProgression(engine);
    registerOnline(engine);
    registerEconomy(engine);
}

void installGameScriptCommands(ScriptRunner& runner, Engine& engine) {
    installBoardScriptCommands(runner, engine);
    installShellScriptCommands(runner, engine);
    installOnlineScriptCommands(runner, engine);
    installEconomyScriptCommands(runner, engine);
}

}  // namespace vantor
