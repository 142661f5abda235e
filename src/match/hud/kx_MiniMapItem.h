#pragma once
// An icon of the minimap that follows a transform (players, bots, objectives).

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Vector3.h"

namespace Vantor {

class kx_MiniMapItem : public kx_Behaviour {
    KX_BEHAVIOUR(kx_MiniMapItem)
public:
    enum class IconType : int { General = 0, Player = 1, Bot = 2 };

    engine::Ref<engine::Transform> Target;
    engine::Vector3 OffSet;
    float Size = 20;
    IconType m_IconType = IconType::General;
    bool isVisible = true;

    void ShowItem() { isVisible = true; }
    void HideItem() { isVisible = false; }
};

}  // namespace Vantor
