/*
 * Keeps a room filled with bots and keeps their names, teams, scores and seats in step across the
 * machines in it. The master client spawns the bodies, queues the dead for respawn and sends
 * changes as "SyncBotStat" calls, or whole tables as "SyncAllBotsStats" for joiners; the receiving
 * handlers write them into local copies. Seats are the two slot lists, statistics are
 * BotsStatistics, and living bodies are AllBots; a bot's name is the key that joins the three.
 * Slots have to be laid out before bots are spawned or slot messages applied, because a bot may
 * only be respawned while it holds or can claim a slot.
 */
#include "modes/bots/kx_AIMananger.h"

#include <algorithm>

#include "accounts/lobby/kx_PlayerSelector.h"
#include "foundation/config/GameModeSettings.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/kx_GameManager.h"
#include "match/spawn/kx_SpawnPointBase.h"
#include "match/spawn/kx_SpawnPointManager.h"
#include "modes/bots/kx_AIShooter.h"
#include "modes/bots/kx_AIShooterReferences.h"
#include "modes/bots/kx_BotTableText.h"
#include "platform/animation/Animator.h"
#include "platform/math/Random.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/net/NetworkView.h"
#include "platform/text/Format.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"
#include "player/kx_PlayerReferencesCommon.h"

namespace Vantor {

using engine::net::MessageInfo;
using engine::net::NetArray;
using engine::net::NetValue;
using engine::net::Network;
using engine::net::PlayerPtr;
using engine::net::RpcTarget;
namespace Text = BotTableText;

// Being thread_local, each event exists once per thread, so a listener added on one thread isn't
// reached by a raise on another.
thread_local kx_Event<const std::vector<VantorBotProperties>&> kx_AIMananger::OnMaterStatsReceived{
    "OnMaterStatsReceived"};
// Raised when a NewBody command changes a record's view id. Kill and Death commands change records
// without raising it.
thread_local kx_Event<const VantorBotProperties&> kx_AIMananger::OnBotStatUpdate{"OnBotStatUpdate"};

namespace {
thread_local engine::Ref<kx_AIMananger> t_instance;

void Dropped(const char* call, const std::string& why) {
    engine::Debug::LogWarning(std::string("Dropped \"") + call + "\": " + why + ".");
}

int TeamNumber(Team team) { return static_cast<int>(team); }

// Numbers from the network pass through here before they become a Team. The check takes the whole
// span from None to Spectator, so a value added to the enum outside that span would be refused.
std::optional<Team> TeamFromNumber(int value) {
    if (value < static_cast<int>(Team::None) || value > static_cast<int>(Team::Spectator)) return std::nullopt;
    return static_cast<Team>(value);
}

// Yields null when the bot, its references or its health component is absent, so callers need only
// one test.
kx_PlayerHealthManagerBase* HealthOf(kx_AIShooter* bot) {
    kx_AIShooterReferences* hub = bot ? bot->References() : nullptr;
    return hub ? hub->shooterHealth.get() : nullptr;
}
}  // namespace

kx_AIMananger* kx_AIMananger::Instance() { return FindCachedInScene(t_instance); }

kx_GameManager* kx_AIMananger::Game() const { return kx_GameManager::Instance(); }

// ---- creation ------------------------------------------------------------------------------

void kx_AIMananger::Awake() {
    // The lookup captures nothing and asks Instance() at each call, so it doesn't hold on to this
    // object after a scene change. The pointer it gives leads into BotsStatistics and is good only
    // until that vector changes.
    VantorPlayer::SetBotStatsLookup([](const std::string& name) -> VantorBotProperties* {
        auto* bots = kx_AIMananger::Instance();
        return bots ? bots->GetBotStatistics(name) : nullptr;
    });
    BotsNames.clear();
    // A private copy of the names, because SpawnBot erases each name it hands out.
    for (std::string_view name : kx_GameTexts::RandomNames) BotsNames.emplace_back(name);
    RegisterCalls();
    // The room's settings are read at once: a joiner's tables may arrive before Start.
    if (!Network().InRoom()) return;
    CheckViewAllocation();
    const auto& room = Network().CurrentRoom();
    // A room without the property counts as having no bots. NumberOfBots is really the number of
    // seats: SetUpSlots builds slots from it, and only the seats without a player get a bot.
    BotsActive = room->customProperties().ValueOr<bool>("rWb", false);
    NumberOfBots = room->maxPlayers();
}

void kx_AIMananger::RegisterCalls() {
    engine::net::NetworkView* view = networkView();
    // Both Awake and OnEnable come here. The flag is set only once a view exists, so a call that
    // found no view leaves the next one free to try again.
    if (!view || m_callsRegistered) return;
    m_callsRegistered = true;
    view->RegisterRpc(this, "SyncBotStat", [this](const NetArray& a, const MessageInfo& info) {
        // The count and types have to be checked first, because the results of Get are
        // dereferenced below without a null test.
        if (a.size() != 3 || !a[0].Is<std::string>() || !a[1].Is<std::int32_t>() || !a[2].Is<std::uint8_t>())
            return Dropped("SyncBotStat", "missing or wrongly typed arguments");
        const auto cmd = *a[2].Get<std::uint8_t>();
        // A removal may come from any machine that replaced a bot; the rest only from the master.
        if (cmd != static_cast<std::uint8_t>(StatCommand::Remove) && !FromMaster(info, "SyncBotStat")) return;
        ApplyStatCommand(*a[0].Get<std::string>(), *a[1].Get<std::int32_t>(), cmd);
    });
    // The same call carries either table, and the second argument tells which. A number that
    // matches neither is ignored.
    view->RegisterRpc(this, "SyncAllBotsStats", [this](const NetArray& a, const MessageInfo& info) {
        if (a.size() != 2 || !a[0].Is<std::string>() || !a[1].Is<std::int32_t>())
            return Dropped("SyncAllBotsStats", "missing or wrongly typed arguments");
        if (!FromMaster(info, "SyncAllBotsStats")) return;
        const std::int32_t cmd = *a[1].Get<std::int32_t>();
        if (cmd == static_cast<std::int32_t>(TableCommand::Bots)) ApplyBotsTable(*a[0].Get<std::string>());
        else if (cmd == static_cast<std::int32_t>(TableCommand::Slots)) ApplySlotsTable(*a[0].Get<std::string>());
    });
}

// Compares actor numbers. A call is also refused while no master is known or when the sender
// number is 0.
bool kx_AIMananger::FromMaster(const MessageInfo& info, const char* call) const {
    const PlayerPtr master = Network().MasterClient();
    if (master && info.senderActor != 0 && info.senderActor == master->actorNumber()) return true;
    engine::Debug::LogWarning(
        engine::Format("Refused \"{0}\" from actor {1}: not the master client.", call, info.senderActor));
    return false;
}

void kx_AIMananger::OnEnable() {
    RegisterCalls();
    Subscribe();
}

void kx_AIMananger::OnDisable() { Unsubscribe(); }

void kx_AIMananger::Subscribe() {
    // Without this guard a second enable could add every handler twice, and one bot death would
    // then be handled twice.
    if (m_subscribed) return;
    m_subscribed = true;
    kx_RoomCallbacks::PlayerPropertiesUpdate.Add(
        this, [this](const PlayerPtr& p, const engine::net::NetHashtable& changed) { OnRoomPlayerPropertiesChanged(p, changed); });
    kx_RoomCallbacks::PlayerEnteredRoom.Add(this, [this](const PlayerPtr& p) { OnPlayerEnter(p); });
    kx_RoomCallbacks::MasterClientSwitched.Add(this, [this](const PlayerPtr& p) { OnMasterClientSwitched(p); });
    kx_RoomCallbacks::PlayerLeftRoom.Add(this, [this](const PlayerPtr& p) { OnPlayerLeft(p); });
    // A bot's kill of a player is credited by the master client, which drives the bots and alone
    // sends their statistics; it sees every player's death.
    kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::Bots, [this](const PlayerDied& death) {
        if (death.cause == DamageCause::Bot && kx_RoomNetwork::IsMasterClient()) SetBotKill(death.killer);
    });
    // SetBotDeath runs on every machine that hears the event, while the respawn queue belongs to
    // the master. The death is recorded first, so by the time OnBotDeath runs the record may
    // already be gone; AddBotToRespawn then falls back on the body's own team.
    kx_EventHandler::onBotDied.Add(this, kx_ListenerOrder::Bots, [this](const BotDied& death) {
        SetBotDeath(death.bot);
        if (!kx_RoomNetwork::IsMasterClient()) return;
        engine::GameObject* body = death.body.get();
        if (kx_AIShooter* agent = body ? body->GetComponent<kx_AIShooter>() : nullptr) OnBotDeath(agent, death.killer);
    });
    // The two target refreshes are added only if the room has been joined by now. Outside a room
    // the subscription stops here, and m_subscribed keeps it so until the next disable and enable.
    if (!Network().InRoom()) return;
    kx_EventHandler::onRemoteActorChange.Add(this, [this](const kx_EventHandler::PlayerChangeData&) { UpdateTargetList(); });
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { UpdateTargetList(); });
}

