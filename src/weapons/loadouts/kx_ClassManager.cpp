#include "weapons/loadouts/kx_ClassManager.h"

#include "platform/assets/AssetService.h"
#include "platform/core/Log.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

namespace {
thread_local std::unique_ptr<kx_ClassManager> t_instance;

std::string ClassName(PlayerClass cls) {
    switch (cls) {
        case PlayerClass::Assault: return "Assault";
        case PlayerClass::Recon: return "Recon";
        case PlayerClass::Support: return "Support";
        case PlayerClass::Engineer: return "Engineer";
    }
    return std::to_string(static_cast<int>(cls));
}
}  // namespace

kx_ClassManager* kx_ClassManager::Instance() {
    if (!t_instance) t_instance = std::make_unique<kx_ClassManager>(*engine::Assets::Load<kx_ClassManager>(kAssetName));
    return t_instance.get();
}

void kx_ClassManager::ResetInstance() { t_instance.reset(); }

void kx_ClassManager::Init() {
    AssaultClass = DefaultAssaultClass;
    EngineerClass = DefaultEngineerClass;
    SupportClass = DefaultSupportClass;
    ReconClass = DefaultReconClass;
    loaded_ = true;
}

kx_PlayerClassLoadout* kx_ClassManager::GetLoadout(PlayerClass cls) {
    return const_cast<kx_PlayerClassLoadout*>(static_cast<const kx_ClassManager*>(this)->GetLoadout(cls));
}

const kx_PlayerClassLoadout* kx_ClassManager::GetLoadout(PlayerClass cls) const {
    switch (cls) {
        case PlayerClass::Assault: return &AssaultClass;
        case PlayerClass::Recon: return &ReconClass;
        case PlayerClass::Support: return &SupportClass;
        case PlayerClass::Engineer: return &EngineerClass;
    }
    return nullptr;
}

bool kx_ClassManager::isEquiped(int gunID, PlayerClass cls) const {
    const kx_PlayerClassLoadout* l = GetLoadout(cls);
    return l && (l->Primary == gunID || l->Secondary == gunID || l->Perks == gunID || l->Letal == gunID);
}

void kx_ClassManager::SetUpClasses(kx_GunManager* gm) {
    if (!gm) return;
    if (!loaded_) Init();
    const kx_PlayerClassLoadout* loadout = GetLoadout(playerClass);
    if (!loadout) {
        engine::Debug::LogError("Player Class Loadout has not been assigned for the class " + ClassName(playerClass));
        return;
    }
    gm->AddWeaponToSlot(0, gm->GetGunOnListById(loadout->Primary), true);
    gm->AddWeaponToSlot(1, gm->GetGunOnListById(loadout->Secondary), true);
    gm->AddWeaponToSlot(2, gm->GetGunOnListById(loadout->Letal), true);
    gm->AddWeaponToSlot(3, gm->GetGunOnListById(loadout->Perks), true);
}

}  // namespace Vantor
