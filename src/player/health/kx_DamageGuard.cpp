#include "player/health/kx_DamageGuard.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>

#include "foundation/config/kx_GameData.h"
#include "foundation/types/KitEnums.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"
#include "platform/net/NetworkView.h"
#include "platform/net/Room.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::net::MessageInfo;
using engine::net::NetArray;

namespace {

// Shots of slack a sender may bank, and the hits one shotgun shot lands.
constexpr double kBankedShots = 2;
constexpr int kShotgunPellets = 10;
constexpr float kFireAreaRate = 1;  // a burning area hurts once a second

struct Budget {
    double time = 0;
    double seconds = 0;  // fire time banked
    bool started = false;
};

// One budget per sender, attacker, body and weapon: each weapon is held to its own fire rate, so a switch
// from a fast weapon to a slow one is not taken for a fast slow one.
thread_local std::map<std::tuple<std::int32_t, std::string, std::int32_t, int>, Budget> t_budgets;
thread_local std::set<std::tuple<std::int32_t, std::int32_t, std::string>> t_logged;
thread_local std::string t_room;  // what the records above belong to

void ForThisRoom() {
    const engine::net::RoomPtr& room = engine::net::Network().CurrentRoom();
    const std::string name = room ? room->name() : std::string();
    if (name == t_room) return;
    t_room = name;
    kx_DamageGuard::Reset();
}

bool IsWeaponCause(DamageCause cause) { return cause == DamageCause::Player || cause == DamageCause::Bot; }
bool IsAreaCause(DamageCause cause) { return cause == DamageCause::Explosion || cause == DamageCause::Fire; }

const kx_GunInfo* Weapon(int gunID) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || gunID < 0 || gunID >= static_cast<int>(data->AllWeapons.size())) return nullptr;
    return &data->AllWeapons[static_cast<std::size_t>(gunID)];
}

int LargestExplosiveDamage() {
    int most = 0;
    if (const kx_GameData* data = kx_GameData::Instance())
        for (const kx_GunInfo& gun : data->AllWeapons)
            if (gun.Type == GunType::Grenade || gun.Type == GunType::Launcher) most = std::max(most, gun.Damage);
    return most;
}

int LargestHeadShot() {
    int most = 0;
    if (const kx_GameData* data = kx_GameData::Instance())
        for (const kx_GunInfo& gun : data->AllWeapons) most = std::max(most, gun.Damage);
    return static_cast<int>(static_cast<float>(most) * kHeadShotDamageMultiplier);
}

bool WithinFireRate(const kx_DamageGuard::Hit& hit) {
    const kx_GunInfo* gun = Weapon(hit.gunID);
    const float rate = IsAreaCause(hit.cause) && hit.cause == DamageCause::Fire ? kFireAreaRate
                                                                                : (gun ? gun->FireRate : kFireAreaRate);
    const int hitsPerShot = gun && gun->Type == GunType::Shotgun && IsWeaponCause(hit.cause) ? kShotgunPellets : 1;
    const double cost = std::max(0.0f, rate) / hitsPerShot;
    const double cap = kBankedShots * std::max(0.0f, rate);
    Budget& b = t_budgets[{hit.sender, hit.attacker, hit.body, hit.gunID}];
    if (!b.started) {
        b.started = true;
        b.seconds = cap;
    } else {
        b.seconds = std::min(cap, b.seconds + std::max(0.0, hit.time - b.time));
    }
    b.time = std::max(b.time, hit.time);
    if (b.seconds + 1e-6 < cost) return false;
    b.seconds -= cost;
    return true;
}

// The first refusal of each kind, cause and weapon per sender and body is logged.
void Refuse(const kx_DamageGuard::Hit& hit, const std::string& bodyName, const char* kind, const std::string& reason) {
    const std::string group =
        std::string(kind) + "/" + std::to_string(static_cast<int>(hit.cause)) + "/" + std::to_string(hit.gunID);
    if (!t_logged.emplace(hit.sender, hit.body, group).second) return;
    engine::Debug::LogWarning(engine::Format("Refused \"{0}\" on {1} from actor {2}: {3}.", hit.call, bodyName,
                                             hit.sender, reason));
}

}  // namespace

int kx_DamageGuard::MaxDamage(DamageCause cause, int gunID) {
    if (IsWeaponCause(cause)) {
        const kx_GunInfo* gun = Weapon(gunID);
        return gun ? static_cast<int>(static_cast<float>(gun->Damage) * kHeadShotDamageMultiplier) : 0;
    }
    if (IsAreaCause(cause)) {
        const kx_GunInfo* gun = Weapon(gunID);
        return std::max(gun ? gun->Damage : 0, LargestExplosiveDamage());
    }
    return -1;
}

