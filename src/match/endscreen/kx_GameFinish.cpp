/*
 * Turns the finished match into labelled numbers, saves them to the account and brings the player
 * back to the lobby. OnEnable announces the object as the resume screen; after that its owner
 * calls CollectData for the figures and saves, and Show for the panel and the timed return. The
 * static helpers hold the arithmetic and depend on their arguments alone. A missing manager, game
 * data, local player or label does not stop the collection: its figures become 0 or its text is
 * left out.
 */
#include "match/endscreen/kx_GameFinish.h"

#include <cmath>

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellVantor.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/pool/kx_StringUtility.h"
#include "match/endscreen/EndScreenStats.h"
#include "match/flow/kx_GameManager.h"
#include "platform/core/Log.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"
#include "progression/missions/MissionsData.h"

namespace Vantor {

namespace {

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* live = label.get()) live->SetText(text);
}

std::string Word(const char* english, int id, bool plural = false) {
    return engine::ToUpper(kx_Extensions::Localized(english, id, plural));
}

}  // namespace

// Integer division drops the fraction: 7 kills and 2 deaths give 3. Without deaths the kills stand
// as they are, and without kills the result is the negated deaths, so 0 kills and 3 deaths give
// -3.
int kx_GameFinish::KillDeathValue(int kills, int deaths) {
    if (kills <= 0) return -deaths;
    return deaths >= 1 ? kills / deaths : kills;
}

int kx_GameFinish::RoundSeconds(double seconds) { return static_cast<int>(std::nearbyint(seconds)); }

// The total must exceed coinScoreValue before anything is paid. With a value of 500, a total of
// 500 gives 0 and a total of 1000 gives 1000 * 15 / 500 = 30. The early return also keeps a zero
// value away from the division.
int kx_GameFinish::Coins(int total, int coinScoreValue) {
    if (total < 1 || coinScoreValue < 1 || total <= coinScoreValue) return 0;
    // Multiplying in 64 bits matters because total * 15 leaves the int range once total passes
    // about 143 million.
    return static_cast<int>(static_cast<long long>(total) * 15 / coinScoreValue);
}

// Show and CancelInvoke work with the method by name, so this string must match the one passed to
// Invoke.
void kx_GameFinish::Awake() { RegisterMethod("GoToLobby", [this] { GoToLobby(); }); }

void kx_GameFinish::OnEnable() {
    kx_HudEvents::onResumeScreen.Raise(this);
}

void kx_GameFinish::CollectData() {
    const engine::net::PlayerPtr local = kx_NetworkHelper::LocalPlayer();
    const int kills = Addon::GameResumePro::StatisticsKills();
    const int deaths = local ? kx_Extensions::GetDeaths(local) : 0;
    const int score = local ? kx_Extensions::GetPlayerScore(local) : 0;
    const kx_GameManager* manager = kx_GameManager::Instance();
    const kx_GameData* data = kx_GameData::Instance();
    const int seconds = RoundSeconds(manager ? manager->PlayedTime() : 0.0);
    const int headshots = manager ? manager->Headshots : 0;
    const bool winner = manager && manager->isLocalPlayerWinner();
    const int perSecond = data ? data->ScoreReward.ScorePerTimePlayed : 0;
    const int perHeadshot = data ? data->ScoreReward.ScorePerHeadShot : 0;
    const int timeScore = perSecond * seconds;
    const int winScore = winner && data ? data->ScoreReward.ScoreForWinMatch : 0;
    // The room score already contains the headshot points, so they are not added again. With score
    // 500, 60 s at 1 point and a win worth 200, the total is 760.
    const int total = timeScore + score + winScore;
    const int coins = Coins(total, data ? data->VirtualCoins.CoinScoreValue : 0);

    SetText(PlayerNameText, kx_RoomNetwork::NickName());
    SetText(KillsText, engine::Format("{0}: <b>{1}</b>", Word("Kills", 126), kills));
    SetText(DeathsText, engine::Format("{0}: <b>{1}</b>", Word("Death", 58, true), deaths));
    // Headshot points are taken out here because they have their own row below. A score of 500
    // with 2 headshots at 50 shows as 400 and +100, so the rows still add up to the total.
    SetText(ScoreText, engine::Format("{0}: <b>{1}</b>", Word("Score", 59), score - perHeadshot * headshots));
    SetText(WinScoreText, engine::Format(kx_Extensions::Localized("Win Score +{0}", 61), winScore));
    SetText(KDRText, engine::Format("{0}\n<size=10>KDR</size>", KillDeathValue(kills, deaths)));
    SetText(TimePlayedText, engine::Format("{0} <b>{1}</b> +{2}", Word("Time Played", 60),
                                           kx_StringUtility::GetTimeFormat(seconds), timeScore));
    SetText(HeadshotsText, engine::Format("{0} <b>{1}</b> +{2}", Word("Headshot", 16, true), headshots,
                                          perHeadshot * headshots));
    SetText(TotalScoreText, engine::Format("{0}\n<size=9>{1}</size>", total, Word("Total Score", 35)));
    SetText(CoinsText, engine::Format("+{0}\n<size=9>COINS</size>", coins));

    // Without a database the panel is still filled and only the account saves are skipped. The
    // clan gets the room score alone, without the time and win points that count towards coins.
    if (kx_DataBase* db = kx_DataBase::Instance()) {
        kx_SignwellVantor::SaveLocalPlayerKDS({}, -1);
        db->StopAndSaveTime();
        if (coins >= 1) db->SaveNewCoins(coins, data ? data->VirtualCoins.XPCoin : 0);
        db->SetClanScore(score);
    }
    // Mission progress depends on being online, not on the database, so it sits outside the block
    // above.
    if (!kx_RoomNetwork::OfflineMode()) {
        MissionProgress progress;
        progress.Kills = kills;
        progress.Wins = winner ? 1 : 0;
        progress.Headshots = headshots;
        progress.PlayTime = seconds;
        progress.Map = Addon::GameResumePro::RoomMapIndex();
        MissionsData::UpdateMissionProgress(progress);
    }
}

void kx_GameFinish::Show() {
    if (engine::GameObject* content = Content.get()) content->SetActive(true);
    // The 60 s timer starts even when Content is not set, so the player still leaves the match.
    Invoke("GoToLobby", 60);
}

void kx_GameFinish::GoToLobby() {
    engine::Debug::Log("Avatar Data Cleared...");
    // Stops the pending timer from Show, so leaving early does not trigger a second return later.
    CancelInvoke();
    if (kx_RoomNetwork::IsConnected() && kx_RoomNetwork::InRoom()) {
        // Inside a room this only asks to leave and returns without loading a scene. The direct
        // load below serves the case where there is no room to leave.
        kx_RoomNetwork::LeaveRoom(true);
        return;
    }
    const kx_GameData* data = kx_GameData::Instance();
    kx_UtilityHelper::LoadLevel(data ? data->MainMenuScene : std::string("MainMenu"));
}

}  // namespace Vantor
