/*
 * Plays a match as a series of rounds, each ending when a team has nobody left alive or the time
 * is up. The master client sends round starts, bot deaths, round finishes and the newcomer sync,
 * while a player reports his own death; OnMessage checks sender and value types, then calls the
 * method that applies the message. The two alive lists are the shared state: NetworkStartRound
 * fills them, NetworkPlayerDeath shrinks them and GetWinner reads them. NetworkFinishRound counts
 * NumberOfRounds down and either runs the countdown to the next round or ends the match in
 * GameOver.
 */
#include "modes/elimination/kx_Elimination.h"

#include <cmath>
#include <vector>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/hud/kx_KillCamBase.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/elimination/kx_EliminationUI.h"
#include "platform/math/Random.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;
using engine::net::PlayerPtr;
using Options = kx_MatchTimeManagerBase::NewRoundOptions;

namespace {

thread_local engine::Ref<kx_Elimination> t_instance;

constexpr const char* kCmd = "cmd";
// Carries a byte in a round start and a 32-bit integer in a newcomer sync. Read matches the exact
// type, so sender and reader must agree for each command.
constexpr const char* kState = "state";
constexpr const char* kName = "name";
constexpr const char* kTeam = "team";
constexpr const char* kSenderName = "sname";
constexpr const char* kSenderTeam = "steam";
constexpr const char* kAlives = "alives";
constexpr const char* kRounds = "rounds";
constexpr std::string_view kNextRoundIn = "NEXT ROUND IN: {0}";

// Teams travel as 32-bit integers, the type ReadTeam asks for; another width would get the message
// dropped.
NetValue TeamValue(Team team) { return NetValue(static_cast<std::int32_t>(team)); }

kx_MatchTimeManagerBase* Timer() { return kx_MatchTimeManagerBase::Instance(); }

bool BotsActive() {
    const kx_AIMananger* bots = kx_AIMananger::Instance();
    return bots && bots->BotsActive;
}

// A value of exactly type T under the key, or null (the caller drops the message).
template <class T>
const T* Read(const NetHashtable& data, const char* key) {
    const NetValue* v = data.Find(key);
    return v ? v->Get<T>() : nullptr;
}

bool ReadTeam(const NetHashtable& data, const char* key, Team& team) {
    const std::int32_t* n = Read<std::int32_t>(data, key);
    // The range is checked before the cast. On failure the caller's variable is left untouched,
    // which NetworkPlayerDeath relies on to keep its None.
    if (!n || *n < 0 || *n > static_cast<int>(Team::Spectator)) return false;
    team = static_cast<Team>(*n);
    return true;
}

void Drop(const char* why, std::int32_t sender) {
    engine::Debug::LogWarningFormat("Elimination message from player {0} dropped: {1}.", sender, why);
}

bool SenderIsMaster(std::int32_t sender) {
    const PlayerPtr master = Network().MasterClient();
    // With no master known the answer is false, so messages reserved for the master are refused.
    return master && master->actorNumber() == sender;
}

std::string SenderName(std::int32_t sender) {
    const auto& room = Network().CurrentRoom();
    const PlayerPtr player = room ? room->GetPlayer(sender) : nullptr;
    // An unknown sender gives an empty name, which does not match the name in a player's death, so
    // that message is dropped.
    return player ? player->nickName() : std::string();
}

}  // namespace

kx_Elimination* kx_Elimination::Instance() { return FindCachedInScene(t_instance); }

// Start ---------------------------------------------------------------------------------

void kx_Elimination::Awake() {
    kx_NetworkHelper::Awake();
    ASource = GetComponent<engine::AudioSource>();
}

