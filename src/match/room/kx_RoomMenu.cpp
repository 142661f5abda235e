#include "match/room/kx_RoomMenu.h"

#include "accounts/lobby/kx_PlayerSelector.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "foundation/types/SceneSingleton.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomSettings.h"
#include "platform/text/Format.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_RoomMenu> t_instance;
}

kx_RoomMenu* kx_RoomMenu::Instance() { return FindCachedInScene(t_instance); }

void kx_RoomMenu::LeaveRoom(bool /*save*/) {
    if (kx_RoomNetwork::InRoom()) kx_RoomNetwork::LeaveRoom();
}

void kx_RoomMenu::OnAutoTeam() {
    kx_UtilityHelper::LockCursor(true);
    if (kx_GameManager* manager = kx_GameManager::Instance()) manager->IsLocalPlaying = true;
}

void kx_RoomMenu::JoinTeam(Team team) {
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    const GameMode mode = settings ? settings->CurrentGameMode() : GameMode::FFA;
    const bool oneTeam = kx_NetworkHelper::IsOneTeam(mode);
    const std::string text = oneTeam ? kx_Extensions::Localized(kx_GameTexts::JoinedInMatch, 17)
                                     : kx_Extensions::Localized(kx_GameTexts::JoinIn, 23);
    const std::string nickname = kx_NetworkHelper::LocalName();
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance()) {
        if (oneTeam)
            feed->SendMessageEvent(engine::Format("{0} {1}", nickname, text), false);
        else
            feed->SendTeamHighlightMessage(nickname, engine::Format("{0} {1}", text, kx_Extensions::GetTeamName(team)),
                                           team);
    }
    if (!kx_PlayerSelector::InMatch()) kx_UtilityHelper::LockCursor(true);
    JoinOrSpawn(team);
}

void kx_RoomMenu::JoinOrSpawn(Team team) {
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!manager) return;
    const kx_RoomSettings* settings = kx_RoomSettings::Instance();
    const GameMode mode = settings ? settings->CurrentGameMode() : GameMode::FFA;
    const GameModeSettings* info = kx_Extensions::GetModeInfo(mode);
    if (info && info->onRoundStartedSpawn == GameModeSettings::OnRoundStartedSpawn::WaitUntilRoundFinish &&
        manager->GameMatchState == MatchState::Playing) {
        if (kx_RoomMenu* menu = Instance(); menu && menu->onWaitUntilRoundFinish) menu->onWaitUntilRoundFinish(team);
        manager->SetLocalPlayerToTeam(team);
        return;
    }
    manager->SpawnPlayer(team);
}

void kx_RoomMenu::OnApplicationQuit() { isApplicationQuitting = true; }

}  // namespace Vantor
