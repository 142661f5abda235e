/*
 * Runs a race through GunOrderList in which each kill by the local player brings the next gun, and
 * the match ends once the leader has as many kills as the list has guns. Two counts run side by
 * side: CurrentLocalGun is local and picks the weapon, while the kills in the players' room
 * properties decide the leader and the end. Start claims the mode and connects the events; a
 * change of kills then either refreshes the leader label or goes to OnPlayerWon. Time running out
 * goes there too, and isMatchOn lets only the first of them finish the match.
 */
#include "modes/gunrace/kx_GunRace.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "modes/deathmatch/kx_FreeForAll.h"
#include "modes/gunrace/kx_GunRaceUI.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Templates.h"
#include "platform/text/Format.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

using GameModes::GunRace::kx_GunRaceUI;
using engine::net::NetHashtable;
using engine::net::PlayerPtr;

namespace {

thread_local engine::Ref<kx_GunRace> t_instance;

// Empty for a null player, a missing kills property or one that is not a 32-bit integer, so
// callers can tell "unknown" from zero kills.
std::optional<int> Kills(const PlayerPtr& player) {
    if (!player) return std::nullopt;
    const engine::net::NetValue* kills = player->customProperties().Find(PropertiesKeys::KillsKey);
    const std::int32_t* n = kills ? kills->Get<std::int32_t>() : nullptr;
    if (!n) return std::nullopt;
    return *n;
}

bool RoomPlaysGunRace() {
    const auto& room = engine::net::Network().CurrentRoom();
    return room && room->customProperties().ValueOr<std::string>(PropertiesKeys::GameMode, "") == GameModeName(GameMode::GR);
}

}  // namespace

kx_GunRace* kx_GunRace::Instance() { return FindCachedInScene(t_instance); }

void kx_GunRace::Start() {
    kx_Behaviour::Start();
    // Leaving here keeps claimed_ as it was and adds no listeners, so the mode does not react
    // outside a room.
    if (!kx_NetworkHelper::isConnected() || !engine::net::Network().InRoom()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    GameManager = manager;
    claimed_ = manager && manager->IsGameMode(GameMode::GR, this);
    if (!claimed_) {
        if (Content) Content->SetActive(false);
        return;
    }
    engine::Debug::Log("Gun Race");
    // This listener has to be the first one pushed: OnDisable removes it by its id at index 0,
    // while the other three events are cleared by owner.
    listeners_.push_back(kx_RoomCallbacks::PlayerPropertiesUpdate.Add(
        this, [this](const PlayerPtr& player, const NetHashtable& changed) { OnRoomPlayerPropertiesChanged(player, changed); }));
    listeners_.push_back(kx_EventHandler::onMatchStart.Add(this, [this] { OnMatchStarted(); }));
    // Only a kill of another player moves the killer up; bots' deaths are other facts.
    listeners_.push_back(kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::Mode, [this](const PlayerDied& death) {
        if (death.byLocalPlayer && !death.local) GetNextGun();
    }));
    listeners_.push_back(kx_EventHandler::onLocalGunManagerReady.Add(this, [this](engine::GameObject& owner) {
        OnGunManagerReady(owner);
    }));
    manager->SetGameState(MatchState::Starting);
    if (Content) Content->SetActive(true);
    // A player who comes into a running race missed its start, not its end.
    if (kx_MatchTimeManagerBase::HaveTimeStarted() && RoomPlaysGunRace()) isMatchOn = true;
    RefreshLeaderLabel();
}

void kx_GunRace::OnDisable() {
    if (claimed_) {
        kx_RoomCallbacks::PlayerPropertiesUpdate.Remove(listeners_.size() > 0 ? listeners_[0] : 0);
        kx_EventHandler::onMatchStart.RemoveAll(this);
        kx_EventHandler::onPlayerDied.RemoveAll(this);
        kx_EventHandler::onLocalGunManagerReady.RemoveAll(this);
        listeners_.clear();
    }
    kx_Behaviour::OnDisable();
}

// Gives the gun's id from the list, not an index into AllGuns, or -1 for an empty list.
int kx_GunRace::GetCurrentGun() const {
    if (GunOrderList.empty()) return -1;
    return GunOrderList[static_cast<std::size_t>(CurrentLocalGun) % GunOrderList.size()];
}

int kx_GunRace::GetNextGun() {
    if (GunOrderList.empty()) return 0;
    // With three guns the index goes 0, 1, 2 and back to 0. That last step returns at once,
    // without effects or a gun change, because there is no further gun to hand out; an empty list
    // also returns 0.
    CurrentLocalGun = (CurrentLocalGun + 1) % static_cast<int>(GunOrderList.size());
    if (CurrentLocalGun == 0) return 0;
    kx_GameManager* manager = GameManager.get();
    if (engine::GameObject* local = manager ? manager->LocalPlayer.get() : nullptr) {
        engine::Transform* body = local->transform();
        if (PointAudio) engine::AudioSource::PlayClipAtPoint(PointAudio, body->position(), 1.0f);
        if (!ParticleEffects.empty())
            engine::Templates::Instantiate(ParticleEffects, body->position() + body->forward() * 1.5f,
                                           engine::Quaternion::identity());
    }
    if (kx_GunManager* guns = GunManager.get()) {
        // Ids and positions in AllGuns are separate numbers, so the gun is searched by id and the
        // switch is made with its position.
        for (std::size_t i = 0; i < guns->AllGuns.size(); ++i)
            if (const kx_Gun* gun = guns->AllGuns[i].get(); gun && gun->GunID == GetCurrentGun()) {
                guns->ChangeToInstant(static_cast<int>(i));
                break;
            }
    }
    return CurrentLocalGun;
}

