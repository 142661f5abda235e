/*
 * Fills one player row of the waiting room and carries out its buttons. SetInfo stores the player
 * and draws everything; UpdateState later redraws only the ready mark from the waiting room's
 * list. The add-friend part reads its player through the row on the same object, so the row must
 * have been given its player before Start for the button to be offered.
 */
#include "match/waitingroom/kx_WaitingPlayerUI.h"

#include "community/friends/kx_FriendListBase.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/ui/HudIcons.h"
#include "match/waitingroom/kx_WaitingRoomBase.h"
#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"
#include "progression/levels/kx_LevelManager.h"

namespace Vantor {

using engine::net::Network;

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* go = object.get()) go->SetActive(shown);
}
}  // namespace

void kx_WaitingPlayerUI::SetInfo(const engine::net::PlayerPtr& player) {
    ThisPlayer = player;
    // A null player is still stored, so GetPlayer() returns null, but the row keeps what it last
    // showed.
    if (!player) return;
    if (NameText) NameText->SetText(kx_Extensions::NickNameAndRole(player));
    if (TeamColorImg) TeamColorImg->SetColor(kx_Extensions::GetTeamColor(kx_Extensions::GetPlayerTeam(player), 1));
    SetShown(MasterClientUI, player->isMasterClient());
    const kx_GameData* data = kx_GameData::Instance();
    // Needs all four: the setting, a remote player in the row, and the local client being master.
    // A master looking at their own row sees no button.
    SetShown(KickButton, data && data->MasterCanKickPlayers && !player->isLocal() && Network().IsMasterClient());
    UpdateState();
    const kx_LevelManager* levels = kx_LevelManager::Instance();
    const LevelInfo* level = levels ? levels->GetPlayerLevelInfo(player) : nullptr;
    if (engine::ui::Image* icon = LevelImg.get()) {
        // The icon is hidden when no level is found, so a reused row does not keep the previous
        // player's icon.
        icon->gameObject()->SetActive(level != nullptr);
        if (level) icon->SetSprite(HudIcons::Named(level->Icon));
    }
}

void kx_WaitingPlayerUI::UpdateState() {
    const kx_WaitingRoomBase* room = kx_WaitingRoomBase::Instance();
    SetShown(ReadyUI, room && ThisPlayer && room->IsPlayerReady(ThisPlayer));
}

void kx_WaitingPlayerUI::KickThis() {
    // Checked again at the click, because the master role can move to another client after the
    // button was drawn.
    if (!Network().IsMasterClient()) {
        engine::Debug::LogWarning("Only the master client can remove a player from the room.");
        return;
    }
    if (ThisPlayer && !ThisPlayer->isLocal()) Network().CloseConnection(ThisPlayer);
}

void kx_WaitingPlayerUIPro::OnEnable() {
    WaitingUI = GetComponent<kx_WaitingPlayerUIBase>();
    // Hidden until Start has checked the friend list and the row's player.
    if (engine::GameObject* button = AddFriendButton.get()) button->SetActive(false);
}

void kx_WaitingPlayerUIPro::Start() {
    const kx_FriendListBase* friends = kx_FriendListBase::Instance();
    const kx_WaitingPlayerUIBase* row = WaitingUI.get();
    const engine::net::PlayerPtr player = row ? row->GetPlayer() : nullptr;
    // Not offered for the local player, for an existing friend, or once the friend list is full.
    const bool offer = friends && player && friends->CanAddMoreFriends() && !player->isLocal() &&
                       !friends->IsPlayerFriend(player->nickName());
    if (engine::GameObject* button = AddFriendButton.get()) button->SetActive(offer);
}

void kx_WaitingPlayerUIPro::AddFriend() {
    kx_FriendListBase* friends = kx_FriendListBase::Instance();
    const kx_WaitingPlayerUIBase* row = WaitingUI.get();
    const engine::net::PlayerPtr player = row ? row->GetPlayer() : nullptr;
    if (!friends || !player) return;
    friends->AddFriend(player->nickName());
    // Hiding the button at once prevents a second request for the same name.
    if (engine::GameObject* button = AddFriendButton.get()) button->SetActive(false);
}

}  // namespace Vantor
