/*
 * Runs the zombie wave match on every client, with the master client deciding its course. The
 * master sends commands, and clients, the master included, change state when the command arrives
 * in OnNetworkMessage, not when it is sent. A round passes through StartRound, OnPreparation, a
 * countdown sent by RPC, StartWave, OnWaveStart with its spawner, and OnWaveFinish, which
 * schedules the next round or ends in Victory. Each player reports its own death, and an empty
 * AlivePlayers ends the game. Countdown and spawn counters are shared so that a new master can
 * carry on.
 */
#include "modes/zombies/kx_ZombieWaveSurvival.h"

#include <algorithm>

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/camera/kx_RoomCameraBase.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/room/kx_RoomMenu.h"
#include "modes/zombies/kx_ZombieSpawnPoint.h"
#include "modes/zombies/kx_ZombieWaveSurvivalUI.h"
#include "platform/math/Random.h"
#include "platform/text/Format.h"

namespace Vantor {

using engine::net::NetArray;
using engine::net::NetHashtable;
using engine::net::NetValue;
using engine::net::Network;
using engine::net::PlayerPtr;
using engine::net::PlayerRef;

namespace {

thread_local engine::Ref<kx_ZombieWaveSurvival> t_instance;

constexpr const char* kCmd = "cmd";
constexpr const char* kWave = "wave";
constexpr const char* kActor = "actor";
constexpr const char* kState = "state";
constexpr const char* kAlives = "alives";
constexpr const char* kSetCountDown = "SetCountDown";
constexpr float kStartDelay = 2;
constexpr float kFinishGameDelay = 5;

template <class T>
const T* Read(const NetHashtable& data, const char* key) {
    // Null covers both a missing key and a value of another type, so callers need a single test.
    const NetValue* v = data.Find(key);
    return v ? v->Get<T>() : nullptr;
}

void Drop(const char* why, std::int32_t sender) {
    engine::Debug::LogWarningFormat("Zombie wave message from player {0} dropped: {1}.", sender, why);
}

bool SenderIsMaster(std::int32_t sender) {
    const PlayerPtr master = Network().MasterClient();
    // While no master is known, no sender passes.
    return master && master->actorNumber() == sender;
}

kx_MatchTimeManagerBase* Timer() { return kx_MatchTimeManagerBase::Instance(); }

std::int32_t LocalActorNumber() {
    const PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    // Stands for "no local player" when there is none.
    return local ? local->actorNumber() : 0;
}

}  // namespace

kx_ZombieWaveSurvival* kx_ZombieWaveSurvival::Instance() { return FindCachedInScene(t_instance); }

void kx_ZombieWaveSurvival::SetGameState(ZombieGameState state) {
    // Stored before the event is raised, so listeners that read the state see the new one.
    _state = state;
    onGameStateChangedEvent.Raise(state);
}

int kx_ZombieWaveSurvival::GetHealthPoints() const {
    // Rounds count from 0, so the first wave adds nothing; with 20 per wave, round 3 gives 60.
    return config ? currentRound * config->amountOfHealthPerWave : 0;
}

int kx_ZombieWaveSurvival::GetDamagePoint() const {
    return config ? currentRound * config->amountOfDamagePerWave : 0;
}

std::vector<VantorPlayerPtr> kx_ZombieWaveSurvival::LivingZombies() const {
    std::vector<VantorPlayerPtr> out;
    // Leaves out records that are empty, marked dead or without an actor in the scene.
    for (const VantorPlayerPtr& zombie : zombiesInMap)
        if (zombie && zombie->isAlive && zombie->Actor) out.push_back(zombie);
    return out;
}

bool kx_ZombieWaveSurvival::NoOtherPlayerAlive() const {
    const std::int32_t local = LocalActorNumber();
    // The local entry is ignored because it may still be listed; an empty list gives true.
    return std::none_of(AlivePlayers.begin(), AlivePlayers.end(), [local](const auto& e) { return e.first != local; });
}

// Start ---------------------------------------------------------------------------------

void kx_ZombieWaveSurvival::Awake() {
    kx_Behaviour::Awake();
    if (!config) config = kx_ZombieWaveSurvivalSettings::Load();
    // Registered by name because InvokeRepeating and CancelInvoke address the countdown by that
    // name.
    RegisterMethod(kSetCountDown, [this] { SetCountDown(); });
    // Listening from the start: a newcomer's sync can arrive before the mode has claimed the match, and
    // waits for the claim.
    engine::Ref<kx_ZombieWaveSurvival> self(this);
    messageCallback_ = kx_RoomNetwork::AddNetworkCallback(
        EventCodes::ZombieWaves, this, [self](const NetHashtable& data, std::int32_t sender) {
            if (!self) return;
            // Handled once the mode is active, queued while the claim is open, and discarded when
            // another mode has the match.
            if (self->isActive)
                self->OnNetworkMessage(data, sender);
            else if (!self->claimDecided_)
                self->pending_.emplace_back(data, sender);
        });
    if (engine::net::NetworkView* view = networkView()) {
        // Being observed is what gets the spawn counters streamed through OnSerializeView.
        view->AddObserved(this);
        view->RegisterRpc(this, kCountDownRpc, [this](const NetArray& a, const engine::net::MessageInfo& info) {
            // Only the master client counts down; a count from anyone else could start the wave
            // early.
            if (!info.sender || !info.sender->isMasterClient()) {
                engine::Debug::LogWarningFormat("Refused \"{0}\" from actor {1}: not the master client.", kCountDownRpc,
                                                info.senderActor);
                return;
            }
            if (a.size() != 1 || !a[0].Is<std::int32_t>()) {
                engine::Debug::LogWarningFormat("Dropped \"{0}\": not one int.", kCountDownRpc);
                return;
            }
            OnCountDown(*a[0].Get<std::int32_t>());
        });
    }
}

void kx_ZombieWaveSurvival::Start() {
    // Outside a room no claim is made, and claimDecided_ stays false.
    if (!isConnected() || !Network().InRoom()) return;
    audioSource = GetComponent<engine::AudioSource>();
    if (!UI) UI = GetComponentInChildren<kx_ZombieWaveSurvivalUI>(true);
    Initialize();
}

void kx_ZombieWaveSurvival::Initialize() {
    kx_GameManager* manager = kx_GameManager::Instance();
    // Set ahead of the check, since either outcome ends the queueing of early messages.
    claimDecided_ = true;
    if (!manager || !manager->IsGameMode(GameMode::ZM, this)) {
        pending_.clear();
        // Another mode owns this match, so the listener added in Awake is no longer needed.
        kx_RoomNetwork::RemoveNetworkCallback(messageCallback_);
        if (ModeContent) ModeContent->SetActive(false);
        // Cleared before SetEnabled, so that OnDisable skips its unsubscribe block and leaves the
        // game manager's and room menu's handlers alone.
        isActive = false;
        SetEnabled(false);
        return;
    }
    Subscribe();
    CheckViewAllocation();
    const auto& room = Network().CurrentRoom();
    // The room's goal is the number of waves to survive, and 1 if the room doesn't name one.
    NumberOfRounds = room ? room->customProperties().ValueOr<std::int32_t>(PropertiesKeys::RoomGoal, 1) : 1;
    isActive = true;
    engine::Ref<kx_ZombieWaveSurvival> self(this);
    // With a waiting room the round starts after a fixed delay. Otherwise the game manager waits
    // for enough players and its event leads to FirstStart. The delayed call is set on each
    // client, but StartRound lets only the master through.
    if (kx_Vantor::GameData::UsingWaitingRoom()) {
        kx_Extensions::InvokeAfter(this, kStartDelay, [self] {
            if (self) self->StartRound();
        });
    } else {
        const GameModeSettings* settings = kx_Extensions::GetModeInfo(GameMode::ZM);
        manager->WaitForPlayers(settings ? settings->RequiredPlayersToStart : 1);
    }
    // The normal match clock plays no part in this mode until Victory switches it back on.
    if (kx_MatchTimeManagerBase* timer = Timer()) timer->SetActive(false);
    if (ModeContent) ModeContent->SetActive(true);
    if (UI) UI->Initialize();
    std::vector<std::pair<NetHashtable, std::int32_t>> early;
    // Replayed last, once NumberOfRounds and the UI are ready for the handlers; swapping empties
    // the member before the first handler runs.
    early.swap(pending_);
    for (const auto& [data, sender] : early) OnNetworkMessage(data, sender);
}

void kx_ZombieWaveSurvival::Subscribe() {
    // A second subscription would run each handler twice per event.
    if (subscribed_) return;
    subscribed_ = true;
    engine::Ref<kx_ZombieWaveSurvival> self(this);
    if (kx_GameManager* manager = kx_GameManager::Instance()) {
        manager->onAllPlayersRequiredIn.Add(this, [self] {
            if (self) self->FirstStart();
        });
        // Holds a single function, not a list of listeners, so it is cleared with null in
        // OnDisable. The captured Ref yields an empty list once this object is gone.
        manager->zombieSource = [self] { return self ? self->LivingZombies() : std::vector<VantorPlayerPtr>{}; };
    }
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance())
        menu->onWaitUntilRoundFinish = [self](Team) {
            if (self) self->SetSpectatorCamera();
        };
    kx_EventHandler::onRemoteActorChange.Add(this, [self](const kx_EventHandler::PlayerChangeData&) {
        if (self) self->UpdateTargetList();
    });
    kx_EventHandler::onLocalPlayerSpawn.Add(this, [self] {
        if (self) self->UpdateTargetList();
    });
    kx_RoomCallbacks::PlayerLeftRoom.Add(this, [self](const PlayerPtr& player) {
        if (self) self->OnPlayerLeftRoom(player);
    });
    kx_RoomCallbacks::MasterClientSwitched.Add(this, [self](const PlayerPtr& master) {
        if (self) self->OnMasterClientSwitched(master);
    });
}

