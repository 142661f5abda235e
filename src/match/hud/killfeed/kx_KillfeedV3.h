#pragma once
// Local kill lines, first style: each local kill or local notice takes a
// pooled line (or a new copy of the line template) at the top of the parent;
// the kill icon shows while any line is out.

#include <deque>
#include <string>
#include <vector>

#include "foundation/events/KillInfo.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/animation/Animator.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace Vantor {

class VantorLocalNotification;

class kx_KillfeedV3LocalUI : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillfeedV3LocalUI)
public:
    float timeToShow = 3;
    engine::Color toneColor = engine::Color::white();
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Text> victimText;
    std::vector<engine::Ref<engine::ui::Graphic>> tonedGraphics;

    void ShowKill(const KillInfo& kill);
    void ShowMessage(const std::string& message);

private:
    void Tint(const engine::Color& color);
    void Restart();
    static engine::Routine Timer(engine::Ref<kx_KillfeedV3LocalUI> self);
    engine::Coroutine timer_;
    bool timing_ = false;
};

class kx_KillfeedV3 : public kx_Behaviour {
    KX_BEHAVIOUR(kx_KillfeedV3)
public:
    std::string localUIPrefab;  // line template name
    engine::Ref<engine::Transform> localUIParent;
    engine::Ref<engine::GameObject> killIcon;
    std::vector<engine::Ref<engine::Animator>> extraKillAnimators;
    std::deque<engine::Ref<kx_KillfeedV3LocalUI>> feedLinePool;
    int instancesCount = 0;

    // The style-1 lines of the loaded scenes (searched once and cached), or null.
    static kx_KillfeedV3* Instance();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnLocalKill(const KillInfo& kill);
    void OnLocalNotification(const VantorLocalNotification& notification);
    // A line returns to the pool.
    void Enqueue(kx_KillfeedV3LocalUI* line);
};

}  // namespace Vantor
