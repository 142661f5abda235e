#pragma once
// The touches of the current frame, built from finger events. Each finger has
// at most one change of phase per frame (down, lift, cancel); events that would
// make a second change wait for the next frame, so a tap fed in one go still
// shows a Began frame and an Ended frame.

#include <unordered_set>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/input/TouchGesture.h"

namespace engine {

class TouchScreen {
public:
    // Starts a frame: lifted fingers leave the list, the others become
    // stationary until they move.
    void BeginFrame(double now, float dt);
    // Applies one finger event; false when it must wait for the next frame.
    bool Apply(const TouchOp& op);

    const std::vector<Touch>& touches() const { return touches_; }
    void Clear() { touches_.clear(); }

    // Two downs closer than these in time and place count as repeated taps.
    float tapInterval = 0.5f;
    float tapDistance = 50.0f;

private:
    Touch* Find(int fingerId);

    struct LastTap {
        bool valid = false;
        Vector2 position;
        double time = 0;
        int count = 0;
    };

    std::vector<Touch> touches_;
    std::unordered_set<int> changed_;  // fingers whose phase changed this frame
    std::unordered_set<int> moved_;    // fingers that moved this frame
    LastTap lastTap_;
    double now_ = 0;
    float dt_ = 0;
};

}  // namespace engine
