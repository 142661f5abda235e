#pragma once
// The in-match window container (scoreboard, team choice, settings and
// other windows by name) as the HUD and the room menu drive it.

#include <string>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class kx_PauseMenuBase : public kx_Behaviour {
public:
    enum class LayoutPart : int { Header = 1, Body = 2, Footer = 4 };

    int CurrentWindow = -1;  // -1: none
    bool isMenuOpen = false;

    // The menu of the loaded scenes (searched once and cached), or null.
    static kx_PauseMenuBase* Instance();
    // False without a menu.
    static bool IsMenuOpen();

    // An empty name opens the first window.
    virtual void OpenMenu(const std::string& windowOpen) = 0;
    virtual void OpenWindow(const std::string& windowName) = 0;
    virtual void OpenWindow(int windowIndex) = 0;
    virtual void CloseMenu() = 0;
    virtual void CloseWindow(const std::string& windowName) = 0;
    virtual void SetActiveLayouts(LayoutPart parts) = 0;
};

constexpr kx_PauseMenuBase::LayoutPart operator|(kx_PauseMenuBase::LayoutPart a, kx_PauseMenuBase::LayoutPart b) {
    return static_cast<kx_PauseMenuBase::LayoutPart>(static_cast<int>(a) | static_cast<int>(b));
}

}  // namespace Vantor