// The handlers capture this object, so they have to be taken off before it goes away. RemoveAll is
// keyed by the same pointer that was given to Add.
void kx_AIMananger::Unsubscribe() {
    if (!m_subscribed) return;
    m_subscribed = false;
    kx_RoomCallbacks::PlayerPropertiesUpdate.RemoveAll(this);
    kx_RoomCallbacks::PlayerEnteredRoom.RemoveAll(this);
    kx_RoomCallbacks::MasterClientSwitched.RemoveAll(this);
    kx_RoomCallbacks::PlayerLeftRoom.RemoveAll(this);
    kx_EventHandler::onPlayerDied.RemoveAll(this);
    kx_EventHandler::onBotDied.RemoveAll(this);
    kx_EventHandler::onRemoteActorChange.RemoveAll(this);
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
}

// Other machines spawn nothing here; they get records and slots from the master's messages.
void kx_AIMananger::Start() {
    if (Network().InRoom() && Network().IsMasterClient()) SpawnFirstBots();
}

// ---- slots ---------------------------------------------------------------------------------

void kx_AIMananger::SetUpSlots(bool addExistingPlayers) {
    // Rebuilds both lists from nothing, so earlier bot and player names are lost. In a one-team
    // mode the first list holds all NumberOfBots seats and the second stays empty. Otherwise each
    // team gets half, rounded down: 7 seats give 3 and 3.
    Team1PlayersSlots.clear();
    Team2PlayersSlots.clear();
    const std::vector<PlayerPtr> players = Network().InRoom() ? Network().PlayerList() : std::vector<PlayerPtr>{};
    auto fill = [&](std::vector<PlayersSlots>& slots, int count, Team team, bool logPlacement) {
        // The position in the player list is kept from slot to slot, so a player is seated once at
        // most. Slots left over when the players run out stay empty, and players beyond the last
        // slot get none.
        std::size_t next = 0;
        for (int k = 0; k < count; ++k) {
            PlayersSlots slot;
            if (addExistingPlayers) {
                while (next < players.size() && kx_Extensions::GetPlayerTeam(players[next]) != team) ++next;
                if (next < players.size()) {
                    slot.Player = players[next]->nickName();
                    if (logPlacement) engine::Debug::Log("Set default player in slot: " + slot.Player);
                    ++next;
                }
            }
            slots.push_back(slot);
        }
    };
    if (isOneTeamMode()) {
        fill(Team1PlayersSlots, std::max(0, NumberOfBots), Team::All, true);
        return;
    }
    // With one seat or none there is nothing to halve, and both lists stay empty.
    if (NumberOfBots <= 1) return;
    fill(Team1PlayersSlots, NumberOfBots / 2, Team::Team1, false);
    fill(Team2PlayersSlots, NumberOfBots / 2, Team::Team2, false);
}

// Looks at players only, so a slot already held by a bot still counts as empty.
// hasSpaceInTeamForBot is the stricter test that wants neither a player nor a bot.
int kx_AIMananger::EmptySlotsCount(Team team) const {
    const auto& slots = SlotsOf(team);
    return static_cast<int>(std::count_if(slots.begin(), slots.end(), [](const PlayersSlots& s) { return s.Player.empty(); }));
}

