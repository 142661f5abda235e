/*
 * Gives a bot body its identity and moves it on machines that do not own it. Identity arrives by
 * instantiation data, by the manager's list of records or by a single record, and is then
 * announced as a living actor through RegisterPlayerSpawn. Name and team are kept in the brain
 * when there is one, with BotStat as the fallback for reading. For movement, OnSerializeView
 * stores the received targets and OnUpdate glides toward them each frame, while on the owner the
 * agent supplies the velocity.
 */
#include "modes/bots/kx_AIShooterNetwork.h"

#include <algorithm>

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/hud/kx_NamePlateBase.h"
#include "match/spectator/kx_SpectatorModeBase.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/bots/kx_AIShooter.h"
#include "modes/bots/kx_AIShooterReferences.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkService.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::Vector3;
using engine::net::NetArray;
using engine::net::NetValue;

// A failed search is not remembered, so a later call tries again; the result can be null and
// callers check it.
kx_AIShooterReferences* kx_AIShooterNetwork::References() {
    if (!_References) {
        _References = GetComponent<kx_AIShooterReferences>();
        if (!_References) _References = GetComponentInParent<kx_AIShooterReferences>();
    }
    return _References.get();
}

// The hub's link wins over a brain on this object. Both can be missing, so each caller has a path
// for null.
kx_AIShooter* kx_AIShooterNetwork::Brain() {
    kx_AIShooterReferences* hub = References();
    if (hub && hub->aiShooter) return hub->aiShooter.get();
    return GetComponent<kx_AIShooter>();
}

void kx_AIShooterNetwork::Awake() {
    kx_Behaviour::Awake();
    m_Transform = transform();
    // The hub's link overwrites whatever Agent held, even with null, so the search on this object
    // has to come after it.
    if (kx_AIShooterReferences* hub = References()) Agent = hub->Agent;
    if (!Agent) Agent = GetComponent<engine::NavMeshAgent>();
}

void kx_AIShooterNetwork::OnEnable() {
    kx_Behaviour::OnEnable();
    Subscribe();
    // A body enabled again after it got its identity announces itself anew; before that there is
    // no confirmed name or team to announce.
    if (m_identified) RegisterPlayerSpawn();
}

void kx_AIShooterNetwork::OnDisable() {
    Unsubscribe();
    kx_Behaviour::OnDisable();
}

void kx_AIShooterNetwork::Subscribe() {
    // The flag keeps a repeated call from adding the handlers twice, which would apply each record
    // twice.
    if (m_subscribed) return;
    m_subscribed = true;
    kx_AIMananger::OnMaterStatsReceived.Add(this, [this](const std::vector<VantorBotProperties>& records) {
        ApplyMasterInfo(records);
    });
    kx_AIMananger::OnBotStatUpdate.Add(this, [this](const VantorBotProperties& record) { OnBotStatUpdate(record); });
}

void kx_AIShooterNetwork::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    // The handlers capture this object's raw pointer, so they must be removed before it goes away.
    kx_AIMananger::OnMaterStatsReceived.RemoveAll(this);
    kx_AIMananger::OnBotStatUpdate.RemoveAll(this);
}

void kx_AIShooterNetwork::OnDestroy() {
    // Only a body that got its identity is reported as gone; both the actor and the change carry
    // the not-alive state.
    if (m_identified) {
        kx_EventHandler::PlayerChangeData change;
        change.PlayerName = AIName();
        change.VantorActor = BuildPlayer(false);
        change.IsAlive = false;
        kx_EventHandler::DispatchRemoteActorChange(change);
    }
    kx_Behaviour::OnDestroy();
}

// The cast is needed because Brain() may fill the cached hub reference.
std::string kx_AIShooterNetwork::AIName() const {
    auto* self = const_cast<kx_AIShooterNetwork*>(this);
    kx_AIShooter* brain = self->Brain();
    return brain ? brain->AIName() : BotStat.Name;
}

void kx_AIShooterNetwork::SetAIName(const std::string& name) {
    if (kx_AIShooter* brain = Brain()) brain->SetAIName(name);
    else gameObject()->SetName(name);
}

Team kx_AIShooterNetwork::AITeam() const {
    auto* self = const_cast<kx_AIShooterNetwork*>(this);
    kx_AIShooter* brain = self->Brain();
    return brain ? brain->AITeam : BotStat.Team;
}

// Without a brain this changes nothing, and AITeam() goes on answering from BotStat, which is why
// callers also write the team there.
void kx_AIShooterNetwork::SetAITeam(Team team) {
    if (kx_AIShooter* brain = Brain()) brain->AITeam = team;
}

// ---- identity --------------------------------------------------------------------------------

