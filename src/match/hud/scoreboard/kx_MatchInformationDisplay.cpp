/*
 * Fills the introduction's labels from the current room and the local player, then hands over to a
 * coroutine that waits, fades the panel in, holds it and fades it out. DisplayInfo may be called
 * again at any time: presenting_ tells whether a run is still under way and has to be stopped
 * first.
 */
#include "match/hud/scoreboard/kx_MatchInformationDisplay.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/net/VantorRoomInfo.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/types/SceneSingleton.h"
#include "foundation/ui/MapInfo.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/TextCase.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_MatchInformationDisplay> t_display;

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& text) {
    if (engine::ui::Text* t = label.get()) t->SetText(text);
}
}  // namespace

kx_MatchInformationDisplay* kx_MatchInformationDisplay::Instance() { return FindCachedInScene(t_display); }

void kx_MatchInformationDisplay::ShowRoot(bool show) {
    if (engine::ui::CanvasGroup* root = RootAlpha.get()) root->gameObject()->SetActive(show);
}

void kx_MatchInformationDisplay::DisplayInfo() {
    const engine::net::RoomPtr room = kx_RoomNetwork::CurrentRoom();
    // Without a room the map and mode labels keep their old text, while the date, the team and the
    // fade still go ahead.
    if (room) {
        const VantorRoomInfo info = kx_Extensions::GetRoomInfo(room);
        const auto* map = info.GetMapInfo();
        // A room that names no known map shows the scene it plays.
        std::string mapName = map ? map->ShowName : info.mapName;
        if (mapName.empty()) mapName = engine::SceneManager::GetActiveScene().name();
        SetText(MapNameText, engine::ToUpper(mapName));
        SetText(GameModeText, engine::ToUpper(kx_Extensions::GetName(info.gameMode)));
    }
    SetText(DateText, fakeDate);
    SetText(TeamText, engine::ToUpper(kx_Extensions::GetTeamName(kx_Vantor::LocalPlayer::Team)));
    // Two runs at once would both write the same alpha, so the older one ends here.
    if (presenting_) StopCoroutine(present_);
    presenting_ = true;
    present_ = StartCoroutine(Present(engine::Ref<kx_MatchInformationDisplay>(this)));
}

// Static with a Ref, so that the display can be destroyed during a wait; self must be tested after
// each co_await before it is used.
engine::Routine kx_MatchInformationDisplay::Present(engine::Ref<kx_MatchInformationDisplay> self) {
    if (self->RootAlpha) self->RootAlpha->alpha = 0;
    co_await engine::WaitForSeconds(self->Delay);
    if (!self) co_return;
    self->ShowRoot(true);
    // The first pass fades in, the second out. With FadeDuration 1 and frames of 0.25 s, alpha
    // goes 0.25, 0.5, 0.75, 1 and later back to 0. A duration of zero or less completes each pass
    // in a single step, which also avoids dividing by zero.
    for (int direction : {1, -1}) {
        for (float t = 0; t < 1;) {
            t += self->FadeDuration > 0 ? engine::Time::deltaTime() / self->FadeDuration : 1.0f;
            if (engine::ui::CanvasGroup* root = self->RootAlpha.get())
                root->alpha = direction > 0 ? engine::Mathf::Clamp01(t) : 1 - engine::Mathf::Clamp01(t);
            co_await engine::NextFrame();
            if (!self) co_return;
        }
        if (direction > 0) {
            co_await engine::WaitForSeconds(self->VisibleTime);
            if (!self) co_return;
        }
    }
    self->ShowRoot(false);
    // Marks the run as over, so the next DisplayInfo does not stop a finished coroutine.
    self->presenting_ = false;
}

}  // namespace Vantor
