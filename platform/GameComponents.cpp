#include "platform/GameComponents.h"

#include "app/Diagnostics.h"
#include "app/PanelSwitch.h"
#include "app/ShellComponents.h"
#include "board/BoardComponents.h"
#include "board/BoardNotation.h"
#include "economy/AdScriptCommands.h"
#include "economy/Admob.h"
#include "economy/EconomyComponents.h"
#include "economy/NoticePanel.h"
#include "economy/RubyManager.h"
#include "economy/ShopScriptCommands.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "obstacles/ObstacleComponents.h"
#include "online/BackendScriptCommands.h"
#include "online/OnlineComponents.h"
#include "platform/DesktopAds.h"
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
    registerRubyManager(engine);
    registerNoticePanel(engine);
    registerAdmob(engine);
    registerDesktopAdPanels(engine);
}

void installGameScriptCommands(ScriptRunner& runner, Engine& engine) {
    installBoardScriptCommands(runner, engine);
    installShellScriptCommands(runner, engine);
    installOnlineScriptCommands(runner, engine);
    installEconomyScriptCommands(runner, engine);
    installBackendScriptCommands(runner);
    installShopScriptCommands(runner, engine);
    installAdScriptCommands(runner, engine);
}

}  // namespace vantor
