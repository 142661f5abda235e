#pragma once
// Local kill lines, first style: each local kill or local notice takes a
// pooled line (or a new copy of the line template) at the top of the parent;
// the kill icon shows while any line is out.

#include <string>
#include <vector>

#include "foundation/events/KillInfo.h"
#include "match/hud/killfeed/LocalKillLines.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Graphic.h"

namespace Vantor {

class VantorLocalNotification;

class kx_KillfeedV3LocalUI : public kx_LocalKillLine {
    KX_BEHAVIOUR(kx_KillfeedV3LocalUI)
public:
    engine::Color toneColor = engine::Color::white();
    std::vector<engine::Ref<engine::ui::Graphic>> tonedGraphics;

    void ShowKill(const KillInfo& kill) override;
    void ShowMessage(const std::string& message) override;

private:
    void Tint(const engine::Color& color);
    engine::Routine Timer() override { return Timer(engine::Ref<kx_KillfeedV3LocalUI>(this)); }
    static engine::Routine Timer(engine::Ref<kx_KillfeedV3LocalUI> self);
    void ReturnToFeed() override;
};

class kx_KillfeedV3 : public kx_LocalKillLines<kx_KillfeedV3LocalUI> {
    KX_BEHAVIOUR(kx_KillfeedV3)
public:
    engine::Ref<engine::GameObject> killIcon;
    std::vector<engine::Ref<engine::Animator>> extraKillAnimators;

    // The style-1 lines of the loaded scenes (searched once and cached), or null.
    static kx_KillfeedV3* Instance();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void OnLocalKill(const KillInfo& kill) override;
    void OnLocalNotification(const VantorLocalNotification& notification) override;
    // A line returns to the pool; the kill icon hides once every line is back.
    void Enqueue(kx_KillfeedV3LocalUI* line) override;
};

}  // namespace Vantor
