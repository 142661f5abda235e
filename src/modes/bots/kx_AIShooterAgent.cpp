// The brain's life cycle, its remote call and its targets. The decisions are
// in kx_AIShooterAgentDecisions.cpp, looking and moving in kx_AIShooterAgentMotion.cpp.

#include "modes/bots/kx_AIShooterAgent.h"

#include <limits>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/hud/kx_NamePlateBase.h"
#include "match/spawn/kx_SpawnPointBase.h"
#include "match/spawn/kx_SpawnPointManager.h"
#include "modes/bots/kx_AIAnimationBase.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/bots/kx_AIShooterReferences.h"
#include "platform/animation/Animator.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_Footstep.h"
#include "player/kx_PlayerReferencesCommon.h"

namespace Vantor {

using engine::net::MessageInfo;
using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetValue;

namespace {
// The type goes in as one byte because OnRemoteCall reads it back as std::uint8_t and drops a call
// whose "type" has another form.
NetHashtable CallOfType(AIRemoteCallType type) {
    return NetHashtable{{"type", static_cast<std::uint8_t>(type)}};
}
}  // namespace

// ---- kx_AIShooter ------------------------------------------------------------------------------

engine::Vector3 kx_AIShooter::TargetPosition() {
    if (engine::Transform* t = Target.get()) return t->position();
    return engine::Vector3{};
}

void kx_AIShooter::SetAIName(const std::string& name) {
    m_aiName = name;
    gameObject()->SetName(name);
}

kx_AIShooterReferences* kx_AIShooter::References() {
    // A failed lookup is not remembered, so the search repeats on each call until the component
    // exists; callers must still test for null.
    if (!m_references) m_references = GetComponent<kx_AIShooterReferences>();
    return m_references.get();
}

bool kx_AIShooter::isTeamMate() {
    // In a one-team mode this is false even when the team values match, so equal teams alone do
    // not make a bot a mate.
    return AITeam == kx_Vantor::LocalPlayer::Team && !isOneTeamMode();
}

// ---- creation ----------------------------------------------------------------------------------

void kx_AIShooterAgent::Awake() {
    kx_AIShooter::Awake();
    m_transform = transform();
    animationHash[0] = engine::Animator::StringToHash("Crouch");
    // Invoke finds its methods by name, so the strings registered here must match those passed to
    // Invoke, such as in AliveRespawn.
    RegisterMethod("CorrectLookAt", [this] { CorrectLookAt(); });
    RegisterMethod("CheckDestroyed", [this] { CheckDestroyed(); });
    // The restart asks the match clock instead of simply setting true, so a bot that respawned
    // before the clock started stays idle.
    RegisterMethod("RestartAfterRespawn", [this] { isGameStarted = kx_MatchTimeManagerBase::HaveTimeStarted(); });
    // Every machine subscribes, but the master check in the handler lets one of them answer, so
    // the newcomer gets one health value and not one per machine.
    m_enteredListener = kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [this](const engine::net::PlayerPtr& player) {
        // A newcomer learns the body's health from the master.
        if (!player || !kx_RoomNetwork::IsMasterClient() || !AIHealth) return;
        if (engine::net::NetworkView* view = networkView())
            view->RPC("RpcSyncHealth", player, static_cast<std::int32_t>(AIHealth.get()->GetHealth()));
    });
    RegisterCalls();
}

void kx_AIShooterAgent::Start() {
    // This repeats the attempt made in Awake, for the case that the network view was not available
    // then; once registered, the call returns at once.
    RegisterCalls();
    kx_AIShooterReferences* hub = References();
    if (hub) {
        // The hub only fills references that are still empty, so anything assigned earlier, for
        // example the agent stored by Init, is kept.
        if (!m_agent) m_agent = hub->Agent;
        if (!AIHealth) AIHealth = hub->shooterHealth;
        if (!AIWeapon) AIWeapon = hub->shooterWeapon;
        if (!Anim) Anim = hub->animator;
        if (!m_aimTarget) m_aimTarget = hub->BotAimTarget();
        if (kx_AIAnimationBase* animation = hub->aiAnimation.get())
            headBoneReference = animation->GetHumanBone(engine::HumanBodyBones::Head);
    }
    if (!m_agent) m_agent = GetComponent<engine::NavMeshAgent>();
    // The navigation agent may move the body but not turn it; otherwise its path steering would
    // compete with the brain's own looking code.
    if (engine::NavMeshAgent* agent = m_agent.get()) agent->SetUpdateRotation(false);
    if (!behaviorSettings) behaviorSettings = kx_AIBehaviorSettings::Load();
    if (!soldierSettings) soldierSettings = kx_AISoldierSettings::Load();
    ObstacleBetweenTarget = false;
    GetGameMode();
    // The state is recorded under the bot's name, so SetAIName has to run before Start.
    kx_AIMananger::SetBotGameState(AIName(), BotGameState::Playing);
}

