#pragma once
// The doors of a map scene: event 119 moves one door on every client (command
// 1) or, from the master to a newcomer, sets every door at once (command 0,
// each door's state followed by "|"). Ids outside the list, states outside
// the enumeration, command 0 from anybody but the master and malformed
// events are logged and ignored.

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/update/kx_Behaviour.h"
#include "match/level/kx_DoorBase.h"
#include "platform/net/NetValue.h"

namespace Vantor {

class kx_DoorManager : public kx_Behaviour {
    KX_BEHAVIOUR(kx_DoorManager)
public:
    // The index is the door's network id.
    std::vector<engine::Ref<kx_DoorBase>> allDoors;
    // The doors the local player looks at.
    std::vector<engine::Ref<kx_DoorBase>> toUpdateDoors;

    static kx_DoorManager* Instance();
    static void AddUpdateDoor(kx_DoorBase* door);
    static void RemoveUpdateDoor(kx_DoorBase* door);
    static void SentDoorStateToAll(kx_DoorBase* door, kx_DoorBase::State state);

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

    int IndexOf(const kx_DoorBase* door) const;
    // Each door's state number followed by "|".
    std::string StateText() const;
    void OnDoorEvent(const engine::net::NetHashtable& data, std::int32_t sender);

private:
    std::uint64_t eventId_ = 0, enteredId_ = 0;
};

}  // namespace Vantor