bool kx_AIMananger::hasSpaceInTeamForBot(Team team) const {
    const auto& slots = SlotsOf(team);
    return std::any_of(slots.begin(), slots.end(),
                       [](const PlayersSlots& s) { return s.Player.empty() && s.Bot.empty(); });
}

// More than a check: a bot that has no slot yet takes the first free one. A bot that already has
// one keeps it, so calling this at each respawn is harmless. False means the team is full.
bool kx_AIMananger::VerifyTeamAffiliation(const std::string& botName, Team team) {
    auto& slots = SlotsOf(team);
    for (const auto& slot : slots)
        if (slot.Bot == botName) return true;
    if (!hasSpaceInTeamForBot(team)) return false;
    for (auto& slot : slots)
        if (slot.Player.empty() && slot.Bot.empty()) {
            slot.Bot = botName;
            return true;
        }
    return false;
}

// ---- spawning ------------------------------------------------------------------------------

void kx_AIMananger::SpawnFirstBots() {
    // Has to come before the counts below, which read the slots. With 10 seats and 3 players in
    // Team1, each list has 5 slots, so 2 bots are spawned for Team1 and 5 for Team2.
    SetUpSlots(true);
    if (BotsActive) {
        if (isOneTeamMode()) {
            for (int n = EmptySlotsCount(Team::All); n > 0; --n) SpawnBot(nullptr, Team::All);
        } else {
            for (int n = EmptySlotsCount(Team::Team1); n > 0; --n) SpawnBot(nullptr, Team::Team1);
            for (int n = EmptySlotsCount(Team::Team2); n > 0; --n) SpawnBot(nullptr, Team::Team2);
        }
    }
    if (kx_Vantor::GameData::UsingWaitingRoom()) {
        // The reference is tested when the delayed call fires, so nothing happens if this object
        // was destroyed during the wait.
        engine::Ref<kx_AIMananger> self(this);
        kx_Extensions::InvokeAfter(this, 2, [self] {
            if (kx_AIMananger* m = self.get()) m->SyncBotsDataToAllOthers();
        });
    }
}

// Without an agent a brand-new bot is made: it gets a name here and its record in SpawnBody. With
// an agent the same bot gets another body, and the team argument is ignored in favour of the
// record's team or, failing that, the body's.
kx_AIShooter* kx_AIMananger::SpawnBot(kx_AIShooter* agent, Team team) {
    if (!agent) {
        std::string name;
        const kx_GameData* data = kx_GameData::Instance();
        const std::string format = data && !data->botsNameFormat.empty() ? data->botsNameFormat : "BOT {0}";
        if (!BotsNames.empty()) {
            // The pick is used as an index, so this relies on Range leaving out its upper bound.
            const auto pick = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(BotsNames.size())));
            name = engine::Format(format, BotsNames[pick]);
            // Taking the name out of the pool keeps two bots from drawing the same entry. Names
            // aren't put back when a bot is removed.
            BotsNames.erase(BotsNames.begin() + static_cast<std::ptrdiff_t>(pick));
        } else {
            // Every built-in name is in use: number the bots instead.
            name = engine::Format(format, static_cast<int>(BotsStatistics.size()) + 1);
        }
        return SpawnBody(nullptr, name, team, false);
    }
    // The bot's own record holds its name and team; without one (a replaced
    // bot) the body's identity is used while the body still exists.
    std::string name = agent->AIName();
    Team botTeam = agent->AITeam;
    if (const VantorBotProperties* record = GetBotStatistics(name)) botTeam = record->Team;
    return SpawnBody(agent, name, botTeam, true);
}

// The one place where bodies are created, on the master only. When existing is true the bot
// already has its name and must hold a slot; otherwise a record is made for it. The old body isn't
// touched, so disposing of it is left to the caller. Null means no body was made.
kx_AIShooter* kx_AIMananger::SpawnBody(kx_AIShooter* agent, const std::string& name, Team team, bool existing) {
    if (!Network().IsMasterClient()) return nullptr;
    kx_SpawnPointManager* spawns = kx_SpawnPointManager::Instance();
    // The random point is a fallback that a team's own point replaces when there is one. A new bot
    // in a one-team mode keeps the random point.
    kx_SpawnPointBase* point = spawns ? spawns->GetSingleRandom() : nullptr;
    std::string templateName;
    if (!existing) {
        const kx_GameData* data = kx_GameData::Instance();
        if (data) templateName = team == Team::Team2 ? data->BotTeam2 : data->BotTeam1;
        if (spawns && !isOneTeamMode())
            if (kx_SpawnPointBase* p = spawns->GetSpawnPointForTeam(team, kx_SpawnPointManager::SpawnMode::Sequential))
                point = p;
    } else {
        templateName = Addon::PlayerSelector::kx_PlayerSelector::GetBotForTeam(team);
        if (team == Team::None) engine::Debug::LogError("bot " + name + " has not team");
        // This is how a bot leaves the game after a player took its seat: its slot was cleared,
        // the team has no free one, so its record is dropped and no body is made. If another slot
        // of the team is free, the bot takes that one and lives on.
        if (!VerifyTeamAffiliation(name, team)) {
            RemoveBotInfo(name);
            return nullptr;
        }
        if (spawns)
            if (kx_SpawnPointBase* p = spawns->GetSpawnPointForTeam(team, kx_SpawnPointManager::SpawnMode::Sequential))
                point = p;
    }
    (void)agent;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::identity();
    if (point) point->GetSpawnPosition(position, rotation);
    // Name and team travel with the object as instantiation data, so other machines are given them
    // along with the body.
    engine::GameObject* object = Network().InstantiateRoomObject(
        templateName, position, rotation, 0, NetArray{NetValue(name), NetValue::FromEnum(team, kTeamNetTypeId)});
    kx_AIShooter* body = object ? object->GetComponent<kx_AIShooter>() : nullptr;
    if (!body) {
        engine::Debug::LogError("The bot template '" + templateName + "' did not give a bot body.");
        // An object without the bot component is of no use and is removed from the network again,
        // not left standing in the room.
        if (object) Network().Destroy(object);
        return nullptr;
    }
    engine::net::NetworkView* view = object->GetComponent<engine::net::NetworkView>();
    const int viewID = view ? view->viewId() : 0;
    body->SetAIName(name);
    body->AITeam = team;
    // For a known bot only the view id changes: the master writes its own record directly and
    // tells the others. For a new bot a record is added here and nothing is sent; the others learn
    // of it from a BotSlot command in OnPlayerLeft or from the tables.
    if (existing) {
        UpdateBotView(name, viewID);
        SendStat(name, viewID, StatCommand::NewBody, RpcTarget::Others);
    } else {
        VantorBotProperties record;
        record.Name = name;
        record.Team = team;
        record.ViewID = viewID;
        BotsStatistics.push_back(record);
        VerifyTeamAffiliation(name, team);
    }
    // Init comes after the name, the team and the record have been set.
    body->Init();
    kx_EventHandler::PlayerChangeData change;
    change.PlayerName = name;
    auto actor = std::make_shared<VantorPlayer>();
    actor->Name = name;
    actor->Team = team;
    actor->Actor = object->transform();
    // A body without an aim target is aimed at through its root transform.
    actor->AimPosition = body->AimTarget() ? body->AimTarget() : object->transform();
    actor->isRealPlayer = false;
    actor->isAlive = true;
    actor->SetActorView(view);
    change.VantorActor = actor;
    change.IsAlive = true;
    change.NetworkView = view;
    // The entry goes in before the event below is dispatched, because our own listener for it runs
    // UpdateTargetList, which walks AllBots; the other way round the new bot would miss that
    // refresh.
    AllBots.push_back(BotEntry{engine::Ref<kx_AIShooter>(body), name, team});
    kx_EventHandler::DispatchRemoteActorChange(change);
    return body;
}

