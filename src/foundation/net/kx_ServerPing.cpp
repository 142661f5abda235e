/*
 * Reads the room network's ping at a fixed interval and paints it on up to three gauges; a gauge
 * may lack its image or its text. The colour and fill functions are static, so kx_RoomStatistics
 * uses the same scale.
 */
#include "foundation/net/kx_ServerPing.h"

#include "foundation/net/kx_RoomNetwork.h"

namespace Vantor {

engine::Color kx_ServerPing::PingColor(int ping) {
    if (ping <= 150) return engine::Color{0, 1, 0, 1};
    // 150 is still green, 151 to 224 are yellow, and 225 is already red.
    if (ping < 225) return engine::Color{1, 0.9215686f, 0.0156863f, 1};
    return engine::Color{1, 0, 0, 1};
}

// The integer division steps the bar in whole percents: 250 and 254 both give 50, a fill of 0.5.
float kx_ServerPing::PingFill(int ping) { return 1.0f - 0.01f * static_cast<float>(ping * 100 / 500); }

void kx_ServerPing::Show(const Gauge& gauge, int ping) {
    if (gauge.image) {
        gauge.image->SetColor(PingColor(ping));
        gauge.image->SetFillAmount(PingFill(ping));
    }
    if (gauge.text) {
        gauge.text->SetColor(PingColor(ping));
        gauge.text->SetText(std::to_string(ping));
    }
}

void kx_ServerPing::Awake() {
    kx_Behaviour::Awake();
    // InvokeRepeating finds the method by this name, so the two strings must match.
    RegisterMethod("Refresh", [this] { Refresh(); });
}

void kx_ServerPing::OnEnable() {
    kx_Behaviour::OnEnable();
    Refresh();
    // The first repeat comes only after UpdateEach seconds, hence the direct Refresh before it.
    InvokeRepeating("Refresh", UpdateEach, UpdateEach);
}

void kx_ServerPing::OnDisable() {
    kx_Behaviour::OnDisable();
    CancelInvoke();
    StopAllCoroutines();
}

void kx_ServerPing::Refresh() {
    const int ping = kx_RoomNetwork::GetPing();
    Show(PingFirst, ping);
    Show(PingSecond, ping);
    Show(PingThird, ping);
}

}  // namespace Vantor
