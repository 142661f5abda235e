#pragma once
// One level's box on the end-of-match progress: icon, name, number and the
// effect that plays when it is set.

#include "platform/core/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {
class LevelInfo;
}

namespace Vantor::Addon::GameResumePro {

class kx_GRLevelBox : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> levelIcon;
    engine::Ref<engine::ui::Text> levelNameText, levelNumberText;
    engine::Ref<engine::GameObject> effectUI;

    void Set(const LevelInfo& info);
};

}  // namespace Vantor::Addon::GameResumePro