// ---- deaths and respawns (master) ----------------------------------------------------------

kx_AIMananger::BotEntry* kx_AIMananger::FindLiveBot(const kx_AIShooter* body) {
    // The null test matters: an entry whose body is gone also yields null, and a null argument
    // would otherwise match it.
    for (auto& entry : AllBots)
        if (body && entry.Body.get() == body) return &entry;
    return nullptr;
}

void kx_AIMananger::OnBotDeath(kx_AIShooter* agent, const std::string& /*killer*/) {
    // The dead bot is taken out first, so it isn't asked to check targets with the rest.
    std::erase_if(AllBots, [agent](const BotEntry& b) { return b.Body.get() == agent; });
    // The loop walks a copy, so a CheckTargets call that ends up changing AllBots can't invalidate
    // it.
    const std::vector<BotEntry> bots = AllBots;
    for (const auto& bot : bots)
        if (kx_AIShooter* b = bot.Body.get()) b->CheckTargets();
    AddBotToRespawn(agent);
    UpdateTargetList();
}

// Queues a dead bot and, if the mode respawns after a delay, starts one timer for it. Each timer
// brings back one bot, so timers and queue entries go in pairs.
void kx_AIMananger::AddBotToRespawn(kx_AIShooter* bot) {
    if (!bot) return;
    BotEntry pending;
    pending.Body = bot;
    pending.Name = bot->AIName();
    pending.BotTeam = bot->AITeam;
    if (const VantorBotProperties* record = GetBotStatistics(pending.Name)) pending.BotTeam = record->Team;
    SpawningBots.push_back(std::move(pending));
    const GameModeSettings* mode = kx_Extensions::GetModeInfo(GetGameMode());
    // In other modes the bot stays queued without a timer until RespawnAllBots empties the queue.
    // When no mode information is found, the delay is used.
    if (mode && mode->onPlayerDie != GameModeSettings::OnPlayerDie::SpawnAfterDelay) return;
    const kx_GameData* data = kx_GameData::Instance();
    engine::Ref<kx_AIMananger> self(this);
    kx_Extensions::InvokeAfter(this, data ? data->PlayerRespawnTime : 5.0f, [self] {
        if (kx_AIMananger* m = self.get()) m->SpawnPendingBot();
    });
}

// Takes the oldest entry first and stops after one living reference. With A (body gone), B and C
// queued, a call drops A, respawns B and leaves C for a later timer.
void kx_AIMananger::SpawnPendingBot() {
    while (!SpawningBots.empty()) {
        BotEntry pending = SpawningBots.front();
        SpawningBots.erase(SpawningBots.begin());
        kx_AIShooter* body = pending.Body.get();
        // A body already gone (destroyed by a replacement or a round reset) is dropped.
        if (!body) continue;
        // Name and team come from the record (or the queue) rather than from the old body.
        if (const VantorBotProperties* record = GetBotStatistics(pending.Name)) pending.BotTeam = record->Team;
        // The new body is made before the old one is destroyed, and the old one goes even if
        // SpawnBody returned null because the bot lost its seat. The reference is read again
        // afterwards, as the body may have gone in the meantime.
        SpawnBody(body, pending.Name, pending.BotTeam, true);
        if (kx_AIShooter* old = pending.Body.get()) Network().Destroy(old->gameObject());
        return;
    }
}

void kx_AIMananger::RespawnAllBots(bool forcedRespawn) {
    if (!Network().IsMasterClient()) return;
    // SpawnBody appends to AllBots, so the loop runs over a copy.
    const std::vector<BotEntry> live = AllBots;
    for (std::size_t i = live.size(); i-- > 0;) {
        if (kx_AIShooter* bot = live[i].Body.get()) {
            // Without forcedRespawn, bots that still have a body are left as they are.
            if (forcedRespawn) bot->Respawn();
            continue;
        }
        // The body is gone: a new one under the bot's own name and team.
        std::erase_if(AllBots, [&](const BotEntry& b) { return !b.Body && b.Name == live[i].Name; });
        Team team = live[i].BotTeam;
        if (const VantorBotProperties* record = GetBotStatistics(live[i].Name)) team = record->Team;
        // SpawnBody adds a new AllBots entry, which is why the bodiless one of the same name had
        // to be erased beforehand; otherwise the bot would be listed twice.
        SpawnBody(nullptr, live[i].Name, team, true);
    }
    // Emptying the queue before respawning means that timers already running from AddBotToRespawn
    // find none of these bots and can't respawn them a second time.
    const std::vector<BotEntry> queued = std::move(SpawningBots);
    SpawningBots.clear();
    for (std::size_t i = queued.size(); i-- > 0;) {
        if (!queued[i].Body) continue;
        Team team = queued[i].BotTeam;
        if (const VantorBotProperties* record = GetBotStatistics(queued[i].Name)) team = record->Team;
        SpawnBody(nullptr, queued[i].Name, team, true);
        // The old body is removed through its health component, and only after the new one has
        // been asked for.
        if (kx_AIShooter* old = queued[i].Body.get())
            if (kx_PlayerHealthManagerBase* health = HealthOf(old)) health->DestroyEntity();
    }
}

