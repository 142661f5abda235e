/*
 * Counts the local player's kills and turns the counts that have a configured entry into banners,
 * extra score and a call to the ability handler. Kill events raise the count in OnLocalKill, which
 * queues a banner; GetQueueNotifier hands the queued ones out oldest first. Two death events lead
 * to ResetStreak, which empties count and queue together. The listeners are tied to this object on
 * enable and are removed again on disable.
 */
#include "modes/killstreaks/kx_KillStreakManager.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "modes/bots/kx_AIMananger.h"
#include "match/hud/killcam/kx_KillNotifier.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillStreakManager> t_instance;

// A bot is a victim the bot manager keeps statistics for.
bool VictimIsBot(const std::string& name) {
    kx_AIMananger* bots = kx_AIMananger::Instance();
    return bots && bots->GetBotStatistics(name) != nullptr;
}
}  // namespace

kx_KillStreakManager* kx_KillStreakManager::Instance() { return FindCachedInScene(t_instance); }

void kx_KillStreakManager::OnEnable() {
    kx_Behaviour::OnEnable();
    kx_EventHandler::onLocalKill.Add(this, [this](const KillInfo& kill) { OnLocalKill(kill); });
    // The streak ends at the local death, whichever of the two comes first (the health raises
    // the local death just before the death's fact).
    kx_EventHandler::onLocalPlayerDeath.Add(this, [this] { ResetStreak(); });
    kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::KillStreak, [this](const PlayerDied& death) {
        // When the local death came first, count and queue are already empty, so this second
        // notice does not hide the banner again.
        if (death.local && (currentStreak != 0 || !queue_.empty())) ResetStreak();
    });
}

void kx_KillStreakManager::OnDisable() {
    kx_EventHandler::onLocalKill.RemoveAll(this);
    kx_EventHandler::onLocalPlayerDeath.RemoveAll(this);
    kx_EventHandler::onPlayerDied.RemoveAll(this);
    kx_Behaviour::OnDisable();
}

void kx_KillStreakManager::OnLocalKill(const KillInfo& kill) {
    ++currentStreak;
    const kx_KillNotifierData* settings = kx_KillNotifierData::Instance();
    std::optional<KillStreakInfo> entry = settings ? settings->GetKillStreakInfo(currentStreak) : std::nullopt;
    // A count without an entry, or with one marked Skip, stays counted but gives no score, banner
    // or handler call.
    if (!entry || entry->Skip) return;
    entry->info = kill;
    entry->killID = currentStreak;
    if (entry->ExtraScore > 0) {
        const kx_GameData* data = kx_GameData::Instance();
        // Extra score is withheld only when bots count for less and the victim is a bot; without
        // game data it is paid.
        const bool countsLess =
            data && data->howConsiderBotsEliminations != BotKillConsideration::SameAsRealPlayers && VictimIsBot(kill.Killed);
        if (!countsLess) kx_Extensions::PostScore(kx_RoomNetwork::LocalPlayer(), entry->ExtraScore);
    }
    queue_.push_back(std::move(*entry));
    // The size is 1 only if the queue was empty before this kill; a second kill while one banner
    // still waits makes it 2 and does not call Show again.
    if (queue_.size() <= 1)
        if (kx_KillNotifier* notifier = kx_KillNotifier::Instance()) notifier->Show();
    if (auto* handler = Addon::KillStreak::kx_KillStreakHandler::Instance()) handler->OnNewKill(currentStreak);
}

std::optional<KillStreakInfo> kx_KillStreakManager::GetQueueNotifier() {
    if (queue_.empty()) return std::nullopt;
    KillStreakInfo next = std::move(queue_.front());
    queue_.pop_front();
    return next;
}

void kx_KillStreakManager::ResetStreak() {
    currentStreak = 0;
    // Banners of the ended streak are dropped: left queued, they would keep the next streak's from showing.
    queue_.clear();
    if (kx_KillNotifier* notifier = kx_KillNotifier::Instance()) notifier->Hide();
}

}  // namespace Vantor
