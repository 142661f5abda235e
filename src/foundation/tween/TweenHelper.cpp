/*
 * Switches an object on or off, directly when it carries no tween.
 */
#include "foundation/tween/TweenHelper.h"

#include "foundation/tween/kx_TweenBase.h"

namespace Vantor {

void TweenHelper::SetActiveTween(engine::GameObject* object, bool active) {
    if (!object) return;
    kx_TweenBase* tween = object->GetComponent<kx_TweenBase>();
    if (!tween) {
        object->SetActive(active);
        return;
    }
    if (active) {
        // Activated first so the tween's routine starts on an active object.
        object->SetActive(true);
        tween->StartTween();
    } else if (object->activeSelf()) {
        // The object stays active until the reverse run ends and deactivates it.
        tween->StartReverseTween(true);
    }
}

}  // namespace Vantor
