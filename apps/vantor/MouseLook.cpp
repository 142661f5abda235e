/*
 * Closes a loop between mouse moves and the turns they cause: TurnTowards adds the move it returns
 * to a fading sum, the next Observe adds the turn that followed, and the ratio of the two sums
 * scales later moves. The two calls have to alternate, since each fades only its own sums. Angles
 * are in degrees.
 */
#include "MouseLook.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

using namespace engine;

namespace vantor {

namespace {
constexpr float kTurnShare = 0.35f;  // the share of the remaining angle turned each move
constexpr float kMousePixelsLimit = 60;
constexpr float kFade = 0.9f;  // how much of the recent moves and turns a frame keeps

// Sums under 20 pixels or 0.2 degrees say too little and keep the old ratio. 40 pixels that turned
// 6 degrees give 0.15; the sign survives the clamp, so an axis that turns the other way is learnt
// too.
void Learn(float& perPixel, float turned, float moved) {
    if (std::fabs(moved) < 20 || std::fabs(turned) < 0.2f) return;
    const float seen = turned / moved;
    perPixel = std::copysign(std::clamp(std::fabs(seen), 0.005f, 5.0f), seen);
}
}  // namespace

float MouseLook::Yaw(const Vector3& forward) { return Mathf::Atan2(forward.x, forward.z) * Mathf::Rad2Deg; }

float MouseLook::Pitch(const Vector3& forward) {
    return std::asin(std::clamp(forward.normalized().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

// At 0.1 degrees a pixel, 10 degrees give 35 pixels, while 30 degrees give 105, cut to a `limit`
// of 60.
float MouseLook::Step(float degrees, float perPixel, float limit) {
    if (std::fabs(perPixel) < 1e-4f) return 0;
    return std::clamp(degrees * kTurnShare / perPixel, -limit, limit);
}

void MouseLook::Observe(const Vector3& forward) {
    const float yaw = Yaw(forward), pitch = Pitch(forward);
    if (turned_) {
        turnedYaw_ = turnedYaw_ * kFade + Mathf::DeltaAngle(lastYaw_, yaw);
        turnedPitch_ = turnedPitch_ * kFade + (pitch - lastPitch_);
        Learn(yawPerPixel_, turnedYaw_, movedX_);
        Learn(pitchPerPixel_, turnedPitch_, movedY_);
    }
    lastYaw_ = yaw;
    lastPitch_ = pitch;
}

Vector2 MouseLook::TurnTowards(const Vector3& eye, const Vector3& forward, const Vector3& point, bool pitch) {
    const Vector3 want = point - eye;
    const float yawError = Mathf::DeltaAngle(Yaw(forward), Yaw(want));
    const float pitchError = pitch ? Pitch(want) - Pitch(forward) : -Pitch(forward);
    const float dx = Step(yawError, yawPerPixel_, kMousePixelsLimit);
    const float dy = Step(pitchError, pitchPerPixel_, kMousePixelsLimit);
    movedX_ = movedX_ * kFade + dx;
    movedY_ = movedY_ * kFade + dy;
    turned_ = true;
    return Vector2(dx, dy);
}

void MouseLook::Reset() {
    // The next Observe then only stores the angles, so turns made in between teach nothing.
    turned_ = false;
    movedX_ = movedY_ = turnedYaw_ = turnedPitch_ = 0;
}

}  // namespace vantor
