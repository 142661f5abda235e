/*
 * Fills, fades and recycles kill and notice lines, and runs a score panel beside them. Both kinds
 * of event ask ShowOnTop for a line, then pass their points to AddScore whether or not a line was
 * obtained. AddScore keeps the full total in globalScore, while CountScore moves shownScore_
 * towards it on screen. The panel's active state decides whether points join the current total or
 * open a new one.
 */
#include "match/hud/killfeed/kx_LocalKillfeedV3.h"

#include <cmath>
#include <limits>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/types/SceneSingleton.h"
#include "foundation/events/VantorLocalNotification.h"
#include "match/hud/killfeed/LocalKillLines.h"
#include "platform/core/Templates.h"
#include "platform/text/Format.h"
#include "platform/text/TextCase.h"

namespace Vantor {

namespace {
thread_local engine::Ref<kx_LocalKillfeedV3> t_instance;

// Null when there is no game data; callers then count a kill as 0 points.
const kx_GameData::ScoreRewards* Rewards() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? &data->ScoreReward : nullptr;
}
}  // namespace

// ---- line ----------------------------------------------------------------------------------------

void kx_LocalKillfeedV3ItemUI::ShowKill(const KillInfo& kill) {
    // Resolved once and kept, with 14 when there is no victim label. From 14, the kill method is
    // drawn at 16 and the score at 15.
    if (fontSize < 0) fontSize = victimText ? victimText->fontSize : 14;
    const int perKill = Rewards() ? Rewards()->ScorePerKill : 0;
    if (engine::ui::Text* general = generalText.get())
        general->SetText(engine::Format("ENEMY KILLED  <b><size={0}>{1}</size></b>", fontSize + 1, perKill));
    if (engine::ui::Text* victim = victimText.get())
        victim->SetText(LocalKillLines::KillText(kill, fontSize + 2, "#FF8A00", fontSize + 1, std::to_string(perKill)));
    Show("Elim");
}

void kx_LocalKillfeedV3ItemUI::ShowMessage(const std::string& message) {
    if (fontSize < 0) fontSize = victimText ? victimText->fontSize : 14;
    if (engine::ui::Text* general = generalText.get()) general->SetText(engine::ToUpper(message));
    Show("General");
}

void kx_LocalKillfeedV3ItemUI::Show(const char* state) {
    // The fade at the end of a line's previous showing leaves alpha at 0, so a reused line would
    // stay invisible without this.
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 1;
    Restart(state);
}

engine::Routine kx_LocalKillfeedV3ItemUI::Timer(engine::Ref<kx_LocalKillfeedV3ItemUI> self) {
    co_await engine::WaitForSeconds(self->timeToShow);
    // Fades over one second. The line may be destroyed between frames, so the loop tests self
    // before each step, and a frame that carries t past 1 sets alpha to exactly 0.
    for (float t = 0; self && t < 1;) {
        t += engine::Time::deltaTime();
        if (engine::ui::CanvasGroup* group = self->canvasGroup.get()) group->alpha = t < 1 ? 1 - t : 0;
        co_await engine::NextFrame();
    }
    if (!self) co_return;
    self->Finish();
}

void kx_LocalKillfeedV3ItemUI::ReturnToFeed() {
    if (kx_LocalKillfeedV3* feed = kx_LocalKillfeedV3::Instance()) feed->Enqueue(this);
}

// ---- lines and score -----------------------------------------------------------------------------

kx_LocalKillfeedV3* kx_LocalKillfeedV3::Instance() { return FindCachedInScene(t_instance); }

// A plus sign without a digit after it is skipped, and the first one with a digit wins: "A+B +25
// +10" gives 25. Writing the bound as i + 1 keeps an empty message from wrapping the unsigned
// size.
int kx_LocalKillfeedV3::ScoreInMessage(const std::string& message) {
    for (std::size_t i = 0; i + 1 < message.size(); ++i) {
        if (message[i] != '+' || message[i + 1] < '0' || message[i + 1] > '9') continue;
        long long value = 0;
        for (std::size_t j = i + 1; j < message.size() && message[j] >= '0' && message[j] <= '9'; ++j) {
            value = value * 10 + (message[j] - '0');
            // Testing after each digit caps the result at the int maximum before a long run of
            // digits can overflow value.
            if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        }
        return static_cast<int>(value);
    }
    return 0;
}

