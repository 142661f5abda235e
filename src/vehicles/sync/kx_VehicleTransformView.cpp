/*
 * Sends a vehicle's pose from its owner and moves the copies toward it. OnSerializeView writes or
 * reads the stream; on reading it stores the target and the gap to it. OnFixedUpdate then calls
 * Follow on each physics step, which turns that gap into a speed. Reading and following share
 * received_, firstPackage and the two deltas, so a copy does not move before a valid pose has
 * arrived.
 */
#include "vehicles/sync/kx_VehicleTransformView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/net/NetStream.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/Rigidbody.h"

namespace Vantor::Runtime::Vehicles {

using engine::Quaternion;
using engine::Vector3;
using engine::net::NetValue;

namespace {
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quaternion& q) {
    // A quaternion of almost zero length has no direction, and normalizing it later would divide
    // by nearly nothing.
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
           std::fabs(Quaternion::Dot(q, q)) > 1e-12f;
}
}  // namespace

void kx_VehicleTransformView::Awake() {
    kx_Behaviour::Awake();
    cachedPosition = transform()->localPosition();
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    view_ = GetComponent<engine::net::NetworkView>();
    if (engine::net::NetworkView* view = view_.get()) {
        // Without being observed by the view this component would get no stream calls; the check
        // avoids a second entry.
        if (!view->IsObserved(this)) view->AddObserved(this);
    }
}

void kx_VehicleTransformView::OnEnable() {
    kx_Behaviour::OnEnable();
    firstPackage = true;
}

void kx_VehicleTransformView::SetSynchronizationActive(bool active) {
    IsSynchronizing = active;
    // Poses read while switched off return before the flag is cleared, so it still holds when
    // synchronization resumes.
    if (!active) firstPackage = true;
}

float kx_VehicleTransformView::RotationDelta(const Quaternion& a, const Quaternion& b) {
    // q and -q are the same rotation, hence the absolute value. The upper limit keeps rounding
    // from pushing acos out of its range.
    const float dot = std::min(std::fabs(Quaternion::Dot(a, b)), 1.0f);
    if (dot > 0.999999f) return 0;
    // For a quarter turn the dot is about 0.7071, acos gives 0.7854, and doubling and converting
    // yields 90 degrees. Gaps under roughly 0.16 degrees already returned 0.
    return 2.0f * std::acos(dot) * 57.29578f;
}

void kx_VehicleTransformView::Place(const Vector3& position, const Quaternion& rotation, bool placePosition,
                                    bool placeRotation) {
    engine::Rigidbody* body = m_Rigidbody.get();
    engine::Transform* t = transform();
    if (moveUsingRigidbody && body) {
        if (placePosition) body->MovePosition(position);
        if (placeRotation) body->MoveRotation(rotation);
        return;
    }
    if (placePosition) t->SetLocalPosition(position);
    if (placeRotation) t->SetLocalRotation(rotation);
}

void kx_VehicleTransformView::OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) {
    engine::Transform* t = transform();
    if (stream.IsWriting()) {
        const Vector3 position = t->localPosition();
        const Vector3 movement = position - cachedPosition;
        // Moved forward only when writing, so the movement spans two sends rather than two frames.
        // Awake sets the starting value.
        cachedPosition = position;
        stream.SendNext(NetValue(position));
        stream.SendNext(NetValue(movement));
        stream.SendNext(NetValue(t->localRotation()));
        return;
    }
    // The three values leave the stream in every case: the next observed component reads its own.
    const NetValue p = stream.ReceiveNext();
    const NetValue m = stream.ReceiveNext();
    const NetValue r = stream.ReceiveNext();
    if (!IsSynchronizing) return;
    const Vector3* position = p.Get<Vector3>();
    const Vector3* movement = m.Get<Vector3>();
    const Quaternion* rotation = r.Get<Quaternion>();
    // A wrong type or a non-finite number leaves the previous target untouched, so one bad message
    // cannot spoil the pose.
    if (!position || !movement || !rotation || !Finite(*position) || !Finite(*movement) || !Finite(*rotation)) {
        engine::Debug::LogWarning("Ignored a malformed or non-finite pose of " + gameObject()->name());
        return;
    }
    networkPosition = *position;
    projectedDirection = *movement;
    networkRotation = rotation->normalized();
    received_ = true;
    if (firstPackage) {
        Place(networkPosition, networkRotation, true, true);
        // The copy already stands at the target, so Follow has no gap to close until the next
        // pose.
        deltaPosition = 0;
        deltaRotation = 0;
    } else {
        const double age = std::fabs(engine::net::Network().Time() - info.timestamp);
        // The age is capped at 5 seconds and a non-finite one counts as 0, so extrapolation adds
        // at most five times the sent movement.
        const float lag = std::isfinite(age) ? static_cast<float>(std::min(age, 5.0)) : 0.0f;
        networkPosition += projectedDirection * lag;
        deltaPosition = Vector3::Distance(t->localPosition(), networkPosition);
        deltaRotation = RotationDelta(t->localRotation(), networkRotation);
    }
    firstPackage = false;
}

void kx_VehicleTransformView::Follow(float dt, float rate) {
    engine::Transform* t = transform();
    const Vector3 current = t->localPosition();
    const Quaternion currentRotation = t->localRotation();
    // With a gap of 2, a step of 0.02 s and 10 sends per second, nextPosition lies 0.4 ahead. The
    // default smoothness of 12 then gives a factor of 0.24, so this step covers 0.096.
    nextPosition = Vector3::MoveTowards(current, networkPosition, deltaPosition * dt * rate);
    nextRotation = Quaternion::RotateTowards(currentRotation, networkRotation, deltaRotation * dt * rate);
    const Vector3 position = Vector3::Lerp(current, nextPosition, std::clamp(dt * positionSmoothness, 0.0f, 1.0f));
    const Quaternion rotation =
        Quaternion::Lerp(currentRotation, nextRotation, std::clamp(dt * rotationSmoothness, 0.0f, 1.0f));
    Place(position, rotation, true, true);
}

void kx_VehicleTransformView::UpdateKinematic(bool follows) {
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body) return;
    // A body that was already kinematic is not marked, so it is not made dynamic later.
    if (follows && !body->isKinematic()) {
        body->SetIsKinematic(true);
        madeKinematic_ = true;
    } else if (!follows && madeKinematic_) {
        body->SetIsKinematic(false);
        madeKinematic_ = false;
    }
}

void kx_VehicleTransformView::OnFixedUpdate() {
    const engine::net::NetworkView* view = view_.get();
    if (!view || !engine::net::Network().InRoom()) return;
    const bool follows = !view->isMine();
    // Runs before the early return below, so the body gets its physics back when the view becomes
    // ours or synchronization stops.
    UpdateKinematic(follows && received_ && IsSynchronizing);
    if (!follows || !received_ || !IsSynchronizing) {
        // Once this machine owns the view, old poses no longer count; after losing it again the
        // copy waits for a new one.
        if (!follows) received_ = false;
        return;
    }
    Follow(engine::Time::fixedDeltaTime(), static_cast<float>(engine::net::Network().SerializationRate()));
}

}  // namespace Vantor::Runtime::Vehicles
