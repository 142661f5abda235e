#pragma once
// One crosshair shape: its graphics and sizes. Each graphic's authored colour
// is kept as its default and carried in the tint, so colour fades work on
// the tint alone.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

namespace Vantor {

class kx_UCrosshairInfo : public engine::Behaviour {
public:
    bool isStatic = false;
    float NormalScaleAmount = 50;
    float OnFireScaleAmount = 75;
    float OnAimScaleAmount = 35;
    std::vector<engine::Ref<engine::ui::Graphic>> m_Graphics;
    std::vector<engine::Color> defaultsColors;

    void Awake() override;
    // Cross-fades every graphic to `color` (or back to its default) over `speed` seconds of unscaled time.
    void SetColor(const engine::Color& color, float speed);
    void SetDefaultColors(float speed);
    void SetActive(bool active);

private:
    void Collect();
    bool collected_ = false;
};

}  // namespace Vantor
