/*
 * Counts the local player's match in a small key/value list fed by event listeners, then settles
 * it with the view and the account at each collection. The listeners live from OnEnable to
 * OnDisable, while the counters outlast both. CollectData closes the time span, lets resumeUI work
 * on this object and then saves, in that order, because the save reads its totals back from the
 * same list. The saved amounts are remembered, so repeated collections pay only differences.
 */
#include "match/endscreen/kx_GameResumePro.h"

#include <cmath>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellVantor.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "progression/levels/kx_LevelManager.h"
#include "progression/missions/MissionsData.h"

namespace Vantor::Addon::GameResumePro {

int kx_GameResumePro::ClockSeconds() { return static_cast<int>(engine::Time::time()); }

void kx_GameResumePro::OnEnable() {
    kx_HudEvents::onResumeScreen.Raise(this);
    killId_ = kx_EventHandler::onLocalKill.Add(this, [this](const KillInfo& kill) {
        // Kills by anyone else are ignored, for the mission record as well. The key prefixes keep
        // weapon and victim counts apart in the one list.
        if (kill.Killer != kx_NetworkHelper::LocalName()) return;
        SetStat("kw-" + kill.KillMethod, 1);
        SetStat("kp-" + kill.Killed, 1);
        if (kill.byHeadShot) SetStat("hs", 1);
        MissionsData::AddKillInfo(kill);
    });
    fireId_ = kx_EventHandler::onLocalPlayerFire.Add(this, [this](int) { SetStat("bf", 1); });
    hitId_ = kx_EventHandler::onLocalPlayerHitEnemy.Add(this, [this](const VantorHitData&) { SetStat("hits", 1); });
    spawnId_ = kx_EventHandler::onLocalPlayerSpawn.Add(this, [this] {
        // SetStat adds to what is there, so the start values may be written only once: spawns at
        // 30 and 90 would otherwise leave a start time of 120.
        if (firstSpawn) return;
        SetStat("start-time", ClockSeconds());
        SetStat("start-score", kx_LevelManager::GetRuntimeLocalScore());
        firstSpawn = true;
    });
    if (resumeUI) resumeUI->gameObject()->SetActive(false);
}

// Only the listeners go. stats and firstSpawn stay, so enabling the object again continues the
// same count and keeps the first start time.
void kx_GameResumePro::OnDisable() {
    kx_EventHandler::onLocalKill.Remove(killId_);
    kx_EventHandler::onLocalPlayerFire.Remove(fireId_);
    kx_EventHandler::onLocalPlayerHitEnemy.Remove(hitId_);
    kx_EventHandler::onLocalPlayerSpawn.Remove(spawnId_);
}

// Adds to an existing entry instead of replacing it, and creates the entry on first use: two calls
// with ("hs", 1) leave 2.
void kx_GameResumePro::SetStat(const std::string& key, int value) {
    for (StatPropertie& entry : stats)
        if (entry.Key == key) {
            entry.Value += value;
            return;
        }
    stats.push_back({key, value});
}

// Each call is cut to a whole number before adding, so 2.9 adds 2, and two calls with 0.5 add
// nothing.
void kx_GameResumePro::SetStat(const std::string& key, float value) { SetStat(key, static_cast<int>(value)); }

// An unknown key reads as 0, the same as a counter that was never raised.
int kx_GameResumePro::GetStat(const std::string& key) const {
    for (const StatPropertie& entry : stats)
        if (entry.Key == key) return entry.Value;
    return 0;
}

void kx_GameResumePro::CollectData() {
    // Each collection adds the time since the previous one (the first, since the first spawn), so a
    // match of several rounds counts every second once.
    const int now = ClockSeconds();
    // -1 marks that no collection has happened yet. With a first spawn at 20 and collections at
    // 200 and 500, the steps are 180 and 300, together 480.
    const int from = lastCollectTime_ >= 0 ? lastCollectTime_ : GetStat("start-time");
    SetStat("play-time", now - from);
    lastCollectTime_ = now;
    if (resumeUI) resumeUI->FetchData(*this);
    SavePlayerData();
}

void kx_GameResumePro::SavePlayerData() {
    const int xp = GetStat("total-score-gained");
    const int coins = GetStat("total-coins-gained");
    kx_DataBase* db = kx_DataBase::Instance();
    // Returns before the saved amounts move, so without a database the gain stays open and is
    // included in the next successful save.
    if (!db) return;
    // A later collection of the same match saves only what was gained since the previous one.
    const int newXP = xp - savedXP_;
    // If the totals go from 300 XP and 10 coins to 500 XP and 10 coins, the second save carries
    // 200 XP and skips the coin call.
    const int newCoins = coins - savedCoins_;
    savedXP_ = xp;
    savedCoins_ = coins;
    kx_SignwellVantor::SaveLocalPlayerKDS({}, newXP);
    db->StopAndSaveTime();
    if (newCoins > 0) {
        const kx_GameData* data = kx_GameData::Instance();
        db->SaveNewCoins(newCoins, data ? data->VirtualCoins.XPCoin : 0);
    }
    db->SetClanScore(newXP);
}

void kx_GameResumePro::Show() {
    if (resumeUI) resumeUI->Show();
}

}  // namespace Vantor::Addon::GameResumePro