void kx_Elimination::Start() {
    if (!isConnected() || !Network().InRoom()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager || !manager->IsGameMode(GameMode::ELIM, this)) {
        if (ModeContent) ModeContent->SetActive(false);
        // Tells OnDisable, which disabling this behaviour may bring about, that no listener was
        // added.
        isActive = false;
        SetEnabled(false);
        return;
    }
    // The callbacks below can fire after this behaviour is destroyed, so they hold a Ref and test
    // it before each use.
    engine::Ref<kx_Elimination> self(this);
    allInListener_ = manager->onAllPlayersRequiredIn.Add(this, [self] {
        if (self) self->FirstStart();
    });
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance())
        menu->onWaitUntilRoundFinish = [self](Team team) {
            if (self) self->SetSpectatorCamera(team);
        };
    botDeathListener_ = kx_EventHandler::onBotDeath.Add(this, [self](const std::string& name) {
        if (self) self->OnBotDeath(name);
    });
    messageCallback_ = kx_RoomNetwork::AddNetworkCallback(EventCodes::Elimination, this, [self](const NetHashtable& d, std::int32_t sender) {
        if (self) self->OnMessage(d, sender);
    });
    // A time-up is a round end for this mode, never the end of the match (that is the last round's).
    if (kx_MatchTimeManagerBase* timer = Timer())
        timer->SetFinishRoundHandler([self](kx_MatchTimeManagerBase::RoundFinishCause) {
            if (self) self->OnFinishTime(false);
        });
    isActive = true;
    const auto& room = Network().CurrentRoom();
    // One more than the room's goal: a goal of 3 gives 4. OnOtherPlayerLeave uses this difference
    // to tell that no round has finished yet.
    NumberOfRounds = (room ? room->customProperties().ValueOr<std::int32_t>(PropertiesKeys::RoomGoal, 0) : 0) + 1;
    // With a waiting room the first round starts after two seconds. Otherwise the manager waits
    // for enough players, two if the mode has no settings, and its event then leads to FirstStart.
    if (kx_Vantor::GameData::UsingWaitingRoom()) {
        kx_Extensions::InvokeAfter(this, 2, [self] {
            if (self) self->StartRound();
        });
    } else {
        const GameModeSettings* settings = kx_Extensions::GetModeInfo(GameMode::ELIM);
        manager->WaitForPlayers(settings ? settings->RequiredPlayersToStart : 2);
    }
    if (ModeContent) ModeContent->SetActive(true);
    if (UI) UI->Init();
}

void kx_Elimination::OnDisable() {
    // Without a claimed match nothing was registered, and clearing the menu's slot or the timer's
    // handler here could remove those of the mode being played.
    if (!isActive) return;
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->onAllPlayersRequiredIn.Remove(allInListener_);
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance()) menu->onWaitUntilRoundFinish = nullptr;
    kx_EventHandler::onBotDeath.Remove(botDeathListener_);
    kx_RoomNetwork::RemoveNetworkCallback(messageCallback_);
    if (kx_MatchTimeManagerBase* timer = Timer()) timer->SetFinishRoundHandler(nullptr);
}

Team kx_Elimination::GetWinner() const {
    if (Team1AlivePlayers.empty()) return Team::Team2;
    if (Team2AlivePlayers.empty()) return Team::Team1;
    // Both teams still have someone alive, as when the time runs out, so the round has no winner.
    return Team::None;
}

bool kx_Elimination::isLocalPlayerWinner() const { return GetWinner() == kx_Vantor::LocalPlayer::Team; }

void kx_Elimination::Send(const NetHashtable& data) {
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance()) network->SendDataOverNetwork(EventCodes::Elimination, data);
}

void kx_Elimination::FirstStart() {
    // The event can fire on each machine, but the master alone opens the match; the others follow
    // its round start message.
    if (!kx_RoomNetwork::IsMasterClient()) return;
    if (kx_MatchTimeManagerBase* timer = Timer()) timer->StartNewRound(Options{true, true});
    engine::Ref<kx_Elimination> self(this);
    kx_Extensions::InvokeAfter(this, 2, [self] {
        if (self) self->StartRound();
    });
}

void kx_Elimination::StartRound() {
    if (!kx_RoomNetwork::IsMasterClient()) return;
    // State 0 marks a start without a bot respawn. The countdown between rounds uses 1, for which
    // NetworkStartRound respawns the bots.
    Send({{kCmd, NetValue(static_cast<std::uint8_t>(RoundStart))}, {kState, NetValue(static_cast<std::uint8_t>(0))}});
}

// Messages --------------------------------------------------------------------------------

