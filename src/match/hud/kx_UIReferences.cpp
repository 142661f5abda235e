#include "match/hud/kx_UIReferences.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/types/SceneSingleton.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_PlayerUIBank.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_UIReferences> t_instance;
}

kx_UIReferences* kx_UIReferences::Instance() { return FindCachedInScene(t_instance); }

kx_PlayerUIBank* kx_UIReferences::PlayerUI() {
    if (!bankLooked_ || !_PlayerBank) {
        bankLooked_ = true;
        _PlayerBank = GetComponentInChildren<kx_PlayerUIBank>(true);
    }
    return _PlayerBank.get();
}

void kx_UIReferences::UIOnDeath() {
    if (kx_CrosshairBase* crosshair = kx_CrosshairBase::Instance()) crosshair->Show(false);
    kx_EventHandler::DispatchGamePauseEvent(true);
}

void kx_UIReferences::OnSpawnCount(int count) {
    engine::ui::Text* label = SpawnProtectionText.get();
    if (!label) return;
    label->SetText(std::to_string(count));
    label->gameObject()->SetActive(count > 0);
}

}  // namespace Vantor
