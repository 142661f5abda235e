#pragma once
// A bot body's animation as the brain and the health see it: the humanoid
// bones, the hit reaction and the ragdoll of a dead body.

#include "foundation/update/kx_Behaviour.h"
#include "platform/animation/Animator.h"
#include "platform/animation/HumanBodyBones.h"

namespace Vantor {

class kx_AIAnimationBase : public kx_Behaviour {
public:
    // Turns the body into a ragdoll pushed away from `from`.
    virtual void Ragdolled(const engine::Vector3& from, bool isExplosion) = 0;
    virtual void OnGetHit() = 0;
    // The animator's bone, or none without an animator.
    virtual engine::Transform* GetHumanBone(engine::HumanBodyBones bone) {
        engine::Animator* animator = m_Animator();
        return animator ? animator->GetBoneTransform(bone) : nullptr;
    }

    // The animator on the same object, found on first use.
    engine::Animator* m_Animator() {
        if (!_animator) _animator = GetComponent<engine::Animator>();
        return _animator.get();
    }

protected:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace Vantor
