/*
 * Caches the transform at wake, after the base has registered the component, and resets its
 * rotation from the manager's OnUpdate.
 */
#include "foundation/update/kx_ForceRotationToZero.h"

namespace Vantor {

void kx_ForceRotationToZero::Awake() {
    kx_Behaviour::Awake();
    m_Transform = transform();
}

void kx_ForceRotationToZero::OnUpdate() {
    if (auto* t = m_Transform.get()) t->SetRotation(engine::Quaternion::identity());
}

}  // namespace Vantor
