#pragma once
// The groups of on-screen controls that are shown or hidden together: the
// on-foot and in-vehicle button sets, the joystick, weapon, chat, voice and
// kit buttons, and the optional icons. A scene singleton.

#include <cstdint>
#include <vector>

#include "foundation/events/kx_Event.h"
#include "foundation/update/kx_Behaviour.h"

namespace Vantor::Mobile {

enum class MobileButtonsLayers : std::int32_t {
    All = 0, MovementButtons = 1, MovementJoystick = 2, WeaponButtons = 4, WeaponSelector = 8, Chat = 16, Voice = 32,
    Kits = 64
};
constexpr MobileButtonsLayers operator|(MobileButtonsLayers a, MobileButtonsLayers b) {
    return static_cast<MobileButtonsLayers>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

class kx_MobileButtonLayers : public kx_Behaviour {
    KX_BEHAVIOUR(kx_MobileButtonLayers)
public:
    using ObjectRef = engine::Ref<engine::GameObject>;

    ObjectRef movementJoystick, weaponSelector, kitsButton, chatButton, chatOptions, voiceButton, sprintLockButton;
    std::vector<ObjectRef> weaponButtons, movementButtons, buttonGroups, spectatorGroup;
    ObjectRef jetpackIcon, weaponInspectionIcon, proneIcon, pingIcon;

    static kx_MobileButtonLayers* Instance();
    static void ShowLayers(MobileButtonsLayers layers);
    static void HideLayers(MobileButtonsLayers layers);

    // Shows or hides each group whose flag is in the mask; All (0) holds none.
    void SetActiveLayers(bool active, MobileButtonsLayers layers);
    // Hides every button group and shows the one given; an index outside the
    // list is logged and changes nothing.
    void SetActiveButtonGroup(int groupID);
    void EnableJetpackIcon(bool enable);
    void EnableInspectionIcon(bool enable);
    // Toggles the chat options (the chat button).
    void ChatController();

    void OnEnable() override;
    void OnDisable() override;
    // The optional icons follow "Enable Weapon Inspection", "Enable Prone" and
    // "Enable Ping"; nothing changes while spectating or in the tutorial.
    void OnSettingsChange();

private:
    kx_ListenerId settingsListener_ = 0;
};

}  // namespace Vantor::Mobile