void kx_Elimination::OnMessage(const NetHashtable& data, std::int32_t sender) {
    // Values are checked here, before anything is applied, because the methods called below fall
    // back to defaults and would take a missing value for a real one.
    const std::uint8_t* cmd = Read<std::uint8_t>(data, kCmd);
    if (!cmd) return Drop("no command byte", sender);
    switch (*cmd) {
        case RoundStart:
            if (!SenderIsMaster(sender)) return Drop("a round start not from the master client", sender);
            if (!Read<std::uint8_t>(data, kState)) return Drop("a round start without its state byte", sender);
            NetworkStartRound(data);
            return;
        case PlayerDeath: {
            const std::string* name = Read<std::string>(data, kName);
            const std::string* senderName = Read<std::string>(data, kSenderName);
            Team team, senderTeam;
            if (!name || !senderName || !ReadTeam(data, kTeam, team) || !ReadTeam(data, kSenderTeam, senderTeam))
                return Drop("a death with a missing or wrong-typed value", sender);
            // A filled name means a bot died, which the master reports. An empty one means the
            // sender himself died, so the name he gives must be his own.
            if (!name->empty()) {
                if (!SenderIsMaster(sender)) return Drop("a bot's death not from the master client", sender);
            } else if (*senderName != SenderName(sender)) {
                return Drop("a player's death that names another player", sender);
            }
            NetworkPlayerDeath(data);
            return;
        }
        case RoundFinish:
            if (!SenderIsMaster(sender)) return Drop("a round finish not from the master client", sender);
            NetworkFinishRound();
            return;
        case NewcomerSync: {
            if (!SenderIsMaster(sender)) return Drop("a game sync not from the master client", sender);
            const std::int32_t* state = Read<std::int32_t>(data, kState);
            const NetArray* alives = Read<NetArray>(data, kAlives);
            if (!state || *state < 0 || *state > static_cast<int>(ElimState::Finish) || !alives ||
                !Read<std::int32_t>(data, kRounds))
                return Drop("a game sync with a missing or wrong-typed value", sender);
            // The whole list is checked first, so that one bad entry refuses the sync and leaves
            // no half-applied state.
            for (const NetValue& v : *alives)
                if (!v.Get<std::string>()) return Drop("a game sync whose alive list holds a non-text", sender);
            SyncElimGame(data);
            return;
        }
        default:
            Drop("an unknown command", sender);
    }
}

void kx_Elimination::NetworkStartRound(const NetHashtable& data) {
    // Reached in two ways: from the master's message for the first round, and from each machine's
    // own countdown for the later ones.
    kx_MatchTimeManagerBase* timer = Timer();
    if (timer) timer->StartNewRound(Options{true, true});
    if (UI && UI->WaitingForRoundUI) UI->WaitingForRoundUI->SetActive(false);

    // Both lists are rebuilt from the current teams, so whoever died, left or joined during the
    // last round is accounted for.
    Team1AlivePlayers.clear();
    Team2AlivePlayers.clear();
    kx_GameManager* manager = kx_GameManager::Instance();
    for (Team team : {Team::Team1, Team::Team2}) {
        auto& list = team == Team::Team1 ? Team1AlivePlayers : Team2AlivePlayers;
        for (const PlayerPtr& player : kx_Extensions::GetPlayersInTeam(team))
            list[player->nickName()] = manager ? manager->GetVantorPlayer(player->nickName()) : nullptr;
        if (BotsActive())
            for (const VantorPlayerPtr& bot : kx_AIMananger::Instance()->GetAllBotsInTeam(team))
                if (bot) list[bot->Name] = bot;
    }
    if (UI) UI->InstancePlayers();
    if (timer) timer->RestartTime();

    const kx_GameData* gameData = kx_GameData::Instance();
    // With the start countdown in use, this method does not set the match to Playing; it just
    // resets the timer's initialised mark.
    if (gameData && gameData->useCountDownOnStart) {
        if (timer) timer->IsInitialized(false);
    } else {
        if (manager) manager->SetGameState(MatchState::Playing);
        if (timer) timer->SetTimeState(RoomTimeState::Started, false);
    }
    if (SpectatorCamera) SpectatorCamera->SetActive(false);
    // From here on NetworkPlayerDeath accepts deaths. Set earlier, it could judge a round whose
    // lists are not filled.
    InitializatedRound = true;
    if (kx_RoomNetwork::IsMasterClient() && data.ValueOr<std::uint8_t>(kState, 0) == 1 && BotsActive())
        kx_AIMananger::Instance()->RespawnAllBots(true);
}

void kx_Elimination::OnLocalPlayerDeath() {
    // The empty name and the None team tell the receiver to take the dead player from the sender
    // fields.
    Send({{kCmd, NetValue(static_cast<std::uint8_t>(PlayerDeath))},
          {kName, NetValue("")},
          {kTeam, TeamValue(Team::None)},
          {kSenderName, NetValue(kx_RoomNetwork::NickName())},
          {kSenderTeam, TeamValue(kx_Vantor::LocalPlayer::Team)}});
}

