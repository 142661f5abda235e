/*
 * Drives the weapon bar of the HUD. Calls that change the equipped slot or the visibility end in
 * RestartSlotChange, which keeps one SlotChange routine running at a time; that routine fades the
 * bar in, recolours the icons, slides the frame and may fade the bar out. Slot numbers index
 * SlotsGroups and IconsImg alike, so both lists must keep the same order. The fields have to be
 * wired before Setup collects the icons, and SetLoadout puts the selection back on slot 0.
 */
#include "match/hud/weapon/kx_WeaponLoadoutUI.h"

#include "foundation/config/kx_GameData.h"
#include "foundation/ui/HudIcons.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "weapons/guns/kx_Gun.h"

namespace Vantor {

namespace {

void Tint(engine::ui::Image* icon, const engine::Color& color, float duration) {
    if (icon) icon->CrossFadeColor(color, duration, false, false);
}

void SetIconAlpha(engine::ui::Image* icon, float alpha) {
    if (!icon) return;
    engine::Color c = icon->color();
    c.a = alpha;
    icon->SetColor(c);
}

// GunID is used as an index into AllWeapons, so with 10 weapons the ids 0 to 9 pass and -1 or 10
// fail. Without game data no gun passes, and SetLoadout then hides its slot.
bool InCatalogue(const kx_Gun& gun) {
    const kx_GameData* data = kx_GameData::Instance();
    return data && gun.GunID >= 0 && gun.GunID < static_cast<int>(data->AllWeapons.size());
}

}  // namespace

// Gives null for a slot outside the list as well as for an empty reference, so callers can pass an
// unchecked slot number and test only the result.
engine::ui::Image* kx_WeaponLoadoutUI::Icon(int slot) const {
    return slot >= 0 && slot < static_cast<int>(IconsImg.size()) ? IconsImg[static_cast<std::size_t>(slot)].get()
                                                                  : nullptr;
}

engine::ui::RectTransform* kx_WeaponLoadoutUI::Slot(int slot) const {
    return slot >= 0 && slot < static_cast<int>(SlotsGroups.size()) ? SlotsGroups[static_cast<std::size_t>(slot)].get()
                                                                     : nullptr;
}

// Does nothing when the group sits on this component's own object, since switching that off would
// take the component down with the bar.
void kx_WeaponLoadoutUI::ShowBar(bool show) {
    if (engine::ui::CanvasGroup* group = Alpha.get())
        if (group->gameObject() != gameObject()) group->gameObject()->SetActive(show);
}

bool kx_WeaponLoadoutUI::isBarShown() const {
    const engine::ui::CanvasGroup* group = Alpha.get();
    return group && group->gameObject()->activeInHierarchy() && group->alpha > 0;
}

void kx_WeaponLoadoutUI::Awake() {
    kx_WeaponLoadoutUIBase::Awake();
    Setup();
}

void kx_WeaponLoadoutUI::Setup() {
    if (engine::ui::CanvasGroup* group = Alpha.get()) group->alpha = 0;
    ShowBar(false);
    // Only an empty list is filled, so icons assigned beforehand survive a repeated Setup. A
    // missing group still adds an empty entry; skipping it would shift the later icons away from
    // their slots.
    if (IconsImg.empty())
        for (const auto& group : SlotsGroups) {
            engine::ui::RectTransform* rect = group.get();
            IconsImg.emplace_back(rect ? rect->gameObject()->GetComponentInChildren<engine::ui::Image>(true) : nullptr);
        }
    Tint(Icon(0), engine::Color::black(), 0.1f);
}

void kx_WeaponLoadoutUI::SetLoadout(const std::vector<engine::Ref<kx_Gun>>& guns) {
    // Clears the dark tint of the earlier selection at once; slot 0 gets it back at the end, in
    // step with current.
    for (const auto& icon : IconsImg) Tint(icon.get(), engine::Color::white(), 0);
    for (std::size_t i = 0; i < SlotsGroups.size(); ++i) {
        engine::ui::RectTransform* group = SlotsGroups[i].get();
        if (!group) continue;
        // Slots beyond the end of guns count as empty: with two guns and four slots, slots 2 and 3
        // are switched off.
        kx_Gun* gun = i < guns.size() ? guns[i].get() : nullptr;
        const bool filled = gun && InCatalogue(*gun);
        group->gameObject()->SetActive(filled);
        if (filled)
            if (engine::ui::Image* icon = Icon(static_cast<int>(i))) icon->SetSprite(HudIcons::Named(gun->Info().GunIcon));
    }
    if (engine::ui::RectTransform* frame = BackRect.get())
        if (engine::ui::RectTransform* first = Slot(0)) frame->SetAnchoredPosition(first->anchoredPosition());
    current = 0;
    Tint(Icon(0), engine::Color::black(), 0);
}

// With the loadout display switched off in the game data nothing happens at all, and current keeps
// its old value.
void kx_WeaponLoadoutUI::SetEquippedSlot(int slotID) {
    const kx_GameData* data = kx_GameData::Instance();
    if (!data || !data->ShowWeaponLoadout) return;
    RestartSlotChange(slotID);
}

// The old routine is stopped first, otherwise two of them would write the frame position and the
// alpha in the same frames. The flag is set before the start because the routine itself clears it
// as its last step.
void kx_WeaponLoadoutUI::RestartSlotChange(int slot) {
    if (changing_) StopCoroutine(change_);
    changing_ = true;
    change_ = StartCoroutine(SlotChange(engine::Ref<kx_WeaponLoadoutUI>(this), slot));
}

// Static, with the owner passed as a reference, because the component can be destroyed while the
// routine waits; self is therefore tested after each wait before it is used again.
engine::Routine kx_WeaponLoadoutUI::SlotChange(engine::Ref<kx_WeaponLoadoutUI> self, int slot) {
    // Has to be read before current is overwritten, as it gives both the icon to lighten and the
    // start of the slide.
    const int previous = self->current;
    self->current = slot;
    self->ShowBar(true);
    while (engine::ui::CanvasGroup* group = self->Alpha.get()) {
        if (group->alpha >= 1) break;
        // Alpha grows by 4 a second, so a hidden bar is fully visible after about 0.25 s; a bar
        // already at 1 skips the loop without waiting.
        group->alpha = engine::Mathf::Min(1.0f, group->alpha + 4 * engine::Time::deltaTime());
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // White goes first and black last, so that when both slots are the same the icon ends with the
    // request for the dark tint.
    Tint(self->Icon(previous), engine::Color::white(), 0.3f);
    Tint(self->Icon(slot), engine::Color::black(), 0.3f);
    engine::ui::RectTransform* fromSlot = self->Slot(previous);
    engine::ui::RectTransform* toSlot = self->Slot(slot);
    const engine::Vector2 from = fromSlot ? fromSlot->anchoredPosition() : engine::Vector2{};
    // An unknown target slot falls back to the start position, which keeps the frame in place
    // instead of sending it to the origin.
    const engine::Vector2 to = toSlot ? toSlot->anchoredPosition() : from;
    for (float progress = 0; progress < 1;) {
        // At 60 frames a second each step adds 5.5 / 60, about 0.092, so the slide takes 11
        // frames. The curve's result is clamped, so the frame can't overshoot either slot.
        progress += kFrameSpeed * engine::Time::deltaTime();
        const float t = engine::Mathf::Clamp01(self->transitionCurve.Evaluate(progress));
        if (engine::ui::RectTransform* frame = self->BackRect.get())
            frame->SetAnchoredPosition(engine::Vector2{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    // The mode is read only here, so a change made during the fade-in or the slide still decides
    // whether this run hides the bar.
    if (self->showMode == VisibilityMode::AutoHide) {
        co_await engine::WaitForSeconds(kAutoHideDelay);
        if (!self) co_return;
        while (engine::ui::CanvasGroup* group = self->Alpha.get()) {
            group->alpha = engine::Mathf::Max(0.0f, group->alpha - 4 * engine::Time::deltaTime());
            if (group->alpha <= 0) break;
            co_await engine::NextFrame();
            if (!self) co_return;
        }
        // The object is switched off only after the fade; doing it earlier would make the bar
        // vanish at once.
        self->ShowBar(false);
    }
    self->changing_ = false;
}

void kx_WeaponLoadoutUI::SetVisibility(VisibilityMode mode) {
    showMode = mode;
    const engine::ui::CanvasGroup* group = Alpha.get();
    // Replays the change on the current slot merely to fade the bar in. A bar that is already
    // visible is left alone.
    if (mode == VisibilityMode::AlwaysShow && (!group || group->alpha <= 0)) RestartSlotChange(current);
}

void kx_WeaponLoadoutUI::ReplaceSlot(int slotID, kx_Gun* newWeapon) {
    engine::ui::Image* icon = Icon(slotID);
    // ClearSlots leaves icons without a sprite and at alpha 0, so the alpha is restored here. The
    // test must come before SetSprite, after which the icon no longer looks empty.
    if (icon && !icon->sprite()) SetIconAlpha(icon, 1);
    if (icon && newWeapon) icon->SetSprite(HudIcons::Named(newWeapon->Info().GunIcon));
    if (engine::ui::RectTransform* group = Slot(slotID)) group->gameObject()->SetActive(true);
}

void kx_WeaponLoadoutUI::ClearSlots(LoadoutFlags flags) {
    for (const auto& ref : IconsImg)
        if (engine::ui::Image* icon = ref.get()) {
            // Alpha 0 goes together with the missing sprite, as an image without one could
            // otherwise show as a plain rectangle.
            icon->SetSprite(nullptr);
            SetIconAlpha(icon, 0);
        }
    // The flags are a bit set, so Animated is tested by mask and may be combined with others.
    if ((static_cast<std::uint8_t>(flags) & static_cast<std::uint8_t>(LoadoutFlags::Animated)) != 0)
        RestartSlotChange(current);
}

void kx_WeaponLoadoutUI::SetActive(bool active) { gameObject()->SetActive(active); }

}  // namespace Vantor
