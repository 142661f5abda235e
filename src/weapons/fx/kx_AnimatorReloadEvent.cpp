/*
 * Reports entering and leaving animator states on one layer through a shared event, with true on
 * enter and false on exit.
 */
#include "weapons/fx/kx_AnimatorReloadEvent.h"

namespace Vantor::Internal {

namespace {
constexpr int kUpperBodyLayer = 1;
}

// One event per thread: listeners hear only what is raised on their own thread.
thread_local kx_Event<bool, engine::Animator&, const engine::AnimatorStateInfo&> kx_AnimatorReloadEvent::OnTPReload{
    "OnTPReload"};

void kx_AnimatorReloadEvent::Register() {
    // Makes repeated calls harmless, since the name is registered once.
    if (!engine::StateMachineBehaviour::IsRegistered(kRegisteredName))
        engine::StateMachineBehaviour::Register<kx_AnimatorReloadEvent>(kRegisteredName);
}

void kx_AnimatorReloadEvent::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                          int layerIndex) {
    // States on other layers raise nothing.
    if (layerIndex == kUpperBodyLayer) OnTPReload.Raise(true, animator, state);
}

void kx_AnimatorReloadEvent::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state,
                                         int layerIndex) {
    if (layerIndex == kUpperBodyLayer) OnTPReload.Raise(false, animator, state);
}

}  // namespace Vantor::Internal
