/*
 * Keeps the player's guns in two lists, AllGuns for the guns the player object carries and
 * PlayerEquip for the slots, and decides which one is in hand. A change of gun switches the old
 * object off and the new one on, then calls RaiseWeaponChanged. currentWeaponIndex names the
 * chosen slot and can be ahead of what is shown, since slot changes and pickups run as coroutines.
 * CanSwich is the lock they share with the quick actions; code that clears it must see that it is
 * set again. Awake fills the slots before Start activates a gun.
 */
#include "weapons/guns/kx_GunManager.h"

#include <stdexcept>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/config/ModeRules.h"
#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/room/kx_RoomMenu.h"
#include "foundation/prefs/TutorialProgress.h"
#include "platform/animation/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_Input.h"
#include "player/input/kx_TouchHelper.h"
#include "player/kx_PlayerReferences.h"
#include "player/sync/kx_PlayerNetwork.h"
#include "weapons/guns/WeaponFacts.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/kx_WeaponHudEvents.h"
#include "weapons/loadouts/kx_ClassManager.h"
#include "weapons/loadouts/kx_WeaponSlotRuler.h"
#include "weapons/pickups/GunPickUpData.h"
#include "weapons/pickups/kx_GunPickUpManagerBase.h"
#include "player/health/kx_PlayerHealthManagerBase.h"