void kx_AIShooterAgent::OnEnable() {
    kx_AIShooter::OnEnable();
    // A listener handle of zero means not subscribed. The test keeps a second enable from adding
    // the same handler twice, which would run it twice per event.
    if (!m_spawnListener)
        m_spawnListener = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] { OnLocalPlayerSpawn(); });
    if (!m_matchStartListener)
        m_matchStartListener = kx_EventHandler::onMatchStart.Add(this, [this] { OnMatchStart(); });
    if (!m_stateListener)
        m_stateListener =
            kx_EventHandler::onMatchStateChanged.Add(this, [this](MatchState state) { OnMatchStateChanged(state); });
}

void kx_AIShooterAgent::OnDisable() {
    kx_EventHandler::onLocalPlayerSpawn.Remove(m_spawnListener);
    kx_EventHandler::onMatchStart.Remove(m_matchStartListener);
    kx_EventHandler::onMatchStateChanged.Remove(m_stateListener);
    kx_RoomCallbacks::PlayerEnteredRoom.Remove(m_enteredListener);
    // Zeroing the handles is what allows the next OnEnable to subscribe again.
    m_spawnListener = m_matchStartListener = m_stateListener = m_enteredListener = 0;
    kx_AIShooter::OnDisable();
}

void kx_AIShooterAgent::OnDestroy() {
    // The handlers capture this object, so none of them may stay subscribed after it is gone.
    kx_EventHandler::onLocalPlayerSpawn.Remove(m_spawnListener);
    kx_EventHandler::onMatchStart.Remove(m_matchStartListener);
    kx_EventHandler::onMatchStateChanged.Remove(m_stateListener);
    kx_RoomCallbacks::PlayerEnteredRoom.Remove(m_enteredListener);
    kx_AIShooter::OnDestroy();
}

void kx_AIShooterAgent::RegisterCalls() {
    if (m_callsRegistered) return;
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    // The flag is set only after a view was found, so an attempt without one can be repeated
    // later.
    m_callsRegistered = true;
    view->RegisterRpc(this, kRemoteCall,
                      [this](const NetArray& args, const MessageInfo& info) { OnRemoteCall(args, info); });
}

void kx_AIShooterAgent::Init() {
    // isMaster is a copy taken at this moment. OnSlowUpdate decides by the copy, while SetTarget
    // and AliveRespawn ask the network each time, so Init has to run again for the copy to follow
    // a change of master.
    isMaster = kx_RoomNetwork::IsMasterClient();
    isGameStarted = kx_MatchTimeManagerBase::HaveTimeStarted();
    // Init does not rely on Start having filled m_agent; it looks the component up itself and
    // stores it, and Start then keeps that one.
    if (engine::NavMeshAgent* agent = m_agent ? m_agent.get() : GetComponent<engine::NavMeshAgent>()) {
        m_agent = agent;
        agent->SetUpdateRotation(false);
        // Only the master's agent steers. On other machines it is switched off so that no local
        // path moves the mirrored body.
        agent->SetEnabled(isMaster);
    }
}

// ---- match clock -------------------------------------------------------------------------------

void kx_AIShooterAgent::OnMatchStateChanged(MatchState state) {
    // Starting and Waiting stop the brain outright. Any other state defers to the clock, so a
    // change of state alone does not start a bot before the match time runs.
    if (state == MatchState::Starting || state == MatchState::Waiting)
        isGameStarted = false;
    else
        isGameStarted = kx_MatchTimeManagerBase::HaveTimeStarted();
}

void kx_AIShooterAgent::OnMatchStart() {
    kx_GameManager* gm = kx_GameManager::Instance();
    // The condition groups as (gm and Waiting) ? false : clock. Without a game manager the clock
    // therefore decides, and with one in Waiting the bot stays idle even if the clock has started.
    isGameStarted = gm && gm->GameMatchState == MatchState::Waiting ? false : kx_MatchTimeManagerBase::HaveTimeStarted();
}

