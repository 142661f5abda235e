/*
 * Keeps the jetpack pickups in step between machines by changing them only inside remote call
 * handlers. A placement runs from GetFreePoint through SendSpawn to SpawnJetpack; a removal runs
 * from RequestPickUp to RemoveJetpack. When the removal was sent from this machine, TakeJetpack
 * raises the pickup event, OnPickUpJetpack equips the local player, and the others are told whom
 * to show as wearer. The pending sets cover the time between sending a request and its return.
 */
#include "player/jetpack/zt_JetpackPickupPointsManager.h"

#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/core/Transform.h"
#include "platform/math/Random.h"
#include "platform/net/NetworkView.h"
#include "player/input/kx_MobileButtonLayers.h"
#include "player/jetpack/JettpackVisual.h"
#include "player/jetpack/zt_JetpackPickup.h"
#include "player/jetpack/zt_JetpackPickupPoint.h"
#include "progression/achievements/zt_GooglePlayAchievement.h"

namespace Vantor {

using engine::net::MessageInfo;
using engine::net::NetArray;
using engine::net::RpcTarget;

namespace {

// (index, group) from a call's arguments; false for anything else.
bool ReadPoint(const NetArray& a, int& index, Team& group) {
    // The group is not range-checked here; a number that names none of the three groups ends in
    // the default branch of Points and Pickups, which gives null.
    if (a.size() != 2 || !a[0].Is<std::int32_t>() || !a[1].Is<std::int32_t>()) return false;
    index = *a[0].Get<std::int32_t>();
    group = static_cast<Team>(*a[1].Get<std::int32_t>());
    return true;
}

JettpackVisual* LocalVisual() {
    kx_GameManager* gm = kx_GameManager::Instance();
    engine::GameObject* local = gm ? gm->LocalPlayer.get() : nullptr;
    return local ? local->GetComponentInChildren<JettpackVisual>(true) : nullptr;
}

// The removal call also reaches its sender, so comparing actor numbers tells the asking machine
// from the rest. Without a local player the answer is false.
bool FromLocalPlayer(const MessageInfo& info) {
    auto& net = engine::net::Network();
    auto me = net.LocalPlayer();
    return me && info.senderActor == me->actorNumber();
}
}  // namespace

std::vector<engine::Ref<zt_JetpackPickupPoint>>* zt_JetpackPickupPointsManager::Points(Team group) {
    switch (group) {
        case Team::Team1: return &jetpackPickupPointsTeamOne;
        case Team::Team2: return &jetpackPickupPointsTeamTwo;
        case Team::All: return &jetpackPickupPointsTeamAll;
        default: return nullptr;
    }
}

// Must cover the same groups as Points: SpawnJetpack and RemoveJetpack test one of the two for
// null and then dereference the other.
std::map<int, engine::Ref<zt_JetpackPickup>>* zt_JetpackPickupPointsManager::Pickups(Team group) {
    switch (group) {
        case Team::Team1: return &_jetpackPickupsOne;
        case Team::Team2: return &_jetpackPickupsTwo;
        case Team::All: return &_jetpackPickupsAll;
        default: return nullptr;
    }
}

void zt_JetpackPickupPointsManager::Awake() {
    kx_Behaviour::Awake();
    engine::net::NetworkView* view = networkView();
    if (!view) {
        engine::Debug::LogError("The jetpack pickups manager needs a network view.");
        return;
    }
    view->RegisterRpc(this, "SpawnJetpack", [this](const NetArray& a, const MessageInfo&) {
        int index = 0;
        Team group = Team::None;
        if (!ReadPoint(a, index, group)) return engine::Debug::LogWarning("SpawnJetpack: malformed call dropped.");
        SpawnJetpack(index, group);
    });
    view->RegisterRpc(this, "RemoveJetpack", [this](const NetArray& a, const MessageInfo& info) {
        int index = 0;
        Team group = Team::None;
        if (!ReadPoint(a, index, group)) return engine::Debug::LogWarning("RemoveJetpack: malformed call dropped.");
        RemoveJetpack(index, group, FromLocalPlayer(info));
    });
    view->RegisterRpc(this, "OnPickUpJetpackNetwork", [this](const NetArray& a, const MessageInfo&) {
        if (a.size() != 1 || !a[0].Is<std::int32_t>())
            return engine::Debug::LogWarning("OnPickUpJetpackNetwork: malformed call dropped.");
        OnPickUpJetpackNetwork(*a[0].Get<std::int32_t>());
    });
}

void zt_JetpackPickupPointsManager::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { OnLocalPlayerDeath(); });
    kx_EventHandler::onPickUpJetpack.Add(this, [this](Team group) { OnPickUpJetpack(group); });
}

