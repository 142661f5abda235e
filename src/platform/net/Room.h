#pragma once
// The room this client is in, and the entries of the lobby's room list.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/net/Player.h"
#include "platform/net/Types.h"

namespace engine::net {

// One entry of a room-list update.
struct RoomInfo {
    std::string name;
    int playerCount = 0;
    std::uint8_t maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool removedFromList = false;
    NetHashtable customProperties;  // the lobby-listed ones
};

class Room {
public:
    const std::string& name() const { return name_; }
    const LobbyRef& lobby() const { return lobby_; }
    int playerCount() const { return static_cast<int>(players_.size()); }
    std::uint8_t maxPlayers() const { return settings_.maxPlayers; }
    bool isOpen() const { return settings_.isOpen; }
    bool isVisible() const { return settings_.isVisible; }
    std::int32_t masterClientId() const { return master_; }
    std::int32_t playerTtl() const { return settings_.playerTtl; }
    std::int32_t emptyRoomTtl() const { return settings_.emptyRoomTtl; }
    bool autoCleanUp() const { return settings_.cleanupCacheOnLeave; }
    const RoomSettings& settings() const { return settings_; }
    const NetHashtable& customProperties() const { return properties_; }
    const std::vector<std::string>& propertiesListedInLobby() const { return lobbyKeys_; }
    // Players by actor number (inactive ones included).
    const std::map<std::int32_t, PlayerPtr>& players() const { return players_; }
    PlayerPtr GetPlayer(std::int32_t actorNumber) const;

    // Writes through the server; the local copy changes on its report. False
    // when this is not the current room (or not allowed).
    bool SetCustomProperties(const NetHashtable& properties, const NetHashtable& expected = {});
    // Master client only.
    bool SetIsOpen(bool open);
    bool SetIsVisible(bool visible);
    bool SetMaxPlayers(std::uint8_t maxPlayers);
    bool SetPropertiesListedInLobby(std::vector<std::string> keys);

private:
    friend class NetworkService;
    std::string name_;
    LobbyRef lobby_;
    RoomSettings settings_;
    std::int32_t master_ = 0;
    NetHashtable properties_;
    std::vector<std::string> lobbyKeys_;
    std::map<std::int32_t, PlayerPtr> players_;
};
using RoomPtr = std::shared_ptr<Room>;

}  // namespace engine::net
