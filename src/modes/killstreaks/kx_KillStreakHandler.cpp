/*
 * Turns the local kill streak into usable abilities, runs them, and keeps a list of enemy minimap
 * markers. A kill count goes through OnNewKill to availableAbilities, a key press takes an entry
 * from there to ConsumeAbility, and that either starts the executer here or sends a message that
 * OnNetworkEvent answers by starting it. isExecutingAbility blocks a further use until it is
 * cleared. The unlock flags live in the shared kx_KillStreakData copy, so the pointers in
 * availableAbilities depend on that copy staying in place.
 */
#include "modes/killstreaks/kx_KillStreakHandler.h"

#include <algorithm>

#include "foundation/net/EventCodes.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"
#include "match/hud/kx_MiniMapItem.h"
#include "modes/bots/kx_AIShooter.h"
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"
#include "modes/killstreaks/kx_KillStreakAbilityBase.h"
#include "modes/killstreaks/kx_MissileGust.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/net/NetworkService.h"
#include "player/input/kx_Input.h"

namespace Vantor::Addon::KillStreak {

using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::PlayerRef;

namespace {
thread_local engine::Ref<kx_KillStreakHandler> t_instance;
// Upper bound for the start points taken from one message: 16 are accepted, 17 are refused. The
// warning in OnNetworkEvent spells the number out, so change both together.
constexpr std::size_t kMaxMissiles = 16;

Team LocalTeam() { return kx_Extensions::GetPlayerTeam(engine::net::Network().LocalPlayer()); }

// The actor number of a "actor"/"player" value, or 0 when it holds no player.
std::int32_t ActorOf(const NetHashtable& data, const char* key) {
    const NetValue* value = data.Find(key);
    const PlayerRef* ref = value ? value->Get<PlayerRef>() : nullptr;
    return ref ? ref->actorNumber : 0;
}
}  // namespace

kx_KillStreakHandler* kx_KillStreakHandler::Instance() { return FindCachedInScene(t_instance); }

void kx_KillStreakHandler::Awake() {
    kx_Behaviour::Awake();
    // The working copy outlives a scene, so flags left by an earlier handler are cleared before
    // this one counts kills.
    if (kx_KillStreakData* data = kx_KillStreakData::Instance()) data->ResetAll();
}

void kx_KillStreakHandler::Start() {
    kx_Behaviour::Start();
    const kx_KillStreakData* data = kx_KillStreakData::Instance();
    // Without the asset, or while the room isn't ready, the mode counts as allowed; only a mode
    // known to be on the list switches the object off.
    const bool allowed = !data || !isRoomReady() || data->IsModeAllowed(GetGameModeUpdated());
    if (LocalTeam() == Team::Spectator || !allowed) gameObject()->SetActive(false);
}

// The adrenaline callbacks are added before the room check and so work outside a room too, while
// spawn tracking and network messages need one. The callbacks capture a Ref and test it, because
// they may be called when the handler is gone.
void kx_KillStreakHandler::OnEnable() {
    kx_Behaviour::OnEnable();
    engine::Ref<kx_KillStreakHandler> self(this);
    kx_EventHandler::onLocalAdrenalineShot.Add(this, [self] {
        if (self) ++self->totalAdrenalineShot;
    });
    kx_EventHandler::askAdrenalineShotsUsed.Add(this, [self] { return self ? self->totalAdrenalineShot : 0; });
    if (!kx_RoomNetwork::InRoom()) return;
    kx_EventHandler::onRemoteActorChange.Add(this, [self](const kx_EventHandler::PlayerChangeData& change) {
        if (self) self->OnRemotePlayerSpawn(change);
    });
    eventId_ = kx_RoomNetwork::AddNetworkCallback(EventCodes::KillStreaks, this,
                                                  [self](const NetHashtable& data, std::int32_t sender) {
                                                      if (self) self->OnNetworkEvent(data, sender);
                                                  });
    subscribed_ = true;
}

void kx_KillStreakHandler::OnDisable() {
    kx_EventHandler::RemoveAll(this);
    // eventId_ holds a real registration only if OnEnable got past its room check, which
    // subscribed_ records.
    if (subscribed_) kx_RoomNetwork::RemoveNetworkCallback(eventId_);
    subscribed_ = false;
    kx_Behaviour::OnDisable();
}

void kx_KillStreakHandler::OnUpdate() {
    if (isExecutingAbility) return;
    if (engine::Input::anyKey()) {
        // Index counts from 0 and the button names from 1, so the first entry of the asset listens
        // to "KillStreak 1". The loop must stop after a use, because ConsumeAbility can erase from
        // the list being walked.
        for (kx_KillstreakAbilityInfo* entry : availableAbilities)
            if (kx_Input::isButtonDown("KillStreak " + std::to_string(entry->Index + 1))) {
                ConsumeAbility(entry);
                break;
            }
    }
#ifdef VANTOR_DEBUG_CHEATS
    if (engine::Input::GetKeyDown(engine::KeyCode::K)) {
        ++currentStreak;
        OnNewKill(currentStreak);
    }
#endif
}

void kx_KillStreakHandler::OnNewKill(int killCount) {
    kx_KillStreakData* data = kx_KillStreakData::Instance();
    if (!data) return;
    if (kx_KillstreakAbilityInfo* entry = data->CheckKill(killCount)) OnUnlockAbility(entry);
}

void kx_KillStreakHandler::OnUnlockAbility(kx_KillstreakAbilityInfo* ability) {
    availableAbilities.push_back(ability);
    if (kx_KillStreakAbilityUI* ui = kx_KillStreakAbilityUI::Instance()) ui->OnUnlock(ability);
}

bool kx_KillStreakHandler::IsAbilityAvailable(const kx_KillstreakAbilityInfo* ability) const {
    if (!ability) return false;
    // Entries are matched by AbilityName, not by pointer, so a copy of an entry, such as an
    // executer's AbilityInfo, can be passed as well.
    return std::any_of(availableAbilities.begin(), availableAbilities.end(), [ability](const kx_KillstreakAbilityInfo* e) {
        return e->Available && e->AbilityName == ability->AbilityName;
    });
}

// Does nothing for null or while another use is running. The flag is set before anything starts,
// so that StartExecuter can clear it again on failure.
void kx_KillStreakHandler::ConsumeAbility(kx_KillstreakAbilityInfo* ability) {
    if (!ability || isExecutingAbility) return;
    isExecutingAbility = true;
    // An interruptible ability isn't spent here: it keeps its place in availableAbilities until
    // Consume is called for it.
    if (!ability->CanBeInterrupted) Consume(ability);
    // An unsynced ability runs on this machine alone, and no timed clear is set on this path. A
    // synced one only sends its message here; the executer starts when OnNetworkEvent receives it.
    if (!ability->syncExecuter) {
        StartExecuter(ability, nullptr);
        return;
    }
    NetHashtable data;
    data.Set("abilityID", NetValue(static_cast<std::int32_t>(ability->abilityID)));
    if (const engine::net::PlayerPtr& local = engine::net::Network().LocalPlayer())
        data.Set("actor", NetValue(PlayerRef{local->actorNumber()}));
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance()) network->SendDataOverNetwork(EventCodes::KillStreaks, data);
}

