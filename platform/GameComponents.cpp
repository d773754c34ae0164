/*
 * Gathers the subsystems' registration calls in two lists, one for component types and one for
 * script commands. installGame runs the first after the built-in components, and
 * installScriptCommands runs the second once there is a script runner.
 */
#include "platform/GameComponents.h"

#include "ads/AdScriptCommands.h"
#include "ads/Admob.h"
#include "app/Diagnostics.h"
#include "app/PanelSwitch.h"
#include "app/ShellComponents.h"
#include "board/BoardComponents.h"
#include "board/BoardNotation.h"
#include "economy/EconomyComponents.h"
#include "economy/NoticePanel.h"
#include "economy/RubyMagicItems.h"
#include "economy/RubyManager.h"
#include "economy/ShopScriptCommands.h"
#include "engine/Engine.h"
#include "engine/ScriptRunner.h"
#include "magic/MagicComponents.h"
#include "magic/MagicScriptCommands.h"
#include "obstacles/ObstacleComponents.h"
#include "online/BackendScriptCommands.h"
#include "online/OnlineComponents.h"
#include "online/RankingScriptCommands.h"
#include "platform/DesktopAds.h"
#include "progression/AchieveManager.h"
#include "progression/GameSelectManager.h"
#include "progression/UnlockManager.h"

namespace vantor {

// A new subsystem's component types must be added here before a scene file can name them.
void registerGameComponents(Engine& engine) {
    registerDiagnostics(engine);
    registerBoard(engine);
    registerObstacles(engine);
    registerShell(engine);
    registerPanelSwitch(engine);
    registerProgression(engine);
    registerAchieveManager(engine);
    registerOnline(engine);
    registerEconomy(engine);
    registerRubyManager(engine);
    registerNoticePanel(engine);
    registerAdmob(engine);
    // Registered whether or not a DesktopAds service exists; without one, the panel's close
    // handler finds no state and does nothing.
    registerDesktopAdPanels(engine);
    registerMagic(engine);
    registerUnlockManager(engine);
    // Unlike the calls above, this one is not handed the engine.
    installRubyMagicItems();
}

// Kept apart from the components because the commands go into a ScriptRunner, which
// registerGameComponents does not receive.
void installGameScriptCommands(ScriptRunner& runner, Engine& engine) {
    installBoardScriptCommands(runner, engine);
    installShellScriptCommands(runner, engine);
    installOnlineScriptCommands(runner, engine);
    installEconomyScriptCommands(runner, engine);
    installBackendScriptCommands(runner);
    installRankingScriptCommands(runner, engine);
    installShopScriptCommands(runner, engine);
    installAdScriptCommands(runner, engine);
    installMagicScriptCommands(runner, engine);
}

}  // namespace vantor
