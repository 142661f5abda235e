/*
 * Samples the tank's speed every sixth frame and passes it to the particle players as start, stop
 * and rate calls.
 */
#include "vehicles/tank/kx_TankFX.h"

#include "platform/core/Time.h"
#include "vehicles/tank/kx_ParticlePlayer.h"
#include "vehicles/tank/kx_TankController.h"

namespace Vantor::Runtime::Vehicles {

void kx_TankFX::Update() {
    if (tank && engine::Time::frameCount() % 6 == 0) UpdateParticles();
}

void kx_TankFX::UpdateParticles() {
    kx_TankController* controller = tank.get();
    if (!controller || onMoveParticles.empty()) return;
    const float speed = controller->Velocity().magnitude();
    wasMoving = speed > 0.05f;
    // normalizeMovementSpeed still holds the value of the previous check here, as it is rewritten
    // further down. Stop therefore waits until a check has already brought the rate down to zero.
    if (speed <= 0.05f && normalizeMovementSpeed <= 0) {
        for (const auto& p : onMoveParticles)
            if (kx_ParticlePlayer* player = p.get()) player->Stop();
    } else if (speed > 0.05f) {
        // The first player stands for the whole list, so Play is not repeated on each check.
        kx_ParticlePlayer* first = onMoveParticles.front().get();
        if (first && !first->IsPlaying())
            for (const auto& p : onMoveParticles)
                if (kx_ParticlePlayer* player = p.get()) player->Play();
    }
    // A topSpeed of zero gives rate 0 instead of a division by zero; 5 out of 20 gives 0.25.
    normalizeMovementSpeed = controller->topSpeed != 0 ? controller->CurrentMovingSpeed / controller->topSpeed : 0.0f;
    for (const auto& p : onMoveParticles)
        if (kx_ParticlePlayer* player = p.get()) player->SetRate(normalizeMovementSpeed);
}

}  // namespace Vantor::Runtime::Vehicles
