/*
 * Passes prompt requests from the defences to whoever listens to the two events, adding the
 * input's name when a prompt is shown. Nothing is remembered here about which prompt is up.
 */
#include "modes/zombies/ZombiePrompt.h"

#include "foundation/localization/kx_GameTexts.h"
#include "platform/app/Application.h"
#include "player/input/kx_Input.h"

namespace Vantor {

// Listeners are kept per thread: a handler added on one thread is not reached by a Raise on
// another.
thread_local kx_Event<const std::string&, const std::string&, std::function<void()>> ZombiePrompt::onShow;
thread_local kx_Event<const std::string&> ZombiePrompt::onHide;

std::string ZombiePrompt::InteractInput() {
    return engine::Application::isMobilePlatform() ? std::string(kx_GameTexts::Touch) : kx_Input::GetButtonName("Interact");
}

void ZombiePrompt::Show(const std::string& description, std::function<void()> action) {
    onShow.Raise(InteractInput(), description, std::move(action));
}

void ZombiePrompt::Hide(const std::string& description) { onHide.Raise(description); }

}  // namespace Vantor