void kx_ZombieWaveSurvival::OnDisable() {
    // Undoes Subscribe, and only if it ran; resetting the flag lets a later Subscribe work again.
    if (isActive && subscribed_) {
        subscribed_ = false;
        if (kx_GameManager* manager = kx_GameManager::Instance()) {
            manager->onAllPlayersRequiredIn.RemoveAll(this);
            manager->zombieSource = nullptr;
        }
        if (kx_RoomMenu* menu = kx_RoomMenu::Instance()) menu->onWaitUntilRoundFinish = nullptr;
        kx_EventHandler::onRemoteActorChange.RemoveAll(this);
        kx_EventHandler::onLocalPlayerSpawn.RemoveAll(this);
        kx_RoomCallbacks::PlayerLeftRoom.RemoveAll(this);
        kx_RoomCallbacks::MasterClientSwitched.RemoveAll(this);
    }
    // Outside the block above, because Awake adds this callback whether or not the mode is active.
    kx_RoomNetwork::RemoveNetworkCallback(messageCallback_);
    kx_Behaviour::OnDisable();
}

void kx_ZombieWaveSurvival::Send(ZombieEventType command, NetHashtable data) {
    // The table is taken by value, so the command byte is added to a copy and callers pass just
    // their own fields.
    data.Set(kCmd, NetValue(static_cast<std::uint8_t>(command)));
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance())
        network->SendDataOverNetwork(EventCodes::ZombieWaves, data);
}

