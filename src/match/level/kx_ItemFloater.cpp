/*
 * Moves an object between its starting height and a point above it in an endless routine, while
 * Update handles the optional turning separately. Awake has to fix both end points before the
 * routine uses them, and they are local, so the bob follows a moving parent.
 */
#include "match/level/kx_ItemFloater.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

namespace Vantor {

void kx_ItemFloater::Awake() {
    originPosition = transform()->localPosition();
    targetPosition = originPosition + engine::Vector3{0, amount, 0};
}

void kx_ItemFloater::OnEnable() { StartCoroutine(Float(), "Float"); }

engine::Routine kx_ItemFloater::Float() {
    while (true) {
        // Remembered to notice a bob that took no time. With speed 0 both moves finish without
        // waiting, and the loop would then spin forever inside one frame.
        const std::int64_t frame = engine::Time::frameCount();
        co_await Move(originPosition, targetPosition);
        co_await Move(targetPosition, originPosition);
        // Halves shorter than a frame: one bob per frame at most.
        if (engine::Time::frameCount() == frame) co_await engine::NextFrame();
    }
}

// Blends linearly from one point to the other, adding the frame's share of the duration. At speed
// 4 a frame of 0.02 s adds 0.005, so one half takes 200 frames. The blend is clamped, so a long
// frame lands exactly on the end point.
engine::Routine kx_ItemFloater::Move(engine::Vector3 from, engine::Vector3 to) {
    float d = 0;
    // A zero or negative speed ends the half at once.
    while (d < 1) {
        d += speed > 0 ? engine::Time::deltaTime() / speed : 1.0f;
        const float t = d < 0 ? 0 : d > 1 ? 1 : d;
        transform()->SetLocalPosition(from + (to - from) * t);
        // Leaving before the wait lets the next half begin in the same frame, without a pause at
        // the turning point.
        if (d >= 1) break;
        co_await engine::NextFrame();
    }
}

void kx_ItemFloater::Update() {
    if (canRotate) transform()->Rotate(engine::Vector3::up(), rotateSpeed * engine::Time::deltaTime(), engine::Space::World);
}

}  // namespace Vantor