void kx_Elimination::OnBotDeath(const std::string& botName) {
    // OnMessage accepts a bot's death from the master alone, so the other machines do not send
    // one.
    if (!kx_RoomNetwork::IsMasterClient()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    const VantorPlayerPtr bot = manager ? manager->GetVantorPlayer(botName) : nullptr;
    // The message needs the bot's team, which comes from his actor; without the actor no death is
    // sent and he stays in the alive list.
    if (!bot) {
        engine::Debug::LogError("Vantor Player '" + botName + "' can't be found.");
        return;
    }
    Send({{kCmd, NetValue(static_cast<std::uint8_t>(PlayerDeath))},
          {kName, NetValue(botName)},
          {kTeam, TeamValue(bot->Team)},
          {kSenderName, NetValue(kx_RoomNetwork::NickName())},
          {kSenderTeam, TeamValue(kx_Vantor::LocalPlayer::Team)}});
}

void kx_Elimination::NetworkPlayerDeath(const NetHashtable& data) {
    if (!InitializatedRound) return;
    // Both start as None because ReadTeam leaves its target alone when it refuses a value.
    Team team = Team::None, senderTeam = Team::None;
    ReadTeam(data, kTeam, team);
    ReadTeam(data, kSenderTeam, senderTeam);
    // A bot of Team2 reported by a master in Team1 counts for Team2, since his own team is given.
    // A player's death has None there, so the sender's team is used.
    const Team deadTeam = team != Team::None ? team : senderTeam;
    std::string name = data.ValueOr<std::string>(kName, "");
    if (name.empty()) name = data.ValueOr<std::string>(kSenderName, "");
    (deadTeam == Team::Team1 ? Team1AlivePlayers : Team2AlivePlayers).erase(name);
    if (UI) UI->OnPlayerDeath(name, deadTeam);
    // Each machine shrinks its own lists, but the master alone judges the round over, so that one
    // message announces it to the room.
    if (kx_RoomNetwork::IsMasterClient() && (Team1AlivePlayers.empty() || Team2AlivePlayers.empty())) {
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetGameState(MatchState::Waiting);
        Send({{kCmd, NetValue(static_cast<std::uint8_t>(RoundFinish))}});
    }
}

// Round ends -------------------------------------------------------------------------------

void kx_Elimination::OnFinishTime(bool /*gameOver*/) {
    // Called when the round time is up. No message is needed, as the handler set in Start runs on
    // the machine whose timer ended.
    if (!finalized) NetworkFinishRound();
}

void kx_Elimination::NetworkFinishRound() {
    kx_EventHandler::DispatchRoundEndEvent();
    NumberOfRounds -= 1;
    // A count of 1 drops to 0 and a countdown still follows; a count of 0 drops to -1 and the
    // match ends.
    if (NumberOfRounds >= 0) {
        // Goal, score and visibility belong to the room as a whole, so one machine writes them; a
        // score added by each machine would count the round several times.
        if (kx_RoomNetwork::IsMasterClient()) {
            const auto& room = Network().CurrentRoom();
            kx_RoomNetwork::SetRoomProperties(
                {{PropertiesKeys::RoomGoal, NetValue(static_cast<std::int32_t>(NumberOfRounds))}});
            // The winner has to be read now, since the next round start refills the alive lists.
            kx_Extensions::SetTeamScore(room, GetWinner(), 1);
            // With a count of 1 or 0 after this round, the room closes and leaves the listing, so
            // nobody joins a match about to end.
            if (NumberOfRounds <= 1 && room) {
                room->SetIsOpen(false);
                room->SetIsVisible(false);
            }
        }
        if (kx_MatchTimeManagerBase* timer = Timer()) timer->Pause(true);
        // A finish that arrives during a countdown restarts it. Two countdowns side by side would
        // each start a round.
        if (countingDown_) StopCoroutine(countdown_);
        countingDown_ = true;
        countdown_ = StartCoroutine(NextRoundCountdown(engine::Ref<kx_Elimination>(this)));
    } else if (!finalized) {
        finalized = true;
        GameOver();
    }
    if (RoundFinishSound && ASource) ASource->PlayOneShot(RoundFinishSound);
}

engine::Routine kx_Elimination::NextRoundCountdown(engine::Ref<kx_Elimination> self) {
    // Runs over many frames, in which the behaviour may be destroyed, so self is tested at the
    // start and again after each wait.
    if (!self) co_return;
    const float wait = static_cast<float>(self->FinishRoundWait);
    if (self->UI && self->UI->RoundStateText) self->UI->RoundStateText->gameObject()->SetActive(true);
    // A wait of 0 or less ends at once (a division by it would never reach the end).
    float t = wait > 0 ? 0.0f : 1.0f;
    while (t < 1.0f) {
        // Shows the seconds left, rounded up: with a wait of 5, t = 0 shows 5 and t = 0.5 leaves
        // 2.5, shown as 3.
        if (self->UI && self->UI->RoundStateText)
            self->UI->RoundStateText->SetText(engine::Format(
                kNextRoundIn, static_cast<int>(std::ceil(wait - wait * t))));
        // t is the part of the wait that has passed, from 0 to 1: a frame of 0.02 seconds in a
        // wait of 5 adds 0.004.
        t += engine::Time::deltaTime() / wait;
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // Cleared before the round starts, so that a later finish does not try to stop a countdown
    // that has run out.
    self->countingDown_ = false;
    if (kx_MatchTimeManagerBase* timer = Timer()) timer->SetTimeState(RoomTimeState::Waiting, false);
    // Applied directly and not sent, so it carries no command. State 1 makes the master respawn
    // the bots for the new round.
    self->NetworkStartRound({{kState, NetValue(static_cast<std::uint8_t>(1))}});
    if (self && self->UI && self->UI->RoundStateText) self->UI->RoundStateText->gameObject()->SetActive(false);
}

void kx_Elimination::GameOver() {
    if (kx_MatchTimeManagerBase* timer = Timer())
        timer->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameFinish);
    // Taken from the alive lists as the last round left them, so they must not be refilled before
    // this point.
    const Team winner = GetWinner();
    const std::string text =
        winner == Team::None ? std::string(kx_GameTexts::NoOneWonName) : kx_Extensions::GetTeamName(winner);
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->Show(text, false);
}

// Players ----------------------------------------------------------------------------------

void kx_Elimination::SetSpectatorCamera(Team team) {
    if (UI && UI->WaitingForRoundUI) UI->WaitingForRoundUI->SetActive(true);
    // The room camera goes off before the spectator camera comes on, so the two are not active
    // together.
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->SetActive(false);
    if (SpectatorCamera) SpectatorCamera->SetActive(true);
    // In a match with a waiting room, bots may hold the team's places, so the local player takes
    // one over from a bot.
    if (kx_Vantor::GameData::UsingWaitingRoom())
        if (kx_AIMananger* bots = kx_AIMananger::Instance()) bots->ReplaceBotWithPlayer(Network().LocalPlayer(), team);
}

void kx_Elimination::WaitForRoundFinish() {
    if (UI && UI->WaitingForRoundUI) UI->WaitingForRoundUI->SetActive(true);
}

void kx_Elimination::OnLocalDeath() {
    // A team other than Team2, None included, falls to the Team1 list.
    const auto& list = kx_Vantor::LocalPlayer::Team == Team::Team2 ? Team2AlivePlayers : Team1AlivePlayers;
    const std::string local = kx_RoomNetwork::NickName();
    std::vector<std::pair<std::string, VantorPlayerPtr>> candidates;
    for (const auto& entry : list)
        if (entry.first != local) candidates.push_back(entry);
    if (candidates.empty()) {
        engine::Debug::Log("No teammate available to spectate.");
        return;
    }
    // The size is the upper bound and has to be excluded: three candidates give an index from 0 to
    // 2.
    auto [name, actor] = candidates[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(candidates.size())))];
    // The list was filled at the round start, when this actor may not have been spawned, so he is
    // looked up again by name.
    if (!actor || !actor->Actor)
        if (kx_GameManager* manager = kx_GameManager::Instance()) actor = manager->GetVantorPlayer(name);
    kx_KillCamBase* killCam = kx_KillCamBase::Instance();
    if (!killCam || !actor) return;
    kx_KillCamBase::KillCamInfo info;
    info.Target = actor->Actor;
    info.TargetName = name;
    killCam->SetTarget(info);
}

