/*
 * Turns dialog keys and trigger kinds into names and back through two arrays indexed by the enum's
 * value, so the order of the strings must follow the enum declarations exactly.
 */
#include "modes/tutorial/TutorialTypes.h"

#include <array>

namespace Vantor {

namespace {
constexpr std::array<std::string_view, 17> kKeyNames = {
    "None",  "Welcome", "LeftHandJoystick", "RightHandLook",   "Fire",         "GunPickup",
    "AfterPickup", "Crouch", "Prone", "Scope", "Jump", "GunPickupSecond", "WeaponChange", "Jetpack",
    "JetpackPickup", "TutorialOver", "TestGame"};
constexpr std::array<std::string_view, 4> kTriggerNames = {"Collider", "Touch", "Target", "None"};
}  // namespace

std::string_view DialogKeyName(DialogKey key) {
    const auto i = static_cast<std::size_t>(key);
    // A negative value becomes a huge size_t in the cast, so this one comparison guards both ends:
    // 16 gives "TestGame", while 17 and -1 give "?".
    return i < kKeyNames.size() ? kKeyNames[i] : "?";
}

std::optional<DialogKey> ParseDialogKey(std::string_view name) {
    // The match is exact and case-sensitive; "?" is not in the table, so it does not parse back.
    for (std::size_t i = 0; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<DialogKey>(i);
    return std::nullopt;
}

std::string_view TriggerTypeName(TriggerType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kTriggerNames.size() ? kTriggerNames[i] : "?";
}

std::optional<TriggerType> ParseTriggerType(std::string_view name) {
    for (std::size_t i = 0; i < kTriggerNames.size(); ++i)
        if (kTriggerNames[i] == name) return static_cast<TriggerType>(i);
    return std::nullopt;
}

}  // namespace Vantor
