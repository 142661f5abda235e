/*
 * Lets a new voice-chat object remove itself when another one is present, and otherwise waits for
 * the game data before deciding whether it stays.
 */
#include "foundation/net/kx_NetworkAudioDisabler.h"

#include "foundation/config/kx_GameData.h"

namespace Vantor {

void kx_NetworkAudioDisabler::Awake() {
    for (auto* other : engine::FindObjectsOfType<kx_NetworkAudioDisabler>(true)) {
        // An object already being destroyed does not count, so its replacement survives.
        if (other != this && !other->isDestroying()) {
            engine::Destroy(gameObject());
            return;
        }
    }
    StartCoroutine(WaitForGameData());
}

engine::Routine kx_NetworkAudioDisabler::WaitForGameData() {
    while (!kx_GameData::isDataCached()) co_await engine::NextFrame();
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->UseVoiceChat) {
        engine::Destroy(gameObject());
        co_return;
    }
    if (isGlobal) engine::DontDestroyOnLoad(gameObject());
}

}  // namespace Vantor
