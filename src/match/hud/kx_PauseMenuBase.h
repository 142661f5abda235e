#pragma once
// The match's pause menu as the rest of the match asks it.

#include <string>

#include "platform/core/Engine.h"

namespace Vantor {

class kx_PauseMenuBase : public engine::Behaviour {
public:
    enum class LayoutPart : int { Header = 1, Body = 2, Footer = 4 };

    // The pause menu of the loaded scenes (searched once and cached), or null.
    static kx_PauseMenuBase* Instance();
    static bool IsMenuOpen() {
        kx_PauseMenuBase* menu = Instance();
        return menu && menu->isMenuOpen;
    }

    int CurrentWindow = -1;
    bool isMenuOpen = false;

    virtual void OpenMenu(const std::string& windowOpen) = 0;
    virtual void OpenWindow(const std::string& windowName) = 0;
    virtual void OpenWindow(int windowIndex) = 0;
    virtual void CloseMenu() = 0;
    virtual void CloseWindow(const std::string& windowName) = 0;
    virtual void SetActiveLayouts(LayoutPart parts) = 0;
};

}  // namespace Vantor
