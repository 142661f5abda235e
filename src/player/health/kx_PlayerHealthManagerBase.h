#pragma once
// The health of anything with a body that fights: players here, bots and
// zombies in the modes. Other parts hurt, heal and ask it through this base.
// It keeps what they share: the repeated damage of fire areas (one tick every
// Rate seconds, each tick a hit of the subclass's own kind) and the credit the
// local player gets for a kill it made.

#include <memory>
#include <string>

#include "foundation/update/kx_Behaviour.h"

namespace Vantor {

class DamageData;

// What the local player is credited with for a kill it made, whether the
// victim was a player or a bot: the kill line in the local team's colour, the
// kill and its score (with the head shot's bonus and the match's head shot
// count), and the local kill event.
struct LocalKillCredit {
    std::string victim;      // the victim as the kill event names it
    std::string lineVictim;  // the victim as the kill line names it
    std::string killMethod;  // the weapon's name (or the cause's)
    int gunID = -1;          // the kill line's icon
    bool headShot = false;
    bool countsKill = true;   // adds one to the local player's kills
    bool countsScore = true;  // adds the kill's score, a head shot's bonus and the match's head shot count
};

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

    std::shared_ptr<RepetingDamageInfo> repetingDamageInfo;

    void Awake() override;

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
    // Starts (or, with none, stops) the repeated damage: the first tick at once.
    virtual void DoRepetingDamage(const std::shared_ptr<RepetingDamageInfo>& info);
    virtual void CancelRepetingDamage();
    // One tick of the repeated damage.
    void MakeDamageRepeting();
    virtual void DestroyEntity() = 0;

    // Credits the local player with a kill it made.
    static void CreditLocalKill(const LocalKillCredit& credit);
    // The local player hit this body: the hit sound and the local hit event.
    void ReportLocalHit(int damage);

protected:
    // One tick's hit: `record` is the template record (or a map hit without one) with the tick's damage.
    virtual void TakeRepetingDamage(DamageData& record) = 0;
};

}  // namespace Vantor
