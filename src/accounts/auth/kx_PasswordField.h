#pragma once
// The show / hide switch of a password input: hidden characters with the "hide" icon, visible
// ones with the "visible" icon.

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"

namespace engine {
class Sprite;
}

namespace Vantor {

class kx_PasswordField : public engine::Behaviour {
public:
    engine::Ref<engine::ui::InputField> inputField;
    engine::Ref<engine::ui::Image> iconImg;
    std::shared_ptr<engine::Sprite> HideIcon;
    std::shared_ptr<engine::Sprite> VisibleIcon;

    // Button: hidden characters become visible and back.
    void Switch();
};

}  // namespace Vantor