void kx_AIShooterNetwork::ReadInstantiationData() {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    const NetArray& data = view->instantiationData();
    // The name stays null when there are fewer than two values or the first is not a string. The
    // test below then stops before it touches data[1], so a one-entry array is never read past its
    // end.
    const std::string* name = data.size() >= 2 ? data[0].Get<std::string>() : nullptr;
    Team team = Team::None;
    if (!name || !data[1].GetEnum(kTeamNetTypeId, team)) {
        engine::Debug::LogWarning(engine::Format("The bot body {0} came without its name and team.", view->viewId()));
        return;
    }
    SetAIName(*name);
    SetAITeam(team);
    gameObject()->SetName(*name);
    BotStat.Name = *name;
    BotStat.Team = team;
    BotStat.ViewID = view->viewId();
    m_identified = true;
}

// Identity is read first because the name plate, the manager's view lookup and the statistics
// lookup all go by AIName().
void kx_AIShooterNetwork::OnNetworkInstantiate(const engine::net::MessageInfo& /*info*/) {
    ReadInstantiationData();
    CheckNamePlate();
    engine::net::NetworkView* view = networkView();
    if (!engine::net::Network().IsMasterClient() && view) kx_AIMananger::UpdateBotView(AIName(), view->viewId());
    // A record found under this name replaces the whole BotStat, including what the instantiation
    // data just wrote.
    if (VantorBotProperties* record = kx_AIMananger::Instance()
                                          ? kx_AIMananger::Instance()->GetBotStatistics(AIName())
                                          : nullptr)
        BotStat = *record;
    if (view && !view->isMine())
        if (kx_AIShooter* brain = Brain()) brain->Init();
    RegisterPlayerSpawn();
}

// Makes a new actor on each call, from the name and team as they stand now, so identity must be
// set before calling. The aim point falls back to the body's own transform.
std::shared_ptr<VantorPlayer> kx_AIShooterNetwork::BuildPlayer(bool isAlive) {
    auto actor = std::make_shared<VantorPlayer>();
    actor->Name = AIName();
    actor->SetActorView(networkView());
    actor->isRealPlayer = false;
    actor->Actor = transform();
    kx_AIShooter* brain = Brain();
    actor->AimPosition = brain && brain->AimTarget() ? brain->AimTarget() : transform();
    actor->Team = AITeam();
    actor->isAlive = isAlive;
    return actor;
}

void kx_AIShooterNetwork::RegisterPlayerSpawn() {
    kx_EventHandler::PlayerChangeData change;
    change.PlayerName = AIName();
    // With no name from the brain or BotStat, the first instantiation value is used if it is a
    // string; otherwise the name stays empty.
    if (change.PlayerName.empty())
        if (engine::net::NetworkView* view = networkView(); view && !view->instantiationData().empty())
            if (const std::string* name = view->instantiationData()[0].Get<std::string>()) change.PlayerName = *name;
    change.VantorActor = BuildPlayer(true);
    change.IsAlive = true;
    change.NetworkView = networkView();
    kx_EventHandler::DispatchRemoteActorChange(change);
}

// The list covers many bots, so the body picks its own record by view id and stays unchanged when
// none matches.
void kx_AIShooterNetwork::ApplyMasterInfo(const std::vector<VantorBotProperties>& records) {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    const auto it = std::find_if(records.begin(), records.end(),
                                 [&](const VantorBotProperties& r) { return r.ViewID == view->viewId(); });
    if (it == records.end()) return;
    SetAIName(it->Name);
    SetAITeam(it->Team);
    gameObject()->SetName(it->Name);
    // Resetting first puts every field not copied below back to its default.
    BotStat = VantorBotProperties{};
    BotStat.Name = it->Name;
    BotStat.Team = it->Team;
    BotStat.Kills = it->Kills;
    BotStat.Deaths = it->Deaths;
    BotStat.Score = it->Score;
    BotStat.ViewID = it->ViewID;
    m_identified = true;
    // Must follow the name and team changes, since the announced actor is built from them.
    RegisterPlayerSpawn();
    CheckNamePlate();
}

// Takes over the whole record, unlike ApplyMasterInfo. The name plate catches up at the next slow
// update.
void kx_AIShooterNetwork::OnBotStatUpdate(const VantorBotProperties& record) {
    engine::net::NetworkView* view = networkView();
    if (!view || record.ViewID != view->viewId()) return;
    BotStat = record;
    SetAIName(record.Name);
    SetAITeam(record.Team);
    gameObject()->SetName(record.Name);
    m_identified = true;
    RegisterPlayerSpawn();
}

