#pragma once
// Turns the local player's view towards a point by moving the mouse, as a player would. How far
// one pixel turns the view (the player's sensitivity and smoothing, unknown here) is learnt from
// how far the last moves turned it; each move turns part of the remaining angle.

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace vantor {

class MouseLook {
public:
    // Learns from how far the moves since the last call turned the view, now facing `forward`.
    void Observe(const engine::Vector3& forward);
    // The mouse move (pixels) that turns a view at `eye` facing `forward` part of the way towards
    // `point`; without `pitch` the view levels out instead. Remembered for the next Observe.
    engine::Vector2 TurnTowards(const engine::Vector3& eye, const engine::Vector3& forward,
                                const engine::Vector3& point, bool pitch);
    // Forgets the recent moves (the pilot let go of the mouse); what it learnt stays.
    void Reset();

    // Degrees of a direction around the vertical (0 along +z) and above the horizon.
    static float Yaw(const engine::Vector3& forward);
    static float Pitch(const engine::Vector3& forward);
    // The mouse movement that turns a view by `degrees` when one pixel turned it by `perPixel`, at
    // most `limit` pixels either way.
    static float Step(float degrees, float perPixel, float limit);

private:
    float yawPerPixel_ = 0.1f, pitchPerPixel_ = 0.1f;
    float lastYaw_ = 0, lastPitch_ = 0;
    float movedX_ = 0, movedY_ = 0, turnedYaw_ = 0, turnedPitch_ = 0;  // recent moves and turns, fading
    bool turned_ = false;
};

}  // namespace vantor
