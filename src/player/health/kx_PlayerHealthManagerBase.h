#pragma once
// The health of anything with a body that fights: players here, bots and
// zombies in the modes. Other parts hurt, heal and ask it through this base.

#include <memory>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class DamageData;

class kx_PlayerHealthManagerBase : public kx_Behaviour {
public:
    // Damage repeated every Rate seconds (fire areas); DamageData is the
    // template record of each tick, or none.
    class RepetingDamageInfo {
    public:
        int Damage = 0;
        float Rate = 1;
        std::shared_ptr<Vantor::DamageData> DamageData;
    };

    bool damageEnable = true;
    bool DamageEnabled() const { return damageEnable; }
    void SetDamageEnabled(bool value) { damageEnable = value; }

    virtual void DoDamage(DamageData& damageData) = 0;
    virtual void DoFallDamage(int damage) = 0;
    virtual bool Suicide() = 0;
    virtual int GetHealth() = 0;
    virtual int GetArmor() = 0;
    virtual bool IsDeath() = 0;
    virtual int GetMaxHealth() = 0;
    virtual int GetMaxArmor() = 0;
    virtual void SetHealth(int amount, bool replace) = 0;
    virtual void SetArmor(int amount, bool replace) = 0;
    virtual void DoAdrenalineShot(float clipDuration) = 0;
    virtual void DoRepetingDamage(const std::shared_ptr<RepetingDamageInfo>& info) = 0;
    virtual void CancelRepetingDamage() = 0;
    virtual void DestroyEntity() = 0;
};

}  // namespace Vantor
