#pragma once
// The local player's weapon holder: every first-person gun the player
// template carries, the four equipped slots filled from the class loadout,
// exactly one gun in hand, and the holster-and-draw change between slots.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
}  // namespace engine

namespace Vantor {

class kx_Gun;
class kx_PlayerReferences;
class kx_PlayerClassLoadout;
class GunPickUpData;

class kx_GunManager : public kx_Behaviour {
    KX_BEHAVIOUR(kx_GunManager)
public:
    enum class ChangeWeaponStyle : int { HideAndDraw = 0, CounterStrike = 1, HideCompletelyAndThenDraw = 2 };
    enum class AutoChangeOnPickup : int { Always = 0, OnlyOnEmptySlots = 1, OnlyOnReplacements = 2, Never = 3 };

    std::vector<engine::Ref<kx_Gun>> AllGuns;
    std::vector<engine::Ref<kx_Gun>> PlayerEquip;  // 0 Primary, 1 Secondary, 2 Letal, 3 Perks
    int AdrenalineShot = 0;
    int currentWeaponIndex = 0;
    float SwichTime = 1;
    float PickUpTime = 2.5f;
    ChangeWeaponStyle changeWeaponStyle = ChangeWeaponStyle::HideAndDraw;
    engine::Ref<engine::Animator> HeadAnimator;
    std::shared_ptr<engine::AudioClip> SwitchFireAudioClip;
    engine::Ref<kx_Gun> CurrentGun;
    bool CanSwich = true;
    bool isGameStarted = false;
    AutoChangeOnPickup EquipPickUpMode = AutoChangeOnPickup::Always;
    int PreviousGun = 0;
    bool isFastFire = false;
    bool ObservedComponentsFoldoutOpen = false;
    engine::Ref<engine::AudioSource> ASource;
    bool isGunRace = false;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    void ChangeCurrentWeaponTo(int nextSlotID);
    int SwitchNext();
    int SwitchPrevious();
    void ChangeTo(int AllWeaponsIndex);
    void ChangeToInstant(int AllWeaponsIndex);
    void TakeWeapon(kx_Gun* gun, bool forced);

    void BlockAllWeapons();
    void ReleaseWeapons(bool takeFirst);
    bool HasAWeaponActive() const;
    void UnEquipEverything();
    void RefillToAllEquippeds();
    void SetInfinityAmmoToAllEquippeds(bool on);
    void AddWeaponToSlot(int slot, kx_Gun* weapon, bool addSlotIfNotExist);
    kx_Gun* GetGunOnListById(int id) const;
    // The gun in hand as last refreshed, else the gun of the slot in hand; null with none.
    kx_Gun* GetCurrentWeapon() const;
    std::int32_t GetCurrentGunID() const;
    std::vector<std::string> AllWeaponStringList() const;
    // Drops the gun in hand at the position; nothing with an empty hand.
    void ThrowCurrent(bool AutoDestroy, const engine::Vector3& throwPosition);
    engine::Vector3 GetThrowPosition();
    engine::Vector3 GetThrowDirection();
    // Equips a weapon collected in the level (raised for this player only).
    void PickUpGun(const GunPickUpData& e);
    void SetUpPickUpWeapon(const GunPickUpData& e, kx_Gun* gun, int slot);

    // Quick actions: each borrows another gun and returns with OnReturnWeapon.
    void DoQuickMelee();
    void DoQuickThrow();
    void DoFastKnifeShot();
    void DoSingleGrenadeThrow();
    void DoAdrenalineShot();
    void OnReturnWeapon();
    void OnReturnCurrentWeapon();
    // Whether a pickup routine runs (tests, HUD).
    bool isPickingUp() const { return pickingUp_; }

    engine::AudioSource* GetFireAudioSource();
    void PlaySound(int id);
    void HeadAnimation(int state, float speed);
    void OnGameSettingsChanged();
    void OnMatchStart() { isGameStarted = true; }

    kx_PlayerReferences* PlayerReferences();
    // Whether a change routine runs (tests, HUD).
    bool isChanging() const { return changing_; }

private:
    kx_Gun* SlotGun(int slot) const;
    void InputUpdate();
    void SetUpLoadout();
    engine::Routine ChangeRoutine(int fromSlot, int toSlot, engine::Ref<kx_Gun> next);
    void StartChange(int fromSlot, int toSlot, kx_Gun* next);
    int NextUsableSlot(int start, int step) const;
    bool CanQuickMelee() const;
    bool CanQuickThrow() const;
    bool ThirdPersonView() const;
    void DropGun(kx_Gun* gun);
    engine::Routine PickUpRoutine(engine::Ref<kx_Gun> current, engine::Ref<kx_Gun> next, engine::Ref<kx_Gun> replaced,
                                  int slot);
    void StartPickUp(kx_Gun* replaced, kx_Gun* next, int slot);

    engine::Ref<engine::AudioSource> fireAudioSource;
    engine::Ref<kx_PlayerReferences> _playerReferences;
    std::vector<std::uint64_t> listeners_;
    bool changing_ = false;
    bool pickingUp_ = false;
};

}  // namespace Vantor
