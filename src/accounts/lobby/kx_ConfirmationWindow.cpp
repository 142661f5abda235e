/*
 * Keeps the two callbacks of the current question, runs the one that the answer picks, then raises
 * the matching public event and hides the window.
 */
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
    // An empty text leaves the labels and description_ as the previous call set them.
    if (!description.empty()) {
        description_ = description;
        if (setLabels) setLabels(description);
    }
    gameObject()->SetActive(true);
}

void kx_ConfirmationWindow::ShowMessage(const std::string& text) {
    onAccept_ = nullptr;
    onCancel_ = nullptr;
    if (!text.empty()) {
        description_ = text;
        if (setLabels) setLabels(text);
    }
    gameObject()->SetActive(true);
}

void kx_ConfirmationWindow::SetConfirmationText(const std::string& text) {
    confirmText_ = text;
    if (setConfirmLabel) setConfirmLabel(text);
}

void kx_ConfirmationWindow::Confirm() {
    // The callback is moved out and cleared before it runs, so a nested Confirm from inside it
    // finds nothing to run a second time.
    auto call = std::move(onAccept_);
    onAccept_ = nullptr;
    if (call) call();
    if (onConfirm) onConfirm();
    gameObject()->SetActive(false);
}

void kx_ConfirmationWindow::Cancel() {
    // Dropped first, so the accept callback is already gone while the cancel callback runs.
    onAccept_ = nullptr;
    auto call = std::move(onCancel_);
    onCancel_ = nullptr;
    if (call) call();
    if (onCancel) onCancel();
    gameObject()->SetActive(false);
}

}  // namespace Vantor::Runtime::UI
