#pragma once
// A text panel that lists the keys of the less obvious actions (quick
// grenade and knife, kill-streak abilities, night vision, leaning, adrenaline
// shot, fire mode) in the preset of the device the player chose under
// "Input Device". Filled once when it starts.

#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor {

class zt_ControlGuide : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> guideText;

    void Start() override;

    // The guide's lines, each ending with a line break; none (logged) when a
    // look-up fails.
    std::optional<std::string> GetGuideDetails() const;
    // The display name of the action's input in the chosen device's preset.
    std::optional<std::string> GetKeyName(const std::string& keyName) const;
    // "Alpha4" gives "4"; other names are returned unchanged.
    static std::string FilterName(std::string key);
};

}  // namespace Vantor
