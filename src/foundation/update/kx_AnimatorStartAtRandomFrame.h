#pragma once
// Starts a looping state at a random point of its clip, so the idle
// animations of several characters do not run in step.

#include "platform/animation/StateMachineBehaviour.h"

namespace Vantor {

class kx_AnimatorStartAtRandomFrame : public engine::StateMachineBehaviour {
public:
    static constexpr const char* kRegisteredName = "kx_AnimatorStartAtRandomFrame";
    // Registers the behaviour for controllers loaded from data.
    static void Register();

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

}  // namespace Vantor
