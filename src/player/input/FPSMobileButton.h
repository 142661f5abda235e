#pragma once
// The code an on-screen button raises through kx_TouchHelper::onMobileButton.

namespace Vantor::Mobile {

enum class FPSMobileButton {
    MovementJoystick = 0, Fire = 1, FireHold = 2, FireReleased = 3, Reload = 4, Aim = 5, Jump = 6, Crouch = 7,
    Prone = 8, Kit = 9, Pause = 10, WeaponLeft = 11, WeaponRight = 12, Chat = 13, Voice = 14, SprintLock = 15
};

}  // namespace Vantor::Mobile
