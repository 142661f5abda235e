/*
 * Turns a scene request into a settings entry and gives it to the active loader. Build indexes and
 * list ids are first translated to a scene name and then go through LoadScene, so the same
 * fallbacks apply to them. LoadScene looks for a loader first, then for a list entry, and last for
 * the scene in the build settings.
 */
#include "foundation/scenes/kx_SceneLoaderManager.h"

#include "foundation/scenes/kx_SceneLoader.h"
#include "platform/assets/AssetService.h"
#include "platform/scene/SceneManager.h"

namespace Merrow::SceneLoader {

std::shared_ptr<const kx_SceneLoaderManager> kx_SceneLoaderManager::Instance() {
    return engine::Assets::Load<kx_SceneLoaderManager>(kAssetName);
}

// The pointer leads into sceneList, so it is valid only while the manager is held and the list is
// unchanged.
const kx_SceneLoaderInfo* kx_SceneLoaderManager::GetSceneInfo(std::string_view sceneName) const {
    for (const kx_SceneLoaderInfo& info : sceneList)
        if (info.SceneName == sceneName) return &info;
    engine::Debug::Log("'" + std::string(sceneName) + "' is not listed in the 'SceneLoaderManager -> Scene List'");
    return nullptr;
}

std::vector<std::string> kx_SceneLoaderManager::GetSceneNames() const {
    std::vector<std::string> names;
    for (const kx_SceneLoaderInfo& info : sceneList) names.push_back(info.SceneName);
    return names;
}

void kx_SceneLoaderManager::LoadScene(const std::string& sceneName) {
    // Held for the whole call because the entry found below belongs to it.
    const auto manager = Instance();
    kx_SceneLoader* loader = kx_SceneLoader::FindActive();
    if (!loader) {
        // With no loading screen to use, the setting decides between dropping the request and
        // loading directly without one.
        if (!manager->useSynchronousAsFallback) {
            engine::Debug::LogWarning("Don't have any scene loader in this scene.");
            return;
        }
        engine::Debug::LogWarning(
            "Don't have any scene loader in this scene, synchronous load method will be used instead.");
        if (engine::SceneManager::CanLoad(sceneName))
            engine::SceneManager::LoadScene(sceneName);
        else
            engine::Debug::LogWarning("The scene '" + sceneName +
                                      "' has not been added or is disabled in the Project Build Settings.");
        return;
    }
    if (const kx_SceneLoaderInfo* info = manager->GetSceneInfo(sceneName)) {
        loader->LoadLevel(*info);
        return;
    }
    if (manager->buildSettingsAsFallback && engine::SceneManager::CanLoad(sceneName)) {
        engine::Debug::LogWarning("The scene '" + sceneName +
                                  "' is not set up in the SceneLoaderManager, the scene will be loaded with empty info.");
        // Only the names are filled in. The other fields keep their defaults, so this load is
        // asynchronous with InstantComplete and has no description.
        kx_SceneLoaderInfo info;
        info.SceneName = sceneName;
        info.DisplayName = sceneName;
        loader->LoadLevel(info);
        return;
    }
    engine::Debug::LogError("The scene '" + sceneName +
                            "' could not be found, please check the documentation section 'Add New Scene'");
}

// The index follows the build settings' order, which need not match the positions in sceneList
// used by LoadSceneByID.
void kx_SceneLoaderManager::LoadSceneByBuildIndex(int index) {
    const std::string name = engine::SceneManager::GetSceneNameByBuildIndex(index);
    if (name.empty()) {
        engine::Debug::LogWarningFormat(
            "The scene '{0}' is not assigned or is disabled in the Build Settings window.", index);
        return;
    }
    LoadScene(name);
}

void kx_SceneLoaderManager::LoadSceneByID(int id) {
    const auto manager = Instance();
    // The id is a position in sceneList: with three entries 0 to 2 pass and 3 is refused. Casting
    // the size to int keeps the comparison signed.
    if (id < 0 || id >= static_cast<int>(manager->sceneList.size())) {
        engine::Debug::LogWarningFormat("The scene '{0}' is not assigned or is disabled in the SceneLoaderManager",
                                        id);
        return;
    }
    LoadScene(manager->sceneList[static_cast<std::size_t>(id)].SceneName);
}

}  // namespace Merrow::SceneLoader
