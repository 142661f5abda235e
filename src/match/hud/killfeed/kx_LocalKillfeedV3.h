#pragma once
// Local kill lines, second style: a line per local kill or notice, and a
// running score panel that counts up to the points of the kills (and of the
// "+N" notices) shown while it stays open.

#include <string>

#include "foundation/events/KillInfo.h"
#include "match/hud/killfeed/LocalKillLines.h"
#include "platform/animation/Animator.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"

namespace Vantor {

class VantorLocalNotification;

class kx_LocalKillfeedV3ItemUI : public kx_LocalKillLine {
    KX_BEHAVIOUR(kx_LocalKillfeedV3ItemUI)
public:
    engine::Ref<engine::ui::Text> generalText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    int fontSize = -1;  // -1: the victim label's size, taken on first use

    void ShowKill(const KillInfo& kill) override;
    void ShowMessage(const std::string& message) override;

private:
    void Show(const char* state);
    engine::Routine Timer() override { return Timer(engine::Ref<kx_LocalKillfeedV3ItemUI>(this)); }
    static engine::Routine Timer(engine::Ref<kx_LocalKillfeedV3ItemUI> self);
    void ReturnToFeed() override;
};

class kx_LocalKillfeedV3 : public kx_LocalKillLines<kx_LocalKillfeedV3ItemUI> {
    KX_BEHAVIOUR(kx_LocalKillfeedV3)
public:
    struct GlobalScoreUI {
        engine::Ref<engine::ui::Text> Text;
        engine::Ref<engine::Animator> Animator;
        engine::Ref<engine::GameObject> Content;
    };

    float timeToShowGlobalScore = 5;
    GlobalScoreUI globalScoreUI;
    int globalScore = 0;

    // The style-2 lines of the loaded scenes (searched once and cached), or null.
    static kx_LocalKillfeedV3* Instance();
    // The first "+N" of a notice (N one or more decimal digits), or 0.
    static int ScoreInMessage(const std::string& message);

    void Awake() override;
    void Start() override;
    void OnDisable() override;

    void OnLocalKill(const KillInfo& kill) override;
    void OnLocalNotification(const VantorLocalNotification& notification) override;
    void AddScore(int score);

private:
    static engine::Routine CountScore(engine::Ref<kx_LocalKillfeedV3> self, int target);
    engine::Coroutine scoreAnimation_;
    bool counting_ = false;
    int shownScore_ = 0;
};

}  // namespace Vantor
