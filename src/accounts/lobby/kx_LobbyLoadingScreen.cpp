/*
 * Shows, labels and hides a panel through references that may be empty, so each is tested before
 * use. SetActive and SetText act at once, while HideIn starts the Hide coroutine, which waits, may
 * fade the panel, and ends in SetActive(false).
 */
#include "accounts/lobby/kx_LobbyLoadingScreen.h"

#include "foundation/types/SceneSingleton.h"
#include "platform/core/Time.h"

namespace Vantor::Runtime::UI {

namespace {
thread_local engine::Ref<kx_LobbyLoadingScreenBase> t_instance;
}

kx_LobbyLoadingScreenBase* kx_LobbyLoadingScreenBase::Instance() { return ::Vantor::FindCachedInScene(t_instance); }

kx_LobbyLoadingScreen& kx_LobbyLoadingScreen::SetActive(bool active) {
    if (engine::GameObject* root = content.get()) root->SetActive(active);
    // A faded hide leaves alpha near 0, so showing must restore it or the panel would stay
    // invisible.
    if (active)
        if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
    return *this;
}

kx_LobbyLoadingScreen& kx_LobbyLoadingScreen::SetText(const std::string& text) {
    text_ = text;
    if (engine::ui::Text* label = loadingText.get()) label->SetText(text);
    return *this;
}

bool kx_LobbyLoadingScreen::IsShown() const { return content && content->activeSelf(); }

kx_LobbyLoadingScreen& kx_LobbyLoadingScreen::HideIn(float delay, bool faded) {
    StopCoroutine("Hide");
    if (isActiveAndEnabled()) StartCoroutine(Hide(engine::Ref<kx_LobbyLoadingScreen>(this), delay, faded), "Hide");
    return *this;
}

engine::Routine kx_LobbyLoadingScreen::Hide(engine::Ref<kx_LobbyLoadingScreen> self, float delay, bool faded) {
    co_await engine::WaitForSeconds(delay);
    // The screen may be destroyed during either wait.
    if (!self) co_return;
    if (faded) {
        // Alpha drops by 2 per second: a 0.02 s frame takes off 0.04.
        for (float value = 1; value > 0; value -= 2 * engine::Time::deltaTime()) {
            if (engine::ui::CanvasGroup* group = self->canvasGroup.get()) group->alpha = value;
            co_await engine::NextFrame();
            if (!self) co_return;
        }
    }
    self->SetActive(false);
}

}  // namespace Vantor::Runtime::UI