namespace Vantor {

// Looked up on first use and kept: on this object first, then on the parents, inactive ones
// included. The result can be null, and callers test for it.
kx_PlayerReferences* kx_GunManager::PlayerReferences() {
    if (!_playerReferences) {
        _playerReferences = GetComponent<kx_PlayerReferences>();
        if (!_playerReferences) _playerReferences = GetComponentInParent<kx_PlayerReferences>(true);
    }
    return _playerReferences.get();
}

// Null stands for an empty slot as well as for an index out of range, so callers test the gun and
// not the index.
kx_Gun* kx_GunManager::SlotGun(int slot) const {
    if (slot < 0 || slot >= static_cast<int>(PlayerEquip.size())) return nullptr;
    return PlayerEquip[static_cast<std::size_t>(slot)].get();
}

// Creation ------------------------------------------------------------------------------------

void kx_GunManager::Awake() {
    kx_Behaviour::Awake();
    if (!ASource) ASource = GetComponent<engine::AudioSource>();
    isGameStarted = kx_MatchTimeManagerBase::HaveTimeStarted();
    // Collected here when the list was not filled beforehand. ChangeTo and AdrenalineShot use
    // positions in this list, so its order counts.
    if (AllGuns.empty())
        for (kx_Gun* gun : GetComponentsInChildren<kx_Gun>(true)) AllGuns.emplace_back(gun);

    SetUpLoadout();
}

// Fills PlayerEquip through the class manager and then prepares the guns that landed there. Two
// modes leave the slots alone here: TG, and Tutorial until it is over.
void kx_GunManager::SetUpLoadout() {
    const GameMode mode = GetGameMode();
    if (mode == GameMode::TG) return;
    if (mode == GameMode::Tutorial && !TutorialProgress::IsOver()) return;
    if (kx_ClassManager* classes = kx_ClassManager::Instance()) classes->SetUpClasses(this);
    for (const auto& ref : PlayerEquip)
        if (kx_Gun* gun = ref.get()) gun->Initialized();
}

void kx_GunManager::Start() {
    for (const auto& ref : PlayerEquip)
        if (kx_Gun* gun = ref.get()) gun->Setup(true);
    // The guns are switched off after their setup, so that TakeWeapon below leaves one active.
    for (const auto& ref : AllGuns)
        if (kx_Gun* gun = ref.get()) gun->gameObject()->SetActive(false);
    kx_WeaponHudEvents::onLoadoutSet.Raise(PlayerEquip);
    if (const kx_GameData* game = kx_GameData::Instance())
        EquipPickUpMode = static_cast<AutoChangeOnPickup>(game->switchToPickupWeapon);
    if (isMine() && RulesOf(GetGameMode()).gunRace) {
        isGunRace = true;
        // The mode hands out the gun of the local player's step (slot 0).
        currentWeaponIndex = 0;
        if (kx_EventHandler::onLocalGunManagerReady.HasListeners()) {
            kx_EventHandler::onLocalGunManagerReady.Raise(*gameObject());
        } else {
            // The room plays the gun race on a map without its objects: said once per map scene,
            // not at every spawn.
            thread_local std::string toldFor;
            const std::string scene = engine::SceneManager::GetActiveScene().name();
            if (toldFor != scene) {
                toldFor = scene;
                engine::Debug::LogWarning(
                    "Gun Race is not integrated in this map, just go to Vantor -> Addons -> Gun Race -> Integrate, with "
                    "the map scene open).");
            }
        }
    }
    if (kx_Gun* gun = SlotGun(currentWeaponIndex)) {
        TakeWeapon(gun, false);
        RaiseWeaponChanged(*this, gun->GunID);
    }
    kx_GameManager* gm = kx_GameManager::Instance();
    // Last step, because it has to switch off the gun just taken and close the lock that
    // TakeWeapon opened.
    if (gm && gm->GameMatchState == MatchState::Waiting && !gm->IsLocalPlaying) BlockAllWeapons();
}

// These subscriptions are tied to this object and undone in OnDisable; a new one here needs its
// RemoveAll there, or its lambda could still be called on a disabled manager.
void kx_GunManager::OnEnable() {
    kx_Behaviour::OnEnable();
    listeners_.push_back(kx_EventHandler::onPickUpGun.Add(this, [this](const GunPickUpData& e) { PickUpGun(e); }));
    listeners_.push_back(kx_EventHandler::onMatchStart.Add(this, [this] { OnMatchStart(); }));
    listeners_.push_back(kx_EventHandler::onGameSettingsChange.Add(this, [this] { OnGameSettingsChanged(); }));
    listeners_.push_back(kx_TouchHelper::OnGrenade.Add(this, [this] { DoQuickThrow(); }));
    listeners_.push_back(kx_TouchHelper::OnMelee.Add(this, [this] { DoQuickMelee(); }));
}

void kx_GunManager::OnDisable() {
    kx_Behaviour::OnDisable();
    kx_EventHandler::onPickUpGun.RemoveAll(this);
    kx_EventHandler::onMatchStart.RemoveAll(this);
    kx_EventHandler::onGameSettingsChange.RemoveAll(this);
    kx_TouchHelper::OnGrenade.RemoveAll(this);
    kx_TouchHelper::OnMelee.RemoveAll(this);
    listeners_.clear();
}

// Per frame --------------------------------------------------------------------------------------

void kx_GunManager::OnUpdate() {
    kx_RoomMenu* menu = kx_RoomMenu::Instance();
    if (!menu || !menu->isCursorLocked) return;
    InputUpdate();
    // Read after the input so that a slot change shows in the same frame.
    CurrentGun = SlotGun(currentWeaponIndex);
}

void kx_GunManager::InputUpdate() {
    const kx_GameData* game = kx_GameData::Instance();
    // A swap or quick action under way holds CanSwich false, which shuts out the keys below, quick
    // actions included.
    if (!CanSwich || (game && game->isChating) || isGunRace) return;
    // Keys 1 to 4 stand for slots 0 to 3. With two pressed in one frame the lower one wins.
    for (int slot = 1; slot <= 4; ++slot)
        if (kx_GameInput::WeaponSlot(slot, GameInputType::Down)) {
            ChangeCurrentWeaponTo(slot - 1);
            break;
        }
    if (kx_GameInput::QuickMelee(GameInputType::Down) && CanQuickMelee()) DoFastKnifeShot();
    if (kx_GameInput::AdrenalineShot(GameInputType::Down)) {
        kx_PlayerReferences* hub = PlayerReferences();
        kx_PlayerHealthManagerBase* health = hub ? hub->playerHealthManager.get() : nullptr;
        // The number of shots used comes from a listener of the event and is not kept here. With
        // totalAdrenalineShot at 2 and 2 used, or at full health, the key does nothing.
        const int used = kx_EventHandler::askAdrenalineShotsUsed.Raise();
        if (game && used < game->totalAdrenalineShot && health && health->GetHealth() != health->GetMaxHealth())
            DoAdrenalineShot();
    }
    if (kx_GameInput::QuickNade(GameInputType::Down) && CanQuickThrow()) DoSingleGrenadeThrow();
    if (PlayerEquip.empty()) return;
    static thread_local const InputManager::kx_InputKey next{"NextWeapon"}, previous{"PreviousWeapon"};
    if (kx_Input::isButtonDown(next)) SwitchNext();
    else if (kx_Input::isButtonDown(previous)) SwitchPrevious();
}

// Changes -------------------------------------------------------------------------------------------

void kx_GunManager::ChangeCurrentWeaponTo(int next) {
    try {
        // Thrown and caught in this method: a slot that does not exist ends as a log line and not
        // as an exception for the caller.
        if (next < 0 || next >= static_cast<int>(PlayerEquip.size())) throw std::out_of_range("slot");
        kx_Gun* gun = PlayerEquip[static_cast<std::size_t>(next)].get();
        const kx_GameData* game = kx_GameData::Instance();
        if (next == currentWeaponIndex || !gun || !CanSwich || (game && game->isChating) || !gun->CanBeTaken())
            return;
        PreviousGun = currentWeaponIndex;
        // The slots go in as arguments because currentWeaponIndex moves on at once, while the
        // routine swaps the objects later.
        StartChange(currentWeaponIndex, next, gun);
        currentWeaponIndex = next;
    } catch (const std::out_of_range&) {
        engine::Debug::Log("Out of Index");
    }
}

void kx_GunManager::StartChange(int fromSlot, int toSlot, kx_Gun* next) {
    StartCoroutine(ChangeRoutine(fromSlot, toSlot, engine::Ref<kx_Gun>(next)), "ChangeWeapon");
}

// Holsters the old gun, waits as changeWeaponStyle asks, hides whatever is active and shows the
// new gun. The new gun is held as a Ref and tested after the wait, since it may be gone by then.
engine::Routine kx_GunManager::ChangeRoutine(int fromSlot, int toSlot, engine::Ref<kx_Gun> next) {
    changing_ = true;
    CanSwich = false;
    kx_WeaponHudEvents::onLoadoutSlotEquipped.Raise(toSlot);
    kx_Gun* old = SlotGun(fromSlot);
    // ChangeTo passes the same slot twice. If that slot already holds the incoming gun and it is
    // not shown, there is nothing to holster.
    if (old == next.get() && old && !old->gameObject()->activeSelf()) old = nullptr;
    const float holster = old ? old->DisableWeapon(false) : 0.0f;
    switch (changeWeaponStyle) {
        case ChangeWeaponStyle::HideAndDraw:
            if (HeadAnimator) HeadAnimator->Play("SwichtGun", 0, 0);
            co_await engine::WaitForSeconds(SwichTime);
            break;
        case ChangeWeaponStyle::HideCompletelyAndThenDraw:
            if (HeadAnimator) HeadAnimator->Play("SwichtGun", 0, 0);
            co_await engine::WaitForSeconds(holster);
            break;
        case ChangeWeaponStyle::CounterStrike:
            if (old) old->gameObject()->SetActive(false);
            break;
    }
    // Goes over AllGuns and not the slots, so that a gun no longer in a slot is hidden too.
    for (const auto& ref : AllGuns)
        if (kx_Gun* gun = ref.get(); gun && gun->gameObject()->activeSelf()) gun->gameObject()->SetActive(false);
    changing_ = false;
    if (kx_Gun* gun = next.get()) {
        // Forced, because CanSwich is still false from the start of the routine; TakeWeapon sets
        // it again.
        TakeWeapon(gun, true);
        RaiseWeaponChanged(*this, gun->GunID);
    } else {
        // Without a gun to take, TakeWeapon does not run, so the lock is opened here.
        CanSwich = true;
    }
}

// Walks from s in the direction of step, round the ends: with 4 slots, slot 0 and step -1 lead to
// (0 - 1 + 4) % 4 = 3. After n failed tries s is back where it began, and ChangeCurrentWeaponTo
// turns it down.
int kx_GunManager::NextUsableSlot(int s, int step) const {
    const int n = static_cast<int>(PlayerEquip.size());
    for (int tries = 0; tries < n; ++tries) {
        const kx_Gun* gun = SlotGun(s);
        if (gun && gun->CanBeTaken()) return s;
        s = (s + step + n) % n;
    }
    return s;
}

// With 4 slots, 3 leads on to 0. If the gun in hand is the one usable gun, the search ends on its
// slot and nothing changes. The returned index is the new slot even though the swap is still
// running.
int kx_GunManager::SwitchNext() {
    if (isGunRace || PlayerEquip.empty()) return currentWeaponIndex;
    const int n = static_cast<int>(PlayerEquip.size());
    ChangeCurrentWeaponTo(NextUsableSlot((currentWeaponIndex + 1) % n, 1));
    return currentWeaponIndex;
}

int kx_GunManager::SwitchPrevious() {
    if (isGunRace || PlayerEquip.empty()) return currentWeaponIndex;
    const int n = static_cast<int>(PlayerEquip.size());
    ChangeCurrentWeaponTo(NextUsableSlot(currentWeaponIndex == 0 ? n - 1 : currentWeaponIndex - 1, -1));
    return currentWeaponIndex;
}

void kx_GunManager::TakeWeapon(kx_Gun* gun, bool forced) {
    if (!CanSwich && !forced) return;
    if (!gun) return;
    gun->gameObject()->SetActive(true);
    CanSwich = true;
}

void kx_GunManager::ChangeTo(int index) {
    if (index < 0 || index >= static_cast<int>(AllGuns.size())) return;
    kx_Gun* gun = AllGuns[static_cast<std::size_t>(index)].get();
    if (!gun) return;
    // Comes before the slot is overwritten, because the routine finds the outgoing gun through
    // that slot.
    StartChange(currentWeaponIndex, currentWeaponIndex, gun);
    AddWeaponToSlot(currentWeaponIndex, gun, true);
}

// Swaps in one call, with no animation, wait or CanSwich test. The old gun must be hidden before
// AddWeaponToSlot, after which the slot names the new one.
void kx_GunManager::ChangeToInstant(int index) {
    if (index < 0 || index >= static_cast<int>(AllGuns.size())) return;
    kx_Gun* gun = AllGuns[static_cast<std::size_t>(index)].get();
    if (!gun) return;
    if (kx_Gun* inHand = SlotGun(currentWeaponIndex)) inHand->gameObject()->SetActive(false);
    gun->gameObject()->SetActive(true);
    RaiseWeaponChanged(*this, gun->GunID);
    AddWeaponToSlot(currentWeaponIndex, gun, true);
}

// Other operations ----------------------------------------------------------------------------------

void kx_GunManager::BlockAllWeapons() {
    // Hides the equipped guns and closes the lock until ReleaseWeapons; the 1 sent through the
    // network object below is taken back there with a 0.
    for (const auto& ref : PlayerEquip)
        if (kx_Gun* gun = ref.get()) gun->gameObject()->SetActive(false);
    kx_WeaponHudEvents::onCrosshairShow.Raise(false);
    kx_WeaponHudEvents::onCrosshairBlock.Raise(true);
    CanSwich = false;
    if (kx_PlayerReferences* hub = PlayerReferences())
        if (auto* sync = hub->playerNetwork.get()) sync->SetWeaponBlocked(1);
}

bool kx_GunManager::HasAWeaponActive() const {
    for (const auto& ref : PlayerEquip)
        if (const kx_Gun* gun = ref.get(); gun && gun->gameObject()->activeSelf()) return true;
    return false;
}

void kx_GunManager::ReleaseWeapons(bool takeFirst) {
    // Set first, as the unforced TakeWeapon below refuses while CanSwich is false.
    CanSwich = true;
    kx_WeaponHudEvents::onCrosshairBlock.Raise(false);
    kx_WeaponHudEvents::onCrosshairShow.Raise(true);
    // A gun that is already out stays out, whatever takeFirst says.
    if (!HasAWeaponActive()) TakeWeapon(SlotGun(takeFirst ? 0 : currentWeaponIndex), false);
    if (kx_PlayerReferences* hub = PlayerReferences())
        if (auto* sync = hub->playerNetwork.get()) sync->SetWeaponBlocked(0);
}

void kx_GunManager::UnEquipEverything() {
    for (const auto& ref : PlayerEquip)
        if (kx_Gun* gun = ref.get()) gun->gameObject()->SetActive(false);
    // The guns are hidden before the list is emptied, since afterwards they can no longer be
    // reached through a slot. The -1 below stands for no gun.
    PlayerEquip.clear();
    kx_WeaponHudEvents::onCrosshairShow.Raise(false);
    kx_WeaponHudEvents::onCrosshairBlock.Raise(true);
    RaiseWeaponChanged(*this, -1);
    kx_WeaponHudEvents::onLoadoutCleared.Raise();
}

void kx_GunManager::RefillToAllEquippeds() {
    for (const auto& ref : PlayerEquip)
        if (kx_Gun* gun = ref.get()) gun->Setup(false);
}

void kx_GunManager::SetInfinityAmmoToAllEquippeds(bool on) {
    // Covers AllGuns and not just the slots, so guns waiting outside a slot get the setting too.
    for (const auto& ref : AllGuns)
        if (kx_Gun* gun = ref.get()) gun->SetInifinityAmmo(on);
}

void kx_GunManager::AddWeaponToSlot(int slot, kx_Gun* weapon, bool addSlotIfNotExist) {
    if (slot < 0) {
        engine::Debug::LogWarningFormat("Weapon slot {0} has not been preassigned.", slot);
        return;
    }
    if (slot < static_cast<int>(PlayerEquip.size())) {
        PlayerEquip[static_cast<std::size_t>(slot)] = weapon;
    } else if (addSlotIfNotExist) {
        // Slots between the old end and the new one stay empty: a list of 2 asked for slot 3 grows
        // to 4, with slot 2 null.
        PlayerEquip.resize(static_cast<std::size_t>(slot) + 1);
        PlayerEquip[static_cast<std::size_t>(slot)] = weapon;
    } else {
        engine::Debug::LogWarningFormat("Weapon slot {0} has not been preassigned.", slot);
    }
}

kx_Gun* kx_GunManager::GetGunOnListById(int id) const {
    for (const auto& ref : AllGuns)
        if (kx_Gun* gun = ref.get(); gun && gun->GunID == id) return gun;
    const kx_GameManager* gm = kx_GameManager::Instance();
    engine::Debug::LogErrorFormat("The FPWeapon: {0} has not been integrated in this player prefab '{1}'", id,
                                  gm ? gm->LastInstancedPlayerPrefabName : std::string());
    return nullptr;
}

kx_Gun* kx_GunManager::GetCurrentWeapon() const {
    if (CurrentGun) return CurrentGun.get();
    return SlotGun(currentWeaponIndex);
}

std::int32_t kx_GunManager::GetCurrentGunID() const {
    const kx_Gun* gun = GetCurrentWeapon();
    return gun ? gun->GunID : -1;
}

std::vector<std::string> kx_GunManager::AllWeaponStringList() const {
    std::vector<std::string> names;
    // Empty entries are skipped, so positions in the result can differ from those in AllGuns.
    for (const auto& ref : AllGuns)
        if (const kx_Gun* gun = ref.get()) names.push_back(gun->Info().Name);
    return names;
}

// Dropping and picking up -------------------------------------------------------------------------

// The player carries no third-person view switcher yet: the view is first person.
bool kx_GunManager::ThirdPersonView() const { return false; }

engine::Vector3 kx_GunManager::GetThrowPosition() {
    kx_PlayerReferences* hub = PlayerReferences();
    engine::Camera* camera = hub ? hub->playerCamera.get() : nullptr;
    if (ThirdPersonView() || !camera) return transform()->root()->TransformPoint(engine::Vector3(0, 0.55f, 0.55f));
    engine::Transform* eye = camera->transform();
    return eye->position() + eye->forward() * 0.55f;
}

engine::Vector3 kx_GunManager::GetThrowDirection() {
    kx_PlayerReferences* hub = PlayerReferences();
    engine::Camera* camera = hub ? hub->playerCamera.get() : nullptr;
    if (ThirdPersonView() || !camera) return transform()->root()->forward();
    return camera->transform()->forward();
}

void kx_GunManager::ThrowCurrent(bool AutoDestroy, const engine::Vector3& throwPosition) {
    kx_Gun* gun = SlotGun(currentWeaponIndex);
    kx_GunPickUpManagerBase* manager = kx_GunPickUpManagerBase::Instance();
    if (!gun || !manager) return;
    // The spare travels in the game's own ammunition unit, so the pickup restores it as it was.
    kx_GunPickUpManagerBase::ThrowData data;
    data.GunID = gun->GunID;
    data.Origin = throwPosition;
    data.Direction = transform()->forward();
    // Spare first, magazine second, the same order as in DropGun. The gun itself stays in its
    // slot.
    data.Data = {gun->RemainingClips(), gun->bulletsLeft()};
    data.AutoDestroy = AutoDestroy;
    manager->ThrowGun(data);
}

// Takes the gun itself and not a slot, because by the time it runs the slot already holds the new
// gun. Null is accepted, for a slot that was empty.
void kx_GunManager::DropGun(kx_Gun* gun) {
    kx_GunPickUpManagerBase* manager = kx_GunPickUpManagerBase::Instance();
    if (!gun || !manager) return;
    kx_GunPickUpManagerBase::ThrowData data;
    data.GunID = gun->GunID;
    data.Origin = GetThrowPosition();
    data.Direction = GetThrowDirection();
    data.Data = {gun->RemainingClips(), gun->bulletsLeft()};
    data.AutoDestroy = false;
    manager->ThrowGun(data);
}

// A gun already carried becomes ammunition. Otherwise it goes to the first empty slot that accepts
// its type, then in place of the gun in hand if that slot accepts it, then to the first slot that
// does. If no slot accepts it, the gun in hand is replaced.
void kx_GunManager::PickUpGun(const GunPickUpData& e) {
    if (!kx_GunPickUpManagerBase::Instance()) {
        engine::Debug::LogWarning("Need a 'Pick Up Manager' in the scene!");
        return;
    }
    kx_Gun* gun = nullptr;
    for (const auto& ref : AllGuns)
        if (kx_Gun* g = ref.get(); g && g->GunID == e.ID) gun = g;
    if (!gun) {
        engine::Debug::LogWarningFormat("The weapon {0} is not integrated in this player prefab.", e.ID);
        return;
    }
    bool carried = false;
    for (const auto& ref : PlayerEquip)
        if (kx_Gun* g = ref.get(); g && g->GunID == e.ID) {
            carried = true;
            // Spare plus magazine, in bullets.
            const int spare = g->AmmoType == AmmunitionType::Clips ? e.Clips * g->BulletsPerMagazine() : e.Clips;
            // In Clips mode, 2 magazines of 30 and 12 bullets in the gun come in as 72, which
            // OnPickUpAmmo divides back into 2 magazines. The result is ignored: a carried gun
            // ends the pickup even when its spare was full.
            g->OnPickUpAmmo(spare + e.Bullets, 1, g->GunID);
        }
    if (carried) return;

    const kx_GameData* game = kx_GameData::Instance();
    const GunType type = game ? game->GetWeapon(e.ID).Type : gun->WeaponType();
    const auto rules = kx_WeaponSlotRuler::Instance();
    const auto accepts = [&](int slot) { return rules && rules->CanBeOnSlot(type, slot); };
    const bool switchOnEmpty =
        EquipPickUpMode == AutoChangeOnPickup::Always || EquipPickUpMode == AutoChangeOnPickup::OnlyOnEmptySlots;
    const bool switchOnReplace =
        EquipPickUpMode == AutoChangeOnPickup::Always || EquipPickUpMode == AutoChangeOnPickup::OnlyOnReplacements;

    for (int i = 0; i < 4; ++i) {
        if (SlotGun(i) || !accepts(i)) continue;
        SetUpPickUpWeapon(e, gun, i);
        if (switchOnEmpty) {
            StartPickUp(nullptr, gun, i);
            // Moved after StartPickUp, which still needs the old value to find the gun to holster.
            currentWeaponIndex = i;
        }
        return;
    }
    int slot = -1;
    if (!accepts(currentWeaponIndex))
        for (int j = 0; j < 4 && slot < 0; ++j)
            if (accepts(j)) slot = j;
    if (slot < 0 || slot == currentWeaponIndex) {
        // Read before SetUpPickUpWeapon puts the new gun in that slot.
        kx_Gun* replaced = SlotGun(currentWeaponIndex);
        SetUpPickUpWeapon(e, gun, currentWeaponIndex);
        StartPickUp(replaced, gun, currentWeaponIndex);
        return;
    }
    kx_Gun* replaced = SlotGun(slot);
    SetUpPickUpWeapon(e, gun, slot);
    if (switchOnReplace) {
        StartPickUp(replaced, gun, slot);
        currentWeaponIndex = slot;
    } else {
        // With no swap there is no PickUpRoutine to drop the old gun, so it is dropped here.
        DropGun(replaced);
    }
}

void kx_GunManager::SetUpPickUpWeapon(const GunPickUpData& e, kx_Gun* gun, int slot) {
    if (!gun) return;
    AddWeaponToSlot(slot, gun, true);
    // Setup runs before the ammunition is written, so the counts from the pickup are the ones that
    // stay.
    gun->Setup(true);
    if (gun->WeaponType() == GunType::Grenade) {
        // A picked-up grenade counts as one: into the magazine if that is empty, otherwise onto
        // the spare.
        if (gun->bulletsLeft() > 0) gun->SetRemainingClips(gun->RemainingClips() + 1);
        else gun->SetBulletsLeft(1);
    } else {
        gun->SetBulletsLeft(e.Bullets);
        gun->SetRemainingClips(e.Clips);
    }
    kx_WeaponHudEvents::onLoadoutSlotReplaced.Raise(slot, gun);
}

void kx_GunManager::StartPickUp(kx_Gun* replaced, kx_Gun* next, int slot) {
    kx_Gun* current = SlotGun(currentWeaponIndex);
    // When the gun in hand is replaced, the slot already holds the new gun, so the one to holster
    // is replaced.
    if (current == next) current = replaced;
    if (current && !current->gameObject()->activeSelf()) current = nullptr;
    if (slot != currentWeaponIndex)
        kx_WeaponHudEvents::onLoadoutSlotEquipped.Raise(slot);
    StartCoroutine(PickUpRoutine(engine::Ref<kx_Gun>(current), engine::Ref<kx_Gun>(next),
                                 engine::Ref<kx_Gun>(replaced), slot),
                   "PickUpWeapon");
}

// Holsters the old gun, waits PickUpTime, shows the new gun and then throws the replaced one into
// the level.
engine::Routine kx_GunManager::PickUpRoutine(engine::Ref<kx_Gun> current, engine::Ref<kx_Gun> next,
                                             engine::Ref<kx_Gun> replaced, int) {
    pickingUp_ = true;
    CanSwich = false;
    if (HeadAnimator) HeadAnimator->Play("TakeGun", 0, 0);
    if (kx_Gun* gun = current.get()) gun->DisableWeapon(false);
    co_await engine::WaitForSeconds(PickUpTime);
    for (const auto& ref : AllGuns)
        if (kx_Gun* gun = ref.get(); gun && gun->gameObject()->activeSelf()) gun->gameObject()->SetActive(false);
    pickingUp_ = false;
    if (kx_Gun* gun = next.get()) {
        TakeWeapon(gun, true);
        DropGun(replaced.get());
        RaiseWeaponChanged(*this, gun->GunID);
    }
    // Also reached when next has gone, so the lock opens either way.
    CanSwich = true;
}

// Quick actions --------------------------------------------------------------------------------------

bool kx_GunManager::CanQuickMelee() const {
    // The quick actions expect the knife in slot 3 and the grenade in slot 2. isFastFire keeps a
    // second quick action from starting during the first.
    const kx_Gun* knife = SlotGun(3);
    return knife && knife->AllowQuickFire() && currentWeaponIndex != 3 && !isFastFire;
}

bool kx_GunManager::CanQuickThrow() const {
    const kx_Gun* grenade = SlotGun(2);
    return grenade && grenade->AllowQuickFire() && grenade->bulletsLeft() > 0 && grenade->FireRatePassed() &&
           currentWeaponIndex != 2 && !isFastFire;
}

void kx_GunManager::DoQuickMelee() {
    if (CanQuickMelee()) DoFastKnifeShot();
}

void kx_GunManager::DoQuickThrow() {
    if (CanQuickThrow()) DoSingleGrenadeThrow();
}

void kx_GunManager::DoFastKnifeShot() {
    kx_Gun* knife = SlotGun(3);
    if (!knife || knife->WeaponType() != GunType::Knife) return;
    isFastFire = true;
    // Kept so that OnReturnWeapon can go back to this slot. The objects are swapped directly,
    // without the change coroutine.
    PreviousGun = currentWeaponIndex;
    if (kx_Gun* inHand = SlotGun(currentWeaponIndex)) inHand->gameObject()->SetActive(false);
    currentWeaponIndex = 3;
    knife->gameObject()->SetActive(true);
    knife->QuickMelee([this] { OnReturnWeapon(); });
    CanSwich = false;
}

void kx_GunManager::DoSingleGrenadeThrow() {
    kx_Gun* grenade = SlotGun(2);
    if (!grenade || grenade->WeaponType() != GunType::Grenade) return;
    isFastFire = true;
    PreviousGun = currentWeaponIndex;
    if (kx_Gun* inHand = SlotGun(currentWeaponIndex)) inHand->gameObject()->SetActive(false);
    currentWeaponIndex = 2;
    // The grenade has to be active before its coroutine is started on it.
    grenade->gameObject()->SetActive(true);
    grenade->StartCoroutine(grenade->FastGrenadeFire([this] { OnReturnWeapon(); }), "FastGrenadeFire");
    CanSwich = false;
}

void kx_GunManager::DoAdrenalineShot() {
    // AdrenalineShot is a position in AllGuns and not a slot, so currentWeaponIndex stays as it is
    // and OnReturnWeapon brings back the same gun.
    if (AdrenalineShot < 0 || AdrenalineShot >= static_cast<int>(AllGuns.size())) return;
    kx_Gun* aid = AllGuns[static_cast<std::size_t>(AdrenalineShot)].get();
    if (!aid) return;
    isFastFire = true;
    PreviousGun = currentWeaponIndex;
    if (kx_Gun* inHand = SlotGun(currentWeaponIndex)) inHand->gameObject()->SetActive(false);
    aid->gameObject()->SetActive(true);
    aid->QuickAdrenaline([this] { OnReturnWeapon(); });
    if (kx_PlayerReferences* hub = PlayerReferences())
        if (kx_PlayerHealthManagerBase* health = hub->playerHealthManager.get()) health->DoAdrenalineShot(6);
    CanSwich = false;
}

void kx_GunManager::OnReturnWeapon() {
    // After a knife or grenade action currentWeaponIndex still names that slot, so the quick
    // weapon is hidden before PreviousGun is restored.
    if (kx_Gun* gun = SlotGun(currentWeaponIndex)) gun->gameObject()->SetActive(false);
    currentWeaponIndex = PreviousGun;
    OnReturnCurrentWeapon();
}

void kx_GunManager::OnReturnCurrentWeapon() {
    kx_Gun* gun = SlotGun(currentWeaponIndex);
    if (gun) {
        // Off and on again, so that the gun goes through its enabling even if it was active
        // already.
        gun->gameObject()->SetActive(false);
        gun->gameObject()->SetActive(true);
    }
    // Set here too, because OnUpdate skips its refresh while the cursor is free.
    CurrentGun = gun;
    CanSwich = true;
    isFastFire = false;
    RaiseWeaponChanged(*this, gun ? gun->GunID : -1);
}

engine::AudioSource* kx_GunManager::GetFireAudioSource() {
    if (!fireAudioSource) {
        fireAudioSource = gameObject()->AddComponent<engine::AudioSource>();
        fireAudioSource->loop = false;
        fireAudioSource->playOnAwake = false;
    }
    return fireAudioSource.get();
}

void kx_GunManager::PlaySound(int id) {
    if (id != 0 || !ASource || !SwitchFireAudioClip) return;
    ASource->PlayOneShot(SwitchFireAudioClip);
}

void kx_GunManager::HeadAnimation(int state, float) {
    if (!HeadAnimator) return;  // the player carries no third-person view switcher yet: always first person
    if (state >= 0 && state <= 2) HeadAnimator->SetInteger("Reload", state);
    else if (state == 3) HeadAnimator->Play("Insert", 0, 0);
}

void kx_GunManager::OnGameSettingsChanged() {
    const kx_RuntimeSettingsProfile* settings = kx_Vantor::Settings();
    if (!settings) return;
    const float fov = settings->GetFloat("Weapon FOV", 55);
    for (const auto& ref : PlayerEquip)
        if (kx_Gun* gun = ref.get()) gun->SetDefaultWeaponCameraFOV(fov);
}

}  // namespace Vantor
