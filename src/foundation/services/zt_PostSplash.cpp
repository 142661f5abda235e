/*
 * Small start-scene behaviours: one loads the next scene when its registered method is called, one
 * keeps a single label alive across scenes, and one logs the time.
 */
#include "foundation/services/zt_PostSplash.h"

#include "platform/scene/SceneManager.h"
#include "platform/text/DateTime.h"

namespace Vantor {

namespace {
thread_local engine::Ref<zt_BetaText> t_betaText;
}

void zt_PostSplash::Awake() { RegisterMethod("OnPostSplashContinue", [this] { OnPostSplashContinue(); }); }

void zt_PostSplash::OnPostSplashContinue() { engine::SceneManager::LoadScene(kNextScene); }

zt_BetaText* zt_BetaText::Instance() { return t_betaText.get(); }

void zt_BetaText::Awake() {
    // The first label stays; a later copy removes itself before touching the text.
    if (t_betaText) {
        engine::Destroy(gameObject());
        return;
    }
    t_betaText = this;
    if (!tmpText) tmpText = GetComponent<engine::ui::Text>();
    if (tmpText) tmpText->SetText("[EARLY ACCESS]");
    engine::DontDestroyOnLoad(gameObject());
}

void zt_BetaText::OnDestroy() {
    if (t_betaText.get() == this) t_betaText.reset();
}

void zt_Test::Start() {
    // Both lines show UTC, once converted from local time and once read directly, so they should
    // agree.
    engine::Debug::Log(engine::DateTime::Now().ToUniversalTime().ToString());
    engine::Debug::Log(engine::DateTime::UtcNow().ToString());
}

}  // namespace Vantor
