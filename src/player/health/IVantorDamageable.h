#pragma once
// Everything a bullet or an explosion can hurt.

namespace Vantor {

class DamageData;

class IVantorDamageable {
public:
    virtual ~IVantorDamageable() = default;
    virtual void ReceiveDamage(DamageData& damageData) = 0;
};

}  // namespace Vantor
