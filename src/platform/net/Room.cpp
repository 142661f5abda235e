/*
 * Turns changes to the current room into requests to the NetworkService and leaves the local
 * settings_ and properties_ as they are. Each option setter fills one field of a SetPropertiesOp
 * and names it by its flag; SetRoomOption then checks that the room is the current one and that
 * this client is master. Without a service, or for another room, the calls return false.
 */
#include "platform/net/Room.h"

#include "platform/core/Log.h"
#include "platform/net/NetworkService.h"
#include "platform/net/Protocol.h"

namespace engine::net {

namespace {
NetworkService* CurrentService() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<NetworkService>() : nullptr;
}

bool SetRoomOption(Room* room, std::uint8_t flag, const SetPropertiesOp& values) {
    NetworkService* s = CurrentService();
    // A RoomPtr can outlive the stay in its room, so the object itself is compared, not the name.
    if (!s || s->CurrentRoom().get() != room) return false;
    if (!s->IsMasterClient()) {
        Debug::LogWarning("Only the master client changes the room's open, visible and player limit settings.");
        return false;
    }
    return s->SetRoomOptions(flag, values);
}
}  // namespace

PlayerPtr Room::GetPlayer(std::int32_t actorNumber) const {
    auto it = players_.find(actorNumber);
    return it == players_.end() ? nullptr : it->second;
}

// There is no master check here, unlike in SetRoomOption.
bool Room::SetCustomProperties(const NetHashtable& properties, const NetHashtable& expected) {
    NetworkService* s = CurrentService();
    if (!s || s->CurrentRoom().get() != this) return false;
    return s->SetProperties(0, properties, expected);
}

bool Room::SetIsOpen(bool open) {
    SetPropertiesOp v;
    v.isOpen = open;
    return SetRoomOption(this, SetPropertiesOp::kOpen, v);
}

bool Room::SetIsVisible(bool visible) {
    SetPropertiesOp v;
    v.isVisible = visible;
    return SetRoomOption(this, SetPropertiesOp::kVisible, v);
}

bool Room::SetMaxPlayers(std::uint8_t maxPlayers) {
    SetPropertiesOp v;
    v.maxPlayers = maxPlayers;
    return SetRoomOption(this, SetPropertiesOp::kMaxPlayers, v);
}

bool Room::SetPropertiesListedInLobby(std::vector<std::string> keys) {
    SetPropertiesOp v;
    v.lobbyKeys = std::move(keys);
    return SetRoomOption(this, SetPropertiesOp::kLobbyKeys, v);
}

}  // namespace engine::net
