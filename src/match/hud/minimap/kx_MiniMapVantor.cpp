/*
 * Connects local spawn and death events to the minimap found on the same object. Awake looks up
 * the map and compass and hides the panel, OnEnable subscribes and OnDisable unsubscribes. A spawn
 * then retargets the map and shows the panel, and a death hides it.
 */
#include "match/hud/minimap/kx_MiniMapVantor.h"

#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/minimap/kx_MiniMap.h"
#include "match/hud/minimap/kx_MiniMapCompass.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

namespace Vantor {

void kx_MiniMapVantor::Awake() {
    kx_Behaviour::Awake();
    miniMap = GetComponent<kx_MiniMap>();
    compass = GetComponent<kx_MiniMapCompass>();
    // Has to follow the look-up of miniMap, because SetPanel does nothing without it. The panel
    // then stays hidden until the first spawn.
    SetPanel(false);
}

void kx_MiniMapVantor::SetPanel(bool shown) {
    if (kx_MiniMap* map = miniMap.get())
        if (engine::ui::RectTransform* panel = map->MiniMapUIRoot.get()) panel->gameObject()->SetActive(shown);
}

void kx_MiniMapVantor::OnEnable() {
    kx_Behaviour::OnEnable();
    spawnId_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalSpawn(); });
    deathId_ = kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { OnLocalDeath(); });
}

// The ids saved by OnEnable identify the handlers to remove. Without this, each disable and enable
// would leave another handler behind and a spawn would be handled more than once.
void kx_MiniMapVantor::OnDisable() {
    kx_Behaviour::OnDisable();
    kx_EventHandler::onLocalPlayerSpawn.Remove(spawnId_);
    kx_EventHandler::onLocalPlayerDeath.Remove(deathId_);
    spawnId_ = deathId_ = 0;
}

void kx_MiniMapVantor::OnLocalSpawn() {
    kx_MiniMap* map = miniMap.get();
    if (!map) return;
    kx_GameManager* gm = kx_GameManager::Instance();
    engine::GameObject* local = gm ? gm->LocalPlayer.get() : nullptr;
    // Null is passed on when there is no game manager or local player, which clears the map's
    // target. The compass is left with its previous target in that case.
    map->SetTarget(local);
    if (kx_MiniMapCompass* strip = compass.get())
        if (local) strip->SetTarget(local->transform());
    // Comes after SetTarget so the camera setup can see the new player, and before the panel is
    // shown.
    if (map->m_Mode == kx_MiniMap::RenderMode::Mode3D) map->ConfigureCamera3D();
    SetPanel(true);
}

void kx_MiniMapVantor::OnLocalDeath() { SetPanel(false); }

}  // namespace Vantor