// Unlimited ammo goes to every gun passed in, not just the current one, which is why the loop runs
// on after a match. The first gun with the current id is returned, or null if there is none.
kx_Gun* kx_GunRace::GetGunInfo(const std::vector<kx_Gun*>& guns) {
    const int id = GetCurrentGun();
    kx_Gun* found = nullptr;
    for (kx_Gun* gun : guns) {
        if (!gun) continue;
        gun->SetInifinityAmmo(true);
        if (!found && gun->GunID == id) found = gun;
    }
    return found;
}

void kx_GunRace::SetGunManager(kx_GunManager* gunManager) { GunManager = gunManager; }

// Equips a newly ready gun manager with the gun the player has reached. CurrentLocalGun is left
// alone, so progress carries over to the new manager.
void kx_GunRace::OnGunManagerReady(engine::GameObject& owner) {
    kx_GunManager* guns = owner.GetComponent<kx_GunManager>();
    if (!guns) return;
    SetGunManager(guns);
    std::vector<kx_Gun*> all;
    for (const auto& ref : guns->AllGuns) all.push_back(ref.get());
    if (kx_Gun* gun = GetGunInfo(all)) guns->AddWeaponToSlot(0, gun, true);
    guns->currentWeaponIndex = 0;
}

PlayerPtr kx_GunRace::GetWinnerPlayer() {
    PlayerList = kx_RoomNetwork::PlayerList();
    // Players without readable kills compare equal to everyone: no strict order, so the sort only
    // swaps neighbours and always ends.
    kx_FreeForAll::StableInsertionSort(PlayerList, [](const PlayerPtr& a, const PlayerPtr& b) {
        // The second count minus the first puts higher kills in front: 2 against 5 gives 3, a
        // positive result. The front entry is then taken as the leader.
        const std::optional<int> ka = Kills(a), kb = Kills(b);
        return ka && kb ? *kb - *ka : 0;
    });
    return PlayerList.empty() ? nullptr : PlayerList.front();
}

void kx_GunRace::RefreshLeaderLabel() {
    const PlayerPtr leader = GetWinnerPlayer();
    if (!leader) return;
    kx_GunRaceUI* ui = kx_GunRaceUI::Instance();
    if (!ui || !ui->ScoreText) return;
    // The label counts guns from one: a leader with 2 kills in a list of 5 is shown as 3 of 5.
    // Unreadable kills count as zero.
    ui->ScoreText->SetText(engine::Format(kx_GameTexts::GRPlayerWinning, leader->nickName(), Kills(leader).value_or(0) + 1,
                                          static_cast<int>(GunOrderList.size())));
}

void kx_GunRace::OnMatchStarted() {
    if (!RoomPlaysGunRace()) return;
    isMatchOn = true;
    RefreshLeaderLabel();
}

void kx_GunRace::OnRoomPlayerPropertiesChanged(const PlayerPtr& /*player*/, const NetHashtable& changed) {
    if (!claimed_ || !RoomPlaysGunRace()) return;
    // Only kills can change the leader, so other property updates skip the sort. Once the race is
    // over isMatchOn is false, and late kills cannot finish it twice.
    if (!isMatchOn || !changed.Contains(PropertiesKeys::KillsKey)) return;
    const kx_GameManager* manager = GameManager.get();
    if (manager && manager->GameMatchState == MatchState::Finishing) return;
    const PlayerPtr leader = GetWinnerPlayer();
    if (!leader) return;
    // An empty ladder never ends the match by kills: every count would reach it.
    if (!GunOrderList.empty() && Kills(leader).value_or(0) >= static_cast<int>(GunOrderList.size())) {
        OnPlayerWon();
        return;
    }
    RefreshLeaderLabel();
}

// Ends the race for both causes, enough kills or time running out. A second call finds isMatchOn
// false and does nothing.
void kx_GunRace::OnPlayerWon() {
    if (!isMatchOn) return;
    // Off first: finishing the round comes back here through the time-up.
    isMatchOn = false;
    // The winner is read before the round is finished, so the name shown comes from the standings
    // that ended it. With nobody in the player list the screen gets an empty name.
    const PlayerPtr winner = GetWinnerPlayer();
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance())
        timer->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameModeLogic);
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance())
        screen->Show(winner ? winner->nickName() : std::string(), false);
    // Back to the first gun, so the next race does not begin at the step reached in this one.
    CurrentLocalGun = 0;
    if (kx_GameManager* manager = GameManager.get()) manager->FirstSpawnDone(false);
}

// When the kills have already decided the race this does nothing; otherwise the current leader
// wins on time.
void kx_GunRace::OnFinishTime(bool /*gameOver*/) { OnPlayerWon(); }

void kx_GunRace::OnRoomPropertiesUpdate(const NetHashtable& changed) {
    // The key's presence is enough; its value is not read.
    if (changed.Contains(PropertiesKeys::Team1Score)) isMatchOn = true;
}

bool kx_GunRace::isLocalPlayerWinner() const {
    // GetWinnerPlayer refills and sorts PlayerList, so it cannot be const and the cast is needed
    // here.
    const PlayerPtr winner = const_cast<kx_GunRace*>(this)->GetWinnerPlayer();
    const PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    // Actor numbers are compared rather than nicknames, which two players could share.
    return winner && local && winner->actorNumber() == local->actorNumber();
}

}  // namespace Vantor
