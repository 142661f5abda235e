/*
 * Samples the ping on a repeating timer and compares each sample with the room's limit. The first
 * sample at or above it starts a delayed kick, and a later one below it cancels the kick. isWarned
 * links the two by marking that a kick is pending. The text display follows the game settings
 * separately and does not affect the check.
 */
#include "foundation/net/kx_PingTracker.h"

#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/app/Application.h"
#include "foundation/config/kx_RuntimeSettingsProfile.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/config/CompetitiveStaticData.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/Format.h"

namespace Vantor::Runtime::Network {

bool kx_PingTracker::ShowPingSetting() {
    // Settings are stored as text ("1" / "0"); the profile reads them.
    const kx_RuntimeSettingsProfile* settings = kx_Vantor::Settings();
    return settings && settings->GetBool("Show Ping", false);
}

void kx_PingTracker::Awake() {
    // The timers find these methods by text, so the names must match those passed to
    // InvokeRepeating, Invoke and CancelInvoke.
    RegisterMethod("FetchPing", [this] { FetchPing(); });
    RegisterMethod("KickDuePing", [this] { KickDuePing(); });
}

void kx_PingTracker::OnEnable() {
    // An id of 0 means not subscribed, which prevents a double subscription.
    if (settingsListener_ == 0)
        settingsListener_ = kx_EventHandler::onGameSettingsChange.Add(this, [this] { ApplySettings(); });
}

void kx_PingTracker::OnDisable() {
    if (settingsListener_ != 0) kx_EventHandler::onGameSettingsChange.Remove(settingsListener_);
    settingsListener_ = 0;
}

void kx_PingTracker::Start() {
    InvokeRepeating("FetchPing", 0, static_cast<float>(fetchPingEach));
    if (const auto room = kx_RoomNetwork::CurrentRoom()) {
        const engine::net::NetValue* limit = room->customProperties().Find("rMp");
        // The limit is read once; without an int "rMp" the field's own value stays.
        if (const std::int32_t* value = limit ? limit->Get<std::int32_t>() : nullptr) maxPingAllowed = *value;
    }
    ApplySettings();
}

void kx_PingTracker::ApplySettings() {
    if (!pingText) return;
    isShowingPing = ShowPingSetting();
    pingText->gameObject()->SetActive(isShowingPing);
}

void kx_PingTracker::FetchPing() {
    currentPing_ = pingSource ? pingSource() : kx_RoomNetwork::GetPing();
    PingCheck();
}

void kx_PingTracker::PingCheck() {
    if (pingText && pingText->gameObject()->activeSelf()) pingText->SetText(engine::Format(displayFormat, currentPing_));
    if (currentPing_ < maxPingAllowed) {
        if (highPingIndicator) highPingIndicator->SetActive(false);
        if (isWarned) {
            CancelInvoke("KickDuePing");
            isWarned = false;
        }
        return;
    }
    if (highPingIndicator) highPingIndicator->SetActive(true);
    // Only the first high sample starts the countdown. With the defaults, a sample of 1000
    // schedules the kick 10 s later, and further high samples every 5 s do not postpone it; a
    // sample of 999 before then cancels it.
    if (!isWarned) {
        engine::Debug::LogWarningFormat(
            "Ping {0} ms is at or above the room's limit of {1} ms: leaving the room in {2} s unless it drops.",
            currentPing_, maxPingAllowed, kickAfter);
        Invoke("KickDuePing", static_cast<float>(kickAfter));
        isWarned = true;
    }
}

void kx_PingTracker::KickDuePing() {
    engine::Debug::LogFormat("Leaving the room: the ping stayed at or above {0} ms for {1} s.", maxPingAllowed,
                             kickAfter);
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance()) network->OnPingKick();
    kx_RoomNetwork::LeaveRoom(true);
    CompetitiveStaticData::IsCompetitiveMatchmaking = false;
    // Ends the sampling begun in Start, which would otherwise go on repeating after the room is
    // left.
    CancelInvoke("FetchPing");
}

}  // namespace Vantor::Runtime::Network
