/*
 * Keeps the list of current touches and updates it from finger events. BeginFrame must run before
 * a frame's events, since it clears the per-frame finger sets and sets the clock that Apply uses.
 * Apply returns false to make the caller hold an event back, and true when it is used up, even if
 * it had no effect.
 */
#include "platform/input/TouchScreen.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace engine {

void TouchScreen::BeginFrame(double now, float dt) {
    now_ = now;
    dt_ = dt;
    changed_.clear();
    moved_.clear();
    // Lifted touches stay listed through the frame of their lift, so readers can see the final
    // phase.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero();
        t.deltaTime = dt;
    }
}

Touch* TouchScreen::Find(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

bool TouchScreen::Apply(const TouchOp& op) {
    if (changed_.count(op.fingerId)) return false;
    Touch* t = Find(op.fingerId);
    switch (op.kind) {
        case TouchOp::Kind::Begin: {
            if (t) {
                Debug::LogWarning("Touch " + std::to_string(op.fingerId) + " is already down; the new touch is ignored.");
                // True although ignored, so the event is not tried again.
                return true;
            }
            Touch n;
            n.fingerId = op.fingerId;
            n.position = n.rawPosition = op.position;
            n.phase = TouchPhase::Began;
            n.deltaTime = dt_;
            // Time runs from the last lift to this down: a lift at 1.0 and a down at 1.3 at the
            // same spot count as a repeat.
            const bool repeat = lastTap_.valid && now_ - lastTap_.time <= tapInterval &&
                                Vector2::Distance(lastTap_.position, op.position) <= tapDistance;
            n.tapCount = repeat ? lastTap_.count + 1 : 1;
            touches_.push_back(n);
            changed_.insert(op.fingerId);
            return true;
        }
        case TouchOp::Kind::Move: {
            if (!t) return true;  // a finger that is not down has nothing to move
            moved_.insert(op.fingerId);
            // Several moves in one frame add up: x from 10 to 15 to 12 gives a delta of 2.
            t->deltaPosition += op.position - t->position;
            t->position = op.position;
            if (t->deltaPosition.sqrMagnitude() > 0) t->phase = TouchPhase::Moved;
            return true;
        }
        case TouchOp::Kind::End:
        case TouchOp::Kind::Cancel: {
            if (!t) return true;
            // The finger is not marked as changed, so the lift can succeed next frame.
            if (moved_.count(op.fingerId)) return false;  // show the move first
            const bool ended = op.kind == TouchOp::Kind::End;
            t->phase = ended ? TouchPhase::Ended : TouchPhase::Canceled;
            // Storing the count lets a third tap reach 3; a cancelled touch leaves the last tap as
            // it was.
            if (ended) lastTap_ = {true, t->position, now_, t->tapCount};
            changed_.insert(op.fingerId);
            return true;
        }
    }
    return true;
}

}  // namespace engine