void kx_KillStreakHandler::Consume(kx_KillstreakAbilityInfo* ability) {
    if (!ability) return;
    ability->Available = false;
    ability->Used = true;
    // Erasing an entry that isn't in the list changes nothing, so Consume can be called for one
    // that was never unlocked.
    std::erase(availableAbilities, ability);
    if (kx_KillStreakAbilityUI* ui = kx_KillStreakAbilityUI::Instance()) ui->OnConsumeAbility(ability);
}

// Makes the executer from its template and hands it its start data. A null `data` means a local
// start, where the user is the local player and the entry is passed directly; otherwise the
// executer reads user and ability from the message.
void kx_KillStreakHandler::StartExecuter(kx_KillstreakAbilityInfo* ability, const NetHashtable* data) {
    engine::GameObject* copy = nullptr;
    if (!ability->abilityExecuter.empty() && engine::Templates::Has(ability->abilityExecuter))
        copy = engine::Templates::Instantiate(ability->abilityExecuter, engine::Vector3::zero(),
                                              engine::Quaternion::identity());
    auto* executer = copy ? copy->GetComponent<kx_KillStreakAbilityBase>() : nullptr;
    if (!executer) {
        // A template without an executer component would leave an idle object in the scene, so the
        // copy is removed.
        if (copy) engine::Destroy(copy);
        engine::Debug::LogWarning("Ability: " + AbilityTypeName(ability->abilityID) + " doesn't have an executer logic.");
        // The ability stays unspent and the others stay usable.
        isExecutingAbility = false;
        return;
    }
    if (data) executer->SendData(*data);
    else executer->SendData(engine::net::Network().LocalPlayer(), *ability);
}

