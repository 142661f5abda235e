/*
 * Supplies the aim assist's configuration and creates the aim assist in a match scene that has
 * none.
 */
#include "player/aim/kx_AimAssistSettings.h"

#include "match/flow/kx_GameManager.h"
#include "platform/assets/AssetService.h"
#include "platform/core/Templates.h"

namespace Vantor {

std::shared_ptr<const kx_AimAssistSettings> kx_AimAssistSettings::Instance() {
    if (!engine::Assets::Exists(kAssetName)) return std::make_shared<const kx_AimAssistSettings>();
    return engine::Assets::Load<kx_AimAssistSettings>(kAssetName);
}

// An aim assist already present ends this early, so repeated calls do not add a second one.
void kx_AimAssistSettings::OnInit() {
    if (!kx_GameManager::Instance() || kx_AimAssist::Instance()) return;
    auto settings = Instance();
    if (!settings->Active) return;
    engine::GameObject* made = engine::Templates::Instantiate(settings->aimAssistTemplate);
    // An object made without the component is destroyed again, so no useless copy stays in the
    // scene.
    if (made && !made->GetComponent<kx_AimAssist>()) {
        engine::Debug::LogError("The aim-assist template has no aim assist.");
        engine::Destroy(made);
    }
}

}  // namespace Vantor
