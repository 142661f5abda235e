#pragma once
// A ping gauge for menus: colour bands, a fill bar and the ping as text.

#include <array>

#include "foundation/update/kx_Behaviour.h"
#include "platform/math/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Vantor {

class kx_ServerPing : public kx_Behaviour {
    KX_BEHAVIOUR(kx_ServerPing)
public:
    struct Gauge {
        engine::Ref<engine::ui::Text> text;
        engine::Ref<engine::ui::Image> image;
    };

    float UpdateEach = 10;
    Gauge PingFirst;   // PingText / PingImage
    Gauge PingSecond;  // PingTextSecond / PingImageSecond
    Gauge PingThird;   // PingTextThird / PingImageThird

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Refresh();

    static engine::Color PingColor(int ping);
    static float PingFill(int ping);
    static void Show(const Gauge& gauge, int ping);
};

}  // namespace Vantor
