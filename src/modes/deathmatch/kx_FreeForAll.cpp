/*
 * Runs a match in which each actor scores for himself. Awake claims the match and subscribes to
 * player property updates; a change holding the kills key leads to CheckScore, which sorts the
 * actors again, refreshes the display and ends the round once the leader or a bot's record reaches
 * the goal. FFAPlayerSort is the shared ranking: GetBestPlayer reads what the last SortPlayers
 * left in it, so a caller that needs a current answer has to sort first. Bot records are compared
 * with the goal separately, through LeadingBot.
 */
#include "modes/deathmatch/kx_FreeForAll.h"

#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_RoomCallbacks.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/bots/kx_AIMananger.h"
#include "modes/deathmatch/kx_FreeForAllUI.h"

namespace Vantor {

using GameModes::FreeForAll::kx_FreeForAllUI;

namespace {

// The room's goal; 0 (none) never ends a round: every kill count would reach it.
int Goal() {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    return settings ? settings->CurrentRoomInfo.goal : 0;
}

// The bot manager's record with most kills (the first on a tie); null without records, or
// while bots are off when `whilePlaying`.
const VantorBotProperties* LeadingBot(bool whilePlaying) {
    kx_AIMananger* bots = kx_AIMananger::Instance();
    // The empty check has to stand before the front() call below, which is undefined on an empty
    // vector.
    if (!bots || (whilePlaying && !bots->BotsActive) || bots->BotsStatistics.empty()) return nullptr;
    const VantorBotProperties* best = &bots->BotsStatistics.front();
    for (const VantorBotProperties& record : bots->BotsStatistics)
        if (record.Kills > best->Kills) best = &record;
    return best;
}

}  // namespace

std::optional<int> kx_FreeForAll::KillsOf(const VantorPlayer& actor) {
    // The default is an empty value and not 0, so that an actor without the property is told apart
    // from one who really has zero kills.
    const engine::net::NetValue kills = actor.GetPlayerPropertie(PropertiesKeys::KillsKey, engine::net::NetValue());
    if (const std::int32_t* n = kills.Get<std::int32_t>()) return *n;
    return std::nullopt;
}

int kx_FreeForAll::CompareByKills(const VantorPlayerPtr& a, const VantorPlayerPtr& b) {
    if (!a || !b) return 0;
    const std::optional<int> ka = KillsOf(*a), kb = KillsOf(*b);
    if (!ka || !kb) return 0;
    // Positive when b has more: 3 kills for a and 5 for b give 2, which puts b first, so the list
    // runs from most kills to fewest.
    return *kb - *ka;
}

void kx_FreeForAll::Awake() {
    if (!kx_NetworkHelper::isConnected() || !engine::net::Network().InRoom()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    claimed_ = manager && manager->IsGameMode(GameMode::FFA, this);
    kx_FreeForAllUI* ui = kx_FreeForAllUI::Instance();
    if (!claimed_) {
        if (ui) ui->Hide();
        return;
    }
    // Only the mode the room plays names itself.
    engine::Debug::Log("Free For All");
    manager->SetGameState(MatchState::Starting);
    propertiesListener_ = kx_RoomCallbacks::PlayerPropertiesUpdate.Add(
        this, [this](const engine::net::PlayerPtr&, const engine::net::NetHashtable& changed) {
            OnPlayerPropertiesUpdate(changed);
        });
    // Set once the listener exists, so that OnDisable removes it a single time and leaves an
    // unclaimed mode alone.
    isSub = true;
    if (ui) ui->ShowUp();
}

void kx_FreeForAll::OnDisable() {
    if (!isSub) return;
    kx_RoomCallbacks::PlayerPropertiesUpdate.Remove(propertiesListener_);
    isSub = false;
}

void kx_FreeForAll::OnPlayerPropertiesUpdate(const engine::net::NetHashtable& changed) {
    if (changed.Contains(PropertiesKeys::KillsKey)) CheckScore();
}

void kx_FreeForAll::FinishRound() {
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance())
        timer->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameModeLogic);
}

void kx_FreeForAll::SortPlayers() {
    kx_GameManager* manager = kx_GameManager::Instance();
    FFAPlayerSort.clear();
    std::vector<VantorPlayerPtr> unread;
    if (manager) {
        std::vector<VantorPlayerPtr> all;
        for (const VantorPlayerPtr& actor : manager->OthersActorsInScene)
            if (actor) all.push_back(actor);
        // The local actor is held apart from OthersActorsInScene and has to be added here to be
        // ranked at all.
        if (manager->LocalActor) all.push_back(manager->LocalActor);
        // An actor whose kills cannot be read (a bot whose slot a player took) plays no part in the
        // ranking: it goes after the others, which then sort in a consistent order.
        for (const VantorPlayerPtr& actor : all) (KillsOf(*actor) ? FFAPlayerSort : unread).push_back(actor);
    }
    // Ties keep the order of collection. The local actor was collected last, so with equal kills
    // he stands behind the others.
    StableInsertionSort(FFAPlayerSort, CompareByKills);
    FFAPlayerSort.insert(FFAPlayerSort.end(), unread.begin(), unread.end());
}

void kx_FreeForAll::CheckScore() {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    // The goal below comes from the room info, so nothing is judged until that info has been
    // fetched.
    if (!settings || !settings->RoomInfoFetched) return;
    SortPlayers();
    const VantorPlayerPtr best = GetBestPlayer();
    const int goal = Goal();
    if (best) {
        if (kx_FreeForAllUI* ui = kx_FreeForAllUI::Instance()) ui->SetScores(*best);
        const std::optional<int> kills = KillsOf(*best);
        if (goal > 0 && kills && *kills >= goal && !kx_RoomNetwork::OfflineMode()) {
            FinishRound();
            // Leaving here keeps the bot check below from finishing the same round a second time.
            return;
        }
    }
    if (const VantorBotProperties* bot = LeadingBot(true); goal > 0 && bot && bot->Kills >= goal) FinishRound();
}

VantorPlayerPtr kx_FreeForAll::GetBestPlayer() const {
    // Before the first sort, or with no actors in the scene, the list is empty and the local actor
    // stands in; that too can be null.
    if (!FFAPlayerSort.empty()) return FFAPlayerSort.front();
    const kx_GameManager* manager = kx_GameManager::Instance();
    return manager ? manager->LocalActor : nullptr;
}

void kx_FreeForAll::OnFinishTime(bool /*gameOver*/) {
    SortPlayers();  // the winner is the best of those in the match now
    const VantorPlayerPtr best = GetBestPlayer();
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance())
        screen->Show(best ? best->Name : std::string(), false);
}

bool kx_FreeForAll::isLocalPlayerWinner() const {
    const VantorPlayerPtr best = GetBestPlayer();
    std::string name = best ? best->Name : std::string();
    // A bot at the goal takes the win from the best actor: with a goal of 20 and a bot at 20, the
    // name compared below is the bot's. Passing false counts its record even if bots are switched
    // off by now.
    if (const VantorBotProperties* bot = LeadingBot(false); Goal() > 0 && bot && bot->Kills >= Goal()) name = bot->Name;
    return name == kx_RoomNetwork::NickName();
}

}  // namespace Vantor
