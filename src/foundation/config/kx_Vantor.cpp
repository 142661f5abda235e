#include "foundation/config/kx_Vantor.h"

#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/flow/kx_GameManager.h"
#include "match/room/kx_RoomMenu.h"
#include "platform/prefs/PlayerPrefs.h"
#include "player/camera/kx_CameraRayBase.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"
#include "progression/ranks/CompetitiveStaticData.h"

namespace Vantor {

thread_local float kx_Vantor::MusicVolume = 1.0f;
thread_local int kx_Vantor::LocalPlayer::ViewID = 0;
thread_local std::shared_ptr<VantorPlayer> kx_Vantor::LocalPlayer::VantorActor;
thread_local Team kx_Vantor::LocalPlayer::Team = Team::None;

kx_RuntimeSettingsProfile* kx_Vantor::Settings() {
    kx_GameData* data = kx_GameData::Instance();
    return data ? &data->RuntimeSettings() : nullptr;
}

kx_PlayerReferences* kx_Vantor::LocalPlayerReferences() {
    kx_GameManager* gm = kx_GameManager::Instance();
    return gm ? gm->LocalPlayerReferences.get() : nullptr;
}

std::uint8_t kx_Vantor::LocalPlayer::AddCameraRayDetection(const DetecableInfo& info) {
    kx_PlayerReferences* hub = LocalPlayerReferences();
    kx_CameraRayBase* ray = hub ? hub->cameraRay.get() : nullptr;
    return ray ? ray->AddTrigger(info) : 0;
}

void kx_Vantor::LocalPlayer::RemoveCameraDetection(const DetecableInfo& info) {
    kx_PlayerReferences* hub = LocalPlayerReferences();
    if (kx_CameraRayBase* ray = hub ? hub->cameraRay.get() : nullptr) ray->RemoveTrigger(info);
}

bool kx_Vantor::LocalPlayer::Suicide(bool increaseWarnings) {
    if (!kx_RoomNetwork::InRoom()) return false;
    kx_PlayerReferences* hub = LocalPlayerReferences();
    kx_PlayerHealthManagerBase* health = hub ? hub->playerHealthManager.get() : nullptr;
    if (!health || !health->Suicide()) return false;
    kx_UtilityHelper::LockCursor(true);
    if (increaseWarnings) ++kx_GameManager::SuicideCount;
    const kx_GameData* data = kx_GameData::Instance();
    const int limit = data ? data->maxSuicideAttempts : 3;
    if (kx_GameManager::SuicideCount <= limit) return true;
    SetIsAlive(false);
    kx_UtilityHelper::LockCursor(false);
    engine::PlayerPrefs::SetInt("MaxSuicide", 1);
    CompetitiveStaticData::OnLeftRoom();
    if (kx_RoomMenu* menu = kx_RoomMenu::Instance())
        menu->LeaveRoom(true);
    else
        kx_RoomNetwork::LeaveRoom();
    return true;
}

bool kx_Vantor::LocalPlayer::IsAlive() { return VantorActor && VantorActor->isAlive; }

void kx_Vantor::LocalPlayer::SetIsAlive(bool alive) {
    if (VantorActor) VantorActor->isAlive = alive;
}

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

void kx_Vantor::Network::SendNetworkCall(std::uint8_t code, const engine::net::NetHashtable& data) {
    if (auto* facade = kx_RoomNetwork::Instance())
        facade->SendDataOverNetwork(code, data);
    else
        engine::Debug::LogWarningFormat("Custom event {0} was not sent: there is no network facade.",
                                        static_cast<int>(code));
}

const VantorCoin* kx_Vantor::Coins::GetCoinData(int coinID) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || coinID < 0 || coinID >= static_cast<int>(data->gameCoins.size())) return nullptr;
    return &data->gameCoins[static_cast<std::size_t>(coinID)];
}

int kx_Vantor::Coins::GetIndexOfCoin(const VantorCoin& coin) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return -1;
    for (std::size_t i = 0; i < data->gameCoins.size(); ++i)
        if (data->gameCoins[i].CoinName == coin.CoinName) return static_cast<int>(i);
    return -1;
}

const std::vector<VantorCoin>* kx_Vantor::Coins::GetAllCoins() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? &data->gameCoins : nullptr;
}

bool kx_Vantor::GameData::UsingWaitingRoom() {
    const kx_GameData* data = kx_GameData::Instance();
    return data && data->lobbyJoinMethod == LobbyJoinMethod::WaitingRoom;
}

}  // namespace Vantor
