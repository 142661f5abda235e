#include "platform/ui/UIService.h"

#include <utility>

#include "platform/app/Display.h"
#include "platform/core/ParentChanges.h"
#include "platform/ui/BaseRaycaster.h"

#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {
namespace {

template <class T>
void AddTo(std::vector<Ref<T>>& list, T* item) {
    // An item already listed keeps its place; to move to the end it must be removed first.
    for (const auto& r : list)
        if (r.get() == item) return;
    list.emplace_back(item);
}

template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item) {
    // Entries whose object is gone are dropped along the way.
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.get() == item; });
}

template <class T>
std::vector<T*> Live(const std::vector<Ref<T>>& list) {
    // A separate list, so callers can loop over it while objects add or remove themselves from the
    // registry.
    std::vector<T*> out;
    for (const auto& r : list)
        if (T* p = r.get()) out.push_back(p);
    return out;
}

}  // namespace

void UIService::AddCanvas(Canvas* c) {
    AddTo(canvases_, c);
    BumpHitGeneration();
}
void UIService::RemoveCanvas(Canvas* c) {
    RemoveFrom(canvases_, c);
    BumpHitGeneration();
}
std::vector<Canvas*> UIService::canvases() const { return Live(canvases_); }
void UIService::AddRaycaster(BaseRaycaster* r) {
    AddTo(raycasters_, r);
    BumpHitGeneration();
}
void UIService::RemoveRaycaster(BaseRaycaster* r) {
    RemoveFrom(raycasters_, r);
    BumpHitGeneration();
}
std::vector<BaseRaycaster*> UIService::raycasters() const { return Live(raycasters_); }
void UIService::AddSelectable(Selectable* s) { AddTo(selectables_, s); }
void UIService::RemoveSelectable(Selectable* s) { RemoveFrom(selectables_, s); }
std::vector<Selectable*> UIService::selectables() const { return Live(selectables_); }
namespace {

// An interactable group that does not ignore its parents leaves every answer
// below it as it was: turning one on or off changes nothing.
bool Neutral(bool interactable, bool ignoreParentGroups) { return interactable && !ignoreParentGroups; }

}  // namespace

void UIService::AddCanvasGroup(CanvasGroup* g) {
    if (!Neutral(g->interactable, g->ignoreParentGroups)) ++interactionGeneration_;
    for (const WatchedGroup& w : canvasGroups_)
        if (w.group.get() == g) return;
    canvasGroups_.push_back({Ref<CanvasGroup>(g), g->interactable, g->ignoreParentGroups});
}
void UIService::RemoveCanvasGroup(CanvasGroup* g) {
    // As last looked at, and as now (written since, not yet looked at).
    bool matters = !Neutral(g->interactable, g->ignoreParentGroups);
    for (const WatchedGroup& w : canvasGroups_)
        if (w.group.get() == g) matters = matters || !Neutral(w.interactable, w.ignoreParentGroups);
    if (matters) ++interactionGeneration_;
    std::erase_if(canvasGroups_, [g](const WatchedGroup& w) { return !w.group || w.group.get() == g; });
}
void UIService::AddEventSystem(EventSystem* e) { AddTo(eventSystems_, e); }
void UIService::RemoveEventSystem(EventSystem* e) { RemoveFrom(eventSystems_, e); }

UIService* UIService::Find() {
    Engine* e = Engine::TryCurrent();
    return e ? e->FindService<UIService>() : nullptr;
}

void UIService::OnFrameBegin() {
    AdvanceFades();
    RefreshCanvases(false);
    PollCanvasGroups();
    RefreshSelectables();
}

void UIService::PollCanvasGroups() {
    bool changed = false;
    for (WatchedGroup& w : canvasGroups_) {
        const CanvasGroup* g = w.group.get();
        if (!g || (g->interactable == w.interactable && g->ignoreParentGroups == w.ignoreParentGroups)) continue;
        w.interactable = g->interactable;
        w.ignoreParentGroups = g->ignoreParentGroups;
        changed = true;
    }
    if (changed) ++interactionGeneration_;
}

void UIService::OnRender() { RefreshCanvases(true); }