// Checks a message in steps before acting on it: the id must be an integer, then a known ability,
// then the user named inside must be the sender. Missile strikes take their own branch, since they
// carry "player" and "positions" instead of "actor" and start missiles rather than an executer.
void kx_KillStreakHandler::OnNetworkEvent(const NetHashtable& data, std::int32_t sender) {
    const NetValue* idValue = data.Find("abilityID");
    const std::int32_t* id = idValue ? idValue->Get<std::int32_t>() : nullptr;
    if (!id) {
        engine::Debug::LogWarning("Kill streak message without an integer \"abilityID\" from actor " +
                                  std::to_string(sender) + " ignored.");
        return;
    }
    const std::optional<AbilityType> type = AbilityTypeFromId(*id);
    if (!type) {
        engine::Debug::LogWarning("Kill streak message with unknown ability " + std::to_string(*id) + " from actor " +
                                  std::to_string(sender) + " ignored.");
        return;
    }
    if (*type == AbilityType::MissileGust) {
        if (ActorOf(data, "player") != sender) return;  // only the user starts his strike
        const NetValue* positions = data.Find("positions");
        const NetArray* list = positions ? positions->Get<NetArray>() : nullptr;
        // An empty list passes this check and gives a strike without start points. The type test
        // must come before the copy loop below, which dereferences each Get result unchecked.
        const bool vectors = list && std::all_of(list->begin(), list->end(), [](const NetValue& v) {
                                 return v.Is<engine::Vector3>();
                             });
        if (!list || !vectors || list->size() > kMaxMissiles) {
            engine::Debug::LogWarning("Missile strike from actor " + std::to_string(sender) +
                                      " without a list of at most 16 start points ignored.");
            return;
        }
        std::vector<engine::Vector3> points;
        for (const NetValue& v : *list) points.push_back(*v.Get<engine::Vector3>());
        StartMissileStrike(points, engine::net::Network().FindPlayer(sender));
        if (!rocket.empty()) SpawnIncomingAudio();
        return;
    }
    if (ActorOf(data, "actor") != sender) return;  // a use is only its user's to announce
    kx_KillStreakData* asset = kx_KillStreakData::Instance();
    kx_KillstreakAbilityInfo* entry = asset ? asset->GetAbility(*type) : nullptr;
    if (!entry) {
        engine::Debug::LogWarning("Ability: " + AbilityTypeName(*type) + " doesn't have an executer logic.");
        isExecutingAbility = false;
        return;
    }
    StartExecuter(entry, &data);
    // The block on further uses ends 2 seconds after the message, independent of the ability's
    // WorkingTime.
    ClearExecutingAfter(2);
}

void kx_KillStreakHandler::StartMissileStrike(const std::vector<engine::Vector3>& points,
                                              const engine::net::PlayerPtr& user) {
    kx_MissileGust::InstanceMissiles(singleMissile, points, user);
}

void kx_KillStreakHandler::ClearExecutingAfter(float delay) {
    engine::Ref<kx_KillStreakHandler> self(this);
    // The handler may be destroyed during the delay, so the callback tests its Ref first.
    kx_Extensions::InvokeAfter(this, delay, [self] {
        if (self) self->isExecutingAbility = false;
    });
}

