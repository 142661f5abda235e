#pragma once
// The shared yes / no dialog.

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
    // The yes and no buttons: run their callback and hide the dialog.
    void Accept();
    void Cancel();

    const std::string& Description() const { return description_; }
    // Writes the description into the dialog's labels (set by the screen that owns them).
    std::function<void(const std::string&)> setLabels;

private:
    void Finish(std::function<void()>& chosen);
    std::string description_;
    std::function<void()> onAccept_;
    std::function<void()> onCancel_;
};

}  // namespace Vantor::Runtime::UI
