#pragma once
// Moves an object between its default local position and a vector.

#include "foundation/tween/kx_TweenBase.h"

namespace Vantor {

class kx_TweenPosition : public kx_TweenBase {
public:
    bool onEnable = true;
    TweenOrigin tweenTarget = TweenOrigin::To;
    engine::Vector3 vector;
    engine::Vector3 defaultVector;

    void Awake() override;
    void OnEnable() override;

protected:
    void Apply(float t) override;
};

}  // namespace Vantor
