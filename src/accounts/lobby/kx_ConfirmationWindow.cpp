#include "accounts/lobby/kx_ConfirmationWindow.h"

#include "foundation/types/SceneSingleton.h"

namespace Vantor::Runtime::UI {

namespace {
thread_local engine::Ref<kx_ConfirmationWindow> t_instance;
}

kx_ConfirmationWindow* kx_ConfirmationWindow::Instance() { return ::Vantor::FindCachedInScene(t_instance); }

void kx_ConfirmationWindow::AskConfirmation(const std::string& description, std::function<void()> onAccept,
                                            std::function<void()> onCancel) {
    onAccept_ = std::move(onAccept);
    onCancel_ = std::move(onCancel);
    if (!description.empty()) {
        description_ = description;
        if (setLabels) setLabels(description);
    }
    gameObject()->SetActive(true);
}

void kx_ConfirmationWindow::Finish(std::function<void()>& chosen) {
    auto call = std::move(chosen);
    onAccept_ = nullptr;
    onCancel_ = nullptr;
    if (call) call();
    gameObject()->SetActive(false);
}

void kx_ConfirmationWindow::Accept() { Finish(onAccept_); }
void kx_ConfirmationWindow::Cancel() { Finish(onCancel_); }

}  // namespace Vantor::Runtime::UI