void zt_JetpackPickupPointsManager::OnDisable() {
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
    kx_EventHandler::onPickUpJetpack.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

void zt_JetpackPickupPointsManager::Start() {
    engine::net::NetworkView* view = networkView();
    // Only the view's owner places the first pickups; if every machine did, each would add its own
    // set.
    if (!view || !view->isMine()) return;
    auto place = [this](int total, Team group) {
        for (int i = 0; i < total; ++i) {
            // Each SendSpawn marks its point as pending, so the next round skips it although no
            // pickup stands there yet. With three points and a total of 2, a first pick of 1
            // leaves 0 and 2 for the second.
            const int index = GetFreePoint(group);
            if (index < 0) break;  // the group has no free point left
            SendSpawn(index, group);
        }
    };
    if (isOneTeamMode()) {
        place(totalJetpackPerTeamAll, Team::All);
    } else {
        place(totalJetpackPerTeamOne, Team::Team1);
        place(totalJetpackPerTeamTwo, Team::Team2);
    }
}

int zt_JetpackPickupPointsManager::GetFreePoint(Team group) {
    std::vector<engine::Ref<zt_JetpackPickupPoint>>* points = Points(group);
    if (!points) return -1;
    const std::set<int>& pending = pendingSpawns_[group];
    std::vector<int> free;
    for (int i = 0; i < static_cast<int>(points->size()); ++i) {
        zt_JetpackPickupPoint* point = (*points)[static_cast<std::size_t>(i)].get();
        if (point && !point->isUsed && !pending.count(i)) free.push_back(i);
    }
    if (free.empty()) return -1;
    // The random number is a position in the free list, not a point index: with four points, 1
    // used and 2 pending, the list is {0, 3} and position 1 gives point 3.
    return free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
}

void zt_JetpackPickupPointsManager::SendSpawn(int index, Team group) {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    // Recorded before the call is sent, so the erase in SpawnJetpack cannot come ahead of it.
    pendingSpawns_[group].insert(index);
    view->RPC("SpawnJetpack", RpcTarget::AllBufferedViaServer, static_cast<std::int32_t>(index),
              static_cast<std::int32_t>(group));
}

void zt_JetpackPickupPointsManager::SpawnJetpack(int index, Team group) {
    std::vector<engine::Ref<zt_JetpackPickupPoint>>* points = Points(group);
    if (!points) return;
    // Cleared before the checks below, so a placement that is turned down does not leave its point
    // blocked for later picks.
    pendingSpawns_[group].erase(index);
    if (index < 0 || index >= static_cast<int>(points->size()) || !(*points)[static_cast<std::size_t>(index)]) {
        engine::Debug::LogWarning("SpawnJetpack: no point " + std::to_string(index) + " in its group.");
        return;
    }
    zt_JetpackPickupPoint* point = (*points)[static_cast<std::size_t>(index)].get();
    std::map<int, engine::Ref<zt_JetpackPickup>>& pickups = *Pickups(group);
    if (point->isUsed || pickups.count(index)) return;  // one pickup per point
    point->isUsed = true;
    engine::Transform* at = point->transform();
    engine::GameObject* made = engine::Templates::Instantiate(pickupTemplate, at->position(), at->rotation());
    zt_JetpackPickup* pickup = made ? made->GetComponent<zt_JetpackPickup>() : nullptr;
    if (!pickup) {
        engine::Debug::LogError("The jetpack pickup template \"" + pickupTemplate + "\" has no pickup.");
        if (made) engine::Destroy(made);
        // Gives the point back when no pickup could be made; otherwise it would count as occupied
        // with nothing to remove.
        point->isUsed = false;
        return;
    }
    pickup->_team = group;
    // The point's index is stored in the pickup and comes back through RequestPickUp, so it must
    // equal the key used in the map on the next line.
    pickup->AfterSpawnSetup(index, this);
    pickups[index] = pickup;
    engine::Debug::Log(kInstantiatedLog);
}

void zt_JetpackPickupPointsManager::RequestPickUp(zt_JetpackPickup& pickup) {
    const std::pair<Team, int> key{pickup._team, pickup._randomJetPack};
    // The pickup stays in place until the room answers, so the player can enter its trigger again;
    // the key keeps that from sending a second request.
    if (pendingTakes_.count(key)) return;  // asked already
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    pendingTakes_.insert(key);
    // The index goes first and the group second, the order in which ReadPoint takes them apart,
    // although the key holds them the other way round.
    view->RPC("RemoveJetpack", RpcTarget::AllBufferedViaServer, static_cast<std::int32_t>(key.second),
              static_cast<std::int32_t>(key.first));
}

void zt_JetpackPickupPointsManager::RemoveJetpack(int index, Team group, bool fromLocalPlayer) {
    std::map<int, engine::Ref<zt_JetpackPickup>>* pickups = Pickups(group);
    if (!pickups) return;
    // Erased even if the pickup is already gone, so that a later pickup on the same point can be
    // asked for again.
    pendingTakes_.erase({group, index});
    auto it = pickups->find(index);
    if (it == pickups->end()) return;  // taken already by an earlier removal
    std::function<void()> callback;
    if (zt_JetpackPickup* pickup = it->second.get()) {
        // Copied out because the pickup that owns it is destroyed on the next line, while the call
        // comes at the very end.
        callback = pickup->callback;
        engine::Destroy(pickup->gameObject());
    }
    pickups->erase(it);
    std::vector<engine::Ref<zt_JetpackPickupPoint>>& points = *Points(group);
    // Freeing the point lets GetFreePoint offer it again and lets SpawnJetpack accept a new pickup
    // there.
    if (index >= 0 && index < static_cast<int>(points.size()))
        if (zt_JetpackPickupPoint* point = points[static_cast<std::size_t>(index)].get()) point->isUsed = false;
    if (!fromLocalPlayer) return;
    // This machine's removal came first: its local player takes the jetpack.
    JettpackVisual* visual = LocalVisual();
    // Tested again on arrival, since the player may have put on another jetpack after the request
    // was sent.
    if (!visual || visual->IsJetpackAlreadyEquipped()) return;
    TakeJetpack(group);
    if (callback) callback();
}

void zt_JetpackPickupPointsManager::TakeJetpack(Team group) {
    // Guests, and sessions without a database, skip the achievement but still get the jetpack
    // through the event below.
    if (kx_DataBase::Instance() && !kx_DataBase::IsGuest()) {
        const std::string id = zt_GooglePlayAchievement::GetAchievementID(AchievementKey::AchievementFindJetpack);
        if (!zt_GooglePlayAchievement::IsAchievementUnlocked(id)) zt_GooglePlayAchievement::UnlockAchievement(id);
    }
    kx_EventHandler::DispatchPickUpJetPack(group);
}

void zt_JetpackPickupPointsManager::OnPickUpJetpack(Team group) {
    JettpackVisual* visual = LocalVisual();
    if (visual) {
        visual->EnableJetpackVFX(true);
        // The group is remembered on the visual because OnLocalPlayerDeath needs it to choose
        // where the replacement goes.
        visual->team = group;
    }
    if (Mobile::kx_MobileButtonLayers* buttons = Mobile::kx_MobileButtonLayers::Instance())
        buttons->EnableJetpackIcon(true);
    // Sent to the others only, as this machine has already shown the model; buffering lets later
    // joiners see the wearer too.
    if (engine::net::NetworkView* view = networkView())
        view->RPC("OnPickUpJetpackNetwork", RpcTarget::OthersBuffered,
                  static_cast<std::int32_t>(kx_Vantor::LocalPlayer::ViewID()));
}

void zt_JetpackPickupPointsManager::OnPickUpJetpackNetwork(int viewID) {
    StartCoroutine(ShowWearer(viewID));
}

engine::Routine zt_JetpackPickupPointsManager::ShowWearer(int viewID) {
    // The wait gives the wearer's actor time to appear in the list, since the search below runs
    // just once.
    co_await engine::WaitForSeconds(kWearerSearchDelay);
    kx_GameManager* gm = kx_GameManager::Instance();
    if (!gm) co_return;
    engine::Transform* wearer = nullptr;
    int found = 0;
    for (const auto& actor : gm->OthersActorsInScene)
        if (actor && actor->ActorViewID() == viewID) {
            wearer = actor->Actor.get();
            ++found;
        }
    // Nothing is shown unless exactly one actor has this view ID and its transform still exists.
    if (found != 1 || !wearer) co_return;
    if (JettpackVisual* visual = wearer->gameObject()->GetComponentInChildren<JettpackVisual>(true))
        visual->EnableJetpackVFX(true);
}

void zt_JetpackPickupPointsManager::OnLocalPlayerDeath() {
    JettpackVisual* visual = LocalVisual();
    // Only a wearer's death places a new pickup, so deaths without a jetpack do not add to the
    // number on the map.
    if (!visual || !visual->IsJetpackAlreadyEquipped()) return;
    if (Mobile::kx_MobileButtonLayers* buttons = Mobile::kx_MobileButtonLayers::Instance())
        buttons->EnableJetpackIcon(false);
    // With no free point, or a group that has no point list such as None, the index is -1 and no
    // replacement is sent.
    const int index = GetFreePoint(visual->team);
    if (index >= 0) SendSpawn(index, visual->team);
}

}  // namespace Vantor