// ---- targets (master) ----------------------------------------------------------------------

void kx_AIMananger::UpdateTargetList() {
    kx_GameManager* gm = Game();
    if (!gm) return;
    // Rebuilds the shared list that GetTargetsFor filters for each bot, so it has to be complete
    // before the bots are told to refresh at the end.
    targetsLists.clear();
    for (const auto& actor : gm->OthersActorsInScene) {
        engine::Transform* t = actor ? actor->Actor.get() : nullptr;
        // Actors can be listed without a body, such as those ApplyBotsTable adds from records
        // alone; they can't be targets.
        if (!t) continue;
        if (auto* hub = t->gameObject()->GetComponent<kx_PlayerReferencesCommon>()) targetsLists.emplace_back(hub);
    }
    if (gm->LocalActor && gm->LocalActor->Actor)
        if (auto* hub = gm->LocalActor->Actor.get()->gameObject()->GetComponent<kx_PlayerReferencesCommon>())
            targetsLists.emplace_back(hub);
    const std::vector<BotEntry> bots = AllBots;
    for (const auto& bot : bots)
        if (kx_AIShooter* b = bot.Body.get(); b && !b->isDeath) b->UpdateTargetList();
}

void kx_AIMananger::GetTargetsFor(kx_AIShooter* bot, std::vector<engine::Ref<engine::Transform>>& list) const {
    // The caller's list is emptied even when there is no bot, so old targets never linger in it.
    list.clear();
    if (!bot) return;
    const bool oneTeam = const_cast<kx_AIMananger*>(this)->isOneTeamMode();
    for (const auto& ref : targetsLists) {
        kx_PlayerReferencesCommon* hub = ref.get();
        // A bot recognises itself by object name, not by pointer, so bodies need distinct names to
        // be able to target each other.
        if (!hub || hub->gameObject()->name() == bot->gameObject()->name()) continue;
        const Team team = hub->PlayerTeam();
        // In a one-team mode everyone is a target. In team modes only the bot's own team is left
        // out, and a hub whose team is None counts as a target for both sides.
        if (!oneTeam && team != Team::None && team == bot->AITeam) continue;
        if (engine::Transform* aim = hub->BotAimTarget()) list.emplace_back(aim);
    }
}

// ---- kills, deaths and records ------------------------------------------------------------

void kx_AIMananger::SendStat(const std::string& data, int value, StatCommand cmd, RpcTarget target) {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    view->RPC("SyncBotStat", target, data, static_cast<std::int32_t>(value), static_cast<std::uint8_t>(cmd));
}

void kx_AIMananger::SetBotKill(const std::string& botName) {
    if (!Network().IsMasterClient() || !GetBotStatistics(botName)) return;
    const Team team = GetBotStatistics(botName)->Team;
    // The kill is counted in ApplyStatCommand when the call arrives, on the master too since the
    // target is All. Raising the record here as well would count it twice on this machine.
    SendStat(botName, 0, StatCommand::Kill, RpcTarget::All);
    if (kx_GameManager* gm = Game()) {
        gm->SetPoint(1, GameMode::FFA, Team::All);
        gm->SetPoint(1, GameMode::TDM, team);
        gm->SetPoint(1, GameMode::Tutorial, team);
    }
}

bool kx_AIMananger::IsBotLastLife(const std::string& name) const {
    return std::find(lastLifeBots.begin(), lastLifeBots.end(), name) != lastLifeBots.end();
}

void kx_AIMananger::SetBotDeath(const std::string& killed) {
    kx_GameManager* gm = Game();
    if (IsBotLastLife(killed) && gm && gm->FindActor(killed)) {
        // RemoveBotInfo puts the name on this list again, so erasing it first keeps it from being
        // listed twice.
        std::erase(lastLifeBots, killed);
        RemoveBotInfo(killed);
        return;
    }
    if (!GetBotStatistics(killed)) return;
    kx_EventHandler::EventBotDeath(killed);
    // Sent by one machine and applied by all, so each table rises by exactly one death. If every
    // machine sent it, the count would grow with the number of players.
    if (Network().IsMasterClient()) SendStat(killed, 0, StatCommand::Death, RpcTarget::All);
}

// The pointer leads into the vector and is invalid once a record is added or removed, so use it at
// once and look the bot up again later. Null means no such bot.
VantorBotProperties* kx_AIMananger::GetBotStatistics(const std::string& botName) {
    for (auto& stats : BotsStatistics)
        if (stats.Name == botName) return &stats;
    return nullptr;
}

// Removes the record and the bot's actor entry, but neither its slot nor its body. The test for
// real players protects a person who happens to share the name. The name is read again after the
// erase, so don't pass a reference to the Name inside the record itself.
void kx_AIMananger::RemoveBotInfo(const std::string& botName) {
    std::erase_if(BotsStatistics, [&](const VantorBotProperties& r) { return r.Name == botName; });
    if (kx_GameManager* gm = Game())
        std::erase_if(gm->OthersActorsInScene, [&](const std::shared_ptr<VantorPlayer>& a) {
            return a && !a->isRealPlayer && a->Name == botName;
        });
    lastLifeBots.push_back(botName);
}

