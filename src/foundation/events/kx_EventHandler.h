#pragma once
// The game's local happenings (the local player's kills, damage, spawn and
// death, weapon and ammunition changes, pickups, match state, settings and
// coin changes) from their producers to any number of listeners. Nothing here
// goes over the network.
//
// Listeners subscribe with their owner, usually when enabled:
//   id_ = kx_EventHandler::onLocalKill.Add(this, [this](const KillInfo& k) { ... });
// and remove the subscription when disabled (a destroyed owner's listener is
// dropped by itself and never called). Listeners whose reactions rely on each
// other take their place by an order key (kx_ListenerOrder):
//   kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::KillCam, ...);
//
// The fight's facts (MatchFacts.h): onPlayerDamaged, onPlayerDied, onBotDied,
// onShotFired, onWeaponChanged and onPlayerSpawned are raised once each, on
// every machine, by the health of the victim and by the guns.

#include <memory>
#include <string>

#include "foundation/events/KillInfo.h"
#include "foundation/events/MatchFacts.h"
#include "foundation/events/kx_Event.h"
#include "foundation/types/KitEnums.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine::net {
class NetworkView;
}

namespace Vantor {

class VantorPlayer;
class VantorCoin;
class GunPickUpData;
class ShakerPresent;
class VantorLocalNotification;

class kx_EventHandler {
public:
    struct PlayerChangeData {
        std::string PlayerName;
        std::shared_ptr<VantorPlayer> VantorActor;
        bool IsAlive = true;
        engine::Ref<engine::net::NetworkView> NetworkView;
    };

    using ItemsPickUpEvent = kx_Event<int>;
    using EventAirDrop = kx_Event<const engine::Vector3&, int>;
    using LocalKillEvent = kx_Event<const KillInfo&>;
    using LocalPlayerShakeEvent = kx_Event<const ShakerPresent&, const std::string&, float>;
    using EffectChange = kx_Event<bool, bool, bool, bool, bool>;
    using PickUpWeapon = kx_Event<const GunPickUpData&>;
    using EventChangeWeapon = kx_Event<int>;
    // A parameterless event that configured objects (flag points, destructible items, vehicles) own.
    using UEvent = kx_Event<>;

    static thread_local ItemsPickUpEvent onPickUpHealth;
    static thread_local ItemsPickUpEvent onPickUpArmor;
    static thread_local kx_Event<Team> onPickUpJetpack;
    static thread_local EventAirDrop onAirKit;
    static thread_local kx_EventList<bool, int, int, int> onAmmoPickUp;
    static thread_local LocalKillEvent onLocalKill;
    static thread_local kx_Event<> onRoundEnd;
    static thread_local kx_Event<float> onPlayerLand;
    static thread_local kx_Event<> onLocalPlayerDeath;
    static thread_local kx_Event<> onReload;
    static thread_local kx_Event<const std::shared_ptr<VantorPlayer>&> onRemotePlayerDeath;
    static thread_local kx_Event<> onLocalPlayerSpawn;
    static thread_local LocalPlayerShakeEvent onLocalPlayerShake;
    static thread_local EffectChange onEffectChange;
    static thread_local PickUpWeapon onPickUpGun;
    static thread_local EventChangeWeapon onChangeWeapon;
    static thread_local kx_Event<const PlayerChangeData&> onRemoteActorChange;
    static thread_local kx_Event<> onMatchStart;
    static thread_local kx_Event<bool> onLocalAimChanged;
    static thread_local kx_Event<> onGameSettingsChange;
    static thread_local kx_Event<bool> onGamePause;
    static thread_local kx_Event<const std::string&> onBotDeath;
    static thread_local kx_Event<> onBotsInitializated;
    static thread_local kx_Event<> onPlayerClassChanged;
    static thread_local kx_Event<int> onLocalPlayerFire;
    static thread_local kx_Event<const VantorHitData&> onLocalPlayerHitEnemy;
    static thread_local kx_Event<MatchState> onMatchStateChanged;
    static thread_local kx_Event<RoomUILayers> onUIMaskChanged;
    static thread_local kx_Event<const VantorLocalNotification&> onLocalNotification;
    static thread_local kx_Event<PlayerState, PlayerState> onLocalPlayerStateChanged;
    static thread_local kx_Event<int> onLocalPlayerAmmoUpdate;
    static thread_local kx_Event<int> onlocalPlayerReceiveDamage;
    static thread_local kx_Event<const VantorCoin&> onCoinUpdate;
    static thread_local kx_Event<> onRoomPropertiesReset;
    // The local player's health as its bars show it: health, max health, armour, max armour, colour.
    static thread_local kx_Event<int, int, int, int, const engine::Color&> onLocalPlayerHealthChanged;
    // Each frame: the strength the damage overlay moves toward (0 hides it).
    static thread_local kx_Event<float> onLocalDamageOverlay;
    // A kill of the local player's by head shot counted for score (the match's head shot count).
    static thread_local kx_Event<> onLocalHeadShotKill;
    // A question answered by whoever knows (the last listener's answer; Starting without one):
    // the match's state (the game manager).
    static thread_local kx_EventList<MatchState> askMatchState;
    // The local player's spawn protection seconds left.
    static thread_local kx_Event<int> onLocalSpawnProtection;
    // The local player used an adrenaline shot.
    static thread_local kx_Event<> onLocalAdrenalineShot;
    // How many adrenaline shots the local player has taken in this scene (0 without a counter).
    static thread_local kx_EventList<int> askAdrenalineShotsUsed;

