/*
 * Hands out one loader object per thread and forwards both of its load calls to the loading
 * screen's manager. The load mode is accepted but not passed on.
 */
#include "foundation/scenes/kx_SceneLoaderBase.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/scenes/kx_SceneLoaderManager.h"

namespace Vantor::Internal::BaseClass {

kx_SceneLoaderBase* kx_SceneLoaderBase::Instance() {
    thread_local kx_SimpleSceneLoader simple;
    const kx_GameData* data = kx_GameData::Instance();
    // The name is only tested for being empty; whatever it says, the same simple loader is
    // returned.
    if (!data || data->sceneLoader.empty()) return nullptr;
    return &simple;
}

void kx_SimpleSceneLoader::LoadScene(const std::string& sceneName, engine::LoadSceneMode) {
    Merrow::SceneLoader::kx_SceneLoaderManager::LoadScene(sceneName);
}

void kx_SimpleSceneLoader::LoadScene(int sceneID, engine::LoadSceneMode) {
    Merrow::SceneLoader::kx_SceneLoaderManager::LoadSceneByBuildIndex(sceneID);
}

}  // namespace Vantor::Internal::BaseClass