void kx_Elimination::OnOtherPlayerEnter(const PlayerPtr& player) {
    // A newcomer accepts the sync from the master alone, so the other machines stay silent.
    if (!kx_RoomNetwork::IsMasterClient() || !player) return;
    NetArray alives;
    // Names alone are sent, both teams in one list, because actor pointers mean nothing on another
    // machine.
    for (const auto& entry : Team1AlivePlayers) alives.Push(NetValue(entry.first));
    for (const auto& entry : Team2AlivePlayers) alives.Push(NetValue(entry.first));
    const NetHashtable data{{kCmd, NetValue(static_cast<std::uint8_t>(NewcomerSync))},
                            {kState, NetValue(static_cast<std::int32_t>(elimState))},
                            {kAlives, NetValue(std::move(alives))},
                            {kRounds, NetValue(static_cast<std::int32_t>(NumberOfRounds))}};
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance())
        network->SendDataOverNetworkToPlayer(EventCodes::Elimination, data, player);
}

void kx_Elimination::SyncElimGame(const NetHashtable& data) {
    // The cast stays within ElimState because OnMessage has already refused values outside it.
    elimState = static_cast<ElimState>(data.ValueOr<std::int32_t>(kState, 0));
    std::vector<std::string> alives;
    if (const NetArray* list = Read<NetArray>(data, kAlives))
        for (const NetValue& v : *list)
            if (const std::string* s = v.Get<std::string>()) alives.push_back(*s);
    if (UI) {
        UI->InstancePlayersFromServer(alives);
        const auto& room = Network().CurrentRoom();
        UI->ShowScores(kx_Extensions::GetRoomScore(room, Team::Team1), kx_Extensions::GetRoomScore(room, Team::Team2));
    }
    // Replaces the count Start derived from the room's goal with the master's running one, so both
    // machines reach the last round together.
    NumberOfRounds = data.ValueOr<std::int32_t>(kRounds, NumberOfRounds);
}

