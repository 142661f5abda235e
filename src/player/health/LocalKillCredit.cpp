/*
 * Settles a kill by the local player: sends the feed line, posts the kill and score as the
 * credit's flags allow, then dispatches the local kill event. The line and the event go out even
 * when both flags are off.
 */
#include "player/health/LocalKillCredit.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/events/KillInfo.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"

namespace Vantor {

void CreditLocalKill(const LocalKillCredit& credit) {
    const std::string localName = kx_RoomNetwork::NickName();
    kx_KillFeedBase::SendKillLine(localName, credit.lineVictim, kx_Vantor::LocalPlayer::Team, credit.gunID,
                                  credit.headShot);
    const auto local = kx_RoomNetwork::LocalPlayer();
    if (credit.countsKill) kx_Extensions::PostKill(local, 1);
    if (credit.countsScore) {
        const kx_GameData* data = kx_GameData::Instance();
        int score = data ? data->ScoreReward.ScorePerKill : 0;
        // Sits inside the score branch, so a headshot that earns no score leaves Headshots
        // unchanged too. With rewards of 100 and 50 it posts 150; without game data it still posts
        // 0.
        if (credit.headShot) {
            if (data) score += data->ScoreReward.ScorePerHeadShot;
            if (kx_GameManager* gm = kx_GameManager::Instance()) ++gm->Headshots;
        }
        kx_Extensions::PostScore(local, score);
    }
    KillInfo kill;
    kill.Killer = localName;
    kill.Killed = credit.victim;
    kill.byHeadShot = credit.headShot;
    kill.KillMethod = credit.killMethod;
    kx_EventHandler::DispatchLocalKillEvent(kill);
}

}  // namespace Vantor
