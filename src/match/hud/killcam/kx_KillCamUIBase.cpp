/*
 * Holds what the kill cam cards share: finding the card in the scene, preparing a name for display
 * and running the respawn countdown. StartCountdown replaces a running countdown, and counting_
 * tells whether countdown_ may still be stopped.
 */
#include "match/hud/killcam/kx_KillCamUIBase.h"

#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_KillCamUIBase> t_instance;
}

kx_KillCamUIBase* kx_KillCamUIBase::Instance() { return FindCachedInScene(t_instance); }

std::string kx_KillCamUIBase::DisplayName(const std::string& name) {
    std::string out = name;
    // Searches from the start after each removal, since joining the remains can form a new marker:
    // "(d(die)ie)" becomes "(die)" and then an empty text.
    for (std::size_t at = out.find("(die)"); at != std::string::npos; at = out.find("(die)")) out.erase(at, 5);
    return kx_Extensions::EscapeRichText(out);
}

// Rounds down: 5 seconds at progress 0.5 leave 2.5 and show 2, and the last second shows 0.
int kx_KillCamUIBase::CountdownSeconds(float time, float progress) {
    const float left = std::floor(time * (1 - progress));
    return left > 0 ? static_cast<int>(left) : 0;
}

void kx_KillCamUIBase::StartCountdown(engine::Ref<engine::ui::Text> label, std::function<std::string(int)> format) {
    StopCountdown();
    if (!gameObject()->activeInHierarchy()) return;
    countdown_ = StartCoroutine(Countdown(engine::Ref<kx_KillCamUIBase>(this), std::move(label), std::move(format)));
    counting_ = true;
}

void kx_KillCamUIBase::StopCountdown() {
    if (counting_) StopCoroutine(countdown_);
    counting_ = false;
}

// The parameters are taken by value because the routine outlives the call that started it.
engine::Routine kx_KillCamUIBase::Countdown(engine::Ref<kx_KillCamUIBase> self, engine::Ref<engine::ui::Text> label,
                                            std::function<std::string(int)> format) {
    const kx_GameData* data = kx_GameData::Instance();
    const float time = data ? data->PlayerRespawnTime : 5.0f;
    float progress = 0;
    while (self) {
        if (engine::ui::Text* text = label.get()) text->SetText(format(CountdownSeconds(time, progress)));
        if (progress >= 1) break;
        co_await engine::NextFrame();
        // A respawn time of zero or less completes on the next frame and avoids the division.
        progress += time > 0 ? engine::Time::deltaTime() / time : 1.0f;
        // Capping at 1 gives the loop one last pass, which writes 0 before it ends.
        if (progress > 1) progress = 1;
    }
    if (self) self->counting_ = false;
}

}  // namespace Vantor
