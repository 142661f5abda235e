#include "accounts/backend/kx_SignwellVantor.h"

#include "accounts/backend/kx_DataBase.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_NetworkHelper.h"

namespace Vantor {

void kx_SignwellVantor::SaveLocalPlayerKDS(std::function<void(bool)> callback, int overrideScore) {
    kx_DataBase* db = kx_DataBase::Instance();
    if (!db || !kx_DataBase::IsUserLogged()) {
        engine::Debug::Log("Player has to be logged in order to save data");
        return;
    }
    const engine::net::PlayerPtr local = kx_NetworkHelper::LocalPlayer();
    const int kills = local ? kx_Extensions::GetKills(local) : 0;
    const int deaths = local ? kx_Extensions::GetDeaths(local) : 0;
    int score = overrideScore == -1 ? (local ? kx_Extensions::GetPlayerScore(local) : 0) : overrideScore;
    if (kills == 0 && deaths == 0 && score == 0) return;
    if (score < 2) score = 1;
    LoginUserInfo& user = *db->LocalUser;
    user.Kills += kills;
    user.Deaths += deaths;
    user.Score += score;
    db->Send({"kds", {{"kills", user.Kills}, {"deaths", user.Deaths}, {"score", user.Score}}, std::move(callback)});
}

}  // namespace Vantor
