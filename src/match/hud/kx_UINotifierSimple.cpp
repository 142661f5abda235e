/*
 * Drives a HUD notice with one timed coroutine: showing restarts the timer, while hiding or
 * disabling cancels it, and both paths switch the same root object off.
 */
#include "match/hud/kx_UINotifierSimple.h"

namespace Vantor {

void kx_UINotifierSimple::Awake() {
    if (uiRoot) uiRoot->SetActive(false);
}

void kx_UINotifierSimple::OnDisable() {
    StopAllCoroutines();
    display_ = {};
    if (uiRoot) uiRoot->SetActive(false);
}

void kx_UINotifierSimple::Show(const std::string& message) {
    if (notifierText) notifierText->SetText(message);
    // A second message would otherwise be hidden early by the first one's timer.
    if (display_) StopCoroutine(display_);
    display_ = StartCoroutine(Display(engine::Ref<kx_UINotifierSimple>(this)));
}

engine::Routine kx_UINotifierSimple::Display(engine::Ref<kx_UINotifierSimple> self) {
    if (self->uiRoot) self->uiRoot->SetActive(true);
    co_await engine::WaitForSeconds(kShowSeconds);
    // The notice may have been destroyed during the wait.
    if (!self) co_return;
    if (self->uiRoot) self->uiRoot->SetActive(false);
    self->display_ = {};
}

float kx_UINotifierSimple::Hide() {
    if (display_) StopCoroutine(display_);
    display_ = {};
    if (uiRoot) uiRoot->SetActive(false);
    return 0;
}

}  // namespace Vantor