// Changes only this machine's record and does nothing for an unknown bot. Telling the others is a
// separate step, as SpawnBody does with NewBody.
void kx_AIMananger::UpdateBotView(const std::string& bot, int viewID) {
    if (kx_AIMananger* m = Instance())
        if (VantorBotProperties* record = m->GetBotStatistics(bot)) record->ViewID = viewID;
}

void kx_AIMananger::SetBotGameState(const std::string& bot, BotGameState state) {
    if (kx_AIMananger* m = Instance())
        if (VantorBotProperties* record = m->GetBotStatistics(bot)) record->GameState = state;
}

// Several machines may send the removal of the same bot, since ReplaceBotWithPlayer isn't limited
// to the master. Repeats do no harm, because the Remove case ignores a name without a record.
void kx_AIMananger::DeleteBot(const std::string& name) {
    if (GetBotStatistics(name)) SendStat(name, 0, StatCommand::Remove, RpcTarget::All);
}

std::vector<std::shared_ptr<VantorPlayer>> kx_AIMananger::GetAllBotsInTeam(Team team) const {
    std::vector<std::shared_ptr<VantorPlayer>> out;
    const kx_GameManager* gm = Game();
    if (!gm) return out;
    for (const auto& actor : gm->OthersActorsInScene)
        if (actor && !actor->isRealPlayer && actor->Team == team) out.push_back(actor);
    return out;
}

// Counts records, not bodies, so bots waiting to respawn are included.
int kx_AIMananger::RecordsInTeam(Team team) const {
    return static_cast<int>(std::count_if(BotsStatistics.begin(), BotsStatistics.end(),
                                          [team](const VantorBotProperties& r) { return r.Team == team; }));
}

VantorBotProperties kx_AIMananger::GetBotWithMoreKills() const {
    if (BotsStatistics.empty()) {
        VantorBotProperties none;
        none.Name = "None";
        return none;
    }
    const VantorBotProperties* best = &BotsStatistics.front();
    // The strict comparison lets the earlier record win a tie: with kills of 4, 7 and 7 the second
    // one is returned. The result is a copy and stays valid when the list changes.
    for (const auto& r : BotsStatistics)
        if (r.Kills > best->Kills) best = &r;
    return *best;
}

// ---- a player takes a slot, a player leaves -------------------------------------------------

void kx_AIMananger::OnRoomPlayerPropertiesChanged(const PlayerPtr& player, const engine::net::NetHashtable& changed) {
    if (!player || !BotsActive) return;
    const NetValue* value = changed.Find("Team");
    // Null when the change didn't include a team or its value isn't text; both are ignored.
    const std::string* text = value ? value->Get<std::string>() : nullptr;
    if (!text || *text == "None") return;
    // Any text other than "Team2" or "None" leads to the first list, which is also the one used in
    // one-team modes.
    ReplaceBotWithPlayer(player, *text == "Team2" ? Team::Team2 : Team::Team1);
}

void kx_AIMananger::ReplaceBotWithPlayer(const PlayerPtr& newPlayer, Team playerTeam) {
    if (!newPlayer) return;
    const std::string nick = newPlayer->nickName();
    auto& slots = SlotsOf(playerTeam);
    // A player who already sits in this team is left alone; otherwise each repeated team update
    // would cost another bot its seat.
    for (const auto& slot : slots)
        if (slot.Player == nick) return;
    std::string replaced;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (!slots[i].Player.empty()) continue;
        // Copied before the slot is cleared, because the name is still needed below to find the
        // body.
        replaced = slots[i].Bot;
        DeleteBot(replaced);
        slots[i].Player = nick;
        slots[i].Bot.clear();
        // The index is sent as the value and the rest as text: a player Ann taking slot 3 of the
        // second team goes out as "2|Ann" with 3. The nickname is escaped because '|' separates
        // the fields.
        if (Network().IsMasterClient())
            SendStat(engine::Format("{0}|{1}", playerTeam == Team::Team2 ? 2 : 1, Text::Escape(nick)),
                     static_cast<int>(i), StatCommand::PlayerSlot, RpcTarget::Others);
        engine::Debug::Log("<color=yellow>Bot " + replaced + " was replaced by " + nick + "</color>");
        break;
    }
    // Only when the master itself first takes a team is the replaced bot's body removed at once.
    // For other players the body plays on until it dies, and SpawnBody then refuses a new one if
    // the team has no free slot.
    if (newPlayer->isMasterClient() && Network().IsMasterClient() && !isMasterAlredyInTeam && !replaced.empty()) {
        for (auto it = AllBots.begin(); it != AllBots.end(); ++it) {
            if (it->Name != replaced) continue;
            // The entry is erased before the body is destroyed, so this reference has to be kept
            // outside it. It's read again after DestroyEntity, which may already have removed the
            // body.
            engine::Ref<kx_AIShooter> keep = it->Body;
            AllBots.erase(it);
            if (kx_PlayerHealthManagerBase* health = HealthOf(keep.get())) health->DestroyEntity();
            if (kx_AIShooter* still = keep.get()) Network().Destroy(still->gameObject());
            break;
        }
    }
    // Set even if no bot was replaced, so later team changes of this master don't take the branch
    // above.
    if (newPlayer->isMasterClient() && Network().IsMasterClient()) isMasterAlredyInTeam = true;
}

void kx_AIMananger::OnPlayerLeft(const PlayerPtr& player) {
    kx_GameManager* gm = Game();
    if (!player || !BotsActive || (gm && gm->GameFinish)) return;
    // Whatever isn't Team2 maps to Team1, whose list also serves one-team modes.
    const Team team = kx_Extensions::GetPlayerTeam(player) == Team::Team2 ? Team::Team2 : Team::Team1;
    auto& slots = SlotsOf(team);
    int freed = -1;
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Player == player->nickName()) {
            slots[i].Player.clear();
            freed = static_cast<int>(i);
            break;
        }
    if (!Network().IsMasterClient()) return;
    (void)freed;
    kx_AIShooter* bot = SpawnBot(nullptr, isOneTeamMode() ? Team::All : team);
    if (!bot) return;
    const std::string botName = bot->AIName();
    int index = -1;
    // SpawnBody gives the bot the first free slot, which need not be the one just freed, so the
    // index to announce is looked up by name. If the bot has no slot, nothing is announced.
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].Bot == botName) index = static_cast<int>(i);
    if (index >= 0)
        SendStat(engine::Format("{0}|{1}|{2}", TeamNumber(bot->AITeam), Text::Escape(botName), bot->networkView()
                                                                                                  ? bot->networkView()->viewId()
                                                                                                  : 0),
                 index, StatCommand::BotSlot, RpcTarget::Others);
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance())
        feed->SendMessageEvent(botName + " has joined to " + kx_Extensions::GetTeamName(bot->AITeam), false);
    engine::Debug::Log("<color=blue>Bot " + botName + " has replace the player " + player->nickName() + ".</color>");
}

