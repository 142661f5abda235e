#pragma once
// The shared yes / no dialog (also the lobby's connection dialog and message window).

#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace Vantor::Runtime::UI {

class kx_ConfirmationWindow : public engine::Behaviour {
public:
    // The dialog of the loaded scenes, or null.
    static kx_ConfirmationWindow* Instance();

    // Keeps both callbacks, writes the description (when not empty) and shows the dialog.
    void AskConfirmation(const std::string& description, std::function<void()> onAccept,
                         std::function<void()> onCancel);
    // A message with nothing to answer: writes it (when not empty), shows the dialog and forgets the callbacks
    // of an earlier question, so that its buttons run nothing of it.
    void ShowMessage(const std::string& text);
    // The confirm button's label.
    void SetConfirmationText(const std::string& text);
    // Yes: runs the accept callback once (it is forgotten after running), hides the dialog.
    void Confirm();
    void Accept() { Confirm(); }
    // No: forgets the accept callback, runs the cancel callback once, hides the dialog.
    void Cancel();

    const std::string& Description() const { return description_; }
    const std::string& ConfirmationText() const { return confirmText_; }
    // Writes the description into the dialog's labels (set by the screen that owns them).
    std::function<void(const std::string&)> setLabels;
    std::function<void(const std::string&)> setConfirmLabel;
    // Raised by each answer, after its callback.
    std::function<void()> onConfirm, onCancel;

private:
    std::string description_;
    std::string confirmText_;
    std::function<void()> onAccept_;
    std::function<void()> onCancel_;
};

}  // namespace Vantor::Runtime::UI
