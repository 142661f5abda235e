#pragma once
// The tutorial's steps (the dialog keys) and the kinds of its level triggers.

#include <optional>
#include <string_view>

namespace Vantor {

enum class DialogKey : int {
    None = 0,
    Welcome = 1,
    LeftHandJoystick = 2,
    RightHandLook = 3,
    Fire = 4,
    GunPickup = 5,
    AfterPickup = 6,
    Crouch = 7,
    Prone = 8,
    Scope = 9,
    Jump = 10,
    GunPickupSecond = 11,
    WeaponChange = 12,
    Jetpack = 13,
    JetpackPickup = 14,
    TutorialOver = 15,
    TestGame = 16
};

// Collider: the player walks in; Touch: the player touches it on screen; Target: a shooting target.
enum class TriggerType : int { Collider = 0, Touch = 1, Target = 2, None = 3 };

// The member's name ("RightHandLook"); "?" outside the list.
std::string_view DialogKeyName(DialogKey key);
// The key of a member name; none for an unknown name.
std::optional<DialogKey> ParseDialogKey(std::string_view name);
std::string_view TriggerTypeName(TriggerType type);
std::optional<TriggerType> ParseTriggerType(std::string_view name);

}  // namespace Vantor
