/*
 * Fires projectiles at a steady rate for as long as the object updates. Update checks the rate and
 * the clock, Fire creates the projectile and gives it its movement, and the effect and sound
 * follow only when a projectile was really made.
 */
#include "modes/training/DroneShooter.h"

#include <cmath>

#include "modes/training/BulletMovement.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/ParticleSystem.h"

namespace Vantor {

void DroneShooter::Awake() {
    // An audio source already on the object is reused; whatever was assigned to the field is
    // replaced.
    engine::AudioSource* source = GetComponent<engine::AudioSource>();
    if (!source) source = gameObject()->AddComponent<engine::AudioSource>();
    audioSource = source;
}

void DroneShooter::Update() {
    // A rate of 0 or less (or not a number) has no interval between shots: the drone holds fire.
    if (!(fireRate > 0) || !std::isfinite(fireRate)) {
        // The flag limits the warning to one per spell of bad rates; a valid rate clears it, so a
        // later bad one is reported again.
        if (!rateWarned_)
            engine::Debug::LogWarning("DroneShooter on '" + gameObject()->name() + "': the fire rate " +
                                      std::to_string(fireRate) + " is not above 0; the drone does not fire.");
        rateWarned_ = true;
        return;
    }
    rateWarned_ = false;
    const float now = engine::Time::time();
    if (now < nextFireTime) return;
    Fire();
    // Counted from the present time, so a long frame costs shots instead of causing a burst: at
    // most one per frame. A rate of 4 gives 0.25 seconds. The time also advances when Fire gives
    // up, which keeps its warning to the same pace.
    nextFireTime = now + 1.0f / fireRate;
}

void DroneShooter::Fire() {
    engine::Transform* muzzle = firePoint.get();
    if (!bulletTemplate || !muzzle) {
        engine::Debug::LogWarning("DroneShooter on '" + gameObject()->name() +
                                  "': the bullet template or the fire point is not assigned.");
        return;
    }
    engine::GameObject* bullet =
        engine::Templates::Instantiate(bulletTemplate, muzzle->position(), muzzle->rotation());
    if (!bullet) return;
    ++shots_;
    // The movement is added here, so the template need not carry it.
    bullet->AddComponent<BulletMovement>()->Initialize(muzzle->forward(), bulletSpeed, bulletLifetime);
    PlayMuzzleEffect();
    engine::AudioSource* source = audioSource.get();
    if (shootSFX && source) source->PlayOneShot(shootSFX);
}

void DroneShooter::PlayMuzzleEffect() {
    engine::GameObject* effect = weaponVFX.get();
    if (!effect) return;
    if (auto* particles = effect->GetComponent<engine::ParticleSystem>())
        particles->Play();
    else
        engine::Debug::LogWarning("DroneShooter on '" + gameObject()->name() +
                                  "': the muzzle-effect object has no particle system.");
}

}  // namespace Vantor
