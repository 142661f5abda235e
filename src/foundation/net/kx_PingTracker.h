#pragma once
// Samples the round-trip time to the realtime service in a match, shows it
// when the player wants, and removes the local player from the room when the
// ping stays at or above the room's limit for kickAfter seconds.

#include <functional>
#include <string>

#include "foundation/events/kx_Event.h"
#include "platform/core/Engine.h"
#include "platform/ui/Text.h"

namespace Vantor::Runtime::Network {

class kx_PingTracker : public engine::Behaviour {
public:
    int fetchPingEach = 5;
    int kickAfter = 10;
    std::string displayFormat = "PING: {0}";
    engine::Ref<engine::GameObject> highPingIndicator;
    engine::Ref<engine::ui::Text> pingText;
    int maxPingAllowed = 1000;
    bool isWarned = false;
    bool isShowingPing = false;
    // Where samples come from; empty: the realtime service's round-trip time.
    std::function<int()> pingSource;

    int CurrentPing() const { return currentPing_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void FetchPing();
    void PingCheck();
    void KickDuePing();
    void ApplySettings();

    // The runtime setting "Show Ping".
    static bool ShowPingSetting();

private:
    int currentPing_ = 0;
    kx_ListenerId settingsListener_ = 0;
};

}  // namespace Vantor::Runtime::Network
