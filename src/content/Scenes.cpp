#include "content/Scenes.h"

#include "content/demo/DemoScenes.h"
#include "platform/scene/SceneManager.h"

namespace content {

void RegisterScenes() {
    demo::RegisterTemplates();
    engine::SceneManager::AddSceneToBuild("Demo", demo::BuildDemo);
    engine::SceneManager::AddSceneToBuild("DemoArena", demo::BuildArena);
}

}  // namespace content
