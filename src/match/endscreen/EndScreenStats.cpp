/*
 * Works out two figures for the end-of-match screens from the live player, room and game data.
 * When something they need is absent, both functions return a plain fallback instead of failing.
 */
#include "match/endscreen/EndScreenStats.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_NetworkHelper.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/room/kx_RoomSettings.h"

namespace Vantor::Addon::GameResumePro {

int StatisticsKills() {
    const engine::net::PlayerPtr local = kx_NetworkHelper::LocalPlayer();
    int kills = local ? kx_Extensions::GetKills(local) : 0;
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || data->howConsiderBotsEliminations == BotKillConsideration::SameAsRealPlayers) return kills;
    std::any botKills;
    if (!kx_RoomSettings::TryGetMatchPersistData("bot-kills", botKills)) return kills;
    // The pointer form of any_cast yields null when the stored value is not a float, and the kills
    // then stay as they are. With 10 kills and a stored 3.0 the result is 7.
    if (const float* total = std::any_cast<float>(&botKills)) kills -= static_cast<int>(std::floor(*total));
    return std::max(kills, 0);
}

int RoomMapIndex() {
    const kx_GameData* data = kx_GameData::Instance();
    const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
    if (!data || !room) return -1;
    const engine::net::NetValue* scene = room->customProperties().Find("rLn");
    const std::string* name = scene ? scene->Get<std::string>() : nullptr;
    if (!name) return -1;
    for (std::size_t i = 0; i < data->AllScenes.size(); ++i)
        if (data->AllScenes[i].RealSceneName == *name) return static_cast<int>(i);
    return -1;
}

}  // namespace Vantor::Addon::GameResumePro
