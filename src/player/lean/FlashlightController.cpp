/*
 * Steps a child light through three states on key presses, with clickCount as the step. Start
 * finds the light and the audio source and leaves the light off, so the first Toggle turns it on.
 */
#include "player/lean/FlashlightController.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Light.h"

namespace Vantor {

void FlashlightController::Start() {
    spotlight = GetComponentInChildren<engine::Light>(true);
    if (engine::Light* light = spotlight.get()) light->SetEnabled(false);
    if (engine::Transform* child = transform()->Find("AudioSource"))
        audioSource = child->GetComponent<engine::AudioSource>();
}

void FlashlightController::Update() {
    // Read from the keyboard itself, not through the bindings.
    if (engine::Input::GetKeyDown(engine::KeyCode::F)) Toggle();
}

void FlashlightController::Toggle() {
    engine::Light* light = spotlight.get();
    if (clickCount == 0) {
        if (light) light->SetEnabled(true);
        // Without a light this stays false, so the second press skips the brighter step and goes
        // back to step 0.
        isFlashlightOn = light && light->enabled();
        clickCount = 1;
    } else if (clickCount == 1 && isFlashlightOn) {
        if (light) light->intensity *= kBrighter;
        clickCount = 2;
    } else {
        if (light) {
            light->SetEnabled(false);
            // Resetting to 1 keeps the factor from building up over the rounds: 1 becomes 3, then
            // 1 again, not 9.
            light->intensity = 1;
        }
        isFlashlightOn = false;
        clickCount = 0;
    }
    if (engine::AudioSource* source = audioSource.get(); source && toggleSound) source->PlayOneShot(toggleSound);
}

}  // namespace Vantor
