#pragma once
// What a player's body shows over itself and on the minimap, as its network
// sync drives them: the HUD's name plate and minimap marker are these (the
// sync finds them among the body's children and holds them weakly).

#include <string>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class PlayerNamePlateDisplay : public kx_Behaviour {
public:
    virtual void SetName(const std::string& name) = 0;
    virtual void SetActive(bool active) = 0;
};

class PlayerMapMarkerDisplay : public kx_Behaviour {
public:
    virtual void ShowItem() = 0;
    virtual void HideItem() = 0;
    // While held the marker stays shown whatever the sync asks.
    virtual bool revealHold() const = 0;
};

}  // namespace Vantor
