/*
 * Turns the finished match's counters into the results screen and then takes the player back to
 * the lobby. FetchData comes first: it takes over the fetcher's countdown length, fills the labels
 * and rows through CalculateStats and FindMVP, and feeds quests, achievements, missions, ranking
 * and the battle pass. Show then makes the screen visible and starts the one-second countdown. The
 * countdown and the continue button both end in LoadLobby, which acts once per screen object.
 * Weapon and player counts are found among the fetcher's stats by key prefix.
 */
#include "match/endscreen/kx_GameResumeProUI.h"

#include "match/endscreen/EndScreenStats.h"

#include <cmath>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/lobby/zt_OfflineModeManager.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "match/endscreen/kx_GameResumePro.h"
#include "match/flow/kx_GameManager.h"
#include "match/hud/HudIcons.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/bots/kx_AIMananger.h"
#include "platform/core/Templates.h"
#include "platform/render/Sprite.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Format.h"
#include "progression/achievements/zt_GooglePlayAchievement.h"
#include "progression/battlepass/BattlePassData.h"
#include "progression/levels/kx_LevelManager.h"
#include "progression/missions/MissionsData.h"
#include "progression/quests/zt_InGameQuestData.h"
#include "progression/ranks/CompetitiveData.h"

namespace Vantor::Addon::GameResumePro {

namespace {

engine::net::PlayerPtr Local() { return kx_NetworkHelper::LocalPlayer(); }
int LocalKills() { return Local() ? kx_Extensions::GetKills(Local()) : 0; }

bool LocalIsWinner() {
    const kx_GameManager* manager = kx_GameManager::Instance();
    return manager && manager->isLocalPlayerWinner();
}

// The first "prefix" entry with the greatest count (a later one must be strictly greater); its key
// without the prefix, or empty.
std::string MostCounted(const std::vector<kx_GameResumePro::StatPropertie>& stats, const std::string& prefix) {
    std::string best;
    int bestCount = 0;
    bool found = false;
    for (const auto& entry : stats) {
        if (entry.Key.rfind(prefix, 0) != 0) continue;
        // The found flag lets the first match win even with a count of 0 or less. With kw-A and
        // kw-B both at 3 the result stays A.
        if (!found || entry.Value > bestCount) {
            found = true;
            bestCount = entry.Value;
            best = entry.Key.substr(prefix.size());
        }
    }
    return best;
}

bool HasPrefix(const std::vector<kx_GameResumePro::StatPropertie>& stats, const std::string& prefix) {
    for (const auto& entry : stats)
        if (entry.Key.rfind(prefix, 0) == 0) return true;
    return false;
}

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* live = label.get()) live->SetText(text);
}

}  // namespace

void kx_GameResumeProUI::Awake() {
    // InvokeRepeating in Show names the method by this string, so both spellings must stay equal.
    RegisterMethod("AutoLoadLobby", [this] { AutoLoadLobby(); });
}

// Figures ----------------------------------------------------------------------------------

float kx_GameResumeProUI::KDRatio(int kills, int deaths) {
    // Without a kill the ratio is the deaths made negative, so 0 kills and 3 deaths give -3.
    // Otherwise 6 kills and 4 deaths give 1.5, and 5 kills without a death give 5, which avoids
    // dividing by zero.
    if (kills <= 0) return static_cast<float>(-deaths);
    if (deaths >= 1) return static_cast<float>(kills) / static_cast<float>(deaths);
    return static_cast<float>(kills);
}

int kx_GameResumeProUI::GetScorePerTimePlayed(int playTime) {
    const kx_GameData* data = kx_GameData::Instance();
    // Without game data one unit of play time is worth 3, so 60 units give 180; a rate of zero or
    // less gives nothing.
    const int perSecond = data ? data->ScoreReward.ScorePerTimePlayed : 3;
    return perSecond > 0 ? perSecond * playTime : 0;
}

