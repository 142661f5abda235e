#pragma once
// The short ammunition warning under the crosshair: RELOAD when a third of
// the magazine is left, LOW AMMO at a fifth, OUT OF AMMO when empty.

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Color.h"

namespace engine::ui {
class Text;
}

namespace Vantor::Runtime::UI {


class kx_AmmoIndicatorUI : public kx_Behaviour {
    KX_BEHAVIOUR(kx_AmmoIndicatorUI)
public:
    engine::Ref<engine::ui::Text> indicatorText;
    bool forceUpperCase = true;
    engine::Color m_warninColor{1, 0.92156863f, 0.015686275f, 1};
    engine::Color m_alertColor{1, 0, 0, 1};

    // Reads the local player's weapon again.
    void Refresh();
    bool isShowing() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(const std::string& text, const engine::Color& color);
    void Hide();
};

}  // namespace Vantor::Runtime::UI
