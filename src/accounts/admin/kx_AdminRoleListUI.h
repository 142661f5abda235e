#pragma once
// The role buttons of the admin player window: one per role of the account settings but the
// banned role; the loaded player's role is the one that cannot be pressed.

#include <map>

#include "foundation/ui/UIListHandler.h"
#include "platform/core/Engine.h"

namespace engine::ui {
class Button;
}

namespace Vantor {

class kx_AdminRoleListUI : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> content;
    Internal::UIListHandler listHandler;
    std::map<int, engine::Ref<engine::ui::Button>> cachedButtons;

    // Makes the buttons once (the list has no rows yet).
    void Init();
    void SetActive(bool active);
    void SetInteractable(int roleId);
};

}  // namespace Vantor
