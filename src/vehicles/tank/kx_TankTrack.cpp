/*
 * Spreads a track's torque over its wheel colliders and turns speed and turn rate into wheel spin,
 * bone height and texture scroll. Init has to run first: it gives each wheel its link back to the
 * track, without which the wheel's update returns at once, and fetches the track material. The
 * motion is scaled by the fixed time step, so WheelUpdate belongs in the physics step, once per
 * step.
 */
#include "vehicles/tank/kx_TankTrack.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

namespace Vantor::Runtime::Vehicles {

using engine::Vector3;

void kx_CaterpillaMotion::Init() {
    engine::Renderer* renderer = trackMesh.get();
    material_ = renderer ? renderer->material() : nullptr;
    if (!material_) engine::Debug::LogWarning("Track mesh has not been assigned yet!");
}

void kx_CaterpillaMotion::UpdateMotion(float speed, float angular, bool right) {
    if (!material_) return;
    const float dt = engine::Time::fixedDeltaTime();
    // Both terms add up over time. With the default gains, speed 10 and a step of 0.02 s, driving
    // adds -0.003; a turn rate of 1 adds 0.0036 on the left track and takes it off on the right.
    offset += moveGain * speed * dt * spinDirection;
    offset += (right ? -1.0f : 1.0f) * rotationFactor * angular * dt * spinDirection;
    material_->SetMainTextureOffset(materialScaleAxi == MaterialScaleAxi::Y ? engine::Vector2(0, offset)
                                                                           : engine::Vector2(offset, 0));
}

void kx_TrackWheel::Init(kx_TankController*, kx_TankTrack* track) {
    track_ = track;
    if (const engine::Transform* bone = TrackBone.get()) initBonePos = bone->localPosition();
    // Smoothing starts from the drawn wheel's place instead of the world origin.
    if (const engine::Transform* model = WheelModel.get()) currentPosition = model->position();
}

void kx_TrackWheel::UpdateTorque(float motor, float brake) {
    engine::WheelCollider* wheel = WheelCollider.get();
    if (!wheel) return;
    wheel->SetMotorTorque(motor);
    wheel->SetBrakeTorque(brake);
}

void kx_TrackWheel::WheelUpdate(float speed, float angularSpeed) {
    const kx_TankTrack* track = track_.get();
    if (!track) return;
    const float dt = engine::Time::fixedDeltaTime();
    engine::WheelCollider* wheel = WheelCollider.get();
    engine::Transform* model = WheelModel.get();
    if (wheel) {
        wheel->GetWorldPose(wheelPosition, wheelRotation);
        // At a step of 0.02 s the factor is 1 and the wheel takes the collider's pose at once;
        // shorter steps blend towards it.
        currentPosition = Vector3::Slerp(currentPosition, wheelPosition, dt * 50);
        if (model) model->SetPosition(currentPosition);
    }
    if (model) {
        // The turn rate counts in opposite directions on the two sides. With speed 2, angularSpeed
        // 1, spinRatio 20 and a step of 0.02 s, a left wheel turns by 1.2 and a right one by 0.4.
        AngularVelocityMagnitude = (speed + (track->isRightTrack ? -angularSpeed : angularSpeed)) * track->spinRatio * dt;
        model->Rotate(Vector3::right(), AngularVelocityMagnitude, engine::Space::Self);
    }
    engine::Transform* bone = TrackBone.get();
    if (bone && wheel) {
        Vector3 world = bone->position();
        // Puts the bone at the wheel's underside: centre height 1.0, radius 0.4 and offset 0.02
        // give 0.58.
        world.y = currentPosition.y - wheel->radius() - track->trackVerticalOffset;
        bone->SetPosition(world);
        bonePosition = bone->localPosition();
        // Setting a world height on a tilted tank also shifts local x and z, so these go back to
        // their initial values and only local y follows the wheel.
        bone->SetLocalPosition(Vector3(initBonePos.x, bonePosition.y, initBonePos.z));
    }
}

void kx_TankTrack::Init(kx_TankController* controller) {
    caterpillaMotion.Init();
    for (kx_TrackWheel& wheel : Wheels) wheel.Init(controller, this);
    // An assigned reference is kept; otherwise the first wheel that has a collider provides it.
    if (!wheelReference)
        for (const kx_TrackWheel& wheel : Wheels)
            if (wheel.WheelCollider) {
                wheelReference = wheel.WheelCollider;
                break;
            }
}

void kx_TankTrack::UpdateTorques(float motorTorque, float breakTorque) {
    for (kx_TrackWheel& wheel : Wheels) wheel.UpdateTorque(motorTorque, breakTorque);
}

void kx_TankTrack::WheelUpdate(float localAngularY, float speed) {
    // Wheels get the turn rate scaled by angularSpinRatio, while the texture takes it unscaled and
    // applies its own rotationFactor.
    for (kx_TrackWheel& wheel : Wheels) wheel.WheelUpdate(speed, angularSpinRatio * localAngularY);
    caterpillaMotion.UpdateMotion(speed, localAngularY, isRightTrack);
}

}  // namespace Vantor::Runtime::Vehicles