int kx_GameResumeProUI::GetCoinsPerScore(int xp) {
    const kx_GameData* data = kx_GameData::Instance();
    const int coinValue = data ? data->VirtualCoins.CoinScoreValue : 1000;
    if (xp < 1 || coinValue < 1 || xp < coinValue) return 0;
    // Multiplying before the integer division keeps part of a step: with a coin value of 1000,
    // 1500 XP gives 22500 / 1000 = 22 coins and 1000 gives 15, while 999 was already turned away
    // above.
    return xp * 15 / coinValue;
}

float kx_GameResumeProUI::Accuracy(int hits, int shots) {
    if (hits < 1 || shots < 1) return 0;
    return static_cast<float>(hits) / static_cast<float>(shots) * 100.0f;
}

float kx_GameResumeProUI::HeadshotRate(int headshots, int hits) {
    if (hits < 1 || headshots < 1) return 0;
    return static_cast<float>(headshots) / static_cast<float>(hits) * 100.0f;
}

std::string kx_GameResumeProUI::OneDecimal(float value) { return engine::Format("{0:0.0}", value); }

kx_GameResumeProUI::MVPPlayers kx_GameResumeProUI::PickMVP(const std::vector<MVPPlayers>& candidates) {
    MVPPlayers best;
    bool found = false;
    // The first candidate is taken whatever its score, so a negative score can win too. Scores 5,
    // 8, 8 pick the third; an empty list returns an empty name with score 0.
    for (const MVPPlayers& candidate : candidates)
        if (!found || candidate.score >= best.score) {
            best = candidate;
            found = true;
        }
    return best;
}

// Collection ---------------------------------------------------------------------------------

void kx_GameResumeProUI::FetchData(kx_GameResumePro& fetcher) {
    resumeFetcher = &fetcher;
    // Show counts this value down, so the fetch has to come before Show, or the countdown starts
    // from whatever the field held.
    returnLobby = fetcher.returnToLobbyIn;
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    if (settings) {
        const GameModeSettings* mode = kx_Extensions::GetModeInfo(settings->CurrentGameMode());
        SetText(matchInfoText, (mode ? mode->ModeName : std::string()) + " | " + settings->CurrentRoomInfo.mapName);
    }
    CalculateStats(fetcher);

    if (HasPrefix(fetcher.stats, "kw-") && bestWeaponIcon) {
        const kx_GameData* data = kx_GameData::Instance();
        // The id is also -1 without game data, so the test below guards both the use of data and
        // the array index.
        const int id = data ? data->GetWeaponID(MostCounted(fetcher.stats, "kw-")) : -1;
        if (id >= 0) bestWeaponIcon->SetSprite(HudIcons::Named(data->AllWeapons[static_cast<std::size_t>(id)].GunIcon));
    }
    // Without a weapon that killed there is no picture to show (not an empty box).
    if (bestWeaponIcon) bestWeaponIcon->gameObject()->SetActive(bestWeaponIcon->sprite() != nullptr);
    SetText(adoptedPlayerText, MostCounted(fetcher.stats, "kp-"));
    const std::string mvp = FindMVP();

    if (mvp == kx_NetworkHelper::LocalName()) {
        zt_InGameQuestData::MultiTaskQuestSkipSync(4, 1);
        zt_InGameQuestData::MultiTaskQuestSkipSync(7, 1);
    }
    const GameMode mode = settings ? settings->CurrentGameMode() : GameMode::FFA;
    if (mode == GameMode::TDM) zt_InGameQuestData::MultiTaskQuestSkipSync(2, 1);
    if (mode == GameMode::FFA) zt_InGameQuestData::MultiTaskQuestSkipSync(1, 1);
    zt_InGameQuestData::MultiTaskQuestSkipSync(3, LocalKills());
    zt_InGameQuestData::MultiTaskQuestSkipSync(6, LocalKills());
    if (const kx_LevelManager* levels = kx_LevelManager::Instance()) {
        // The level ID counts from 0 and the thresholds from 1: ID 14 is level 15 and passes the
        // first test, ID 29 is level 30 and passes both.
        const int levelNumber = levels->GetLevelID() + 1;
        if (levelNumber > 14) zt_InGameQuestData::SingleTaskQuestSkipSync(5);
        if (levelNumber >= 30) zt_InGameQuestData::SingleTaskQuestSkipSync(8);
    }
    zt_InGameQuestData::SyncMetadataServer();
    if (statPrefab) statPrefab->gameObject()->SetActive(false);
}

