#include "match/hud/kx_UIReferences.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/types/SceneSingleton.h"
#include "match/hud/kx_CrosshairBase.h"
#include "match/hud/kx_PlayerUIBank.h"
#include "accounts/backend/kx_DataBase.h"
#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/flow/MatchScreens.h"
#include "match/flow/kx_GameManager.h"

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

engine::ui::Text* kx_UIReferences::BankTimeText() {
    kx_UIReferences* hud = Instance();
    kx_PlayerUIBank* bank = hud ? hud->PlayerUI() : nullptr;
    return bank ? bank->TimeText.get() : nullptr;
}

void kx_UIReferences::SetWaitingPlayersText(const std::string& text, bool show) {
    engine::ui::Text* label = WaitingPlayersText.get();
    if (!label) return;
    label->SetText(text);
    engine::Transform* parent = label->transform()->parent();
    (parent ? parent->gameObject() : label->gameObject())->SetActive(show);
}

void kx_UIReferences::FinalFade(bool fadein, bool goToLobby, float delay) {
    if (fading_) StopCoroutine(fade_);
    fading_ = false;
    fade_ = StartCoroutine(Fade(engine::Ref<kx_UIReferences>(this), fadein, goToLobby, delay));
}

engine::Routine kx_UIReferences::Fade(engine::Ref<kx_UIReferences> self, bool fadein, bool goToLobby, float delay) {
    kx_GameManager* manager = kx_GameManager::Instance();
    if (!goToLobby && manager && manager->GameFinish) {
        if (self->blackScreen) self->blackScreen->alpha = 0;
        co_return;
    }
    self->fading_ = true;
    if (delay > 0) co_await engine::WaitForSeconds(delay);
    if (!self) co_return;
    const float from = self->blackScreen ? self->blackScreen->alpha : (fadein ? 0.0f : 1.0f);
    const float to = fadein ? 1.0f : 0.0f;
    for (float t = 0; t < 1;) {
        t += engine::Time::deltaTime();
        if (self->blackScreen) self->blackScreen->alpha = from + (to - from) * (t < 1 ? t : 1);
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    self->fading_ = false;
    if (!fadein || !goToLobby) co_return;
    co_await engine::WaitWhile([] {
        kx_DataBase* db = kx_DataBase::Instance();
        return db && db->IsRunningTask();
    });
    const kx_GameData* data = kx_GameData::Instance();
    kx_UtilityHelper::LoadLevel(data ? data->MainMenuScene : std::string("MainMenu"));
}

void kx_UIReferences::ResetRound() {
    if (kx_RoundFinishScreenBase* screen = kx_RoundFinishScreenBase::Instance()) screen->Hide();
    inTeam = false;
    FinalFade(false, false, 0);
}

}  // namespace Vantor
