#pragma once
// The weapon-pickup prompt as the pickups drive it. 

#include <memory>
#include <string>

#include "foundation/update/kx_Behaviour.h"
#include "match/hud/WeaponHudBinding.h"

namespace engine {
class Sprite;
}

namespace Vantor {

class kx_GunPickUpBase;

class kx_PickUpUIBase : public kx_Behaviour {
public:
    kx_PickUpUIBase() { BindWeaponHud(); }

    struct DisplayInformation {
        std::string Text;
        std::shared_ptr<engine::Sprite> Icon;
        std::string InputName;
    };

    // The prompt of the loaded scenes (searched once and cached), or null.
    static kx_PickUpUIBase* Instance();
    virtual void OnOverWeapon(kx_GunPickUpBase* pickup) = 0;
    virtual void Show(const DisplayInformation& info) = 0;
    virtual void Hide() = 0;
};

}  // namespace Vantor