// May run several times in a match. Score, play time and coins are therefore booked as differences
// from earlier collections, while the labels and rows are rebuilt from the current figures.
void kx_GameResumeProUI::CalculateStats(kx_GameResumePro& fetcher) {
    const engine::net::PlayerPtr local = Local();
    const int kills = StatisticsKills();
    const int deaths = local ? kx_Extensions::GetDeaths(local) : 0;
    const int score = local ? kx_Extensions::GetPlayerScore(local) : 0;
    const float kd = KDRatio(kills, deaths);
    const int playTime = fetcher.GetStat("play-time");
    const int hits = fetcher.GetStat("hits");
    const int hs = fetcher.GetStat("hs");
    const bool winner = LocalIsWinner();
    const kx_GameData* data = kx_GameData::Instance();

    // A later collection of the match (a new round) counts only the room score and the play time
    // added since the previous one; the first collection counts them whole.
    int& counted = fetcher.CountedRoomScore();
    // With 500 already counted, a score of 800 adds 300. A score below the counted one, say 200
    // after 500, is taken whole instead of giving a negative amount.
    const int newScore = score >= counted ? score - counted : score;
    counted = score;
    const int newTime = playTime - fetcher.GetStat("counted-play-time");
    // The bookings here rely on SetStat adding to the stored figure, not replacing it: play times
    // of 300 and then 500 book 300 and then 200, which sum to the 500 already counted.
    fetcher.SetStat("counted-play-time", newTime);
    const int xp =
        newScore + (winner ? (data ? data->ScoreReward.ScoreForWinMatch : 100) : 0) + GetScorePerTimePlayed(newTime);
    fetcher.SetStat("total-score-gained", xp);
    const int totalXP = fetcher.GetStat("total-score-gained");
    const float headshotRate = HeadshotRate(hs, hits);
    // Coins are worked out from the running total and reduced by those already booked, so XP too
    // small for a coin carries over to the next collection. At a coin value of 1000, totals of 600
    // and then 1200 give 0 and then 18, whereas two separate 600s would give none.
    const int coins = GetCoinsPerScore(totalXP) - fetcher.GetStat("total-coins-gained");
    fetcher.SetStat("total-coins-gained", coins);

    // Rows of an earlier collection go first, otherwise a new collection would append a second
    // set. A row may already be gone, hence the null checks.
    for (auto& row : cachedStats)
        if (engine::GameObject* go = row ? row->gameObject() : nullptr) engine::Destroy(go);
    cachedStats.clear();
    InstanceStat("Kills", kills, "");
    InstanceStat("Deaths", deaths, "");
    InstanceStat("Score", score, "");
    InstanceStat("Shots Hit", hits, "");
    InstanceStat("Head Shots", hs, "");
    InstanceStat("Time Played", playTime, "");
    InstanceStat("Total Score", totalXP + kx_LevelManager::GetSavedScore(), "");

    if (botKillInfo)
        botKillInfo->SetActive(data && data->howConsiderBotsEliminations != BotKillConsideration::SameAsRealPlayers);
    SetText(kdrText, OneDecimal(kd));
    SetText(coinsText, engine::Format("+{0}", fetcher.GetStat("total-coins-gained")));
    SetText(accuracyText, OneDecimal(Accuracy(hits, fetcher.GetStat("bf"))) + "%");
    SetText(xpText, engine::Format("+{0}", totalXP));
    SetText(headShotPercentageText, OneDecimal(headshotRate) + "%");

    Achievements(winner, fetcher);

    const CompetitiveData* competitive = CompetitiveData::Instance();
    if (competitive && competitive->IsCompetitiveMode()) {
        const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
        const engine::net::NetValue* flag = room ? room->customProperties().Find("Competitive") : nullptr;
        const kx_LevelManager* levels = kx_LevelManager::Instance();
        // A room without the flag, or with it false, leaves the ranking alone, as does a player
        // below LevelToRank: if that is 10, level ID 9 is the first to count.
        if (flag && flag->ValueOr(false) && levels && levels->GetLevelID() + 1 >= competitive->LevelToRank)
            competitive->UpdateILO(winner);
    }

    if (!kx_RoomNetwork::OfflineMode()) {
        MissionProgress progress;
        progress.Kills = LocalKills();
        progress.Wins = winner ? 1 : 0;
        progress.Headshots = hs;
        progress.PlayTime = playTime;
        progress.Map = RoomMapIndex();
        progress.WeaponKills = 0;
        MissionsData::UpdateMissionProgress(progress);
    }

    if (const BattlePassData* pass = BattlePassData::Instance()) pass->AddPassXP(pass->BaseXP);
}

