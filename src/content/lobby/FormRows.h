#pragma once
// The rows of the room forms (room creation, the waiting room's settings, the offline match screen):
// option rows walked with two arrows and text fields.

#include <functional>
#include <string>

namespace engine {
class GameObject;
namespace ui {
class InputField;
}
}  // namespace engine
namespace Vantor::Runtime::Settings {
class kx_SingleSettingsBinding;
}

namespace content::lobby {

// An option row of a form: its name, "<", the option, ">"; `changed` runs with each newly chosen option.
Vantor::Runtime::Settings::kx_SingleSettingsBinding* OptionRow(engine::GameObject* form, const std::string& name,
                                                                std::function<void(int)> changed = {});
// A text field row of a form.
engine::ui::InputField* TextField(engine::GameObject* form, const std::string& name);

}  // namespace content::lobby
