#pragma once
// Small lifetime components: return a pooled object after a time, destroy an
// object after a time.

#include "foundation/update/kx_Behaviour.h"
#include "platform/core/Engine.h"

namespace Vantor {

class kx_PoolObjectDeactivator : public engine::Behaviour {
public:
    bool Pooled = true;
    float lifeTime = 5;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Disable();
};

class kx_DestroyAfter : public kx_Behaviour {
    KX_BEHAVIOUR(kx_DestroyAfter)
public:
    float destroyAfter = 15;
    void Start() override;
    void Desactive();
};

class SelfDestroy : public engine::Behaviour {
public:
    float m_time = 1;
    void Start() override;
};

}  // namespace Vantor
