/*
 * Gives callers static access to the local player's state, the settings, the coins and the network
 * call. The view id, music volume, actor and team are thread-local, so each thread sees its own
 * copy. The other functions fetch the game data or network instance on each call and return null,
 * -1 or false, or log a warning, when it is absent.
 */
#include "foundation/config/kx_Vantor.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/net/VantorPlayer.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/core/Log.h"

namespace Vantor {

namespace {
// -1: no local player yet (a damage record's actor view id starts at 0).
thread_local int t_localViewID = -1;
}  // namespace

thread_local float kx_Vantor::MusicVolume = 1.0f;
thread_local std::shared_ptr<VantorPlayer> kx_Vantor::LocalPlayer::VantorActor;
thread_local Team kx_Vantor::LocalPlayer::Team = Team::None;

int kx_Vantor::LocalPlayer::ViewID() { return t_localViewID; }
void kx_Vantor::LocalPlayer::SetViewID(int viewID) { t_localViewID = viewID; }

kx_RuntimeSettingsProfile* kx_Vantor::Settings() {
    kx_GameData* data = kx_GameData::Instance();
    return data ? &data->RuntimeSettings() : nullptr;
}

bool kx_Vantor::LocalPlayer::IsAlive() { return VantorActor && VantorActor->isAlive; }

void kx_Vantor::LocalPlayer::SetIsAlive(bool alive) {
    // Without an actor the change is dropped, and IsAlive keeps returning false.
    if (VantorActor) VantorActor->isAlive = alive;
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
    // With 3 coins, ids 0 to 2 are valid. The returned pointer refers into gameCoins, so it must
    // not be kept across a change to that list.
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