void kx_AIShooterAgent::OnLocalPlayerSpawn() {
    // Only a mate's plate is switched on here; an enemy's plate is left as it is, not switched
    // off.
    if (isOneTeamMode() || AITeam != kx_Vantor::LocalPlayer::Team) return;
    if (kx_AIShooterReferences* hub = References())
        if (kx_NamePlateBase* plate = hub->namePlateDrawer.get()) plate->SetActive(true);
}

// ---- the remote call ---------------------------------------------------------------------------

void kx_AIShooterAgent::OnRemoteCall(const NetArray& args, const MessageInfo& info) {
    // The call must carry exactly one argument, a hashtable. Each step below yields null when the
    // one before failed, so a single test of type covers every malformed shape.
    const NetHashtable* data = args.size() == 1 ? args[0].Get<NetHashtable>() : nullptr;
    const NetValue* typeValue = data ? data->Find("type") : nullptr;
    const std::uint8_t* type = typeValue ? typeValue->Get<std::uint8_t>() : nullptr;
    // This bound also protects the index into receivedCalls further down. A new call type placed
    // after Respawn would be dropped until the limit is raised.
    if (!type || *type > static_cast<std::uint8_t>(AIRemoteCallType::Respawn)) {
        engine::Debug::LogWarning("Dropped \"RPCShooterBot\" on " + gameObject()->name() +
                                  ": no hashtable with a known one-byte \"type\".");
        return;
    }
    // Only the machine that runs the bots (the master, which controls the body) speaks for it.
    engine::net::NetworkView* view = networkView();
    // A call whose sender can no longer be resolved is refused, even if its actor number matches
    // the controller.
    const bool fromController = info.sender && (info.sender->isMasterClient() ||
                                                (view && info.senderActor == view->controllerActorNr()));
    if (!fromController) {
        engine::Debug::LogWarning(engine::Format("Refused \"RPCShooterBot\" on {0} from actor {1}: not the master.",
                                                 gameObject()->name(), info.senderActor));
        return;
    }
    // Counted after both checks, so dropped and refused calls do not show up in the numbers.
    ++receivedCalls[*type];
    switch (static_cast<AIRemoteCallType>(*type)) {
        case AIRemoteCallType::DestroyBot: {
            // Only the presence of the key matters, not its value. The master removes the
            // networked object for the whole room; the other machines just return and wait for
            // that removal.
            if (data->Contains("instant")) {
                if (kx_RoomNetwork::IsMasterClient()) kx_RoomNetwork::Destroy(gameObject());
                return;
            }
            // Missing details do not stop the death: the ragdoll then gets a zero direction and no
            // explosion.
            const engine::Vector3 direction = data->ValueOr<engine::Vector3>("direction", engine::Vector3{});
            const bool explosion = data->ValueOr<bool>("explosion", false);
            if (kx_AIShooterReferences* hub = References())
                if (kx_AIAnimationBase* animation = hub->aiAnimation.get()) animation->Ragdolled(direction, explosion);
            const kx_GameData* game = kx_GameData::Instance();
            const float respawnTime = game ? game->PlayerRespawnTime : 5;
            // With a respawn time of 5 seconds, a call older than 6 seconds is reported. It is
            // still carried out, because the body has to be dealt with either way.
            if (engine::net::Network().Time() - info.timestamp > respawnTime + 1)
                engine::Debug::LogWarning("The death call get with too much delay.");
            const GameModeSettings* mode = kx_Extensions::GetModeInfo(GetGameMode());
            // With a respawn time of 5 the check runs 7 seconds after this call is handled. Modes
            // that hold respawns until the round ends skip it, since a body may rightly lie there
            // longer.
            if (!mode || mode->onRoundStartedSpawn != GameModeSettings::OnRoundStartedSpawn::WaitUntilRoundFinish)
                Invoke("CheckDestroyed", respawnTime + 2);
            return;
        }
        case AIRemoteCallType::SyncTarget: {
            const NetValue* idValue = data->Find("viewID");
            const std::int32_t* id = idValue ? idValue->Get<std::int32_t>() : nullptr;
            if (!id) {
                engine::Debug::LogWarning("Dropped \"RPCShooterBot\" SyncTarget: \"viewID\" is not an int.");
                return;
            }
            // -1 is the agreed value for no target, sent by KillTheTarget and by SetTarget with
            // null. It must be handled before the view lookup, which would otherwise report it as
            // unknown and keep the old target.
            if (*id == -1) {
                Target = nullptr;
                return;
            }
            // An id unknown on this machine leaves the previous target in place.
            engine::net::NetworkView* targetView = engine::net::Network().GetView(*id);
            if (!targetView) {
                engine::Debug::LogFormat("Couldn't find the network view: {0}", *id);
                return;
            }
            // The sender transmits the view id of the target's root, not its aim point. The aim
            // point is found again here through the hub, with the view's own transform as the
            // fallback.
            engine::Transform* aim = targetView->transform();
            if (auto* hub = targetView->GetComponent<kx_PlayerReferencesCommon>())
                if (engine::Transform* t = hub->BotAimTarget()) aim = t;
            Target = aim;
            return;
        }
        case AIRemoteCallType::CrouchState:
            // A call without "state" makes the bot stand up.
            if (engine::Animator* animator = Anim.get())
                animator->SetBool(animationHash[0], data->ValueOr<bool>("state", false));
            return;
        case AIRemoteCallType::Respawn:
            AliveRespawn();
            return;
    }
}

