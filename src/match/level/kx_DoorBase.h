#pragma once
// A door of the map that opens and closes for everybody. Its id is its index
// in the scene door manager's list, the same on every client. The local
// player's camera ray finds it on the object of the collider it hits.

#include "platform/core/Behaviour.h"
#include "player/camera/IRayDetectable.h"

namespace Vantor {

class kx_DoorBase : public engine::Behaviour, public IRayDetectable {
public:
    enum class State : int { Close = 0, OpenToOutside = 1, OpenToInside = 2 };
    static bool IsState(int value) { return value >= 0 && value <= 2; }

    State DoorState() const { return _doorState; }
    // Found in the door manager's list on first use; -1 when not listed.
    int DoorID();

    virtual void SetDoorState(State state) = 0;
    virtual void SetDoorStateInstantly(State state) = 0;
    virtual void OnUpdateDoor() = 0;
    // The local player's camera ray rests on the door, or leaves it.
    void OnRayDetectedByPlayer() override {}
    void OnUnDetectedByPlayer() override {}

protected:
    State _doorState = State::Close;
    int _doorId = -1;
};

}  // namespace Vantor