void kx_AIMananger::OnPlayerEnter(const PlayerPtr& player) {
    // A newcomer gets the full tables from the master, because earlier single commands didn't
    // reach it.
    if (!player || !Network().IsMasterClient()) return;
    SendTables(player);
}

// With a player the tables go to that player alone; with null they go to everyone else.
void kx_AIMananger::SendTables(const PlayerPtr& player) {
    engine::net::NetworkView* view = networkView();
    if (!view) return;
    const std::string bots = BuildBotsTable();
    const std::string slots = BuildSlotsTable();
    if (player) {
        view->RPC("SyncAllBotsStats", player, bots, static_cast<std::int32_t>(TableCommand::Bots));
        view->RPC("SyncAllBotsStats", player, slots, static_cast<std::int32_t>(TableCommand::Slots));
    } else {
        view->RPC("SyncAllBotsStats", RpcTarget::Others, bots, static_cast<std::int32_t>(TableCommand::Bots));
        view->RPC("SyncAllBotsStats", RpcTarget::Others, slots, static_cast<std::int32_t>(TableCommand::Slots));
    }
}

void kx_AIMananger::SyncBotsDataToAllOthers() {
    if (!Network().IsMasterClient()) return;
    SendTables(nullptr);
    // The tables go to the others only, so the master raises the event itself. On the receiving
    // side ApplySlotsTable does it.
    kx_EventHandler::onBotsInitializated.Raise();
}

void kx_AIMananger::OnMasterClientSwitched(const PlayerPtr& /*newMaster*/) {
    if (!Network().IsMasterClient()) return;
    // The first list is filled in either kind of mode, so it being empty means no layout was ever
    // made here. Slots received from the previous master are kept.
    if (Team1PlayersSlots.empty()) SetUpSlots(false);
    // Dead bodies count too (their brains are switched off).
    for (kx_AIShooter* body : engine::FindObjectsOfType<kx_AIShooter>(true)) {
        if (!body || body->gameObject()->isDestroying()) continue;
        // Fills in what this machine didn't track while another was the master: living bodies join
        // AllBots, and dead ones are queued with a fresh timer. The checks against both lists keep
        // a bot that is already known from being added twice.
        if (FindLiveBot(body)) continue;
        if (body->isDeath) {
            const bool queued = std::any_of(SpawningBots.begin(), SpawningBots.end(),
                                            [body](const BotEntry& b) { return b.Body.get() == body; });
            if (!queued) AddBotToRespawn(body);
        } else {
            AllBots.push_back(BotEntry{engine::Ref<kx_AIShooter>(body), body->AIName(), body->AITeam});
            body->Init();
        }
    }
}

// ---- tables ------------------------------------------------------------------------------

std::string kx_AIMananger::BuildBotsTable() const {
    // A bot Max with 3 kills, 1 death, score 150, team number 2 and view 1007 becomes
    // "Max,3,1,150,2,1007|". ApplyBotsTable expects exactly these six fields in this order, so the
    // two have to change together.
    std::string out;
    for (const auto& r : BotsStatistics)
        out += engine::Format("{0},{1},{2},{3},{4},{5}|", Text::Escape(r.Name), r.Kills, r.Deaths, r.Score,
                              TeamNumber(r.Team), r.ViewID);
    return out;
}

std::string kx_AIMananger::BuildSlotsTable() const {
    std::string out;
    // The position of an entry is its slot index, so empty slots are written too. The comma keeps
    // such an entry from being blank, and blank pieces are skipped by ApplySlotsTable; leaving it
    // out would shift the slots after it.
    for (const auto& s : Team1PlayersSlots) out += Text::Escape(s.Player) + "," + Text::Escape(s.Bot) + "|";
    // Written in one-team modes as well, where the second half is simply left blank.
    out += "&";
    if (!const_cast<kx_AIMananger*>(this)->isOneTeamMode())
        for (const auto& s : Team2PlayersSlots) out += Text::Escape(s.Player) + "," + Text::Escape(s.Bot) + "|";
    return out;
}

void kx_AIMananger::ApplyBotsTable(const std::string& data) {
    // The master's table replaces the local records entirely, so bots missing from it disappear
    // here.
    BotsStatistics.clear();
    for (std::string_view entry : Text::Split(data, '|')) {
        // The closing '|' of the table leaves a blank last piece, which isn't an error.
        if (entry.empty()) continue;
        const auto fields = Text::Split(entry, ',');
        std::optional<std::string> name;
        std::optional<int> kills, deaths, score, team, viewID;
        // With any other number of fields all values stay unset, and the test below skips the
        // entry while the rest of the table is still read.
        if (fields.size() == 6) {
            name = Text::Unescape(fields[0]);
            kills = Text::ParseInt(fields[1]);
            deaths = Text::ParseInt(fields[2]);
            score = Text::ParseInt(fields[3]);
            team = Text::ParseInt(fields[4]);
            viewID = Text::ParseInt(fields[5]);
        }
        const std::optional<Team> botTeam = team ? TeamFromNumber(*team) : std::nullopt;
        if (!name || !kills || !deaths || !score || !botTeam || !viewID) {
            engine::Debug::LogWarning("Skipped a malformed entry of the bot table: " + std::string(entry));
            continue;
        }
        VantorBotProperties record;
        record.Name = *name;
        record.Kills = *kills;
        record.Deaths = *deaths;
        record.Score = *score;
        record.Team = *botTeam;
        record.ViewID = *viewID;
        BotsStatistics.push_back(record);
    }
    if (kx_GameManager* gm = Game())
        for (const auto& r : BotsStatistics) {
            // Bots without an actor are listed by name and team before any body is linked to them.
            // Those already known are left as they are, so a repeated table adds no duplicates.
            if (gm->FindActor(r.Name)) continue;
            auto actor = std::make_shared<VantorPlayer>();
            actor->Name = r.Name;
            actor->Team = r.Team;
            actor->isRealPlayer = false;
            actor->isAlive = true;
            gm->OthersActorsInScene.push_back(actor);
        }
    OnMaterStatsReceived.Raise(BotsStatistics);
    // Set after the event, so listeners on the first table still read the old value of the flag.
    HasMasterInfo = true;
}