void kx_AIShooterAgent::CheckDestroyed() {
    engine::Debug::LogWarning("For some reason this bot has not been destroyed yet.");
}

void kx_AIShooterAgent::Respawn() {
    // The target All includes the sender, so the calling machine also reaches AliveRespawn through
    // OnRemoteCall. The sender check applies to it too: only a call from the master or the
    // controller takes effect.
    if (engine::net::NetworkView* view = networkView())
        view->RPC(kRemoteCall, engine::net::RpcTarget::All, CallOfType(AIRemoteCallType::Respawn));
}

void kx_AIShooterAgent::AliveRespawn() {
    if (kx_PlayerHealthManagerBase* health = AIHealth.get()) health->SetHealth(100, true);
    isDeath = false;
    // OnSlowUpdate returns while this is false, so the bot rests for the 2 seconds until
    // RestartAfterRespawn.
    isGameStarted = false;
    Target = nullptr;
    Invoke("RestartAfterRespawn", 2);
    // Up to here every machine resets its copy of the bot. The spawn point is chosen by the master
    // alone, so that machines cannot pick different places for one body.
    if (!kx_RoomNetwork::IsMasterClient()) return;
    kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance();
    kx_SpawnPointBase* point =
        spawns ? spawns->GetSpawnPointForTeam(AITeam, kx_SpawnPointManager::SpawnMode::Sequential) : nullptr;
    // Without a spawn point the bot is revived where it stands, and its agent is not enabled here.
    if (!point) return;
    engine::Vector3 position;
    engine::Quaternion rotation;
    point->GetSpawnPosition(position, rotation);
    // The agent left the crowd at the death; it joins again where the body starts over.
    if (engine::NavMeshAgent* agent = m_agent.get()) {
        // The agent must be enabled before Warp, since a disabled agent has no place on the
        // navigation mesh to be moved to.
        agent->SetEnabled(true);
        agent->Warp(position);
    }
    transform()->SetPositionAndRotation(position, rotation);
}

// This also drops a pending RestartAfterRespawn, so a bot killed within 2 seconds of its respawn
// is not set going again while dead.
void kx_AIShooterAgent::OnDeath() { CancelInvoke(); }

// ---- targets -----------------------------------------------------------------------------------

std::shared_ptr<VantorPlayer> kx_AIShooterAgent::BotVantorActor() {
    // The lookup repeats until the game manager knows the name; after that the same actor is kept
    // for the life of this body.
    if (!m_botActor)
        if (kx_GameManager* gm = kx_GameManager::Instance()) m_botActor = gm->GetVantorPlayer(AIName());
    return m_botActor;
}

void kx_AIShooterAgent::UpdateTargetList() {
    // While a target is held the list is not refreshed, so CheckEnemysDistances works on the list
    // from the last search.
    if (Target) return;
    if (kx_AIMananger* manager = kx_AIMananger::Instance()) manager->GetTargetsFor(this, availableTargets);
    if (engine::Transform* aim = AimTarget(); aim && aim != transform()) aim->gameObject()->SetName(AIName());
}

