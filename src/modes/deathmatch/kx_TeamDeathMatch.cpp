/*
 * Keeps a team deathmatch's score and ends its round. A kill or point goes into the shared team
 * scores, and the room property update that follows brings both totals back through CheckScores,
 * which redraws them and compares them with the goal. The winner is read from the same scores when
 * time finishes, so no result is stored here.
 */
#include "modes/deathmatch/kx_TeamDeathMatch.h"

#include <string>

#include "foundation/config/kx_Vantor.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/TeamScores.h"
#include "modes/deathmatch/kx_TeamDeathMatchUI.h"

namespace Vantor {

using GameModes::TeamDeathMatch::kx_TeamDeathMatchUI;

void kx_TeamDeathMatch::Awake() {
    kx_NetworkHelper::Awake();
    // Outside a room nothing is claimed and the display is left as it is.
    if (!isConnected() || !engine::net::Network().InRoom()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    claimed_ = manager && manager->IsGameMode(GameMode::TDM, this);
    kx_TeamDeathMatchUI* ui = kx_TeamDeathMatchUI::Instance();
    if (!claimed_) {
        if (ui) ui->Hide();
        return;
    }
    // Only the mode the room plays names itself.
    engine::Debug::Log("Team Death Match");
    manager->SetGameState(MatchState::Starting);
    if (ui) ui->ShowUp();
}

Team kx_TeamDeathMatch::GetWinnerTeam() const {
    return TeamScores::Leader();
}

void kx_TeamDeathMatch::OnLocalPlayerKill() {
    TeamScores::AddPoint(kx_Vantor::LocalPlayer::Team);
}

void kx_TeamDeathMatch::OnLocalPoint(int /*points*/, Team team) {
    // One point whatever the caller asks: a kill is worth one.
    TeamScores::AddPoint(team);
}

void kx_TeamDeathMatch::OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) {
    // Room updates that leave the scores alone stop here, so they cause no redraw and no goal
    // check.
    if (!TeamScores::Touched(changed)) return;
    int team1 = 0, team2 = 0;
    TeamScores::Read(team1, team2);
    CheckScores(team1, team2);
}

void kx_TeamDeathMatch::CheckScores(int team1, int team2) {
    // The display comes before the early returns, so scores still show offline or before the room
    // info has arrived.
    if (kx_TeamDeathMatchUI* ui = kx_TeamDeathMatchUI::Instance()) ui->SetScores(team1, team2);
    if (kx_RoomNetwork::OfflineMode()) return;
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    if (!settings || !settings->RoomInfoFetched) return;
    // A room without a score goal (0) plays to the time limit: every score would reach it.
    const int goal = settings->CurrentRoomInfo.goal;
    // With a goal of 50, scores of 50 and 48 finish the round; a total that jumps past 50 does
    // too.
    if (goal > 0 && (goal <= team1 || goal <= team2))
        if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance())
            timer->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameModeLogic);
}

void kx_TeamDeathMatch::OnFinishTime(bool /*gameOver*/) {
    const Team winner = GetWinnerTeam();
    // A tie makes the winner None and gives the no-winner text; offline play gives it whatever the
    // scores.
    const std::string text = kx_RoomNetwork::OfflineMode() || winner == Team::None
                                 ? std::string(kx_GameTexts::NoOneWonName)
                                 : kx_Extensions::GetTeamName(winner);
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->Show(text, false);
}

bool kx_TeamDeathMatch::isLocalPlayerWinner() const { return GetWinnerTeam() == kx_Vantor::LocalPlayer::Team; }

}  // namespace Vantor
