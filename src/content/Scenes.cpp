#include "content/Scenes.h"

#include "content/bots/BotTemplates.h"
#include "content/controls/ControlsCanvas.h"
#include "content/demo/DemoScenes.h"
#include "content/lobby/LobbyScene.h"
#include "content/maps/MapBuilder.h"
#include "content/player/PlayerTemplates.h"
#include "content/settings/SettingsScreen.h"
#include "content/start/StartScenes.h"
#include "platform/scene/SceneManager.h"

namespace content {

void RegisterScenes() {
    start::RegisterScenes();
    demo::RegisterTemplates();
    controls::RegisterTemplates();
    settings::RegisterTemplates();
    player::RegisterTemplates();
    bots::RegisterTemplates();
    engine::SceneManager::AddSceneToBuild("Demo", demo::BuildDemo);
    engine::SceneManager::AddSceneToBuild("DemoArena", demo::BuildArena);
    maps::RegisterMapScenes();
    lobby::RegisterScenes();
    start::RegisterMissingScenes();
}

}  // namespace content