void kx_ZombieWaveSurvival::FirstStart() {
    // The event reaches each client that subscribed; one of them has to start the round, or
    // several preparations would go out.
    if (!kx_RoomNetwork::IsMasterClient()) return;
    engine::Ref<kx_ZombieWaveSurvival> self(this);
    kx_Extensions::InvokeAfter(this, kStartDelay, [self] {
        if (self) self->StartRound();
    });
}

void kx_ZombieWaveSurvival::StartRound() {
    // Checked again here because the call comes after a delay, in which the master may have
    // changed or the game ended.
    if (!kx_RoomNetwork::IsMasterClient() || victory_ || gameOver_) return;
    // Nothing changes locally yet; the master enters the preparation through the same message as
    // the others.
    Send(ZombieEventType::Preparation, {{kWave, NetValue(static_cast<std::int32_t>(currentRound))}});
}

// Messages --------------------------------------------------------------------------------

void kx_ZombieWaveSurvival::OnNetworkMessage(const NetHashtable& data, std::int32_t sender) {
    const std::uint8_t* command = Read<std::uint8_t>(data, kCmd);
    if (!command) return Drop("no command byte", sender);
    const auto type = static_cast<ZombieEventType>(*command);
    // A death is the one command that any player may send, since each reports its own; the others
    // steer the match.
    if (type != ZombieEventType::PlayerDeath && !SenderIsMaster(sender))
        return Drop("a wave command not from the master client", sender);
    cmd = *command;
    switch (type) {
        case ZombieEventType::Preparation: {
            const std::int32_t* wave = Read<std::int32_t>(data, kWave);
            // Zero is valid and means the first wave.
            if (!wave || *wave < 0) return Drop("a preparation without its wave", sender);
            return OnPreparation(*wave);
        }
        case ZombieEventType::WaveStart:
            return OnWaveStart();
        case ZombieEventType::WaveFinish:
            return OnWaveFinish();
        case ZombieEventType::PlayerDeath: {
            const PlayerRef* actor = Read<PlayerRef>(data, kActor);
            if (!actor) return Drop("a death without its actor", sender);
            // Stops a client from declaring someone else dead.
            if (actor->actorNumber != sender) return Drop("a death that names another player", sender);
            return OnPlayerDeath(actor->actorNumber);
        }
        case ZombieEventType::ZombieDeath:
            return OnZombieDeathMessage();
        case ZombieEventType::SyncData: {
            const std::uint8_t* state = Read<std::uint8_t>(data, kState);
            const NetArray* alives = Read<NetArray>(data, kAlives);
            const std::int32_t* wave = Read<std::int32_t>(data, kWave);
            // OnSync dereferences these three values without testing them, so a message lacking
            // one must end here.
            if (!state || !alives || !wave || *wave < 0)
                return Drop("a state sync with a missing or wrong-typed value", sender);
            // Finish is the highest state accepted; a larger byte would be cast to a value the
            // enum does not name.
            if (*state > static_cast<std::uint8_t>(ZombieGameState::Finish))
                return Drop("a state sync with an unknown state", sender);
            return OnSync(data);
        }
        case ZombieEventType::GameOver:
            return RunGameOver();
    }
    // Reached only by a byte that matches no case, as each case returns.
    Drop("an unknown command", sender);
}

