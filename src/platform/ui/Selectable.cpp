/*
 * Works out one visual state from stored flags, canvas groups and time, shows it on a graphic or
 * Animator, and picks the neighbour a move event goes to. Event handlers only change a flag and
 * then call RefreshState, which compares the computed state with the last applied one and runs
 * DoStateTransition on a difference. OnEnable registers the object with the UI service and
 * OnDisable removes it, so the neighbour search covers registered objects only. Selection itself
 * belongs to the EventSystem; selected_ mirrors it through OnSelect and OnDeselect.
 */
#include "platform/ui/Selectable.h"

#include <cmath>
#include <limits>

#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIService.h"

namespace engine::ui {
namespace {

// Scales dir so its larger component becomes 1, which puts the point on the border of the
// rectangle. For a 100 by 40 rectangle and dir (0.6, 0.8), m is 0.8, dir becomes (0.75, 1) and the
// point lies (37.5, 20) from the centre, on the top edge. A near-zero dir gives the centre and
// avoids dividing by zero.
Vector3 PointOnRectEdge(const Rect& r, Vector2 dir) {
    if (dir.sqrMagnitude() < 1e-12f) return {r.center().x, r.center().y, 0};
    const float m = std::max(std::fabs(dir.x), std::fabs(dir.y));
    dir = dir / m;
    const Vector2 p = r.center() + Vector2::Scale(r.size(), dir * 0.5f);
    return {p.x, p.y, 0};
}

// The transform's position is the pivot, not the middle: with pivot (0, 0) and size 100 by 40 the
// centre is at local (50, 20). Measuring from centres keeps the neighbour search independent of
// pivots.
Vector3 WorldCenter(const Selectable& s) {
    if (auto* rt = s.GetComponent<RectTransform>()) {
        const Vector2 c = rt->rect().center();
        return s.transform()->TransformPoint({c.x, c.y, 0});
    }
    return s.transform()->position();
}

bool Allows(const Navigation& n, bool horizontal) {
    // The mode values act as bits: Horizontal is 1, Vertical is 2 and Automatic is 3, so it allows
    // both.
    const int bit = horizontal ? 1 : 2;
    return n.mode != Navigation::Mode::Explicit && (static_cast<int>(n.mode) & bit) != 0;
}

}  // namespace

std::vector<Selectable*> Selectable::allSelectables() {
    UIService* s = UIService::Find();
    return s ? s->selectables() : std::vector<Selectable*>{};
}

void Selectable::Awake() {
    if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UIService::Get().AddSelectable(this);
    EventSystem* es = EventSystem::current();
    // The selection may have changed while this was disabled, so the flag is read again from the
    // event system.
    selected_ = es && es->currentSelectedGameObject() == gameObject();
    pointerInside_ = pointerDown_ = false;
    // Forces RefreshState to run the transition even if the state equals the one applied before.
    stateApplied_ = false;
    RefreshState(true);
}

// Clears the flags and the flash, so a press or hover does not survive into the next enable. The
// look is reset here directly because RefreshState does nothing on an inactive object.
void Selectable::OnDisable() {
    if (UIService* s = UIService::Find()) s->RemoveSelectable(this);
    pointerInside_ = pointerDown_ = selected_ = false;
    flashUntil_ = -1;
    // Back to the plain look at once.
    if (Graphic* g = targetGraphic_.get(); g && transition == Transition::ColorTint)
        g->CrossFadeColor(Color::white(), 0, true, true);
    if (Image* img = image(); img && transition == Transition::SpriteSwap) img->SetOverrideSprite(nullptr);
    stateApplied_ = false;
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    stateApplied_ = false;
    RefreshState(true);
}

Image* Selectable::image() const { return ComponentCast<Image>(targetGraphic_.get()); }

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    // Set before the selection is dropped, so a refresh run from OnDeselect already computes
    // Disabled.
    interactable_ = value;
    EventSystem* es = EventSystem::current();
    if (!value && es && es->currentSelectedGameObject() == gameObject()) es->SetSelectedGameObject(nullptr);
    RefreshState(false);
}

bool Selectable::IsInteractable() const { return interactable_ && CanvasGroup::AllowsInteraction(gameObject()); }