void kx_KillStreakHandler::SpawnIncomingAudio() {
    if (rocket.empty() || !engine::Templates::Has(rocket)) return;
    engine::Templates::Instantiate(rocket, engine::Vector3::zero(), engine::Quaternion::identity());
}

// Tells team mates apart in two ways: a bot by its kx_AIShooter, a player by the owner of its
// network view. A body lacking what its way needs gives false and is therefore treated as an enemy
// by the callers here.
bool kx_KillStreakHandler::IsTeamMateBody(engine::Transform* body, bool realPlayer) const {
    if (!body) return false;
    if (!realPlayer) {
        kx_AIShooter* bot = body->gameObject()->GetComponent<kx_AIShooter>();
        return bot && bot->isTeamMate();
    }
    // With a single team, sharing it doesn't make players mates. Bots have been answered above and
    // don't reach this test.
    if (isOneTeamModeUpdate()) return false;
    const engine::net::NetworkView* view = GetNetworkView(body->gameObject());
    const engine::net::PlayerPtr owner = view ? view->owner() : nullptr;
    return owner && kx_Extensions::isTeamMate(owner);
}

std::vector<kx_MiniMapItem*> kx_KillStreakHandler::EnemyMarkers() {
    // Pairs that lost their body or marker go first, because the loop below uses both without a
    // test.
    std::erase_if(enemysMiniMapItems, [](const auto& e) { return !e.first || !e.second; });
    std::vector<kx_MiniMapItem*> markers;
    for (const auto& [body, marker] : enemysMiniMapItems) {
        // Teams are read now: a body tracked before its team was known may be a team mate's.
        const bool bot = body->gameObject()->GetComponent<kx_AIShooter>() != nullptr;
        if (!IsTeamMateBody(body.get(), !bot)) markers.push_back(marker.get());
    }
    return markers;
}

kx_MiniMapItem* kx_KillStreakHandler::MarkerOf(const engine::Transform* actor) const {
    for (const auto& [transform, marker] : enemysMiniMapItems)
        if (transform.get() == actor) return marker.get();
    return nullptr;
}

// Keeps the marker list in step with spawns and deaths: a living enemy is added once, a dead one
// is removed. A change without a body only clears out pairs whose body is gone.
void kx_KillStreakHandler::OnRemotePlayerSpawn(const kx_EventHandler::PlayerChangeData& change) {
    std::erase_if(enemysMiniMapItems, [](const auto& e) { return !e.first; });
    const std::shared_ptr<VantorPlayer>& actor = change.VantorActor;
    engine::Transform* body = actor ? actor->Actor.get() : nullptr;
    if (!body) return;
    const auto tracked = std::find_if(enemysMiniMapItems.begin(), enemysMiniMapItems.end(),
                                      [body](const auto& e) { return e.first.get() == body; });
    if (!change.IsAlive) {
        if (tracked != enemysMiniMapItems.end()) enemysMiniMapItems.erase(tracked);
        return;
    }
    // A repeated alive message for a tracked body must not add a second pair.
    if (tracked != enemysMiniMapItems.end()) return;
    if (IsTeamMateBody(body, actor->isRealPlayer)) return;
    kx_MiniMapItem* marker = body->gameObject()->GetComponentInChildren<kx_MiniMapItem>(true);
    if (!marker) return;
    enemysMiniMapItems.emplace_back(engine::Ref<engine::Transform>(body), engine::Ref<kx_MiniMapItem>(marker));
    // An enemy who spawns while a UAV of the local team is running is revealed at once, as he
    // wasn't in the list when it started.
    if (activeAUVs > 0) marker->SetRevealHold(true);
}

void kx_KillStreakHandler::OnLocalKill(const KillInfo&) {
    ++currentStreak;
    OnNewKill(currentStreak);
}

void kx_KillStreakHandler::OnLocalPlayerDeath() {
    currentStreak = 0;
    // Spent abilities can be earned again in the next streak. One that is unlocked but unused
    // keeps Available, so it stays usable after death and CheckKill passes over it.
    if (kx_KillStreakData* data = kx_KillStreakData::Instance()) data->ResetUsage();
}

}  // namespace Vantor::Addon::KillStreak
