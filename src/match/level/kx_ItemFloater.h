#pragma once
// Bobs a pickup's model up and down (and turns it, when asked).

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_ItemFloater : public engine::Behaviour {
public:
    float amount = 1;   // bob height
    float speed = 4;    // seconds per half bob
    bool canRotate = false;
    float rotateSpeed = 4;  // degrees per second
    engine::Vector3 originPosition, targetPosition;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine Float();
    engine::Routine Move(engine::Vector3 from, engine::Vector3 to);
};

}  // namespace Vantor