// The order of the tests is the priority: Disabled, Pressed, Selected, Highlighted, Normal. A
// selected object therefore shows no hover, and a held press stays Pressed after the pointer
// leaves.
SelectionState Selectable::currentSelectionState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ || Time::realtimeSinceStartup() < flashUntil_) return SelectionState::Pressed;
    if (selected_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

bool Selectable::StateMayHaveChanged(std::uint64_t interactionGeneration) const {
    // A flash ends by time passing, with no call to announce it, so flashSeen_ keeps the answer
    // true until a refresh finds the flash over.
    if (!stateApplied_ || flashSeen_ || interactionGeneration != interactionSeen_) return true;
    if (const UIService* ui = UIService::Find(); ui && !ui->parentsMayHaveChanged()) return false;
    // Compares the current parent chain with the recorded one by address only; recorded pointers
    // are never dereferenced. With A, B recorded and only A left, the loop ends at i = 1, which
    // differs from 2, so the result is true.
    std::size_t i = 0;
    for (const Transform* t = transform()->parent(); t; t = t->parent(), ++i)
        if (i == parentsSeen_.size() || parentsSeen_[i] != t) return true;
    return i != parentsSeen_.size();
}

void Selectable::RefreshStateAtFrameBegin(std::uint64_t interactionGeneration) {
    RefreshState(false);
    // Must follow RefreshState, which resets interactionSeen_ to the unseen value.
    if (isActiveAndEnabled()) interactionSeen_ = interactionGeneration;
}

void Selectable::RefreshState(bool instant) {
    if (!isActiveAndEnabled()) return;
    // Makes StateMayHaveChanged answer true until a frame-begin refresh stores a real generation.
    interactionSeen_ = kInteractionUnseen;
    parentsSeen_.clear();
    for (const Transform* t = transform()->parent(); t; t = t->parent()) parentsSeen_.push_back(t);
    const SelectionState state = currentSelectionState();
    flashSeen_ = Time::realtimeSinceStartup() < flashUntil_;
    // An unchanged state stops here, so repeated refreshes neither restart a fade nor fire a
    // trigger again.
    if (stateApplied_ && state == appliedState_) return;
    // Recorded before the transition runs, so a nested refresh that finds the same state returns
    // early.
    appliedState_ = state;
    stateApplied_ = true;
    DoStateTransition(state, instant);
}

void Selectable::FlashPressed() {
    // The flash lasts as long as the colour fade, whichever transition is in use: at time 5.0 with
    // a fade of 0.1 the state is Pressed until 5.1. A duration of 0 shows no flash, and a
    // non-interactable object stays Disabled.
    flashUntil_ = Time::realtimeSinceStartup() + colors.fadeDuration;
    RefreshState(false);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    Color tint = colors.normalColor;
    // Stays null for Normal, which clears the override sprite in the SpriteSwap case.
    std::shared_ptr<Sprite> sprite;
    const std::string* trigger = &animationTriggers.normalTrigger;
    switch (state) {
        case SelectionState::Normal: break;
        case SelectionState::Highlighted:
            tint = colors.highlightedColor;
            sprite = spriteState.highlightedSprite;
            trigger = &animationTriggers.highlightedTrigger;
            break;
        case SelectionState::Pressed:
            tint = colors.pressedColor;
            sprite = spriteState.pressedSprite;
            trigger = &animationTriggers.pressedTrigger;
            break;
        case SelectionState::Selected:
            tint = colors.selectedColor;
            sprite = spriteState.selectedSprite;
            trigger = &animationTriggers.selectedTrigger;
            break;
        case SelectionState::Disabled:
            tint = colors.disabledColor;
            sprite = spriteState.disabledSprite;
            trigger = &animationTriggers.disabledTrigger;
            break;
    }
    // Only ColorTint uses `instant`; a sprite swap or trigger takes effect the same way either
    // way.
    switch (transition) {
        case Transition::ColorTint:
            if (Graphic* g = targetGraphic_.get())
                g->CrossFadeColor(tint * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
            break;
        case Transition::SpriteSwap:
            if (Image* img = image()) img->SetOverrideSprite(sprite);
            break;
        case Transition::Animation:
            // Stored before FireTrigger, so it is updated even when there is no usable Animator.
            lastTrigger_ = *trigger;
            FireTrigger(*trigger);
            break;
        case Transition::None:
            break;
    }
}

// An Animator trigger stays set until a transition consumes it, so leftovers from earlier states
// are reset first; otherwise a stale one could fire later. The wanted trigger is set last because
// the loop resets it too.
void Selectable::FireTrigger(const std::string& trigger) {
    Animator* animator = GetComponent<Animator>();
    if (!animator || !animator->isActiveAndEnabled() || !animator->runtimeAnimatorController()) return;
    // Only the triggers the controller has, so a partial controller stays quiet.
    for (const std::string* t : {&animationTriggers.normalTrigger, &animationTriggers.highlightedTrigger,
                                 &animationTriggers.pressedTrigger, &animationTriggers.selectedTrigger,
                                 &animationTriggers.disabledTrigger})
        if (animator->HasParameter(Animator::StringToHash(*t))) animator->ResetTrigger(*t);
    if (animator->HasParameter(Animator::StringToHash(trigger))) animator->SetTrigger(trigger);
}

void Selectable::Select() {
    EventSystem* es = EventSystem::current();
    // A call made while the event system is already changing its selection is dropped.
    if (!es || es->alreadySelecting()) return;
    es->SetSelectedGameObject(gameObject());
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshState(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshState(false);
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != InputButton::Left) return;
    EventSystem* es = EventSystem::current();
    // Navigation mode None also keeps a press from selecting the object, though it still shows as
    // pressed.
    if (IsInteractable() && navigation.mode != Navigation::Mode::None && es)
        es->SetSelectedGameObject(gameObject(), &eventData);
    pointerDown_ = true;
    RefreshState(false);
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Releasing another button must not end a press held by the left one.
    if (eventData.button != InputButton::Left) return;
    pointerDown_ = false;
    RefreshState(false);
}

void Selectable::OnSelect(BaseEventData&) {
    selected_ = true;
    RefreshState(false);
}

void Selectable::OnDeselect(BaseEventData&) {
    selected_ = false;
    RefreshState(false);
}

void Selectable::OnMove(AxisEventData& eventData) {
    switch (eventData.moveDir) {
        case MoveDirection::Right: Navigate(eventData, FindSelectableOnRight()); break;
        case MoveDirection::Up: Navigate(eventData, FindSelectableOnUp()); break;
        case MoveDirection::Left: Navigate(eventData, FindSelectableOnLeft()); break;
        case MoveDirection::Down: Navigate(eventData, FindSelectableOnDown()); break;
        case MoveDirection::None: break;
    }
}

void Selectable::Navigate(AxisEventData& eventData, Selectable* target) {
    // Without an active, enabled target the event stays unused and the selection does not move.
    // Explicit neighbours get only this check, so one that is not interactable can still be
    // reached.
    if (target && target->isActiveAndEnabled()) {
        eventData.Use();
        target->Select();
    }
}

// Scores candidates by dot / distance², which favours near and well-aligned ones. From the origin
// looking right, a centre at (100, 0) scores 100 / 10000 = 0.01 and beats (60, 60) with 60 / 7200,
// about 0.0083. On equal scores the earlier one in the list wins.
Selectable* Selectable::FindSelectable(Vector3 dir) const {
    dir = dir.normalized();
    const Quaternion rot = transform()->rotation();
    // The rectangle is in local space, so the world direction is turned into it before the edge
    // point is taken.
    const Vector3 localDir = Quaternion::Inverse(rot) * dir;
    Vector3 pos = transform()->position();
    if (auto* rt = GetComponent<RectTransform>()) pos = transform()->TransformPoint(PointOnRectEdge(rt->rect(), {localDir.x, localDir.y}));
    // Automatic mode ignores wrapAround.
    const bool wrap = navigation.wrapAround &&
                      (navigation.mode == Navigation::Mode::Vertical || navigation.mode == Navigation::Mode::Horizontal);
    float best = -std::numeric_limits<float>::infinity();
    float bestFar = -std::numeric_limits<float>::infinity();
    Selectable* pick = nullptr;
    Selectable* farPick = nullptr;
    for (Selectable* sel : allSelectables()) {
        if (sel == this || !sel->isActiveAndEnabled() || !sel->IsInteractable() ||
            sel->navigation.mode == Navigation::Mode::None)
            continue;
        const Vector3 v = WorldCenter(*sel) - pos;
        const float dot = Vector3::Dot(dir, v);
        if (wrap && dot < 0) {
            // Candidates behind score higher the farther away they are: at 100 units straight back
            // the score is 1e6, at 300 it is 2.7e7. The winner is used only when nothing lies
            // ahead, which jumps to the opposite end of a row or column.
            const float score = -dot * v.sqrMagnitude();
            if (score > bestFar) {
                bestFar = score;
                farPick = sel;
            }
            continue;
        }
        // Also skips a centre exactly at pos, where the division below would be by zero.
        if (dot <= 0) continue;
        const float score = dot / v.sqrMagnitude();
        if (score > best) {
            best = score;
            pick = sel;
        }
    }
    return wrap && !pick ? farPick : pick;
}

Selectable* Selectable::FindSelectableOnLeft() const {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnLeft.get();
    // Directions follow the object's own rotation: turned 90 degrees about z, its left is world
    // down.
    return Allows(navigation, true) ? FindSelectable(transform()->rotation() * Vector3::left()) : nullptr;
}

Selectable* Selectable::FindSelectableOnRight() const {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnRight.get();
    return Allows(navigation, true) ? FindSelectable(transform()->rotation() * Vector3::right()) : nullptr;
}

Selectable* Selectable::FindSelectableOnUp() const {
    // An explicit neighbour is returned as set, possibly null, with no fallback to the search.
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnUp.get();
    return Allows(navigation, false) ? FindSelectable(transform()->rotation() * Vector3::up()) : nullptr;
}

Selectable* Selectable::FindSelectableOnDown() const {
    if (navigation.mode == Navigation::Mode::Explicit) return navigation.selectOnDown.get();
    return Allows(navigation, false) ? FindSelectable(transform()->rotation() * Vector3::down()) : nullptr;
}

}  // namespace engine::ui