void kx_Elimination::OnOtherPlayerLeave(const PlayerPtr& player) {
    if (!player) return;
    const Team team = kx_Extensions::GetPlayerTeam(player);
    if (team != Team::None) {
        if (UI) UI->OnPlayerDeath(player->nickName(), team);
        // A player who left cannot report his own death, so the master applies one for him, in the
        // same form OnLocalPlayerDeath sends.
        if (kx_RoomNetwork::IsMasterClient())
            NetworkPlayerDeath({{kName, NetValue("")},
                                {kTeam, TeamValue(Team::None)},
                                {kSenderName, NetValue(player->nickName())},
                                {kSenderTeam, TeamValue(team)}});
    }
    const kx_GameManager* manager = kx_GameManager::Instance();
    const auto& room = Network().CurrentRoom();
    const int goal = room ? room->customProperties().ValueOr<std::int32_t>(PropertiesKeys::RoomGoal, 0) : 0;
    // With a goal of 3 the count starts at 4 = 3 + 1. After the first finish both the count and
    // the room's goal are 3, so the equality no longer holds.
    const bool noRoundYet = manager && manager->GameMatchState != MatchState::Playing && NumberOfRounds == goal + 1;
    if (noRoundYet) return;
    const kx_MatchTimeManagerBase* timer = Timer();
    // Goes on just while CurrentTime is below half the round: with a round of 120 seconds, 60 or
    // more returns here.
    if (!timer || timer->CurrentTime() >= static_cast<float>(timer->RoundDuration()) / 2.0f) return;
    // A team without players cannot play another round, so the match ends now, whatever the number
    // of rounds left.
    if (kx_Extensions::GetPlayersInTeam(Team::Team1).empty() || kx_Extensions::GetPlayersInTeam(Team::Team2).empty()) {
        NumberOfRounds = 0;
        GameOver();
    }
}

void kx_Elimination::OnRoomPropertiesUpdate(const NetHashtable& changed) {
    if (!UI) return;
    const auto& room = Network().CurrentRoom();
    // The changed values just say which text to refresh; the number itself is read from the room.
    if (changed.Contains(PropertiesKeys::Team1Score) && UI->Team1ScoreText)
        UI->Team1ScoreText->SetText(std::to_string(kx_Extensions::GetRoomScore(room, Team::Team1)));
    if (changed.Contains(PropertiesKeys::Team2Score) && UI->Team2ScoreText)
        UI->Team2ScoreText->SetText(std::to_string(kx_Extensions::GetRoomScore(room, Team::Team2)));
}

}  // namespace Vantor
