// The facade's local-player paths that read the signed-in account: the nickname behind the clan
// tag and the all-time score.
#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_RoomNetwork.h"

namespace Vantor {

std::string kx_Vantor::LocalPlayer::FullNickName() {
    const std::string nick = kx_RoomNetwork::NickName();
    auto user = kx_DataBase::LocalUserInstance();
    if (user && user->HaveAClan()) return user->Clan->_clanTagPrefix + " " + nick;
    return nick;
}

int kx_Vantor::LocalPlayer::Stats::GetAllTimeScore() {
    auto user = kx_DataBase::LocalUserInstance();
    return kx_DataBase::IsUserLogged() && user ? user->Score : 0;
}

}  // namespace Vantor
