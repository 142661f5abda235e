#include "match/hud/kx_CameraViewUISetting.h"

#include "foundation/config/kx_Vantor.h"
#include "match/hud/settings/kx_SingleSettingsBinding.h"
#include "platform/core/GameObject.h"
#include "player/kx_PlayerReferences.h"
#include "player/thirdperson/kx_CameraViewSettings.h"
#include "player/thirdperson/kx_PlayerCameraSwitcher.h"

namespace Vantor {

using Runtime::Settings::kx_SingleSettingsBinding;

void kx_CameraViewUISetting::Awake() {
    kx_Behaviour::Awake();
    if (!settingsBinding) settingsBinding = GetComponent<kx_SingleSettingsBinding>();
    // A build with a single view has nothing to choose.
    const VantorGamePlayerView policy = kx_CameraViewSettings::Instance().gamePlayerView;
    if (policy == VantorGamePlayerView::FirstPersonOnly || policy == VantorGamePlayerView::ThirdPersonOnly)
        gameObject()->SetActive(false);
}

void kx_CameraViewUISetting::OnEnable() {
    kx_Behaviour::OnEnable();
    if (!isActiveAndEnabled()) return;  // hidden when it was created
    // Shown at once, so that the selector's own first report is the view in use too.
    SelectViewInUse(false);
    if (pending_) StopCoroutine(pending_);
    pending_ = StartCoroutine(ShowViewInUse());
}

void kx_CameraViewUISetting::OnDisable() {
    if (pending_) StopCoroutine(pending_);
    pending_ = {};
    kx_Behaviour::OnDisable();
}

engine::Routine kx_CameraViewUISetting::ShowViewInUse() {
    co_await engine::WaitForSeconds(kShowDelay);
    pending_ = {};
    SelectViewInUse(true);
}

void kx_CameraViewUISetting::SelectViewInUse(bool apply) {
    kx_SingleSettingsBinding* selector = settingsBinding.get();
    if (!selector) return;
    selector->currentOption = ViewInUse() == MPlayerViewMode::ThirdPerson ? 1 : 0;
    selector->ApplyCurrentValue(apply);
}

MPlayerViewMode kx_CameraViewUISetting::ViewInUse() {
    if (kx_PlayerReferences* hub = kx_Vantor::LocalPlayerReferences())
        if (const auto* switcher = hub->GetComponent<kx_PlayerCameraSwitcher>(); switcher && switcher->isActiveAndEnabled())
            return switcher->playerViewMode;
    return kx_CameraViewSettings::CurrentViewMode();
}

void kx_CameraViewUISetting::OnChange(int value) {
    // Only the two views are choices; anything else from the selector leaves the choice as it was.
    if (value != static_cast<int>(MPlayerViewMode::FirstPerson) && value != static_cast<int>(MPlayerViewMode::ThirdPerson))
        return;
    kx_PlayerCameraSwitcher::SelectedViewMode = static_cast<MPlayerViewMode>(value);
}

}  // namespace Vantor