void kx_LocalKillfeedV3::Awake() {
    kx_LocalKillLines::Awake();
    if (engine::GameObject* panel = globalScoreUI.Content.get()) panel->SetActive(false);
}

void kx_LocalKillfeedV3::Start() {
    // The references of a built HUD are set after Awake.
    if (engine::GameObject* panel = globalScoreUI.Content.get(); panel && !counting_) panel->SetActive(false);
}

void kx_LocalKillfeedV3::OnDisable() {
    counting_ = false;
    kx_LocalKillLines::OnDisable();
}

void kx_LocalKillfeedV3::OnLocalKill(const KillInfo& kill) {
    LocalKillLines::ShowOnTop(*this, [&](kx_LocalKillfeedV3ItemUI& line) { line.ShowKill(kill); });
    const kx_GameData::ScoreRewards* rewards = Rewards();
    int score = rewards ? rewards->ScorePerKill : 0;
    // The headshot bonus goes to the panel only; the line's own text shows ScorePerKill. With
    // rewards of 100 and 50, a headshot line reads 100 while the panel gains 150.
    if (kill.byHeadShot && rewards) score += rewards->ScorePerHeadShot;
    AddScore(score);
}

void kx_LocalKillfeedV3::OnLocalNotification(const VantorLocalNotification& notification) {
    LocalKillLines::ShowOnTop(*this, [&](kx_LocalKillfeedV3ItemUI& line) { line.ShowMessage(notification.Message); });
    if (const int score = ScoreInMessage(notification.Message); score > 0) AddScore(score);
}

// A closed panel starts again from zero, and an open one adds to its total. Without a panel
// object, each call starts from zero.
void kx_LocalKillfeedV3::AddScore(int score) {
    engine::GameObject* panel = globalScoreUI.Content.get();
    if (!panel || !panel->activeSelf()) {
        globalScore = 0;
        shownScore_ = 0;
        if (panel) panel->SetActive(true);
        if (engine::ui::Text* text = globalScoreUI.Text.get()) text->SetText("0");
    } else if (engine::Animator* animator = globalScoreUI.Animator.get()) {
        animator->Play("Pump");
    }
    const int from = globalScore;
    globalScore = from + score;
    // A count still running would keep writing its old target to the same label, so it is stopped
    // before the new one starts.
    if (counting_) StopCoroutine(scoreAnimation_);
    counting_ = false;
    if (!gameObject()->activeInHierarchy()) return;
    scoreAnimation_ = StartCoroutine(CountScore(engine::Ref<kx_LocalKillfeedV3>(this), globalScore));
    counting_ = true;
}

engine::Routine kx_LocalKillfeedV3::CountScore(engine::Ref<kx_LocalKillfeedV3> self, int target) {
    // Starts from the number on screen, not the previous total, so an interrupted count does not
    // jump. If 60 is showing on the way to 100 and 50 more arrive, it runs from 60 to 150 and
    // shows 105 halfway.
    const int from = self->shownScore_;
    for (float t = 0; self && t < 1;) {
        t += engine::Time::deltaTime();
        const float k = t < 1 ? t : 1;
        self->shownScore_ = static_cast<int>(std::floor(from + (target - from) * k));
        if (engine::ui::Text* text = self->globalScoreUI.Text.get()) text->SetText(std::to_string(self->shownScore_));
        co_await engine::NextFrame();
    }
    if (!self) co_return;
    // The count has already used about one second of the show time: with the default 5, this waits
    // 4 more. Further points replace this routine and so begin the full time again.
    co_await engine::WaitForSeconds(self->timeToShowGlobalScore - 1);
    if (!self) co_return;
    if (engine::Animator* animator = self->globalScoreUI.Animator.get()) animator->Play("Hide");
    co_await engine::WaitForSeconds(0.5f);
    if (!self) co_return;
    // Cleared so that the next AddScore does not try to stop a finished routine.
    self->counting_ = false;
    if (engine::GameObject* panel = self->globalScoreUI.Content.get()) panel->SetActive(false);
}

}  // namespace Vantor