// In a one-team mode the plate shows only to a spectator. Otherwise a living bot shows it to a
// local player of the same team, and a dead bot, or a machine without a local player, falls back
// to the spectator rule.
void kx_AIShooterNetwork::CheckNamePlate() {
    kx_AIShooterReferences* hub = References();
    kx_NamePlateBase* plate = hub ? hub->namePlateDrawer.get() : nullptr;
    if (!plate) plate = GetComponentInChildren<kx_NamePlateBase>(true);
    if (!plate) return;
    plate->SetName(AIName());
    kx_SpectatorModeBase* spectator = kx_SpectatorModeBase::Instance();
    const bool spectating = spectator && spectator->isActive();
    if (isOneTeamMode()) {
        plate->SetActive(spectating);
        return;
    }
    kx_GameManager* gm = kx_GameManager::Instance();
    kx_AIShooter* brain = Brain();
    // A body without a brain counts as alive.
    const bool alive = !(brain && brain->isDeath);
    if (gm && gm->LocalPlayer && alive) {
        plate->SetActive(AITeam() == kx_Vantor::LocalPlayer::Team);
        return;
    }
    plate->SetActive(spectating);
}

// ---- stream ------------------------------------------------------------------------------------

void kx_AIShooterNetwork::OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) {
    // The order and types written here must match the checks on the reading side. A missing agent
    // or brain sends a zero vector, so the count stays at four.
    if (stream.IsWriting()) {
        kx_AIShooter* brain = Brain();
        engine::NavMeshAgent* agent = Agent.get();
        stream.SendNext(transform()->localPosition());
        stream.SendNext(transform()->localRotation());
        stream.SendNext(agent && agent->isActiveAndEnabled() ? agent->velocity() : Vector3{});
        stream.SendNext(brain ? brain->LookAtPosition() : Vector3{});
        return;
    }
    const NetArray& values = stream.values();
    // The size is compared first, so the indexing is valid. A bad update is dropped whole, leaving
    // the earlier targets and the packet counter as they were.
    const bool typed = values.size() == kStreamValueCount && values[0].Is<Vector3>() &&
                       values[1].Is<engine::Quaternion>() && values[2].Is<Vector3>() && values[3].Is<Vector3>();
    if (!typed) {
        engine::Debug::LogWarning(engine::Format(
            "Dropped a stream update of {0} from actor {1}: {2} values, missing or wrongly typed.",
            gameObject()->name(), info.senderActor, values.size()));
        return;
    }
    correctPlayerPos = *values[0].Get<Vector3>();
    correctPlayerRot = *values[1].Get<engine::Quaternion>();
    Velocity = *values[2].Get<Vector3>();
    networkLookAtPosition = *values[3].Get<Vector3>();
    // The counter runs from 0 to 5 and then stops, so the sixth packet only stores targets. A
    // counter above zero also tells OnUpdate that the targets are real.
    if (receivePackages < kSnapPackages) {
        transform()->SetLocalPosition(correctPlayerPos);
        transform()->SetLocalRotation(correctPlayerRot);
        ++receivePackages;
    }
}

// ---- per frame ---------------------------------------------------------------------------------

void kx_AIShooterNetwork::OnUpdate() {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    // The owner's body is moved by its agent, so it never glides; the agent is halted once match
    // time is up.
    if (view->isMine()) {
        engine::NavMeshAgent* agent = Agent.get();
        Velocity = agent && agent->isActiveAndEnabled() ? agent->velocity() : Vector3{};
        kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance();
        if (timer && timer->IsTimeUp() && agent && agent->isActiveAndEnabled()) agent->SetIsStopped(true);
        return;
    }
    // Until the first packet the target position holds only its default, and gliding would drag
    // the body there.
    if (receivePackages == 0) return;
    const float dt = engine::Time::deltaTime();
    // At 60 frames a second dt is about 0.0167, so the body covers about 12% of the remaining
    // distance per frame. A frame longer than 1/7 second clamps to 1 and lands on the target
    // instead of passing it.
    const float t = std::clamp(dt * 7.0f, 0.0f, 1.0f);
    transform()->SetLocalPosition(Vector3::Lerp(transform()->localPosition(), correctPlayerPos, t));
    transform()->SetLocalRotation(engine::Quaternion::Lerp(transform()->localRotation(), correctPlayerRot, dt * 7.0f));
    // The look point follows more slowly, about 8% per frame at the same rate, and reaches its
    // target in one step only from 0.2 seconds up.
    if (kx_AIShooter* brain = Brain())
        brain->SetLookAtPosition(
            Vector3::Lerp(brain->LookAtPosition(), networkLookAtPosition, std::clamp(dt * 5.0f, 0.0f, 1.0f)));
}

}  // namespace Vantor
