/*
 * Waits for the local player's spawn event, then announces the room's game mode by sound and text.
 * OnEnable subscribes; OnFirstSpawn drops the subscription, works out the mode and starts the
 * Announce coroutine, which shows the content and hides it again after a fixed time.
 */
#include "match/spawn/zt_MapIntro.h"

#include <exception>

#include "foundation/audio/kx_AudioBank.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "platform/net/NetworkService.h"

namespace Vantor {

namespace {
thread_local engine::Ref<zt_MapIntro> t_instance;
}

zt_MapIntro* zt_MapIntro::Instance() { return t_instance.get(); }

void zt_MapIntro::Awake() {
    if (!t_instance) t_instance = this;
}

void zt_MapIntro::OnDestroy() {
    // Only the registered instance clears the slot, so destroying a second intro leaves the first
    // one reachable.
    if (t_instance.get() == this) t_instance.reset();
}

void zt_MapIntro::OnEnable() {
    spawnListener_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnFirstSpawn(); });
}

void zt_MapIntro::OnDisable() { kx_EventHandler::onLocalPlayerSpawn.Remove(spawnListener_); }

void zt_MapIntro::OnFirstSpawn() {
    // Unsubscribing first keeps later respawns silent; enabling the component again subscribes
    // anew.
    kx_EventHandler::onLocalPlayerSpawn.Remove(spawnListener_);
    try {
        // FFA stands when there is no room, no mode property, or a text that ParseGameMode does
        // not recognise.
        GameMode mode = GameMode::FFA;
        if (const auto& room = engine::net::Network().CurrentRoom())
            if (const auto* name = room->customProperties().Find(PropertiesKeys::GameMode))
                if (const std::string* text = name->Get<std::string>()) mode = ParseGameMode(*text).value_or(mode);
        StartCoroutine(Announce(kx_Extensions::GetName(mode), kx_Extensions::GetAudioClip(mode)));
    } catch (const std::exception&) {
        engine::Debug::LogWarning("Some Error while spawn announcement");
    }
}

engine::Routine zt_MapIntro::Announce(std::string modeName, std::string clip) {
    if (audioSource && !clip.empty()) {
        audioSource->clip = ClipRef(clip, 0).clip();
        audioSource->Play();
    }
    if (content) content->SetActive(true);
    if (mainTyper) mainTyper->Type(modeName, kSecondsPerCharacter);
    // Typing runs during this wait: a ten-letter name takes about 1 of the 2.5 seconds.
    co_await engine::WaitForSeconds(kShownSeconds);
    if (content) content->SetActive(false);
}

}  // namespace Vantor
