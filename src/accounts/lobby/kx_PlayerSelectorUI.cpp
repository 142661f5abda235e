#include "accounts/lobby/kx_PlayerSelectorUI.h"

#include <algorithm>

#include "accounts/lobby/kx_PlayerSelector.h"
#include "foundation/ui/HudIcons.h"
#include "platform/animation/Animator.h"
#include "platform/core/Templates.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/text/TextCase.h"
#include "player/controller/kx_FirstPersonController.h"
#include "player/health/kx_PlayerHealthManager.h"

namespace Vantor::Addon::PlayerSelector {

namespace {
void Fill(const engine::Ref<engine::ui::Image>& bar, float value) {
    if (engine::ui::Image* image = bar.get()) image->SetFillAmount(std::clamp(value, 0.0f, 1.0f));
}
}  // namespace

bool kx_PlayerSelectorUI::ReadBars(const std::string& templateName, Bars& out) {
    if (templateName.empty() || !engine::Templates::Has(templateName)) return false;
    // Built under an inactive holder: no component of the copy wakes up.
    engine::GameObject* holder = engine::GameObject::Create("Operator Stats");
    holder->SetActive(false);
    engine::GameObject* copy = engine::Templates::Instantiate(templateName, holder->transform(), false);
    bool read = false;
    if (copy) {
        if (auto* health = copy->GetComponent<kx_PlayerHealthManager>()) {
            out.health = static_cast<float>(health->health) / 125.0f;
            out.regeneration = health->RegenerationSpeed / 5.0f;
            read = true;
        }
        if (auto* movement = copy->GetComponent<kx_FirstPersonController>()) {
            out.speed = movement->WalkSpeed / 5.0f;
            out.stealth = 1.0f - movement->stealthSpeed / 5.0f;
            read = true;
        }
    }
    engine::DestroyImmediate(holder);
    return read;
}

void kx_PlayerSelectorUI::Set(const kx_PlayerSelectorInfo& info, kx_PlayerSelector* selector) {
    Info = info;
    Selector = selector;
    if (engine::ui::Image* preview = PlayerPreview.get()) preview->SetSprite(HudIcons::Named(info.Preview));
    if (engine::ui::Text* name = PlayerNameText.get()) name->SetText(engine::ToUpper(info.Name));
    Bars bars;
    if (ReadBars(info.ModelTemplate, bars)) {
        Fill(HealthText, bars.health);
        Fill(SpeedText, bars.speed);
        Fill(RegenerationText, bars.regeneration);
        Fill(stealthBar, bars.stealth);
    }
    const kx_PlayerSelectorData* data = kx_PlayerSelectorData::Instance();
    isLocked = data && !data->IsUnlocked(info);
    if (engine::GameObject* locked = LockedUI.get()) locked->SetActive(isLocked);
}

void kx_PlayerSelectorUI::Select() {
    if (Anim) return;
    if (isLocked) {
        engine::Debug::Log("The operator " + Info.Name + " is locked.");
        return;
    }
    kx_PlayerSelector* selector = Selector.get();
    if (!selector) return;
    Anim = true;
    selector->SetListLayout(false);
    selector->DeleteAllBut(gameObject());
    StartCoroutine(FlyIn(engine::Ref<kx_PlayerSelectorUI>(this)));
}

engine::Routine kx_PlayerSelectorUI::FlyIn(engine::Ref<kx_PlayerSelectorUI> self) {
    if (auto* animator = self->GetComponent<engine::Animator>()) animator->SetTrigger(kPlayTrigger);
    const engine::Vector3 start = self->transform()->position();
    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + engine::Time::deltaTime() / (kDuration * 0.5f));
        kx_PlayerSelector* selector = self->Selector.get();
        engine::GameObject* center = selector ? selector->CenterReference.get() : nullptr;
        engine::Vector3 target = center ? center->transform()->position() : start;
        target.y += self->VerticalCurve.Evaluate(progress) * kArcHeight;
        self->transform()->SetPosition(start + (target - start) * progress);
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    co_await engine::WaitForSeconds(kDuration * 0.5f);
    if (!self) co_return;
    if (kx_PlayerSelector* selector = self->Selector.get()) selector->SelectPlayer(self->Info);
    if (self) engine::Destroy(self->gameObject());
}

}  // namespace Vantor::Addon::PlayerSelector
