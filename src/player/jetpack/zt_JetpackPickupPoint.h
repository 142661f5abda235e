#pragma once
// A place of a map where a jetpack pickup can stand.

#include "platform/core/Behaviour.h"

namespace Vantor {

class zt_JetpackPickupPoint : public engine::Behaviour {
public:
    bool isUsed = false;  // a pickup stands here
};

}  // namespace Vantor