// Nothing is counted for a lost match, a guest or a missing database, so both counters below are
// saved only on wins.
void kx_GameResumeProUI::Achievements(bool winner, kx_GameResumePro& /*fetcher*/) {
    if (!kx_DataBase::Instance() || kx_DataBase::IsGuest() || !winner) return;
    // Saving stops once the count reads 10, the value the second unlock tests for. The count is
    // read again afterwards so that the tests see what was just saved.
    if (zt_GooglePlayAchievement::GetGame() <= 9) zt_GooglePlayAchievement::SaveGame();
    const int wins = zt_GooglePlayAchievement::GetGame();
    // From the second win on, until the service has it: an unlock that failed once (not signed in)
    // is tried again at the next win.
    const std::string winMatch = zt_GooglePlayAchievement::GetAchievementID(AchievementKey::AchievementWinMatch);
    if (wins >= 2 && !zt_GooglePlayAchievement::IsAchievementUnlocked(winMatch))
        zt_GooglePlayAchievement::UnlockAchievement(winMatch);
    if (wins == 10)
        zt_GooglePlayAchievement::UnlockAchievement(
            zt_GooglePlayAchievement::GetAchievementID(AchievementKey::AchievementExpertSoldier));

    int sniperKills = 0;
    // Counts the recorded kills whose method is the name of a sniper weapon; the comparison is
    // exact, so both lists must spell it alike.
    if (const kx_GameData* data = kx_GameData::Instance())
        for (const auto& weapon : data->AllWeapons)
            if (weapon.Type == GunType::Sniper)
                for (const KillInfo& kill : MissionsData::KillInfos)
                    if (kill.KillMethod == weapon.Name) ++sniperKills;
    // From 20 on no more sniper kills are saved. The unlock below reads the stored count, so a
    // later win can retry it without new sniper kills.
    if (zt_GooglePlayAchievement::GetGameSniper() < 20) zt_GooglePlayAchievement::SaveGameSniper(sniperKills);
    const std::string sharpshooter =
        zt_GooglePlayAchievement::GetAchievementID(AchievementKey::AchievementSharpshooter);
    if (zt_GooglePlayAchievement::GetGameSniper() >= 20 &&
        !zt_GooglePlayAchievement::IsAchievementUnlocked(sharpshooter))
        zt_GooglePlayAchievement::UnlockAchievement(sharpshooter);
}

std::string kx_GameResumeProUI::FindMVP() {
    std::vector<MVPPlayers> candidates;
    // Bots go in before players because PickMVP prefers the later of equal scores: a bot and a
    // player both at 40 make the player the MVP.
    if (const kx_AIMananger* bots = kx_AIMananger::Instance())
        for (const auto& bot : bots->BotsStatistics) candidates.push_back({bot.Name, bot.Score});
    for (const engine::net::PlayerPtr& player : engine::net::Network().PlayerList())
        if (player) candidates.push_back({player->nickName(), kx_Extensions::GetPlayerScore(player)});
    const MVPPlayers mvp = PickMVP(candidates);
    SetText(mvpPlayerText, mvp.name);
    return mvp.name;
}

// A missing template, a failed copy or a copy without the row component ends quietly with no
// figure written. Finished rows are cached so that CalculateStats can destroy them at the next
// collection.
void kx_GameResumeProUI::InstanceStat(const std::string& statName, int value, const std::string& tag) {
    if (statTemplate.empty()) return;
    engine::GameObject* copy = engine::Templates::Instantiate(statTemplate, statPanel.get(), false);
    if (!copy) return;
    copy->SetActive(true);
    auto* row = copy->GetComponent<kx_GameResumeProStat>();
    if (!row) return;
    row->SetStat(statName, std::to_string(value), tag);
    cachedStats.emplace_back(row);
}

