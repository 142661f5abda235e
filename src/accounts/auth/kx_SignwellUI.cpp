/*
 * Switches between the sign-in windows, keeping at most one opening in progress. An opening by
 * name is resolved to an index; the index version cancels any waiting routine, notes the target in
 * pending_ and either shows the window directly or lets OpenRoutine do so halfway through the
 * animation. Both ways end in Show, which makes the target current and clears pending_.
 */
#include "accounts/auth/kx_SignwellUI.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Routine.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_SignwellUI> t_instance;
}  // namespace

kx_SignwellUI* kx_SignwellUI::Instance() {
    if (!t_instance) t_instance = engine::FindObjectOfType<kx_SignwellUI>(true);
    return t_instance.get();
}

void kx_SignwellUI::OnDestroy() {
    // Clears the cached instance only if it is this object, so destroying a second switcher leaves
    // the cached one in place.
    if (t_instance.get() == this) t_instance.reset();
}

void kx_SignwellUI::WarnUnknown(const std::string& name) {
    engine::Debug::LogWarning("Login window " + name + " doesn't exist.");
}

int kx_SignwellUI::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < windows.size(); ++i)
        if (windows[i].Name == name) return static_cast<int>(i);
    return -1;
}

void kx_SignwellUI::OpenWindow(const std::string& name) {
    const int index = IndexOf(name);
    if (index < 0) {
        WarnUnknown(name);
        return;
    }
    if (language) language->SetActive(name == "signin");
    OpenWindow(index);
}

void kx_SignwellUI::OpenWindow(int index) {
    if (index < 0 || index >= static_cast<int>(windows.size())) {
        engine::Debug::LogWarning("Login window " + std::to_string(index) + " doesn't exist.");
        return;
    }
    // The current window is skipped only when nothing is pending. With 2 current and 5 on its way,
    // asking for 2 must go on, or 5 would still appear.
    if (index == CurrentWindow && pending_ < 0) return;
    // A newer opening replaces one still waiting for its animation.
    StopAllCoroutines();
    pending_ = index;
    // On an inactive object the window changes at once, without the animation.
    if (!gameObject()->activeInHierarchy()) {
        Show(index);
        return;
    }
    StartCoroutine(OpenRoutine(index));
}

float kx_SignwellUI::ChangeLength() const {
    if (!PanelAnim || !PanelAnim->runtimeAnimatorController()) return 0;
    for (const engine::AnimatorControllerLayer& layer : PanelAnim->runtimeAnimatorController()->layers()) {
        const int state = layer.FindState(kChangeState);
        if (state >= 0) {
            const engine::AnimatorState& info = layer.states[static_cast<std::size_t>(state)];
            // A clip of 1 second at speed 2 lasts 0.5 seconds; a speed of zero or less counts as
            // 1, which avoids dividing by zero.
            return info.clipLength() / (info.speed > 0 ? info.speed : 1.0f);
        }
    }
    return 0;
}

engine::Routine kx_SignwellUI::OpenRoutine(int index) {
    if (PanelAnim && PanelAnim->runtimeAnimatorController()) {
        PanelAnim->Play(kChangeState, 0, 0.0f);
        const float half = ChangeLength() / 2;
        if (half > 0) co_await engine::WaitForSeconds(half);
    }
    Show(index);
}

void kx_SignwellUI::Show(int index) {
    // State and visibility are settled before onOpen is raised, so a handler that opens another
    // window finds correct values.
    pending_ = -1;
    CurrentWindow = index;
    for (MenuWindow& window : windows)
        if (window.Window) window.Window->SetActive(false);
    MenuWindow& opened = windows[static_cast<std::size_t>(index)];
    if (opened.Window) opened.Window->SetActive(true);
    opened.onOpen.Raise();
}

engine::GameObject* kx_SignwellUI::GetWindowObject(const std::string& name) const {
    const int index = IndexOf(name);
    if (index < 0) {
        WarnUnknown(name);
        return nullptr;
    }
    return windows[static_cast<std::size_t>(index)].Window.get();
}

void kx_SignwellUI::SetActiveAuthUI(bool active) {
    if (authUI) authUI->SetActive(active);
}

}  // namespace Vantor