void kx_ZombieWaveSurvival::OnPreparation(int wave) {
    // A preparation that arrives after the match is decided must not restart it.
    if (victory_ || gameOver_) return;
    SetGameState(ZombieGameState::Preparation);
    // Taken from the message and not counted locally, so all clients agree on the wave.
    currentRound = wave;
    if (SpectatorCamera) SpectatorCamera->SetActive(false);
    // One machine counts; the others follow through the countdown RPC.
    if (kx_RoomNetwork::IsMasterClient()) StartPreparationTimer(false);
    kx_GameManager* manager = kx_GameManager::Instance();
    // Brings back players without a body, such as those who died in the wave before.
    if (manager && !manager->LocalPlayer) manager->SpawnPlayer(kx_Vantor::LocalPlayer::Team);
    if (UI) {
        UI->OnPreparationPhase();
        UI->UpdateWaveUI(currentRound);
        // Shows the full time at once, as the first tick comes a second later.
        if (config) UI->SetCount(config->preparationTime);
    }
    onPreparationEvent.Raise();
    if (manager) manager->SetGameState(MatchState::Playing);
}

void kx_ZombieWaveSurvival::StartPreparationTimer(bool continueCount) {
    // True keeps the count last received, which lets a new master go on from there. Without
    // settings the preparation lasts 60 seconds.
    if (!continueCount) countDown = config ? config->preparationTime : 60;
    // Any earlier repeat is removed first, since two running together would count twice as fast.
    CancelInvoke(kSetCountDown);
    InvokeRepeating(kSetCountDown, 1, 1);
}

void kx_ZombieWaveSurvival::SetCountDown() {
    // From 60 the first tick, after one second, sends 59; the tick that sends 0 comes after 60
    // seconds.
    --countDown;
    if (engine::net::NetworkView* view = networkView())
        view->RPC(kCountDownRpc, engine::net::RpcTarget::All, static_cast<std::int32_t>(countDown));
    // The last call: nothing more to count (the call itself starts the wave everywhere).
    if (countDown <= 0) CancelInvoke(kSetCountDown);
}

void kx_ZombieWaveSurvival::OnCountDown(int count) {
    if (!isActive) return;
    // The master already holds the number it sent. The others store it, both for display and to be
    // able to take over the countdown.
    if (!kx_RoomNetwork::IsMasterClient()) countDown = count;
    // Tested on each client, so each one builds its own list of living players in StartWave.
    if (countDown <= 0) {
        CancelInvoke(kSetCountDown);
        StartWave();
    }
    if (UI) UI->SetCount(countDown);
}

void kx_ZombieWaveSurvival::StartWave() {
    // Rebuilt from the room for each wave, which returns players who died in the last one to the
    // list.
    AlivePlayers.clear();
    kx_GameManager* manager = kx_GameManager::Instance();
    for (const PlayerPtr& player : kx_Extensions::GetPlayersInTeam(Team::All)) {
        if (!player || AlivePlayers.count(player->actorNumber())) continue;
        // The record may be null when no actor is known yet. The entry still counts as a living
        // player, and OnLocalPlayerDeath looks the record up again when it needs one.
        AlivePlayers[player->actorNumber()] = manager ? manager->GetVantorPlayer(player->nickName()) : nullptr;
        engine::Debug::Log("Added " + player->nickName() + " as teammate}");
    }
    // Each client has run the lines above, but the wave begins only when the master's message
    // arrives.
    if (kx_RoomNetwork::IsMasterClient()) Send(ZombieEventType::WaveStart);
}

