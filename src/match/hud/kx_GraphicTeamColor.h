#pragma once
// Colours a graphic (and its label) with a team's colour and can write the
// team's name into a label.

#include "foundation/types/KitEnums.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_GraphicTeamColor : public engine::Behaviour {
public:
    Vantor::Team team = Vantor::Team::All;
    bool applyColor = true;
    bool applyTeamName = false;
    bool toUpper = true;
    engine::Ref<engine::ui::Graphic> graphic;
    engine::Ref<engine::ui::Text> text;

    void OnEnable() override { Apply(); }
    void Apply();
};

}  // namespace Vantor
