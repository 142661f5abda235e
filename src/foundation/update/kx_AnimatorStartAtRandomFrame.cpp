/*
 * On entering a state near its start, fades into the same state at a random offset.
 */
#include "foundation/update/kx_AnimatorStartAtRandomFrame.h"

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/math/Random.h"

namespace Vantor {

void kx_AnimatorStartAtRandomFrame::Register() {
    engine::StateMachineBehaviour::Register<kx_AnimatorStartAtRandomFrame>(kRegisteredName);
}

void kx_AnimatorStartAtRandomFrame::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                                 int layerIndex) {
    if (state.normalizedTime >= 0.1f) return;
    // The offset begins at 0.1, the bound the guard above tests, so a state entered at such an
    // offset is not faded again.
    animator.CrossFade(state.fullPathHash, 0.3f, layerIndex, engine::Random::Range(0.1f, 1.0f));
}

}  // namespace Vantor
