#pragma once
// The prompt over a weapon the local player can pick up: "Pick up AK-47",
// the weapon's icon and the key (or "TOUCH") to press; its button collects
// the remembered pickup.

#include <string>
#include <vector>

#include "match/hud/kx_PickUpUIBase.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Vantor {

class kx_PickUpUI : public kx_PickUpUIBase {
    KX_BEHAVIOUR(kx_PickUpUI)
public:
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::ui::Text> mainText;
    engine::Ref<engine::ui::Image> iconImg;
    engine::Ref<engine::ui::Text> keyText;
    engine::Ref<kx_GunPickUpBase> CacheGunPickUp;
    std::vector<int> LocaleTextIDs{13, 12};
    std::vector<std::string> LocaleStrings;

    void OnOverWeapon(kx_GunPickUpBase* pickup) override;
    void Show(const DisplayInformation& info) override;
    void Hide() override;
    // The prompt's button.
    void OnPickUpClicked();
    bool isShown() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Vantor