// Showing and leaving ------------------------------------------------------------------------

void kx_GameResumeProUI::ChangeWindow(int windowID) {
    // All windows are hidden first, so an index out of range or an empty slot leaves none open.
    for (auto& window : windows)
        if (window) window->SetActive(false);
    if (windowID >= 0 && windowID < static_cast<int>(windows.size()) && windows[static_cast<std::size_t>(windowID)])
        windows[static_cast<std::size_t>(windowID)]->SetActive(true);
}

void kx_GameResumeProUI::Show() {
    ChangeWindow(0);
    if (levelProgressUI) levelProgressUI->SetActive(false);
    gameObject()->SetActive(true);
    // Switched off before the screen is activated and on after it, so that this part is turned on
    // with the screen already active.
    if (levelProgressUI) levelProgressUI->SetActive(true);
    if (statsUI) statsUI->SetActive(false);
    engine::Ref<kx_GameResumeProUI> self(this);
    if (resumeProProgress) {
        resumeProProgress->Show([self] {
            if (self && self->statsUI) self->statsUI->SetActive(true);
        });
    } else if (statsUI) {
        statsUI->SetActive(true);
    }
    // The direct call shows a number at once: from 10 the label starts at 9, and 0 is reached nine
    // seconds later. Starting from 1 it requests the lobby right here, and the check below then
    // avoids starting a timer after LoadLobby has cancelled them.
    AutoLoadLobby();
    if (lobbyRequests_ == 0) InvokeRepeating("AutoLoadLobby", 1, 1);
}

void kx_GameResumeProUI::AutoLoadLobby() {
    returnLobby -= 1;
    SetText(nextRoundCountText, engine::Format("RETURN TO LOBBY IN {0}", returnLobby));
    if (returnLobby > 0) return;
    SetButtonsInteractable(false);
    LoadLobby();
}

void kx_GameResumeProUI::LoadAdLobby() {
    SetButtonsInteractable(false);
    LoadLobby();
}

void kx_GameResumeProUI::SetButtonsInteractable(bool interactable) {
    if (continueButton) continueButton->SetInteractable(interactable);
    if (shareButton) shareButton->SetInteractable(interactable);
}

void kx_GameResumeProUI::LoadLobby() {
    // The lobby is requested once: the countdown and the continue button may both get here.
    if (lobbyRequests_ > 0) return;
    ++lobbyRequests_;
    engine::Debug::Log("Avatar Data Cleared...");
    // Without this the countdown would go on below zero while the lobby loads.
    CancelInvoke();
    if (loading) loading->SetActive(true);
    const std::string event(CustomAnalyticsEvents::MATCH_COMPLETED);
    // A failing analytics event is logged and swallowed so that it cannot keep the player from
    // leaving.
    try {
        CustomAnalyticsEvents::SendEvent(event);
    } catch (const std::exception&) {
        engine::Debug::LogError("FAILED TO SEND " + event + " EVENT");
    }
    if (zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode) {
        // In its room, the offline match leaves it: the room menu's left-room handling fades back to the
        // offline screen.
        if (kx_RoomNetwork::InRoom()) {
            kx_RoomNetwork::LeaveRoom();
            return;
        }
        zt_OfflineModeManager::OfflineModeRoomInfo::IsOfflineMode = false;
        kx_UtilityHelper::LoadLevel("OfflineMode");
        return;
    }
    // Leaving the room ends the work here without loading a scene; the menu scene is loaded
    // directly only when there is no connection.
    if (kx_RoomNetwork::IsConnected()) {
        kx_RoomNetwork::LeaveRoom();
        return;
    }
    const kx_GameData* data = kx_GameData::Instance();
    kx_UtilityHelper::LoadLevel(data ? data->MainMenuScene : std::string("MainMenu"));
}

}  // namespace Vantor::Addon::GameResumePro