void kx_ZombieWaveSurvival::OnWaveStart() {
    if (victory_ || gameOver_) return;
    SetGameState(ZombieGameState::Wave);
    // Set on each client from the same settings and round; the view's stream carries the later
    // values.
    zombiesLeftToSpawn = config ? config->GetAmountOfZombies(currentRound) : 0;
    zombiesAlive = 0;
    if (config) PlayOnce(config->waveStartSound);
    bossLeftToSpawn = config ? config->GetAmountOfBosses(currentRound) : 0;
    // Comes after the state and counters are set, because the spawner's loop ends at once outside
    // a wave or with nothing left to spawn.
    if (kx_RoomNetwork::IsMasterClient()) SpawnZombies();
    if (UI) {
        UI->OnRoundStart(true);
        UI->UpdateWaveUI(currentRound);
        UI->UpdateRemainingUI(ZombiesRemaing());
        // Rounds count from 0 but are shown from 1, so round 0 reads "Wave 1 Started".
        UI->ShowNotice(engine::Format("Wave {0} Started", currentRound + 1));
    }
    onWaveEvent.Raise();
}

// Spawner ---------------------------------------------------------------------------------

void kx_ZombieWaveSurvival::SpawnZombies() {
    // Worked out here and not in OnWaveStart, so that a master who takes over in mid-wave gets the
    // templates too.
    zombieTemplates = config ? config->TemplatesFor(currentRound) : std::vector<ZombieSpawnTemplate>{};
    // Two spawners at once would both draw on the same counters.
    if (spawning_) StopCoroutine(spawner_);
    spawning_ = true;
    spawner_ = StartCoroutine(Spawner(engine::Ref<kx_ZombieWaveSurvival>(this)));
}

engine::Routine kx_ZombieWaveSurvival::Spawner(engine::Ref<kx_ZombieWaveSurvival> self) {
    // The Ref is tested again after each frame, as the component may have been destroyed while the
    // coroutine was suspended. Leaving the wave state also ends the loop.
    while (self && self->zombiesLeftToSpawn > 0 && self->_state == ZombieGameState::Wave) {
        const double now = kx_RoomNetwork::Time();
        if (now >= self->nextSpawnCheck && self->config) {
            // The next check is set before spawning, so a batch that fails waits for a full
            // interval instead of retrying each frame.
            self->nextSpawnCheck = now + self->config->timeBetweenZombieSpawns;
            // Sized from both the zombies still due and those already alive.
            const int batch = self->config->BatchSize(self->zombiesLeftToSpawn, self->zombiesAlive);
            for (int i = 0; i < batch && self; ++i) {
                kx_ZombieSpawnPointHandler* handler = kx_ZombieSpawnPointHandler::Instance();
                engine::Transform* point = handler ? handler->GetSpawnPoint() : nullptr;
                if (!handler && i == 0)
                    engine::Debug::LogError("There is no zombie spawn point handler in this scene; no zombie is spawned.");
                // Without a point the rest of the batch is given up; the counters are untouched,
                // so a later check tries again.
                if (!point) break;
                self->SpawnOne(point);
            }
        }
        co_await engine::NextFrame();
    }
    // Lets OnWaveFinish and RunGameOver know there is no coroutine left to stop.
    if (self) self->spawning_ = false;
}

void kx_ZombieWaveSurvival::SpawnOne(engine::Transform* point) {
    std::string templateName;
    bool boss = false;
    // The roll is 0 to 9 and 6, 7, 8 or 9 pass, so while bosses are due each spawn has a 4 in 10
    // chance to be one.
    if (bossLeftToSpawn > 0 && engine::Random::Range(0, 10) >= 6) {
        if (!config->bossTemplates.empty()) {
            boss = true;
            templateName = config->bossTemplates[static_cast<std::size_t>(
                engine::Random::Range(0, static_cast<int>(config->bossTemplates.size())))];
        } else {
            // A boss is due but the settings have none: a regular zombie takes its place.
            engine::Debug::LogWarning("No boss zombie templates are found; a regular zombie spawns in its place.");
            --bossLeftToSpawn;
        }
    }
    if (!boss) {
        if (zombieTemplates.empty()) {
            // Nothing can ever spawn, so the wave could never end: the master ends it instead.
            engine::Debug::LogError("No zombie templates are found for this wave; the wave ends.");
            zombiesLeftToSpawn = 0;
            Send(ZombieEventType::WaveFinish);
            return;
        }
        templateName = zombieTemplates[static_cast<std::size_t>(
                                           engine::Random::Range(0, static_cast<int>(zombieTemplates.size())))]
                           .zombieTemplate;
    }
    engine::GameObject* zombie =
        Network().InstantiateRoomObject(templateName, point->position(), point->rotation(), 0, NetArray{});
    // A failed creation leaves the counters as they were, so the zombie is still due.
    if (!zombie) {
        engine::Debug::LogError("The zombie template '" + templateName + "' could not be created.");
        return;
    }
    // A boss lowers both counters, because bosses are part of the wave's zombie total and not
    // extra to it.
    if (boss) --bossLeftToSpawn;
    --zombiesLeftToSpawn;
    ++zombiesAlive;
}

