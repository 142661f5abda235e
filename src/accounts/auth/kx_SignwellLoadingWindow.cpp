#include "accounts/auth/kx_SignwellLoadingWindow.h"

#include "platform/core/GameObject.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_SignwellLoadingWindow> t_window;
}  // namespace

kx_SignwellLoadingWindow* kx_SignwellLoadingWindow::Instance() { return t_window.get(); }

void kx_SignwellLoadingWindow::Awake() { t_window = this; }

void kx_SignwellLoadingWindow::OnDestroy() {
    if (t_window.get() == this) t_window.reset();
}

engine::GameObject* kx_SignwellLoadingWindow::Panel() const { return panel ? panel.get() : gameObject(); }

void kx_SignwellLoadingWindow::SetText(const std::string& message) {
    if (text) text->SetText(message);
    SetActive(true);
}

void kx_SignwellLoadingWindow::SetActive(bool active) { Panel()->SetActive(active); }

bool kx_SignwellLoadingWindow::isShowing() const { return Panel()->activeSelf(); }

}  // namespace Vantor
