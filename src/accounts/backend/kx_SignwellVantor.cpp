/*
 * Turns the room's running kills, deaths and score into additions to the signed-in account's
 * totals. SaveLocalPlayerKDS subtracts what the previous save took, lets SendNewData add the
 * difference to the record, and uploads the resulting totals. The baseline for that subtraction is
 * thread-local and belongs to one room and one account.
 */
#include "accounts/backend/kx_SignwellVantor.h"

#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/VantorCoin.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/core/Log.h"

namespace Vantor {

namespace {

// What the last save took from the room's figures, per room and account.
struct SavedRoomFigures {
    std::string room;
    std::uint64_t account = 0;
    int kills = 0;
    int deaths = 0;
    int score = 0;
};
thread_local SavedRoomFigures t_saved;

}  // namespace

// Changes only the record in memory; the caller does the upload. One death with a score of 0 still
// adds 1 to Score.
bool kx_SignwellVantor::SendNewData(LoginUserInfo& userInfo, int kills, int deaths, int score) {
    if (kills == 0 && deaths == 0 && score == 0) return false;
    userInfo.Deaths += deaths;
    userInfo.Kills += kills;
    userInfo.Score += std::max(score, 1);
    return true;
}

void kx_SignwellVantor::SaveLocalPlayerKDS(std::function<void(bool)> callback, int overrideScore) {
    kx_DataBase* db = kx_DataBase::Instance();
    if (!db || !kx_DataBase::IsUserLogged()) {
        engine::Debug::Log("Player has to be logged in order to save data");
        return;
    }
    const engine::net::PlayerPtr local = kx_NetworkHelper::LocalPlayer();
    const int kills = local ? kx_Extensions::GetKills(local) : 0;
    const int deaths = local ? kx_Extensions::GetDeaths(local) : 0;
    const int roomScore = local ? kx_Extensions::GetPlayerScore(local) : 0;
    const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
    const std::string roomName = room ? room->name() : std::string();
    // The baseline starts again from zero for another room or account, and also when a counter has
    // dropped, since the room's figures must then have restarted. With 5 kills saved and 2 now,
    // the gain is 2; with 7 now, it is also 2, measured from 5.
    if (t_saved.room != roomName || t_saved.account != kx_DataBase::AccountGeneration() || kills < t_saved.kills ||
        deaths < t_saved.deaths)
        t_saved = {roomName, kx_DataBase::AccountGeneration(), 0, 0, 0};
    const int gainedKills = kills - t_saved.kills;
    const int gainedDeaths = deaths - t_saved.deaths;
    const int score = overrideScore == -1 ? roomScore - t_saved.score : overrideScore;
    // The baseline moves on before the upload and whatever its outcome. The gain is by then in the
    // record, and totals are sent rather than differences, so a later save carries it too.
    t_saved.kills = kills;
    t_saved.deaths = deaths;
    t_saved.score = roomScore;
    LoginUserInfo& user = *db->LocalUser;
    // The callback is not called when nothing was gained, nor when nobody is logged in, so callers
    // must not wait for it.
    if (!SendNewData(user, gainedKills, gainedDeaths, score)) return;
    SignwellUpdateFields fields;
    fields.AddField("kills", user.Kills);
    fields.AddField("deaths", user.Deaths);
    fields.AddField("score", user.Score);
    db->UpdateUserData(fields, std::move(callback));
}

void kx_SignwellVantor::SaveFriendList(const std::string& friends, std::function<void(bool)> callback) {
    if (kx_DataBase* db = kx_DataBase::Instance()) db->SaveValue("friends", friends, std::move(callback), true);
}

// Initial amounts of 100 and 5 give "100&5"; without a coin list the text is empty.
std::string kx_SignwellVantor::GetLocalUserInitialCoins() {
    std::string text;
    if (const std::vector<VantorCoin>* coins = kx_Vantor::Coins::GetAllCoins()) {
        for (std::size_t i = 0; i < coins->size(); ++i) {
            if (i > 0) text += "&";
            text += std::to_string((*coins)[i].InitialCoins);
        }
    }
    return text;
}

}  // namespace Vantor
