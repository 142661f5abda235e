#pragma once
// A vehicle's pose on the network: the machine that owns the view writes the
// root's local position, its movement since the previous send and its local
// rotation; every other machine takes the first pose as it is, then
// extrapolates each pose by the message's age and approaches it per physics
// step at a speed that covers the gap within one send interval, smoothed.
// A copy that follows the stream is kinematic; it becomes dynamic again once
// its machine takes the view (a new driver simulates it).

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/net/NetworkView.h"

namespace engine {
class Rigidbody;
}

namespace Vantor::Runtime::Vehicles {

class kx_VehicleTransformView : public kx_Behaviour, public engine::net::INetSerializable {
    KX_BEHAVIOUR(kx_VehicleTransformView)
public:
    bool moveUsingRigidbody = false;
    float positionSmoothness = 12;
    float rotationSmoothness = 16;
    bool IsSynchronizing = true;

    void Awake() override;
    void OnEnable() override;
    void OnFixedUpdate() override;
    void OnSerializeView(engine::net::NetStream& stream, const engine::net::MessageInfo& info) override;
    // Switching off keeps the pose; the first pose after switching on again is taken as it is.
    void SetSynchronizationActive(bool active);

    // The angle in degrees between two rotations as the stream measures it (0 within the 0.999999 threshold).
    static float RotationDelta(const engine::Quaternion& a, const engine::Quaternion& b);
    // One physics step of a copy toward the received pose.
    void Follow(float dt, float rate);

    const engine::Vector3& NetworkPosition() const { return networkPosition; }
    const engine::Quaternion& NetworkRotation() const { return networkRotation; }
    float DeltaPosition() const { return deltaPosition; }
    float DeltaRotation() const { return deltaRotation; }

private:
    void Place(const engine::Vector3& position, const engine::Quaternion& rotation, bool position_, bool rotation_);
    void UpdateKinematic(bool follows);

    bool firstPackage = true;
    float deltaPosition = 0;
    float deltaRotation = 0;
    engine::Vector3 projectedDirection;
    engine::Vector3 networkPosition;
    engine::Vector3 cachedPosition;
    engine::Quaternion networkRotation = engine::Quaternion::identity();
    engine::Vector3 nextPosition;
    engine::Quaternion nextRotation = engine::Quaternion::identity();
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<engine::net::NetworkView> view_;
    // This component made the body kinematic (and gives it back its physics when the machine owns the view).
    bool madeKinematic_ = false;
    bool received_ = false;
};

}  // namespace Vantor::Runtime::Vehicles
