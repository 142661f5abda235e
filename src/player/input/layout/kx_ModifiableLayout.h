#pragma once
// On every control the player may rearrange: its unique key, what may be
// changed (place, size within limits, opacity within limits), its designed
// placement, and the mark that frames it while the customizer is open.

#include <string>

#include "platform/math/Vector2.h"
#include "platform/ui/CanvasGroup.h"
#include "player/input/layout/kx_LayoutBase.h"

namespace Vantor::Addon::LayoutCustomizer {

class kx_LayoutMark;

class kx_ModifiableLayout : public kx_LayoutBase {
public:
    // The key is given at creation: the control registers when it is enabled.
    explicit kx_ModifiableLayout(std::string key = {}) : layoutKey(std::move(key)) {}

    std::string layoutKey;
    bool allowModifySize = true;
    bool allowModify = true;  // false keeps the control out of the customizer
    engine::Vector2 allowedSizeRange{0.5f, 1.7f};
    bool allowModifyOpacity = true;
    engine::Vector2 allowedOpacity{0.02f, 1};
    LayoutRectData originalRectData;  // the designed placement

    void OnEnable() override;
    void OnDisable() override;

    // Takes the stored placement (and opacity) of its key, when there is one.
    void Init();
    // Makes its mark when it has none.
    void Prepare();
    void SetActiveMark(bool active);
    // The current placement of the control and its mark, and the current opacity.
    void FetchPlacement();
    void ResetToOriginal();
    // The designed size times f (within allowedSizeRange), about the centre.
    void ModifySizeByFactor(float f);
    float GetSizeFactor() const;
    engine::ui::CanvasGroup* CanvasAlpha();
    kx_LayoutMark* LayoutMark() const { return mark_.get(); }

private:
    engine::Ref<kx_LayoutMark> mark_;
    engine::Ref<engine::ui::CanvasGroup> alpha_;
    bool hasOriginal_ = false;
};

}  // namespace Vantor::Addon::LayoutCustomizer
