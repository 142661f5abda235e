#pragma once
// Placed on the reload states of a third-person body's animator: entering or
// leaving such a state on the upper-body layer (layer 1) raises OnTPReload
// (true on entering, false on leaving); other layers raise nothing.

#include "foundation/events/kx_Event.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace engine {
class Animator;
}

namespace Vantor::Internal {

class kx_AnimatorReloadEvent : public engine::StateMachineBehaviour {
public:
    // The name controller data uses for this behaviour.
    static constexpr const char* kRegisteredName = "kx_AnimatorReloadEvent";
    static thread_local kx_Event<bool, engine::Animator&, const engine::AnimatorStateInfo&> OnTPReload;

    // Makes the behaviour known to controllers loaded from data (once per client).
    static void Register();

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layerIndex) override;
};

}  // namespace Vantor::Internal