// Wave ends ------------------------------------------------------------------------------

void kx_ZombieWaveSurvival::OnZombieDeath() {
    // Only the master reports the death; a report from each client would count one zombie several
    // times.
    if (kx_RoomNetwork::IsMasterClient()) Send(ZombieEventType::ZombieDeath);
}

void kx_ZombieWaveSurvival::OnZombieDeathMessage() {
    // A death reported outside a wave must not touch the counters.
    if (_state != ZombieGameState::Wave) return;
    --zombiesAlive;
    ++zombiesKilled_;
    if (UI) UI->UpdateRemainingUI(ZombiesRemaing());
    // Each client counts, but the master alone announces the end of the wave.
    if (ZombiesRemaing() <= 0 && kx_RoomNetwork::IsMasterClient()) Send(ZombieEventType::WaveFinish);
}

void kx_ZombieWaveSurvival::OnWaveFinish() {
    if (_state != ZombieGameState::Wave || victory_ || gameOver_) return;
    // Cleared on all clients, whatever the counters held when the finish arrived.
    zombiesLeftToSpawn = zombiesAlive = 0;
    if (spawning_) {
        StopCoroutine(spawner_);
        spawning_ = false;
    }
    if (config) PlayOnce(config->waveFinishSound);
    if (UI) {
        UI->OnRoundStart(false);
        // Built before the round goes up, so it names the wave just finished.
        UI->ShowNotice(engine::Format("Wave {0} Survived", currentRound + 1));
    }
    ++currentRound;
    // With 3 rounds, currentRound is 0, 1 and 2 during the waves and becomes 3 after the last,
    // which is victory.
    if (currentRound >= NumberOfRounds) {
        Victory();
    } else if (kx_RoomNetwork::IsMasterClient()) {
        engine::Ref<kx_ZombieWaveSurvival> self(this);
        // Without settings the pause before the next preparation is 3 seconds.
        kx_Extensions::InvokeAfter(this, config ? config->nextPreparationDelay : 3, [self] {
            if (self) self->StartRound();
        });
    }
}

void kx_ZombieWaveSurvival::Victory() {
    // From now on StartRound, OnPreparation, OnWaveStart and RunGameOver all return early.
    victory_ = true;
    engine::Debug::Log("Player won this game");
    if (kx_MatchTimeManagerBase* timer = Timer()) {
        // Initialize switched the timer off, so it is turned on again before it is asked to finish
        // the round.
        timer->SetActive(true);
        timer->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameFinish);
    }
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->Show("Player won this game", true);
}

// Deaths ------------------------------------------------------------------------------------

void kx_ZombieWaveSurvival::OnLocalPlayerDeath() {
    // The number is the local player's own, which the receivers compare with the sender.
    Send(ZombieEventType::PlayerDeath, {{kActor, NetValue(PlayerRef{LocalActorNumber()})}});
    const std::int32_t local = LocalActorNumber();
    std::vector<std::pair<std::int32_t, VantorPlayerPtr>> others;
    for (const auto& entry : AlivePlayers)
        if (entry.first != local) others.push_back(entry);
    bool spectating = false;
    if (!others.empty()) {
        // A copy of the chosen entry, so replacing the record below leaves AlivePlayers unchanged.
        auto [actor, record] = others[static_cast<std::size_t>(
            engine::Random::Range(0, static_cast<int>(others.size())))];
        // StartWave or OnSync may have stored an empty record; it is looked up again from actor
        // number to room player to nickname.
        if (!record || !record->Actor) {
            const auto& room = Network().CurrentRoom();
            const PlayerPtr player = room ? room->GetPlayer(actor) : nullptr;
            if (kx_GameManager* manager = kx_GameManager::Instance(); manager && player)
                record = manager->GetVantorPlayer(player->nickName());
        }
        kx_KillCamBase* killCam = kx_KillCamBase::Instance();
        if (record && record->Actor && killCam) {
            kx_KillCamBase::KillCamInfo info;
            info.Target = record->Actor;
            info.TargetName = record->Name;
            killCam->SetTarget(info);
            killCam->SetActive(true);
            spectating = true;
        }
    }
    if (!spectating) engine::Debug::Log("No teammate available to spectate.");
    UpdateTargetList();
}

