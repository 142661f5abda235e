#include "modes/training/zt_TargetController.h"

namespace Vantor {

void zt_TargetController::TakeDamage(float damage) {
    hitPoints -= damage;
    if (hitPoints > 0) return;
    hitPoints = fullHealth;
    ++timesDown;
    hiddenUntil_ = engine::Time::time() + hideTime;
}

bool zt_TargetController::isHidden() const { return engine::Time::time() < hiddenUntil_; }

}  // namespace Vantor