    static thread_local kx_Event<const PlayerDamaged&> onPlayerDamaged;
    static thread_local kx_Event<const PlayerDied&> onPlayerDied;
    static thread_local kx_Event<const BotDied&> onBotDied;
    static thread_local kx_Event<const ShotFired&> onShotFired;
    static thread_local kx_Event<const WeaponChanged&> onWeaponChanged;
    static thread_local kx_Event<const PlayerSpawned&> onPlayerSpawned;
    // The local player's gun manager starts (its object) in a mode whose rules hand out the guns:
    // the mode may fill its slots before it takes its first weapon.
    static thread_local kx_Event<engine::GameObject&> onLocalGunManagerReady;
    // The local player got into (true) or out of (false) a seat of a vehicle, the driver's or a passenger's.
    static thread_local kx_Event<bool> onLocalInVehicle;
    // Does the local player sit in the vehicle whose root is this transform? (answered by the vehicle
    // the local player is in; false when the player is in none)
    static thread_local kx_EventList<bool, const engine::Transform*> askLocalPlayerInVehicle;

    static void DispatchPickUpHealth(int amount) { onPickUpHealth.Raise(amount); }
    static void DispatchPickUpArmor(int amount) { onPickUpArmor.Raise(amount); }
    static void DispatchPickUpJetPack(Team team) { onPickUpJetpack.Raise(team); }
    static void DispatchDropEvent(const engine::Vector3& position, int type) { onAirKit.Raise(position, type); }
    // True when the last listener took the ammunition; false without listeners.
    static bool OnAmmo(int bullets, int projectiles, int gunID) {
        return onAmmoPickUp.Raise(bullets, projectiles, gunID);
    }
    static void DispatchLocalKillEvent(const KillInfo& info) { onLocalKill.Raise(info); }
    static void DispatchRoundEndEvent() { onRoundEnd.Raise(); }
    static void DispatchPlayerLandEvent(float impact) { onPlayerLand.Raise(impact); }
    static void DispatchPlayerLocalDeathEvent() { onLocalPlayerDeath.Raise(); }
    static void DispatchReload() { onReload.Raise(); }
    static void DispatchRemotePlayerDeath(const std::shared_ptr<VantorPlayer>& actor) {
        onRemotePlayerDeath.Raise(actor);
    }
    static void DispatchPlayerLocalSpawnEvent() { onLocalPlayerSpawn.Raise(); }
    static void DoPlayerCameraShake(const ShakerPresent& preset, const std::string& key, float influence) {
        onLocalPlayerShake.Raise(preset, key, influence);
    }
    static void SetEffectChange(bool chromatic, bool antiAliasing, bool bloom, bool ambientOcclusion, bool motionBlur) {
        onEffectChange.Raise(chromatic, antiAliasing, bloom, ambientOcclusion, motionBlur);
    }
    static void ChangeWeaponEvent(int gunID) { onChangeWeapon.Raise(gunID); }
    static void DispatchRemoteActorChange(const PlayerChangeData& data) { onRemoteActorChange.Raise(data); }
    static void CallOnMatchStart() { onMatchStart.Raise(); }
    static void DispatchLocalAimEvent(bool aiming) { onLocalAimChanged.Raise(aiming); }
    static void DispatchGameSettingsChange() { onGameSettingsChange.Raise(); }
    static void DispatchGamePauseEvent(bool paused) { onGamePause.Raise(paused); }
    static void EventBotDeath(const std::string& botName) { onBotDeath.Raise(botName); }
    // The class is not passed on.
    static void DispatchPlayerClassChange(PlayerClass) { onPlayerClassChanged.Raise(); }
    static void DispatchLocalPlayerFire(int gunID) { onLocalPlayerFire.Raise(gunID); }
    static void DispatchLocalPlayerHitEnemy(const VantorHitData& data) { onLocalPlayerHitEnemy.Raise(data); }
    static void DispatchMatchStateChange(MatchState state) { onMatchStateChanged.Raise(state); }
    static void DispatchUIMaskChange(RoomUILayers mask) { onUIMaskChanged.Raise(mask); }
    static void DispatchLocalPlayerStateChange(PlayerState from, PlayerState to) {
        onLocalPlayerStateChanged.Raise(from, to);
    }
    static void DispatchLocalPlayerAmmoUpdate(int ammo) { onLocalPlayerAmmoUpdate.Raise(ammo); }
    static void DispatchLocalPlayerReceiveDamage(int damage) { onlocalPlayerReceiveDamage.Raise(damage); }
    static void DispatchCoinUpdate(const VantorCoin& coin) { onCoinUpdate.Raise(coin); }
    static void DispatchRoomPropertiesReset() { onRoomPropertiesReset.Raise(); }
    static void DispatchLocalHeadShot() { onLocalHeadShotKill.Raise(); }

    // Every subscription of the owner, on every event (for owners that listen to many).
    static void RemoveAll(const engine::Object* owner);
};

}  // namespace Vantor
