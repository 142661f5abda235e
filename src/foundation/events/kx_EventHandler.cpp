/*
 * Gives storage to the events that kx_EventHandler declares and removes an owner's subscriptions
 * from the whole set at once. The Dispatch helpers in the class raise these same objects, so a
 * listener added to one is reached through either path. Each thread has its own copy of every
 * event: a listener added on one thread is not seen by a raise on another, and RemoveAll clears
 * only the copies of the thread that calls it. Subscribing, raising and removing therefore belong
 * on the same thread.
 */
#include "foundation/events/kx_EventHandler.h"

namespace Vantor {

// Defines one event and passes its own name to the constructor as text: onReload becomes
// thread_local kx_Event<> kx_EventHandler::onReload("onReload"). The type and name must match the
// declaration in the class, or the definition does not compile.
#define KX_EVENT(Type, name) thread_local Type kx_EventHandler::name(#name);
KX_EVENT(kx_EventHandler::ItemsPickUpEvent, onPickUpHealth)
KX_EVENT(kx_EventHandler::ItemsPickUpEvent, onPickUpArmor)
KX_EVENT(kx_Event<Team>, onPickUpJetpack)
KX_EVENT(kx_EventHandler::EventAirDrop, onAirKit)
using AmmoEvent = kx_EventList<bool, int, int, int>;
// The alias is needed because the preprocessor splits macro arguments at commas, even inside angle
// brackets. Written directly, kx_EventList<bool, int, int, int> and the name would count as five
// arguments to a macro that takes two.
KX_EVENT(AmmoEvent, onAmmoPickUp)
KX_EVENT(kx_EventHandler::LocalKillEvent, onLocalKill)
KX_EVENT(kx_Event<>, onRoundEnd)
KX_EVENT(kx_Event<float>, onPlayerLand)
KX_EVENT(kx_Event<>, onLocalPlayerDeath)
KX_EVENT(kx_Event<>, onReload)
using ActorEvent = kx_Event<const std::shared_ptr<VantorPlayer>&>;
// The shared pointer arrives by reference, so a listener that needs the player after the call must
// keep its own copy of the pointer.
KX_EVENT(ActorEvent, onRemotePlayerDeath)
KX_EVENT(kx_Event<>, onLocalPlayerSpawn)
KX_EVENT(kx_EventHandler::LocalPlayerShakeEvent, onLocalPlayerShake)
KX_EVENT(kx_EventHandler::EffectChange, onEffectChange)
KX_EVENT(kx_EventHandler::PickUpWeapon, onPickUpGun)
KX_EVENT(kx_EventHandler::EventChangeWeapon, onChangeWeapon)
using ChangeEvent = kx_Event<const kx_EventHandler::PlayerChangeData&>;
KX_EVENT(ChangeEvent, onRemoteActorChange)
KX_EVENT(kx_Event<>, onMatchStart)
KX_EVENT(kx_Event<bool>, onLocalAimChanged)
KX_EVENT(kx_Event<>, onGameSettingsChange)
KX_EVENT(kx_Event<bool>, onGamePause)
KX_EVENT(kx_Event<const std::string&>, onBotDeath)
KX_EVENT(kx_Event<>, onBotsInitializated)
KX_EVENT(kx_Event<>, onPlayerClassChanged)
KX_EVENT(kx_Event<int>, onLocalPlayerFire)
KX_EVENT(kx_Event<const VantorHitData&>, onLocalPlayerHitEnemy)
KX_EVENT(kx_Event<MatchState>, onMatchStateChanged)
KX_EVENT(kx_Event<RoomUILayers>, onUIMaskChanged)
KX_EVENT(kx_Event<const VantorLocalNotification&>, onLocalNotification)
using StateEvent = kx_Event<PlayerState, PlayerState>;
// The first value is the state being left and the second the state entered; both have the same
// type, so swapping them would still compile.
KX_EVENT(StateEvent, onLocalPlayerStateChanged)
KX_EVENT(kx_Event<int>, onLocalPlayerAmmoUpdate)
KX_EVENT(kx_Event<int>, onlocalPlayerReceiveDamage)
KX_EVENT(kx_Event<const VantorCoin&>, onCoinUpdate)
KX_EVENT(kx_Event<>, onRoomPropertiesReset)
using HealthEvent = kx_Event<int, int, int, int, const engine::Color&>;
KX_EVENT(HealthEvent, onLocalPlayerHealthChanged)
KX_EVENT(kx_Event<float>, onLocalDamageOverlay)
KX_EVENT(kx_Event<>, onLocalHeadShotKill)
using StateQuestion = kx_EventList<MatchState>;
KX_EVENT(StateQuestion, askMatchState)
KX_EVENT(kx_Event<int>, onLocalSpawnProtection)
KX_EVENT(kx_Event<>, onLocalAdrenalineShot)
KX_EVENT(kx_EventList<int>, askAdrenalineShotsUsed)
KX_EVENT(kx_Event<const PlayerDamaged&>, onPlayerDamaged)
KX_EVENT(kx_Event<const PlayerDied&>, onPlayerDied)
KX_EVENT(kx_Event<const BotDied&>, onBotDied)
KX_EVENT(kx_Event<const ShotFired&>, onShotFired)
KX_EVENT(kx_Event<const WeaponChanged&>, onWeaponChanged)
KX_EVENT(kx_Event<const PlayerSpawned&>, onPlayerSpawned)
KX_EVENT(kx_Event<bool>, onLocalInVehicle)
using VehicleQuestion = kx_EventList<bool, const engine::Transform*>;
// The first template argument is the answer's type and the rest are what the asker passes, here
// one transform in and a bool back.
KX_EVENT(VehicleQuestion, askLocalPlayerInVehicle)
KX_EVENT(kx_Event<engine::GameObject&>, onLocalGunManagerReady)
#undef KX_EVENT

void kx_EventHandler::RemoveAll(const engine::Object* owner) {
    // This list is kept by hand. An event defined above but left out here still compiles, yet its
    // subscriptions would outlast a call to RemoveAll.
    onPickUpHealth.RemoveAll(owner);
    onPickUpArmor.RemoveAll(owner);
    onPickUpJetpack.RemoveAll(owner);
    onAirKit.RemoveAll(owner);
    onAmmoPickUp.RemoveAll(owner);
    onLocalKill.RemoveAll(owner);
    onRoundEnd.RemoveAll(owner);
    onPlayerLand.RemoveAll(owner);
    onLocalPlayerDeath.RemoveAll(owner);
    onReload.RemoveAll(owner);
    onRemotePlayerDeath.RemoveAll(owner);
    onLocalPlayerSpawn.RemoveAll(owner);
    onLocalPlayerShake.RemoveAll(owner);
    onEffectChange.RemoveAll(owner);
    onPickUpGun.RemoveAll(owner);
    onChangeWeapon.RemoveAll(owner);
    onRemoteActorChange.RemoveAll(owner);
    onMatchStart.RemoveAll(owner);
    onLocalAimChanged.RemoveAll(owner);
    onGameSettingsChange.RemoveAll(owner);
    onGamePause.RemoveAll(owner);
    onBotDeath.RemoveAll(owner);
    onBotsInitializated.RemoveAll(owner);
    onPlayerClassChanged.RemoveAll(owner);
    onLocalPlayerFire.RemoveAll(owner);
    onLocalPlayerHitEnemy.RemoveAll(owner);
    onMatchStateChanged.RemoveAll(owner);
    onUIMaskChanged.RemoveAll(owner);
    onLocalNotification.RemoveAll(owner);
    onLocalPlayerStateChanged.RemoveAll(owner);
    onLocalPlayerAmmoUpdate.RemoveAll(owner);
    onlocalPlayerReceiveDamage.RemoveAll(owner);
    onCoinUpdate.RemoveAll(owner);
    onRoomPropertiesReset.RemoveAll(owner);
    onLocalPlayerHealthChanged.RemoveAll(owner);
    onLocalDamageOverlay.RemoveAll(owner);
    onLocalHeadShotKill.RemoveAll(owner);
    // Questions are cleared like the other events, so an owner that has left no longer supplies
    // the answer.
    askMatchState.RemoveAll(owner);
    onLocalSpawnProtection.RemoveAll(owner);
    onLocalAdrenalineShot.RemoveAll(owner);
    askAdrenalineShotsUsed.RemoveAll(owner);
    onPlayerDamaged.RemoveAll(owner);
    onPlayerDied.RemoveAll(owner);
    onBotDied.RemoveAll(owner);
    onShotFired.RemoveAll(owner);
    onWeaponChanged.RemoveAll(owner);
    onPlayerSpawned.RemoveAll(owner);
    onLocalGunManagerReady.RemoveAll(owner);
    onLocalInVehicle.RemoveAll(owner);
    askLocalPlayerInVehicle.RemoveAll(owner);
}

}  // namespace Vantor