void kx_AIMananger::ApplySlotsTable(const std::string& data) {
    // The list sizes come from this machine's own seat count and mode, not from the message, which
    // is why Awake has to have read the room settings first.
    SetUpSlots(false);
    const auto parts = Text::Split(data, '&');
    auto fill = [](std::vector<PlayersSlots>& slots, std::string_view part) {
        std::size_t index = 0;
        for (std::string_view entry : Text::Split(part, '|')) {
            if (entry.empty()) continue;
            // The index moves on before the entry is checked, so a malformed one still uses up its
            // place: if the second of three is bad, slot 1 stays empty and the third still lands
            // in slot 2.
            const std::size_t slot = index++;
            // Entries beyond the last local slot are ignored.
            if (slot >= slots.size()) break;
            const auto fields = Text::Split(entry, ',');
            std::optional<std::string> player = fields.size() == 2 ? Text::Unescape(fields[0]) : std::nullopt;
            std::optional<std::string> bot = fields.size() == 2 ? Text::Unescape(fields[1]) : std::nullopt;
            if (!player || !bot) {
                engine::Debug::LogWarning("Skipped a malformed entry of the slot table: " + std::string(entry));
                continue;
            }
            slots[slot].Player = *player;
            slots[slot].Bot = *bot;
        }
    };
    if (!parts.empty()) fill(Team1PlayersSlots, parts[0]);
    if (!isOneTeamMode() && parts.size() > 1) fill(Team2PlayersSlots, parts[1]);
    kx_EventHandler::onBotsInitializated.Raise();
}

void kx_AIMananger::ApplyStatCommand(const std::string& data, int value, std::uint8_t cmd) {
    // For the slot commands the text is packed data rather than a bot name; those cases don't use
    // this record.
    VantorBotProperties* record = GetBotStatistics(data);
    switch (static_cast<StatCommand>(cmd)) {
    case StatCommand::Kill:
        if (!record) return;
        record->Kills += 1;
        // The score per kill is read from this machine's own settings; the message carries only
        // the kill.
        if (const kx_GameData* game = kx_GameData::Instance()) record->Score += game->ScoreReward.ScorePerKill;
        return;
    case StatCommand::Death:
        if (!record) return;
        record->GameState = BotGameState::Death;
        record->Deaths += 1;
        return;
    case StatCommand::Remove:
        if (record) RemoveBotInfo(data);
        return;
    case StatCommand::NewBody:
        if (!record) return;
        record->ViewID = value;
        OnBotStatUpdate.Raise(*record);
        return;
    case StatCommand::PlayerSlot: {
        const auto fields = Text::Split(data, '|');
        const std::optional<int> team = fields.size() == 2 ? Text::ParseInt(fields[0]) : std::nullopt;
        const std::optional<std::string> nick = fields.size() == 2 ? Text::Unescape(fields[1]) : std::nullopt;
        if (!team || !nick) return Dropped("SyncBotStat", "a malformed player slot");
        // The sender writes 2 for the second team and 1 for everything else, so one-team modes use
        // the first list.
        auto& slots = *team == 1 ? Team1PlayersSlots : Team2PlayersSlots;
        // Until the slots are laid out there is no place to write to, and the command is dropped
        // with a warning. A slot table applied later brings the seats up to date.
        if (slots.empty()) {
            engine::Debug::LogWarning("Team slots has not been setup yet.");
            return;
        }
        // The index comes from the network and is checked before it is used to reach into the
        // list.
        if (value < 0 || value >= static_cast<int>(slots.size())) return Dropped("SyncBotStat", "no such slot");
        slots[static_cast<std::size_t>(value)].Player = *nick;
        slots[static_cast<std::size_t>(value)].Bot.clear();
        return;
    }
    case StatCommand::BotSlot: {
        const auto fields = Text::Split(data, '|');
        const std::optional<int> team = fields.size() == 3 ? Text::ParseInt(fields[0]) : std::nullopt;
        const std::optional<std::string> name = fields.size() == 3 ? Text::Unescape(fields[1]) : std::nullopt;
        const std::optional<int> viewID = fields.size() == 3 ? Text::ParseInt(fields[2]) : std::nullopt;
        const std::optional<Team> botTeam = team ? TeamFromNumber(*team) : std::nullopt;
        if (!botTeam || !name || !viewID) return Dropped("SyncBotStat", "a malformed bot slot");
        // Only 2 picks the second list here, because the sender writes the bot's real team number,
        // which in one-team modes is that of Team::All.
        auto& slots = *team == 2 ? Team2PlayersSlots : Team1PlayersSlots;
        if (slots.empty()) {
            engine::Debug::LogWarning("Team slots has not been setup yet.");
            return;
        }
        if (value < 0 || value >= static_cast<int>(slots.size())) return Dropped("SyncBotStat", "no such slot");
        // A slot belongs to either a player or a bot, so the other name is cleared, just as
        // PlayerSlot clears the bot.
        slots[static_cast<std::size_t>(value)].Player.clear();
        slots[static_cast<std::size_t>(value)].Bot = *name;
        VantorBotProperties added;
        added.Name = *name;
        added.Team = *botTeam;
        added.ViewID = *viewID;
        // Without this record later Kill, Death and NewBody commands for the bot would be ignored
        // on this machine. It's added only after the slot has been written, so a refused message
        // leaves neither behind.
        BotsStatistics.push_back(added);
        return;
    }
    }
}

}  // namespace Vantor
