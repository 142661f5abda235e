#pragma once
// Button actions of the sign-in scene's windows, holding their target weakly.

#include <functional>

#include "accounts/auth/kx_Signwell.h"
#include "platform/core/Object.h"

namespace content::login {

// Opens the sign-in window `window` (the switcher's index).
inline std::function<void()> OpenWindow(Vantor::kx_Signwell* controller, int window) {
    engine::Ref<Vantor::kx_Signwell> self(controller);
    return [self, window] {
        if (Vantor::kx_Signwell* live = self.get()) live->ChangePanel(window);
    };
}

// Calls `method` of `component` while it lives.
template <class T>
std::function<void()> CallOn(T* component, void (T::*method)()) {
    engine::Ref<T> self(component);
    return [self, method] {
        if (T* live = self.get()) (live->*method)();
    };
}

}  // namespace content::login
