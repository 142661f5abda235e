/*
 * Marks a target trigger as hit once; area triggers and repeated calls change nothing.
 */
#include "modes/tutorial/zt_TutorialTrigger.h"

namespace Vantor {

void zt_TutorialTrigger::PlayAnimation() {
    if (triggerType != TriggerType::Target || isHit) return;
    isHit = true;
    ++reactions;
}

}  // namespace Vantor