void kx_AIShooterAgent::CheckTargets() {
    // A dead body is recognised by "(die)" in its object's name, here and in the searches below,
    // so code that renames these objects affects targeting. The target is cleared on this machine
    // only; no message is sent.
    if (engine::Transform* t = Target.get(); t && t->gameObject()->name().find("(die)") != std::string::npos)
        Target = nullptr;
}

void kx_AIShooterAgent::KillTheTarget() {
    if (!Target) return;
    Target = nullptr;
    if (engine::net::NetworkView* view = networkView()) {
        NetHashtable data = CallOfType(AIRemoteCallType::SyncTarget);
        data.Set("viewID", std::int32_t{-1});
        view->RPC(kRemoteCall, engine::net::RpcTarget::Others, data);
    }
}

void kx_AIShooterAgent::SetTarget(engine::Transform* target) {
    // Setting the same target again sends nothing, so the search may call this on every tick
    // without flooding the room.
    if (Target.get() == target) return;
    Target = target;
    if (!kx_RoomNetwork::IsMasterClient()) return;
    std::int32_t id = -1;
    if (target) {
        // Target is usually an aim point inside the body, while the network view is looked up on
        // the root object.
        engine::net::NetworkView* targetView = GetNetworkView(target->root()->gameObject());
        if (!targetView) {
            engine::Debug::LogWarning("The target " + target->root()->gameObject()->name() + " of " + AIName() +
                                      " has no network view; only this machine knows it.");
            return;
        }
        id = targetView->viewId();
    }
    if (engine::net::NetworkView* view = networkView()) {
        NetHashtable data = CallOfType(AIRemoteCallType::SyncTarget);
        data.Set("viewID", id);
        view->RPC(kRemoteCall, engine::net::RpcTarget::Others, data);
    }
}

engine::Transform* kx_AIShooterAgent::GetNearestEnemy() const {
    engine::Transform* best = nullptr;
    // Enemies 1000 units away or farther are ignored. The comparison is strict, so with distances
    // 30, 12 and 12 the first one at 12 wins.
    float bestDistance = 1000;
    const engine::Vector3 here = transform()->position();
    for (const auto& ref : availableTargets) {
        engine::Transform* t = ref.get();
        if (!t || t->gameObject()->name().find("(die)") != std::string::npos) continue;
        const float d = engine::Vector3::Distance(here, t->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = t;
        }
    }
    return best;
}

engine::Vector3 kx_AIShooterAgent::TargetPosition() {
    if (engine::Transform* t = Target.get()) return t->position();
    // Without a target, a team mode falls back to the nearest living enemy, or to a point 3 units
    // ahead when the list holds none. In a one-team mode or with an empty list the result is the
    // world origin, so a caller should test Target before trusting the position.
    if (!isOneTeamMode() && !availableTargets.empty()) {
        if (engine::Transform* nearest = GetNearestEnemy()) return nearest->position();
        return transform()->position() + transform()->forward() * 3;
    }
    return engine::Vector3{};
}

// Without a target this measures the distance to the fallback point of TargetPosition, not to an
// enemy the bot has chosen.
float kx_AIShooterAgent::TargetDistance() { return engine::Vector3::Distance(transform()->position(), TargetPosition()); }

void kx_AIShooterAgent::SearchPlayers() {
    engine::Transform* candidate = nullptr;
    // An aggressive bot takes the nearest enemy within 1000 units; any other picks at random among
    // the living ones inside its medium range, and may find none.
    if (Behavior().agentBehave == AIAgentBehave::Agressive) {
        candidate = GetNearestEnemy();
    } else {
        std::vector<engine::Transform*> near;
        for (const auto& ref : availableTargets)
            if (engine::Transform* t = ref.get();
                t && t->gameObject()->name().find("(die)") == std::string::npos &&
                engine::Vector3::Distance(transform()->position(), t->position()) <= Soldier().mediumRange)
                near.push_back(t);
        // The upper bound of the integer Range is exclusive: with 3 candidates the index is 0, 1
        // or 2. The empty test is needed because no valid index exists for an empty list.
        if (!near.empty()) candidate = near[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(near.size())))];
    }
    if (candidate) SetTarget(candidate);
    // This runs once per body and replaces the candidate chosen above. The flag is set before the
    // pick is tested, so an entry that has gone uses up the one chance.
    if (!randomOnStartTake && isMaster && !availableTargets.empty() && Behavior().GetRandomTargetOnStart) {
        randomOnStartTake = true;
        const auto& pick = availableTargets[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(availableTargets.size())))];
        if (pick) SetTarget(pick.get());
    }
    // Looking and Following need a target, so a bot left without one goes back to searching.
    if (!Target && (AgentState == AIAgentState::Looking || AgentState == AIAgentState::Following))
        AgentState = AIAgentState::Searching;
}

