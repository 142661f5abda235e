/*
 * Puts local kills and notices on screen as pooled text lines and lights a shared icon on a kill.
 * An event goes through ShowOnTop, which picks a line, has it filled and moves it above the
 * others. Filling a line starts its timer, whose end hands the line back through Finish,
 * ReturnToFeed and Enqueue. Enqueue compares the pool with the number of copies made to decide
 * when the icon goes off.
 */
#include "match/hud/killfeed/kx_KillfeedV3.h"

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
thread_local engine::Ref<kx_KillfeedV3> t_instance;

int ScorePerKill() {
    const kx_GameData* data = kx_GameData::Instance();
    return data ? data->ScoreReward.ScorePerKill : 0;
}
}  // namespace

// ---- line ----------------------------------------------------------------------------------------

void kx_KillfeedV3LocalUI::Tint(const engine::Color& color) {
    for (auto& graphic : tonedGraphics)
        if (engine::ui::Graphic* g = graphic.get()) g->SetColor(color);
}

void kx_KillfeedV3LocalUI::ShowKill(const KillInfo& kill) {
    // A pooled line serves kills and notices alike, so both set the tint; otherwise a kill could
    // keep the white of an earlier notice.
    Tint(toneColor);
    if (engine::ui::Text* text = victimText.get())
        text->SetText(LocalKillLines::KillText(kill, 8, "#FF2D09", 8, engine::Format("{0} XP", ScorePerKill())));
    Restart("Start");
}

void kx_KillfeedV3LocalUI::ShowMessage(const std::string& message) {
    Tint(engine::Color::white());
    if (engine::ui::Text* text = victimText.get()) text->SetText(engine::ToUpper(message));
    Restart("Start");
}

// With the default timeToShow of 3 a line lasts about 3.3 s, the last 0.3 s leaving time for the
// "Final" state. The line can be destroyed during a wait, so self is tested again after each one.
engine::Routine kx_KillfeedV3LocalUI::Timer(engine::Ref<kx_KillfeedV3LocalUI> self) {
    co_await engine::WaitForSeconds(self->timeToShow);
    if (!self) co_return;
    if (engine::Animator* a = self->animator.get()) a->Play("Final");
    co_await engine::WaitForSeconds(0.3f);
    if (!self) co_return;
    self->Finish();
}

void kx_KillfeedV3LocalUI::ReturnToFeed() {
    if (kx_KillfeedV3* feed = kx_KillfeedV3::Instance()) feed->Enqueue(this);
}

// ---- lines ---------------------------------------------------------------------------------------

kx_KillfeedV3* kx_KillfeedV3::Instance() { return FindCachedInScene(t_instance); }

void kx_KillfeedV3::Awake() {
    kx_LocalKillLines::Awake();
    if (engine::GameObject* icon = killIcon.get()) icon->SetActive(false);
}

void kx_KillfeedV3::Start() {
    // The references of a built HUD are set after Awake.
    if (engine::GameObject* icon = killIcon.get(); icon && instancesCount == 0) icon->SetActive(false);
}

void kx_KillfeedV3::OnEnable() {
    kx_LocalKillLines::OnEnable();
    // Once a copy has been made the icon is left alone here, so enabling the feed again does not
    // hide it while lines are still out.
    if (engine::GameObject* icon = killIcon.get(); icon && instancesCount == 0) icon->SetActive(false);
}

void kx_KillfeedV3::OnLocalKill(const KillInfo& kill) {
    // With no line obtained, the icon stays as it is, since no line would come back to turn it
    // off.
    if (!LocalKillLines::ShowOnTop(*this, [&](kx_KillfeedV3LocalUI& line) { line.ShowKill(kill); })) return;
    if (engine::GameObject* icon = killIcon.get()) icon->SetActive(true);
    for (auto& animator : extraKillAnimators)
        if (engine::Animator* a = animator.get()) a->Play("Play");
}

void kx_KillfeedV3::OnLocalNotification(const VantorLocalNotification& notification) {
    LocalKillLines::ShowOnTop(*this, [&](kx_KillfeedV3LocalUI& line) { line.ShowMessage(notification.Message); });
}

void kx_KillfeedV3::Enqueue(kx_KillfeedV3LocalUI* line) {
    if (!line) return;
    kx_LocalKillLines::Enqueue(line);
    // Tested after the base call so that this line is counted. With three copies made, two in the
    // pool leave the icon on and the third turns it off.
    if (static_cast<int>(feedLinePool.size()) >= instancesCount)
        if (engine::GameObject* icon = killIcon.get()) icon->SetActive(false);
}

}  // namespace Vantor
