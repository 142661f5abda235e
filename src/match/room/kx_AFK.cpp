/*
 * Compares the time of the last input with the limit on every update, and shows a countdown before
 * sending an idle player away. Start reads the settings and can switch the whole object off.
 * OnUpdate refreshes lastInput, derives the warning from it and finally calls Leave, which runs
 * once.
 */
#include "match/room/kx_AFK.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/text/Format.h"
#include "foundation/config/CompetitiveStaticData.h"

namespace Vantor {

namespace {
constexpr const char* kWarningText = "You will be sent back to the menu for inactivity in {0}";
}

void kx_AFK::Start() {
    const kx_GameData* data = kx_GameData::Instance();
    if (data) AFKTimeLimit = data->AFKTimeLimit;
    if (!data || !data->DetectAFK) {
        SetEnabled(false);
        gameObject()->SetActive(false);
        return;
    }
    // lastInput is 0 until now; without this, a scene started at time 300 could look 300 seconds
    // idle at once.
    lastInput = engine::Time::time();
    oldMousePosition = engine::Input::mousePosition();
    ShowWarning(false);
}

void kx_AFK::OnUpdate() {
    const float now = engine::Time::time();
    const engine::Vector3 mouse = engine::Input::mousePosition();
    // A phone player touches the screen; a finger down counts like a held key.
    const bool input = !kx_Vantor::LocalPlayerReferences() || engine::Input::anyKey() ||
                       engine::Input::touchCount() > 0 || mouse != oldMousePosition;
    // Having no local player also counts as input, so time spent without one never adds up to a
    // kick.
    if (input) {
        lastInput = now;
        if (Watching) ShowWarning(false);
        Watching = false;
    } else if (now - lastInput > AFKTimeLimit / 2) {
        Watching = true;
    }
    oldMousePosition = mouse;

    const float left = lastInput + AFKTimeLimit - now;
    // With a limit of 60 and the last input at 100, Watching starts after 130, the warning after
    // 150 and the exit after 160. At 155 the label counts 5.00 seconds.
    if (lastInput + AFKTimeLimit - kWarningSeconds < now && left >= 0)
        ShowWarning(true, left);
    else if (input)
        ShowWarning(false);

    // Leaving the room can take more than one frame, and the flag keeps the exit from being
    // started again meanwhile.
    if (lastInput + AFKTimeLimit < now && !Leaving) Leave();
}

void kx_AFK::ShowWarning(bool show, float secondsLeft) {
    engine::ui::Text* label = afkText.get();
    if (!label) return;
    if (show) label->SetText(engine::Format(kx_Extensions::Localized(kWarningText, 31), engine::Format("{0:F2}", secondsLeft)));
    label->gameObject()->SetActive(show);
}

void kx_AFK::Leave() {
    Leaving = true;
    ShowWarning(false);
    kx_UtilityHelper::LockCursor(false);
    if (kx_RoomNetwork* facade = kx_RoomNetwork::Instance()) facade->hasAFKKick = true;
    // In a room the exit goes through LeaveRoom, and the menu scene is loaded directly only when
    // there is no room to leave.
    if (kx_RoomNetwork::IsConnected() && kx_RoomNetwork::InRoom()) {
        kx_RoomNetwork::LeaveRoom(true);
        CompetitiveStaticData::IsCompetitiveMatchmaking = false;
        return;
    }
    const kx_GameData* data = kx_GameData::Instance();
    kx_UtilityHelper::LoadLevel(data ? data->MainMenuScene : std::string("MainMenu"));
}

}  // namespace Vantor
