/*
 * Tracks which ladder point is current and when the ladder was last left. The setters choose an
 * index into Points and raise HasPending, GetCurrent turns the index into a position, and CanUse
 * checks the time since the last exit.
 */
#include "match/level/kx_Ladder.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace Vantor {

void kx_Ladder::Awake() {
    if (engine::Collider* top = TopCollider.get()) top->gameObject()->SetName(TopColName);
    if (engine::Collider* bottom = BottomCollider.get()) bottom->gameObject()->SetName(BottomColName);
}

void kx_Ladder::SetToTop() {
    // Standing at the top counts as leaving, so this restarts the same wait as JumpOut.
    LastTime = engine::Time::time();
    CurrentPoint = 2;
    HasPending = true;
}

void kx_Ladder::ToBottom() {
    CurrentPoint = 0;
    HasPending = true;
}

void kx_Ladder::ToMiddle() {
    CurrentPoint = 1;
    HasPending = true;
}

void kx_Ladder::JumpOut() { LastTime = engine::Time::time(); }

engine::Vector3 kx_Ladder::GetCurrent() const {
    if (CurrentPoint >= 0 && CurrentPoint < static_cast<int>(Points.size()))
        if (const engine::Transform* point = Points[static_cast<std::size_t>(CurrentPoint)].get())
            return point->position();
    return transform()->position();
}

// After an exit at time 10, time 11.5 is still refused because the comparison is strict.
bool kx_Ladder::CanUse() const { return engine::Time::time() - LastTime > 1.5f; }

}  // namespace Vantor
