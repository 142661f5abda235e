#include "match/hud/kx_PlayerUIBank.h"

#include "foundation/events/kx_EventHandler.h"
#include "match/hud/kx_UIReferences.h"
#include "match/hud/kx_WeaponLoadoutUIBase.h"

namespace Vantor {

void kx_PlayerUIBank::UpdateUIDisplay() {
    kx_UIReferences* hub = kx_UIReferences::Instance();
    const RoomUILayers mask = hub ? hub->UIMask() : kAllRoomUILayers;
    const auto show = [mask](const engine::Ref<engine::GameObject>& object, RoomUILayers layer) {
        if (engine::GameObject* go = object.get()) go->SetActive(HasLayers(mask, layer));
    };
    show(TimeUIRoot, RoomUILayers::Time);
    show(WeaponStatsUI, RoomUILayers::WeaponData);
    show(playerStatsUI, RoomUILayers::PlayerStats);
    if (kx_WeaponLoadoutUIBase* loadout = kx_WeaponLoadoutUIBase::Instance())
        loadout->SetActive(HasLayers(mask, RoomUILayers::Loadout));
    kx_EventHandler::onUIMaskChanged.Raise(mask);
}

}  // namespace Vantor
