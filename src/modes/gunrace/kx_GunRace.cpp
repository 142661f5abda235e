#include "modes/gunrace/kx_GunRace.h"

#include "foundation/config/ModeRules.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/types/SceneSingleton.h"
#include "weapons/guns/kx_Gun.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_GunRace> t_instance;
}

kx_GunRace* kx_GunRace::Instance() { return FindCachedInScene(t_instance); }

void kx_GunRace::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::Mode, [this](const PlayerDied& death) {
        if (death.byLocalPlayer && Instance() == this && RulesOf(GetGameMode()).gunRace) GetNextGun();
    });
}

void kx_GunRace::OnDisable() {
    kx_EventHandler::onPlayerDied.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

int kx_GunRace::CurrentGunID() const {
    if (GunOrder.empty()) return -1;
    return GunOrder[static_cast<std::size_t>(CurrentPosition) % GunOrder.size()];
}

bool kx_GunRace::GetNextGun() {
    if (GunOrder.empty()) return false;
    CurrentPosition = (CurrentPosition + 1) % static_cast<int>(GunOrder.size());
    return CurrentPosition != 0;
}

kx_Gun* kx_GunRace::GetGunInfo(const std::vector<kx_Gun*>& guns) {
    const int id = CurrentGunID();
    kx_Gun* found = nullptr;
    for (kx_Gun* gun : guns) {
        if (!gun) continue;
        gun->SetInifinityAmmo(true);
        if (!found && gun->GunID == id) found = gun;
    }
    return found;
}

}  // namespace Vantor