void kx_ZombieWaveSurvival::OnPlayerDeath(std::int32_t actorNumber) {
    // Before the first preparation there is no list of living players, and an empty one would read
    // as a lost game.
    if (_state == ZombieGameState::Waiting) return;
    // Erasing a number that isn't listed does nothing, so a player who dies and then leaves can be
    // passed in twice.
    AlivePlayers.erase(actorNumber);
    if (UI) UI->OnPlayerDeath(actorNumber, static_cast<int>(AlivePlayers.size()));
    if (AlivePlayers.empty() && kx_RoomNetwork::IsMasterClient()) {
        // With the match no longer playing, players who leave afterwards are not processed as
        // deaths.
        if (kx_GameManager* manager = kx_GameManager::Instance()) manager->SetGameState(MatchState::Waiting);
        Send(ZombieEventType::GameOver);
    }
}

void kx_ZombieWaveSurvival::OnPlayerLeftRoom(const PlayerPtr& player) {
    const kx_GameManager* manager = kx_GameManager::Instance();
    if (!player || !manager || manager->GameMatchState != MatchState::Playing) return;
    // A player who leaves counts as dead. Each client hears of it through the room callback, so no
    // message is sent.
    OnPlayerDeath(player->actorNumber());
}

void kx_ZombieWaveSurvival::OnOtherPlayerLeave(const PlayerPtr&) {
    const kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager || manager->GameMatchState != MatchState::Playing) return;
    // Ends the game directly, without a message, when no player is left in any team.
    if (kx_Extensions::GetPlayersInTeam(Team::All).empty()) RunGameOver();
}

void kx_ZombieWaveSurvival::GameOver() { RunGameOver(); }

void kx_ZombieWaveSurvival::RunGameOver() {
    // Several paths lead here, so the flag keeps the ending to a single run; a match already won
    // can't be lost.
    if (gameOver_ || victory_) return;
    gameOver_ = true;
    if (spawning_) {
        StopCoroutine(spawner_);
        spawning_ = false;
    }
    // A countdown still running would start another wave after the end.
    CancelInvoke(kSetCountDown);
    // currentRound equals the number of waves finished: lost during round 2, two waves were
    // survived and the text says 2. In round 0 there is none to mention.
    const std::string text = currentRound > 0
                                 ? engine::Format("GAME OVER\n<size=15>YOU SURVIVED WAVE {0}</size>", currentRound)
                                 : std::string("GAME OVER");
    if (UI) UI->ShowGameFinish(text);
    kx_EventHandler::DispatchRoundEndEvent();
    if (kx_RoomNetwork::IsMasterClient())
        if (const auto& room = Network().CurrentRoom()) {
            // Closed and hidden so that nobody joins a match that is over; the master does it for
            // the room.
            room->SetIsOpen(false);
            room->SetIsVisible(false);
        }
    // Gives the players 5 seconds with the result. The cast means FinishGame is called only on a
    // timer of that particular type.
    kx_Extensions::InvokeAfter(this, kFinishGameDelay, [] {
        if (auto* timer = dynamic_cast<kx_MatchTimeManager*>(Timer())) timer->FinishGame();
    });
}

// Newcomers and the master --------------------------------------------------------------------

void kx_ZombieWaveSurvival::OnOtherPlayerEnter(const PlayerPtr& player) {
    // One answer is enough, and receivers accept a sync from the master alone.
    if (!kx_RoomNetwork::IsMasterClient() || !player) return;
    NetArray alives;
    // Only actor numbers travel; the newcomer finds the matching player records on its own side.
    for (const auto& entry : AlivePlayers) alives.Push(NetValue(entry.first));
    const NetHashtable data{{kCmd, NetValue(static_cast<std::uint8_t>(ZombieEventType::SyncData))},
                            {kState, NetValue(static_cast<std::uint8_t>(_state))},
                            {kAlives, NetValue(std::move(alives))},
                            {kWave, NetValue(static_cast<std::int32_t>(currentRound))}};
    // Sent to the newcomer only, as the sync would overwrite the state of clients already playing.
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance())
        network->SendDataOverNetworkToPlayer(EventCodes::ZombieWaves, data, player);
}

