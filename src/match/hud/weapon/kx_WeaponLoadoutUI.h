#pragma once
// The loadout bar: one icon per weapon slot and a frame over the equipped
// one. A weapon change shows the bar, slides the frame to the new slot and,
// in AutoHide mode, hides the bar again 2.5 s later. The bar's graphics sit
// below `Alpha`'s object, a child of this component's object.

#include <vector>

#include "match/hud/kx_WeaponLoadoutUIBase.h"
#include "platform/core/Routine.h"
#include "platform/math/AnimationCurve.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace Vantor {

class kx_WeaponLoadoutUI : public kx_WeaponLoadoutUIBase {
    KX_BEHAVIOUR(kx_WeaponLoadoutUI)
public:
    static constexpr float kAutoHideDelay = 2.5f;
    static constexpr float kFrameSpeed = 5.5f;

    VisibilityMode showMode = VisibilityMode::AutoHide;
    engine::Ref<engine::ui::RectTransform> BackRect;
    std::vector<engine::Ref<engine::ui::RectTransform>> SlotsGroups;
    engine::Ref<engine::ui::CanvasGroup> Alpha;
    engine::AnimationCurve transitionCurve = engine::AnimationCurve::EaseInOut(0, 0, 1, 1);
    int current = 0;
    std::vector<engine::Ref<engine::ui::Image>> IconsImg;

    void SetLoadout(const std::vector<engine::Ref<kx_Gun>>& guns) override;
    void SetEquippedSlot(int slotID) override;
    void ReplaceSlot(int slotID, kx_Gun* newWeapon) override;
    void SetVisibility(VisibilityMode mode) override;
    void ClearSlots(LoadoutFlags flags) override;
    VisibilityMode GetVisibilityMode() override { return showMode; }
    void SetActive(bool active) override;

    bool isBarShown() const;

    // What the bar does when created: hidden at alpha 0, the slots' icons collected
    // (when not given), icon 0 dark. Run again once the fields are wired after creation.
    void Setup();

    void Awake() override;

private:
    void RestartSlotChange(int slot);
    static engine::Routine SlotChange(engine::Ref<kx_WeaponLoadoutUI> self, int slot);
    engine::ui::Image* Icon(int slot) const;
    engine::ui::RectTransform* Slot(int slot) const;
    void ShowBar(bool show);

    engine::Coroutine change_;
    bool changing_ = false;
};

}  // namespace Vantor
