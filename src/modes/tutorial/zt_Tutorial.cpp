/*
 * Runs the rules of the tutorial match once Awake has claimed the mode for this object. Kills and
 * points are added to TeamScores; room property changes that touch the scores are read back and
 * passed to CheckScores, which updates the display and asks the match timer to finish the round at
 * the goal. The end of the round arrives in OnFinishTime, which acts only when the stored progress
 * says the guided part is over.
 */
#include "modes/tutorial/zt_Tutorial.h"

#include <string>

#include "foundation/config/kx_Vantor.h"
#include "foundation/events/kx_AccountEvents.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/prefs/PropertiesKeys.h"
#include "foundation/prefs/TutorialProgress.h"
#include "foundation/services/CustomAnalyticsEvents.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/room/kx_RoomSettings.h"
#include "modes/TeamScores.h"
#include "modes/deathmatch/kx_TeamDeathMatchUI.h"

namespace Vantor {

using GameModes::TeamDeathMatch::kx_TeamDeathMatchUI;

void zt_Tutorial::Awake() {
    kx_NetworkHelper::Awake();
    // Returning here leaves claimed_ false, which also turns Start into a no-op.
    if (!isConnected() || !engine::net::Network().InRoom()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    claimed_ = manager && manager->IsGameMode(GameMode::Tutorial, this);
    kx_TeamDeathMatchUI* ui = kx_TeamDeathMatchUI::Instance();
    if (!claimed_) return;  // the display belongs to the mode that plays
    engine::Debug::Log("Tutorial Match");
    manager->SetGameState(MatchState::Starting);
    if (ui) ui->ShowUp();
}

void zt_Tutorial::Start() {
    if (!claimed_) return;
    // Runs after Awake has shown the score display and hides it again while the guided part is
    // still being played.
    if (kx_TeamDeathMatchUI* ui = kx_TeamDeathMatchUI::Instance()) {
        if (TutorialProgress::IsOver()) ui->ShowUp();
        else ui->Hide();
    }
}

Team zt_Tutorial::GetWinnerTeam() const {
    return TeamScores::Leader();
}

void zt_Tutorial::OnLocalPlayerKill() {
    TeamScores::AddPoint(kx_Vantor::LocalPlayer::Team);
}

void zt_Tutorial::OnLocalPoint(int /*points*/, Team team) {
    TeamScores::AddPoint(team);
}

void zt_Tutorial::OnRoomPropertiesUpdate(const engine::net::NetHashtable& changed) {
    if (!TeamScores::Touched(changed)) return;
    int team1 = 0, team2 = 0;
    TeamScores::Read(team1, team2);
    CheckScores(team1, team2);
}

void zt_Tutorial::CheckScores(int team1, int team2) {
    if (kx_TeamDeathMatchUI* ui = kx_TeamDeathMatchUI::Instance()) ui->SetScores(team1, team2);
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    // The scores are already on display at this point; only the goal check has to wait for the
    // room info, since the goal comes from it.
    if (!settings || !settings->RoomInfoFetched) return;
    const int goal = settings->CurrentRoomInfo.goal;
    // One team at the goal is enough: with a goal of 10, 9:4 returns here and 10:4 goes on. A goal
    // of 0 or less means the score does not end the round.
    if (roundFinishAsked_ || goal <= 0 || (goal > team1 && goal > team2)) return;
    // Once: later score changes of the same round end nothing more.
    roundFinishAsked_ = true;
    if (kx_MatchTimeManagerBase* timer = kx_MatchTimeManagerBase::Instance())
        timer->FinishRound(kx_MatchTimeManagerBase::RoundFinishCause::GameModeLogic);
}

void zt_Tutorial::OnFinishTime(bool /*gameOver*/) {
    // Only the test match completes the tutorial: the guided part has a time limit too.
    if (!TutorialProgress::IsOver()) return;
    // Guards the event and the account request against a second call; the finish screen below is
    // shown on each call.
    if (!finished_) {
        finished_ = true;
        // An exception from the send is swallowed so that the account is still asked to mark the
        // tutorial and the screen still appears.
        try {
            CustomAnalyticsEvents::SendEvent(CustomAnalyticsEvents::TUTORIAL_COMPLETED);
        } catch (...) {
            engine::Debug::Log("FAILED TO SEND " + std::string(CustomAnalyticsEvents::TUTORIAL_COMPLETED) + " EVENT");
        }
        kx_AccountEvents::askMarkTutorialCompleted.Raise({});
    }
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->Show(kCompletedText, false);
    engine::Debug::Log(std::string("Tutorial: ") + kCompletedText);
}

bool zt_Tutorial::isLocalPlayerWinner() const { return GetWinnerTeam() == kx_Vantor::LocalPlayer::Team; }

}  // namespace Vantor
