/*
 * Starts a missile falling and, at its first contact, creates the blast, hands it a filled-in
 * bullet record and removes the missile. SetInfo marks whether this copy belongs to another
 * machine's strike; the mark goes into the blast's record and decides whether the strike's icon is
 * turned off here.
 */
#include "modes/killstreaks/kx_Missile.h"

#include "foundation/config/kx_Vantor.h"
#include "modes/killstreaks/AbilityFeedIcons.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "modes/killstreaks/kx_MissileGust.h"
#include "platform/core/Log.h"
#include "platform/core/Templates.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/projectiles/BulletData.h"
#include "weapons/projectiles/kx_ExplosionBase.h"

namespace Vantor::Addon::KillStreak {

void kx_Missile::SetInfo(bool isNetwork) { IsNetwork = isNetwork; }

void kx_Missile::Start() {
    kx_Behaviour::Start();
    if (engine::Rigidbody* body = GetComponent<engine::Rigidbody>()) body->SetVelocity(engine::Vector3(0, -fallSpeed, 0));
}

void kx_Missile::OnCollisionEnter(const engine::Collision& collision) {
    if (exploded_) return;
    // A collision reported without contacts falls back to the missile's own position.
    const engine::Vector3 point = collision.contactCount() > 0 ? collision.GetContact(0).point : transform()->position();
    Explote(point);
}

void kx_Missile::Explote(const engine::Vector3& position) {
    if (exploded_) return;
    // Set before the blast is created, so a further contact or call cannot make a second one.
    exploded_ = true;
    engine::GameObject* copy = nullptr;
    if (!explosionTemplate.empty() && engine::Templates::Has(explosionTemplate))
        copy = engine::Templates::Instantiate(explosionTemplate, position, engine::Quaternion::identity());
    else
        engine::Debug::LogWarning("Missile without an explosion template \"" + explosionTemplate + "\".");
    // Without a known template, or with one that has no explosion component, the record is skipped
    // but the missile still goes.
    if (auto* blast = copy ? copy->GetComponent<kx_ExplosionBase>() : nullptr) {
        BulletData record;
        record.isNetwork = IsNetwork;
        record.WeaponName = kWeaponName;
        record.WeaponID = AbilityWeaponID(kWeaponName);
        record.Position = position;
        record.VantorActor = kx_Vantor::LocalPlayer::VantorActor;
        record.ActorViewID = kx_Vantor::LocalPlayer::ViewID();
        blast->InitExplosion(record, kx_Vantor::LocalPlayer::VantorActor);
    }
    // The first of the user's missiles to explode already turns the mark off; the executer may be
    // gone by then, hence the null check.
    if (!IsNetwork)
        if (kx_KillStreakHandler* handler = kx_KillStreakHandler::Instance())
            if (kx_MissileGust* strike = handler->currentMissileExecuter.get()) strike->DisableIcon();
    engine::Destroy(gameObject());
}

}  // namespace Vantor::Addon::KillStreak