bool kx_DamageGuard::Accept(const Hit& hit, const std::string& bodyName) {
    ForThisRoom();
    // The body's own machine may hurt it in any way: falls, zones, a suicide.
    if (hit.fromBodyOwner) return true;
    if (!IsWeaponCause(hit.cause) && !IsAreaCause(hit.cause)) {
        Refuse(hit, bodyName, "cause",
               std::string(DamageCauseName(hit.cause)) + " damage comes only from the body's own machine");
        return false;
    }
    const int most = hit.customSource || hit.masterStrike ? LargestHeadShot() : MaxDamage(hit.cause, hit.gunID);
    if (hit.damage > most) {
        Refuse(hit, bodyName, "damage",
               engine::Format("{0} damage is more than weapon {1} deals in one hit ({2})", hit.damage, hit.gunID, most));
        return false;
    }
    if (!hit.masterStrike && !WithinFireRate(hit)) {
        Refuse(hit, bodyName, "rate", engine::Format("hits come faster than weapon {0} fires", hit.gunID));
        return false;
    }
    return true;
}

bool kx_DamageGuard::AcceptSyncDamage(const NetArray& a, const MessageInfo& info, const engine::net::NetworkView* body,
                                      const std::string& bodyName) {
    // damage, attacker, cause, direction, head shot, gun id, sender.
    DamageCause cause = DamageCause::Player;
    if (a.size() != 7 || !a[0].Is<std::int32_t>() || !a[2].GetEnum(kDamageCauseNetTypeId, cause) ||
        !a[5].Is<std::int32_t>() || !body)
        return true;
    Hit hit;
    hit.call = "SyncDamage";
    hit.sender = info.senderActor;
    if (const std::string* attacker = a[1].Get<std::string>()) hit.attacker = *attacker;
    hit.fromBodyOwner = info.senderActor != 0 && info.senderActor == body->ownerActorNr();
    hit.fromMaster = info.sender && info.sender->isMasterClient();
    hit.body = body->viewId();
    hit.damage = *a[0].Get<std::int32_t>();
    hit.cause = cause;
    hit.gunID = *a[5].Get<std::int32_t>();
    hit.masterStrike = hit.fromMaster && cause == DamageCause::Bot && hit.gunID < 0;
    hit.time = info.timestamp;
    return Accept(hit, bodyName);
}

bool kx_DamageGuard::AcceptDoDamage(const NetArray& a, const MessageInfo& info, const engine::net::NetworkView* body,
                                    const std::string& bodyName) {
    // damage, weapon name, direction, attacker view id, from a bot, head shot.
    if (a.size() != 6 || !a[0].Is<std::int32_t>() || !a[1].Is<std::string>() || !a[4].Is<bool>() || !body) return true;
    const kx_GameData* data = kx_GameData::Instance();
    const std::string& weapon = *a[1].Get<std::string>();
    Hit hit;
    hit.call = "RpcDoDamage";
    hit.sender = info.senderActor;
    if (const std::int32_t* attacker = a[3].Get<std::int32_t>()) hit.attacker = std::to_string(*attacker);
    // A bot's body is the master's (a room object); its world damage (zones) comes from there.
    hit.fromBodyOwner = (info.sender && info.sender->isMasterClient()) ||
                        (info.senderActor != 0 && info.senderActor == body->ownerActorNr());
    hit.fromMaster = info.sender && info.sender->isMasterClient();
    hit.body = body->viewId();
    hit.damage = *a[0].Get<std::int32_t>();
    hit.gunID = data ? data->GetWeaponID(weapon) : -1;
    const kx_GunInfo* gun = Weapon(hit.gunID);
    const bool burning = weapon == "[Burn]";
    // A source that is no catalogue weapon (a kill-streak ability, named by its kill-feed icon) is held to the
    // largest blast.
    const bool custom = weapon.rfind("cmd:", 0) == 0;
    hit.customSource = custom;
    if (burning || custom) hit.cause = burning ? DamageCause::Fire : DamageCause::Explosion;
    else if (gun && (gun->Type == GunType::Grenade || gun->Type == GunType::Launcher)) hit.cause = DamageCause::Explosion;
    else if (gun) hit.cause = *a[4].Get<bool>() ? DamageCause::Bot : DamageCause::Player;
    else hit.cause = DamageCause::Map;
    hit.time = info.timestamp;
    return Accept(hit, bodyName);
}

void kx_DamageGuard::Reset() {
    t_budgets.clear();
    t_logged.clear();
}

}  // namespace Vantor