void UIService::RefreshCanvases(bool beforeDrawing) {
    // A frame's begin with nothing marked leaves the comparison to the pass
    // before drawing: changes of plain fields are laid out once, in the same
    // frame. With marks pending, fields changed since are found now, so both
    // are rebuilt together rather than their common root twice.
    if (beforeDrawing || !markedRoots_.empty()) PollLayoutSources();
    // Nothing below changes the screen: it is read once for every canvas.
    const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    const float dpi = Screen::dpi();
    for (std::size_t i = 0; i < canvases_.size(); ++i) {
        Canvas* c = canvases_[i].get();
        if (!c || !c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (auto* scaler = c->GetComponent<CanvasScaler>(); scaler && scaler->enabled()) scaler->Handle(screen, dpi);
        c->UpdateRootPlacement(screen);  // a new screen size marks the canvas through its rectangle
    }
    RebuildMarkedLayouts();
}

void UIService::MarkLayoutRoot(RectTransform* root) {
    // The flag on the rectangle keeps a root from being queued twice.
    if (!root || rebuilding_ || root->layoutMarked_) return;
    root->layoutMarked_ = true;
    markedRoots_.emplace_back(root);
}

void UIService::AddLayoutSource(Behaviour* owner, ILayoutSource* source) {
    // A controller changes which sources take part in a layout.
    if (ComponentCast<ILayoutController>(owner)) compareAllSources_ = true;
    if (source->layoutListed) return;
    source->layoutListed = true;
    source->layoutSeen.clear();
    source->LayoutInputs(source->layoutSeen);
    auto* rt = owner->GetComponent<RectTransform>();
    layoutSources_.push_back({Ref<Behaviour>(owner), source, !rt || LayoutRebuilder::TakesPartInLayout(rt)});
}

void UIService::LayoutSourceDisabled(Behaviour* owner) {
    sweepLayoutSources_ = true;
    if (ComponentCast<ILayoutController>(owner)) compareAllSources_ = true;
}

void UIService::PollLayoutSources() {
    // A change found among the sources in a layout may have moved others
    // into one (a group's new child): they are all compared before the
    // rebuild, so what such a source changed meanwhile joins it.
    bool all = std::exchange(compareAllSources_, false);
    const bool sweep = std::exchange(sweepLayoutSources_, false);
    while (CompareLayoutSources(all, sweep || all) && !all) all = true;
}

bool UIService::CompareLayoutSources(bool all, bool sweep) {
    bool any = false;
    for (std::size_t i = 0; i < layoutSources_.size();) {
        // Still enabled: a source disabled starts a sweep. Most sources are in no layout:
        // they are passed over in one tight run, nothing called between them.
        if (!sweep) {
            const LayoutSource* entries = layoutSources_.data();
            const std::size_t n = layoutSources_.size();
            while (i < n && !entries[i].inLayout) ++i;
            if (i == n) break;
        }
        LayoutSource& entry = layoutSources_[i];
        Behaviour* owner = entry.owner.get();
        if (!owner || !owner->isActiveAndEnabled()) {
            if (owner) entry.source->layoutListed = false;  // listed again when enabled
            entry = layoutSources_.back();
            layoutSources_.pop_back();
            continue;
        }
        ++i;
        // Its change would mark nothing, and the layout's parts are as they were.
        if (!all && !entry.inLayout) continue;
        LayoutInputWords& now = pollWords_;
        now.clear();
        entry.source->LayoutInputs(now);
        const bool changed = !(now == entry.source->layoutSeen);
        if (!changed && !all) continue;
        auto* rt = owner->GetComponent<RectTransform>();
        if (changed) {
            any = true;
            std::swap(entry.source->layoutSeen, now);
            if (rt) LayoutRebuilder::MarkLayoutForRebuild(rt);
        }
        if (all) entry.inLayout = !rt || LayoutRebuilder::TakesPartInLayout(rt);
    }
    return any;
}

void UIService::RebuildMarkedLayouts() {
    if (markedRoots_.empty()) return;
    std::vector<RectTransform*> marked;
    for (const Ref<RectTransform>& r : markedRoots_)
        if (RectTransform* rt = r.get()) marked.push_back(rt);
    markedRoots_.clear();
    // A root inside another marked root is rebuilt with it.
    std::vector<RectTransform*> run;
    for (RectTransform* rt : marked) {
        bool inside = false;
        for (RectTransform* p = rt->parentRect(); p && !inside; p = p->parentRect()) inside = p->layoutMarked_;
        if (!inside && rt->gameObject()->activeInHierarchy()) run.push_back(rt);
    }
    for (RectTransform* rt : marked) rt->layoutMarked_ = false;
    if (run.empty()) return;
    std::vector<Ref<RectTransform>> alive(run.begin(), run.end());
    rebuilding_ = true;
    try {
        for (const Ref<RectTransform>& r : alive) {
            if (RectTransform* rt = r.get()) LayoutRebuilder::Rebuild(rt);
            ++rebuilds_;
        }
    } catch (...) {
        rebuilding_ = false;
        throw;
    }
    rebuilding_ = false;
    lastRebuilt_ = std::move(alive);
    // The layout moved and sized rectangles below these roots only.
    for (const Ref<RectTransform>& r : lastRebuilt_)
        if (RectTransform* rt = r.get()) BumpHitGeneration(rt);
}

void UIService::BumpHitGeneration(RectTransform* where) {
    // Pointers look back a frame or two; older changes are forgotten in halves.
    constexpr std::size_t kKept = 64;
    if (hitChanges_.size() >= 2 * kKept)
        hitChanges_.erase(hitChanges_.begin(), hitChanges_.begin() + static_cast<std::ptrdiff_t>(kKept));
    hitChanges_.push_back({++hitGeneration_, Ref<RectTransform>(where)});
}

bool UIService::HitChangesSince(std::uint64_t since, std::vector<RectTransform*>& where) const {
    where.clear();
    if (since >= hitGeneration_) return true;
    // Changes before the oldest one kept are not known.
    if (hitChanges_.empty() || hitChanges_.front().generation > since + 1) return false;
    for (const HitChange& c : hitChanges_) {
        if (c.generation <= since) continue;
        if (RectTransform* rt = c.where.get()) where.push_back(rt);
        else if (!c.where.expired()) return false;
    }
    return true;
}

std::vector<RectTransform*> UIService::lastRebuiltRoots() const { return Live(lastRebuilt_); }

void UIService::RefreshSelectables() {
    // Walked in place, by index: a transition that enables or disables a
    // selectable changes the list, and the next frame's walk sees it. A
    // selectable whose state inputs are as at its last refresh keeps its look.
    // Every selectable refreshed since the last walk saw its parents as they
    // are now if none changed since: their chains are then not walked.
    const std::uint64_t parentChanges = ParentChanges();
    parentsMayHaveChanged_ = parentChanges != parentChangesSeen_;
    parentChangesSeen_ = parentChanges;
    for (std::size_t i = 0; i < selectables_.size(); ++i)
        if (Selectable* s = selectables_[i].get(); s && s->StateMayHaveChanged(interactionGeneration_))
            s->RefreshStateAtFrameBegin(interactionGeneration_);
    parentsMayHaveChanged_ = true;  // for a call at another time
}

EventSystem* UIService::currentEventSystem() const {
    // Searched from the back, because the newest registration is last.
    for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
        if (EventSystem* e = it->get(); e && e->isActiveAndEnabled()) return e;
    return nullptr;
}

void UIService::StartFade(Graphic* g, Color target, float duration, bool ignoreTimeScale, bool useRGB, bool useAlpha) {
    // Leaves at most one fade per graphic. The new one starts from the current tint, so replacing
    // a fade halfway causes no jump.
    StopFade(g);
    fades_.push_back({Ref<Graphic>(g), g->tintColor(), target, duration, 0, ignoreTimeScale, useRGB, useAlpha});
}

void UIService::StopFade(const Graphic* g) {
    std::erase_if(fades_, [g](const Fade& f) { return !f.graphic || f.graphic.get() == g; });
}

void UIService::AdvanceFades() {
    const TimeState& t = engine().time();
    // Moved out first, so a fade started by a call inside the loop lands in the emptied list and
    // does not disturb the iteration.
    auto running = std::move(fades_);
    fades_.clear();
    for (Fade& f : running) {
        Graphic* g = f.graphic.get();
        if (!g) continue;
        f.elapsed += f.ignoreTimeScale ? t.unscaledDeltaTime : t.deltaTime;
        // Progress from 0 to 1: 0.25 s into a 0.5 s fade gives 0.5. A duration of zero or less
        // finishes on the first advance.
        const float k = f.duration > 0 ? std::min(f.elapsed / f.duration, 1.0f) : 1.0f;
        const Color c = Color::Lerp(f.from, f.to, k);
        // Read afresh each frame, so channels this fade does not use keep whatever value they have
        // now.
        Color tint = g->tintColor();
        if (f.useRGB) tint = {c.r, c.g, c.b, tint.a};
        if (f.useAlpha) tint.a = c.a;
        g->SetTintColor(tint);
        if (k < 1) fades_.push_back(f);
    }
}

}  // namespace engine::ui
