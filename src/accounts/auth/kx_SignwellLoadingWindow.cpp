/*
 * Shows, relabels and hides the one panel that covers the sign-in windows during a request.
 * Callers reach it through Instance, which remembers the window per thread and searches the scene
 * when none is known. Showing takes effect at once; hiding either switches the content off
 * directly or runs HideRoutine, which waits for the animation first. Show and hide share the
 * object's coroutines, so each show cancels a hide still waiting.
 */
#include "accounts/auth/kx_SignwellLoadingWindow.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_SignwellLoadingWindow> t_window;

// Gives 0 when the controller or the state is missing, which HideRoutine takes as nothing to wait
// for.
float StateLength(const engine::Animator& animator, const char* name) {
    if (!animator.runtimeAnimatorController()) return 0;
    for (const engine::AnimatorControllerLayer& layer : animator.runtimeAnimatorController()->layers()) {
        const int state = layer.FindState(name);
        if (state >= 0) return layer.states[static_cast<std::size_t>(state)].clipLength();
    }
    return 0;
}
}  // namespace

kx_SignwellLoadingWindow* kx_SignwellLoadingWindow::Instance() {
    if (!t_window) t_window = engine::FindObjectOfType<kx_SignwellLoadingWindow>(true);
    return t_window.get();
}

void kx_SignwellLoadingWindow::Awake() { t_window = this; }

void kx_SignwellLoadingWindow::OnDestroy() {
    // Only the registered window clears the reference, so destroying an older one keeps its
    // successor's registration.
    if (t_window.get() == this) t_window.reset();
}

engine::GameObject* kx_SignwellLoadingWindow::Content() const { return content ? content.get() : gameObject(); }

void kx_SignwellLoadingWindow::SetText(const std::string& message) {
    if (middleText) middleText->SetText(message);
}

void kx_SignwellLoadingWindow::SetText(const std::string& message, bool show) {
    SetText(message);
    SetActive(show);
}

void kx_SignwellLoadingWindow::SetActive(bool active) {
    if (active) {
        // A pending HideRoutine would otherwise switch off the window that was just shown.
        StopAllCoroutines();
        Content()->SetActive(true);
        return;
    }
    engine::Animator* animator = Content()->GetComponent<engine::Animator>();
    if (!animatedHide || !animator || !gameObject()->activeInHierarchy() || Content() == gameObject()) {
        Content()->SetActive(false);
        return;
    }
    if (!Content()->activeSelf()) return;
    StopAllCoroutines();
    StartCoroutine(HideRoutine());
}

void kx_SignwellLoadingWindow::HideNow() {
    StopAllCoroutines();
    Content()->SetActive(false);
}

engine::Routine kx_SignwellLoadingWindow::HideRoutine() {
    engine::Animator* animator = Content()->GetComponent<engine::Animator>();
    float length = 0;
    if (animator) {
        animator->Play(kHideState, 0, 0.0f);
        length = StateLength(*animator, kHideState);
    }
    if (length > 0) co_await engine::WaitForSeconds(length);
    Content()->SetActive(false);
}

bool kx_SignwellLoadingWindow::isShowing() const { return Content()->activeSelf(); }

}  // namespace Vantor
