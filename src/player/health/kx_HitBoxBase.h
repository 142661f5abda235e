#pragma once
// A collider of a body that takes hits for the body's health.

#include <memory>

#include "platform/core/Engine.h"
#include "player/health/HitBoxInfo.h"
#include "player/health/IVantorDamageable.h"

namespace Vantor {

class kx_HitBoxManager;

class kx_HitBoxBase : public engine::Behaviour, public IVantorDamageable {
public:
    std::shared_ptr<HitBoxInfo> hitBoxInfo;
    engine::Ref<kx_HitBoxManager> hitBoxManager;
};

}  // namespace Vantor
