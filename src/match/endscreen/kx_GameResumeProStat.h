#pragma once
// One statistics row of the end-of-match screen.

#include <string>

#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor::Addon::GameResumePro {

class kx_GameResumeProStat : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> nameText, valueText, tagText;
    engine::Ref<engine::GameObject> tagUI;

    // Name upper-cased; the tag shows only when not empty.
    void SetStat(const std::string& name, const std::string& value, const std::string& tag);
};

}  // namespace Vantor::Addon::GameResumePro