void kx_AIShooterAgent::CheckEnemysDistances() {
    if (!Behavior().checkEnemysWhenHaveATarget || availableTargets.empty() || time <= nextEnemysCheck) return;
    // The stored distance is refreshed first because the loop compares every enemy with it.
    SetCachedTargetDistance(TargetDistance());
    const engine::Vector3 here = transform()->position();
    for (const auto& ref : availableTargets) {
        engine::Transform* t = ref.get();
        if (!t || t == Target.get() || t->gameObject()->name().find("(die)") != std::string::npos) continue;
        const engine::Vector3 offset = t->position() - here;
        const float d = offset.magnitude();
        // A new enemy must be more than 5 units closer than the current target, which keeps the
        // bot from flipping between two at similar range. With the target at 20, one at 14
        // qualifies and one at 16 does not.
        if (d > Soldier().limitRange || d >= CachedTargetDistance() - 5) continue;
        // Only enemies less than 55 degrees off the forward direction count, a cone of 110 degrees
        // in all.
        if (engine::Vector3::Angle(transform()->forward(), offset) >= 55) continue;
        SetTarget(t);
        // The loop goes on with the new distance as the measure: after a switch from 20 to 14, the
        // next enemy has to be nearer than 9, so one at 10 is passed over.
        SetCachedTargetDistance(d);
        // Only a switch starts the 3 second pause; a scan that changes nothing may run again on
        // the next tick.
        nextEnemysCheck = time + 3;
    }
}

// ---- slow tick ---------------------------------------------------------------------------------

void kx_AIShooterAgent::OnSlowUpdate() {
    if (isDeath || !isGameStarted) return;
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance(); timer && timer->IsTimeUp()) return;
    engine::NavMeshAgent* agent = m_agent.get();
    // A missing or disabled agent counts as standing still.
    velocityMagnitud = agent && agent->enabled() ? agent->velocity().magnitude() : 0;
    // Targets, vision and patrol are decided only where isMaster was set in Init; the other
    // machines get the target through the remote call.
    if (isMaster) {
        if (Target) {
            CheckEnemysDistances();
            CheckVision();
        } else {
            // With no target nothing can stand in between, so the value left from the last one is
            // cleared.
            ObstacleBetweenTarget = false;
            SearchPlayers();
            RandomPatrol(!isOneTeamMode());
        }
    }
    if (velocityMagnitud > 0.2f)
        if (kx_Footstep* steps = footstep.get()) steps->UpdateStep(velocityMagnitud);
}

void kx_AIShooterAgent::Trace(int id) {
    if (!DebugStates) return;
    // Ids 1, 4 and 7 traced in turn give "1,4,7". Nothing is cleared here, so the line grows while
    // DebugStates is on.
    if (!DebugLine.empty()) DebugLine += ',';
    DebugLine += std::to_string(id);
}

const kx_AIBehaviorSettings& kx_AIShooterAgent::Behavior() const {
    // One default object serves all bots whose settings failed to load. Being static, it stays
    // valid for as long as a caller keeps the reference.
    static const kx_AIBehaviorSettings defaults;
    return behaviorSettings ? *behaviorSettings : defaults;
}

const kx_AISoldierSettings& kx_AIShooterAgent::Soldier() const {
    static const kx_AISoldierSettings defaults;
    return soldierSettings ? *soldierSettings : defaults;
}

int kx_AIShooterAgent::Health() const {
    kx_PlayerHealthManagerBase* health = AIHealth.get();
    // A bot without a health component counts as having 100, so it is not treated as wounded.
    return health ? health->GetHealth() : 100;
}

bool kx_AIShooterAgent::ForceFollowAtHalfHealth() const {
    // The limit is a fixed 50 and strict: at 50 health the bot is not forced to follow, at 49 it
    // is.
    return Behavior().forceFollowAtHalfHealth && Health() < 50;
}

}  // namespace Vantor
