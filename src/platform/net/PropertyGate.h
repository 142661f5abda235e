#pragma once
// A check the game puts on the property writes its client's room service
// reports: called with every reported write (actor 0: the room; writer: the
// actor number the server names) before any copy takes it. What the gate
// removes from `properties` is neither stored in the client's copy nor reported
// to the callbacks; a write left empty is not reported at all.

#include <cstdint>
#include <functional>

#include "platform/net/NetValue.h"

namespace engine::net {

using PropertyGate = std::function<void(std::int32_t actor, std::int32_t writer, NetHashtable& properties)>;

// For the client of this thread; an empty gate takes it off.
void SetPropertyGate(PropertyGate gate);

}  // namespace engine::net
