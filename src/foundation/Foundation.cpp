/*
 * Registers a start-up step that prepares the game data, obtains the network facade and has it run
 * a coroutine that loads the data and logs the counts. The facade comes before the load because it
 * is the object the coroutine runs on.
 */
#include "foundation/Foundation.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/scene/SceneManager.h"

namespace Vantor {

namespace {
engine::Routine CacheGameData() {
    co_await kx_GameData::AsyncLoadData();
    // The instance can still be null after the load; then no summary is logged.
    if (const kx_GameData* data = kx_GameData::Instance())
        engine::Debug::LogFormat("GameData cached: {0} maps, {1} weapons, {2} game modes, main menu \"{3}\".",
                                 data->AllScenes.size(), data->AllWeapons.size(), data->gameModes.size(),
                                 data->MainMenuScene);
}

void StartUp() {
    kx_GameData::RuntimeInitialize();
    kx_RoomNetwork* facade = kx_GameData::NetworkGameInstance();
    if (!facade) {
        engine::Debug::LogError("The network facade could not be created.");
        // With no facade there is nothing to run the coroutine, so caching is not started.
        return;
    }
    engine::Debug::LogFormat("Network facade \"{0}\" is ready (kept across scenes).", facade->gameObject()->name());
    facade->StartCoroutine(CacheGameData(), "CacheGameData");
}
}  // namespace

void RegisterFoundation() {
    engine::SceneManager::AddRuntimeInitializer(StartUp, engine::RuntimeInitializeLoadType::BeforeSceneLoad);
}

}  // namespace Vantor
