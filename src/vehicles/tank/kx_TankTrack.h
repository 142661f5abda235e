#pragma once
// One track of a tank: its road wheels (wheel collider, drawn wheel and the
// track mesh's bone over it, each optional) and the scrolling texture of the
// track mesh. The visuals follow a speed value and a turn rate: the tank's own
// motion on the machine that simulates it, the synced values elsewhere.

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {
class Material;
class Renderer;
class WheelCollider;
}  // namespace engine

namespace Vantor::Runtime::Vehicles {

class kx_TankController;
class kx_TankTrack;

struct kx_CaterpillaMotion {
    enum class MaterialScaleAxi : int { X = 0, Y = 1 };

    engine::Ref<engine::Renderer> trackMesh;
    MaterialScaleAxi materialScaleAxi = MaterialScaleAxi::Y;
    float moveGain = -0.015f;
    float rotationFactor = 0.18f;
    float spinDirection = 1;
    engine::Vector2 materialScale;
    float offset = 0;

    // Takes the renderer's own material; without a renderer the texture never scrolls.
    void Init();
    void UpdateMotion(float speed, float angular, bool right);
    const std::shared_ptr<engine::Material>& Material() const { return material_; }

private:
    std::shared_ptr<engine::Material> material_;
};

struct kx_TrackWheel {
    engine::Ref<engine::WheelCollider> WheelCollider;
    engine::Ref<engine::Transform> WheelModel;
    engine::Ref<engine::Transform> TrackBone;
    float AngularVelocityMagnitude = 0;
    engine::Vector3 wheelPosition;
    engine::Quaternion wheelRotation = engine::Quaternion::identity();
    engine::Vector3 currentPosition;
    engine::Vector3 bonePosition;
    engine::Vector3 initBonePos;

    void Init(kx_TankController* controller, kx_TankTrack* track);
    void UpdateTorque(float motor, float brake);
    void WheelUpdate(float speed, float angularSpeed);

private:
    engine::Ref<kx_TankTrack> track_;
};

class kx_TankTrack : public engine::Behaviour {
public:
    std::vector<kx_TrackWheel> Wheels;
    engine::Ref<engine::WheelCollider> wheelReference;
    bool isRightTrack = false;
    float angularSpinRatio = 20;
    float spinRatio = 20;
    float trackVerticalOffset = 0.02f;
    kx_CaterpillaMotion caterpillaMotion;
    bool showBonePositionGizmo = true;

    void Init(kx_TankController* controller);
    void UpdateTorques(float motorTorque, float breakTorque);
    void WheelUpdate(float localAngularY, float speed);
};

}  // namespace Vantor::Runtime::Vehicles
