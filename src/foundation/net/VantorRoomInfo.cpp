/*
 * Translates room settings between typed fields and the room's property table. Decode starts from
 * the defaults and overwrites a field only when its property is present with the right type, so a
 * partial table still gives a complete object. ToRoomProperties writes the same keys with the
 * types Decode expects, so the two must be changed together. The room name and player limit travel
 * outside the table.
 */
#include "foundation/net/VantorRoomInfo.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/prefs/PropertiesKeys.h"

namespace Vantor {

using engine::net::NetHashtable;
using engine::net::NetValue;
using PK = PropertiesKeys;

namespace {

template <class T>
void Read(const NetHashtable& props, const char* key, T& out, const std::string& room) {
    const NetValue* v = props.Find(key);
    const T* typed = v ? v->Get<T>() : nullptr;
    if (typed) {
        out = *typed;
        return;
    }
    engine::Debug::LogWarningFormat("Room {0}: property {1} is {2}.", room, key, v ? "of the wrong type" : "missing");
}

// Reads through an std::int32_t, the type stored in the table, since Read asks for exactly the
// type of its output; a failed read returns fallback.
std::int32_t ReadInt(const NetHashtable& props, const char* key, std::int32_t fallback, const std::string& room) {
    std::int32_t value = fallback;
    Read(props, key, value, room);
    return value;
}

}  // namespace

VantorRoomInfo::VantorRoomInfo(const engine::net::RoomPtr& r) {
    if (r) *this = Decode(r->name(), r->maxPlayers(), r->customProperties());
    // Assigned after Decode, whose result replaces the whole object, room included.
    room = r;
}

VantorRoomInfo VantorRoomInfo::Decode(const std::string& name, int maxPlayers, const NetHashtable& props) {
    VantorRoomInfo info;
    info.roomName = name;
    info.maxPlayers = maxPlayers;
    Read(props, PK::MapName, info.mapName, name);
    Read(props, PK::SceneName, info.sceneName, name);
    Read(props, PK::RoomPassword, info.password, name);
    std::string mode;
    Read(props, PK::GameMode, mode, name);
    // An empty mode gets no warning here, because Read has already logged a missing key; the mode
    // then stays at FFA.
    if (auto parsed = ParseGameMode(mode))
        info.gameMode = *parsed;
    else if (!mode.empty())
        engine::Debug::LogWarningFormat("Room {0}: unknown game mode {1}.", name, mode);
    info.time = ReadInt(props, PK::RoomTime, info.time, name);
    info.goal = ReadInt(props, PK::RoomGoal, info.goal, name);
    info.maxPing = ReadInt(props, PK::MaxPing, info.maxPing, name);
    Read(props, PK::RoomFriendlyFire, info.friendlyFire, name);
    Read(props, PK::WithBots, info.withBots, name);
    Read(props, PK::AutoTeamSelection, info.autoTeamSelection, name);
    // The one key read without a warning: absent means no spectators.
    info.withSpectator = props.ValueOr<bool>(PK::WithSpectators, false);
    const std::int32_t number = ReadInt(props, PK::RoundStyle, static_cast<std::int32_t>(info.roundStyle), name);
    // The range is checked before the cast, so a stored 7 is dropped and the default style stays.
    if (number >= 0 && number <= 2) info.roundStyle = static_cast<Vantor::RoundStyle>(number);
    Read(props, PK::WithVehicles, info.withVehicles, name);
    Read(props, PK::CameraViewMode, info.cameraViewType, name);
    return info;
}

NetHashtable VantorRoomInfo::ToRoomProperties() const {
    // The game mode goes out by name and the round style by number, as Decode reads them.
    return NetHashtable{
        {PK::MapName, NetValue(mapName)},
        {PK::SceneName, NetValue(sceneName)},
        {PK::RoomPassword, NetValue(password)},
        {PK::GameMode, NetValue(std::string(GameModeName(gameMode)))},
        {PK::RoomTime, NetValue(static_cast<std::int32_t>(time))},
        {PK::RoomGoal, NetValue(static_cast<std::int32_t>(goal))},
        {PK::MaxPing, NetValue(static_cast<std::int32_t>(maxPing))},
        {PK::RoomFriendlyFire, NetValue(friendlyFire)},
        {PK::WithBots, NetValue(withBots)},
        {PK::AutoTeamSelection, NetValue(autoTeamSelection)},
        {PK::WithSpectators, NetValue(withSpectator)},
        {PK::RoundStyle, NetValue(static_cast<std::int32_t>(roundStyle))},
        {PK::WithVehicles, NetValue(withVehicles)},
        {PK::CameraViewMode, NetValue(cameraViewType)},
    };
}

const Internal::Structures::MapInfo* VantorRoomInfo::GetMapInfo() const {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data) return nullptr;
    // The pointer leads into AllScenes, so it holds only while that list is unchanged.
    for (const auto& map : data->AllScenes)
        if (map.RealSceneName == sceneName) return &map;
    return nullptr;
}

}  // namespace Vantor
