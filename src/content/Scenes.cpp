#include "content/Scenes.h"

#include "content/admin/AdminScene.h"
#include "content/bots/BotTemplates.h"
#include "content/controls/ControlsCanvas.h"
#include "content/demo/DemoScenes.h"
#include "content/lobby/LobbyScene.h"
#include "content/lobby/OfflineModeScreen.h"
#include "content/modes/AbilityObjects.h"
#include "content/maps/MapBuilder.h"
#include "content/player/PlayerTemplates.h"
#include "content/settings/SettingsScreen.h"
#include "content/start/StartScenes.h"
#include "platform/scene/SceneManager.h"
#include "player/aim/kx_AimAssistSettings.h"

namespace content {

void RegisterScenes() {
    start::RegisterScenes();
    demo::RegisterTemplates();
    controls::RegisterTemplates();
    settings::RegisterTemplates();
    player::RegisterTemplates();
    bots::RegisterTemplates();
    // The abilities' objects, the helicopter among them, are created by name on every machine.
    modes::RegisterAbilityObjects();
    engine::SceneManager::AddSceneToBuild("Demo", demo::BuildDemo);
    engine::SceneManager::AddSceneToBuild("DemoArena", demo::BuildArena);
    maps::RegisterMapScenes();
    lobby::RegisterScenes();
    lobby::RegisterOfflineMode();
    admin::RegisterScenes();
    start::RegisterMissingScenes();
    // Every match scene gets its aim assist once it has loaded.
    engine::SceneManager::AddSceneLoaded([](engine::Scene&, engine::LoadSceneMode) { Vantor::kx_AimAssistSettings::OnInit(); });
}

}  // namespace content
