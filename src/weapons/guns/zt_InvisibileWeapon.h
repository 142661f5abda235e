#pragma once
// Shows a weapon model's parts that start hidden, whenever it is enabled.

#include <vector>

#include "platform/core/Engine.h"

namespace Vantor {

class zt_InvisibileWeapon : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> weaponParts;

    void OnEnable() override;
};

}  // namespace Vantor
