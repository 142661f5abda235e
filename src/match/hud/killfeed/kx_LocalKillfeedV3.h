#pragma once
// Local kill lines, second style: a line per local kill or notice, and a
// running score panel that counts up to the points of the kills (and of the
// "+N" notices) shown while it stays open.

#include <deque>
#include <string>

#include "foundation/events/KillInfo.h"
#include "foundation/update/kx_Behaviour.h"
#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Vantor {

class VantorLocalNotification;

class kx_LocalKillfeedV3ItemUI : public kx_Behaviour {
    KX_BEHAVIOUR(kx_LocalKillfeedV3ItemUI)
public:
    float timeToShow = 3;
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::ui::Text> victimText, generalText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    int fontSize = -1;  // -1: the victim label's size, taken on first use

    void ShowKill(const KillInfo& kill);
    void ShowMessage(const std::string& message);

private:
    void Restart(const char* state);
    static engine::Routine Timer(engine::Ref<kx_LocalKillfeedV3ItemUI> self);
    engine::Coroutine timer_;
    bool timing_ = false;
};

class kx_LocalKillfeedV3 : public kx_Behaviour {
    KX_BEHAVIOUR(kx_LocalKillfeedV3)
public:
    struct GlobalScoreUI {
        engine::Ref<engine::ui::Text> Text;
        engine::Ref<engine::Animator> Animator;
        engine::Ref<engine::GameObject> Content;
    };

    float timeToShowGlobalScore = 5;
    std::string localUIPrefab;  // line template name
    engine::Ref<engine::Transform> localUIParent;
    GlobalScoreUI globalScoreUI;
    std::deque<engine::Ref<kx_LocalKillfeedV3ItemUI>> feedLinePool;
    int instancesCount = 0;
    int globalScore = 0;

    // The style-2 lines of the loaded scenes (searched once and cached), or null.
    static kx_LocalKillfeedV3* Instance();
    // The first "+N" of a notice (N one or more decimal digits), or 0.
    static int ScoreInMessage(const std::string& message);

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnLocalKill(const KillInfo& kill);
    void OnLocalNotification(const VantorLocalNotification& notification);
    void Enqueue(kx_LocalKillfeedV3ItemUI* line);
    void AddScore(int score);

private:
    static engine::Routine CountScore(engine::Ref<kx_LocalKillfeedV3> self, int target);
    engine::Coroutine scoreAnimation_;
    bool counting_ = false;
    int shownScore_ = 0;
};

}  // namespace Vantor