void kx_ZombieWaveSurvival::OnSync(const NetHashtable& data) {
    // The reads here are not tested for null, which relies on the checks made in OnNetworkMessage
    // before the call.
    SetGameState(static_cast<ZombieGameState>(*Read<std::uint8_t>(data, kState)));
    currentRound = *Read<std::int32_t>(data, kWave);
    const auto& room = Network().CurrentRoom();
    kx_GameManager* manager = kx_GameManager::Instance();
    for (const NetValue& value : *Read<NetArray>(data, kAlives)) {
        const std::int32_t* actor = value.Get<std::int32_t>();
        // An entry of another type, or a player who has left in the meantime, ends as null and is
        // skipped without losing the rest.
        const PlayerPtr player = actor && room ? room->GetPlayer(*actor) : nullptr;
        if (!player) {
            engine::Debug::LogWarning("Zombie wave sync: an alive entry names no player of the room; skipped.");
            continue;
        }
        AlivePlayers[*actor] = manager ? manager->GetVantorPlayer(player->nickName()) : nullptr;
    }
    if (UI) {
        UI->UpdateList(false);
        UI->UpdateWaveUI(currentRound);
    }
    // The newcomer missed the message that began the phase, so its event is raised here for the
    // listeners.
    if (_state == ZombieGameState::Wave) onWaveEvent.Raise();
    if (_state == ZombieGameState::Preparation) onPreparationEvent.Raise();
}

void kx_ZombieWaveSurvival::OnMasterClientSwitched(const PlayerPtr& master) {
    // Only the client that has just become master has work to take over.
    if (!master || !master->isLocal()) return;
    // The zombies this machine adopts need targets at once.
    UpdateTargetList();
    // Carries on from the streamed counters and does not reset them, so the wave keeps its
    // remaining size.
    if (_state == ZombieGameState::Wave && !victory_ && !gameOver_) SpawnZombies();
    // Goes on from the last count received by RPC; passing false would start the full preparation
    // again.
    if (_state == ZombieGameState::Preparation && !victory_ && !gameOver_) StartPreparationTimer(true);
}

void kx_ZombieWaveSurvival::SetSpectatorCamera() {
    if (kx_RoomNetwork::OfflineMode()) return;
    if (UI && UI->waitingForRoundUI) UI->waitingForRoundUI->SetActive(true);
    // The room camera goes off before the spectator camera comes on.
    if (kx_RoomCameraBase* camera = kx_RoomCameraBase::Instance()) camera->SetActive(false);
    if (SpectatorCamera) SpectatorCamera->SetActive(true);
}

void kx_ZombieWaveSurvival::UpdateTargetList() {
    // The target list is kept on the master client only; the others leave theirs as it is.
    if (!kx_RoomNetwork::IsMasterClient()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return;
    allActors.clear();
    for (const VantorPlayerPtr& actor : manager->OthersActorsInScene)
        if (actor && actor->Actor) allActors.push_back(actor->Actor);
    // The local actor is added separately from the list of other actors, so that it becomes a
    // target too.
    if (manager->LocalActor && manager->LocalActor->Actor) allActors.push_back(manager->LocalActor->Actor);
}

void kx_ZombieWaveSurvival::PlayOnce(const std::string& clip) {
    if (clip.empty() || !audioSource) return;
    audioSource->PlayOneShot(engine::AudioClip::Create(clip, 1.0f));
}

// Stream -------------------------------------------------------------------------------------

void kx_ZombieWaveSurvival::OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo&) {
    // Three ints in a fixed order; the reading side below must take them in the same order.
    if (stream.IsWriting()) {
        stream.SendNext(NetValue(static_cast<std::int32_t>(zombiesLeftToSpawn)));
        stream.SendNext(NetValue(static_cast<std::int32_t>(zombiesAlive)));
        stream.SendNext(NetValue(static_cast<std::int32_t>(bossLeftToSpawn)));
        return;
    }
    // Declarators are evaluated from left to right, so the reads match the order of writing.
    const NetValue left = stream.ReceiveNext(), alive = stream.ReceiveNext(), bosses = stream.ReceiveNext();
    // All three are checked before the first is stored, so a bad packet never leaves the counters
    // half updated.
    if (!left.Is<std::int32_t>() || !alive.Is<std::int32_t>() || !bosses.Is<std::int32_t>()) {
        engine::Debug::LogWarning("Zombie wave stream dropped: three ints expected.");
        return;
    }
    zombiesLeftToSpawn = *left.Get<std::int32_t>();
    zombiesAlive = *alive.Get<std::int32_t>();
    bossLeftToSpawn = *bosses.Get<std::int32_t>();
}

}  // namespace Vantor
