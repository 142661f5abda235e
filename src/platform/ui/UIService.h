#pragma once
// The per-client state of the UI toolkit: the enabled canvases, raycasters,
// selectables and event systems, colour fades, and the per-frame canvas
// update (scalers, screen fitting, layout) at frame begin and before
// rendering.

#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Color.h"
#include "platform/ui/LayoutInterfaces.h"

namespace engine::ui {

class BaseRaycaster;
class Canvas;
class CanvasGroup;
class EventSystem;
class Graphic;
class RectTransform;
class Selectable;

class UIService final : public EngineService {
public:
    explicit UIService(Engine& engine) : EngineService(engine) {}
    static UIService& Get() { return Engine::Current().GetService<UIService>(); }
    // The current client's service when it exists (never creates it).
    static UIService* Find();

    int order() const override { return -500; }  // after input
    void OnFrameBegin() override;
    void OnRender() override;

    // Scalers and screen fitting of every root canvas, then the layout of
    // the roots marked for a rebuild (each once), after comparing the plain
    // settings fields of the layout sources.
    void UpdateCanvases() { RefreshCanvases(true); }

    // Layout roots wait here until the next canvas update. Marks made while
    // the layout itself runs (it moves and sizes rectangles) are ignored.
    void MarkLayoutRoot(RectTransform* root);
    bool rebuildingLayout() const { return rebuilding_; }
    // Components whose settings feed the layout, compared while active and
    // enabled before the canvases are drawn, and at the frame's begin when
    // something is marked already (a change seen then joins that rebuild).
    // A source that takes part in no layout (its change would mark nothing)
    // is compared only after the layout's parts changed: a layout controller
    // enabled or disabled, or a change found in a source that takes part (a
    // group's children, say), which is followed at once by a comparison of
    // them all. Disabled sources leave the list at the next comparison.
    void AddLayoutSource(Behaviour* owner, ILayoutSource* source);
    void LayoutSourceDisabled(Behaviour* owner);
    // Roots rebuilt so far, and those of the last update that rebuilt any.
    std::uint64_t layoutRebuilds() const { return rebuilds_; }
    std::vector<RectTransform*> lastRebuiltRoots() const;
    // Changes whenever what a pointer can hit may have changed without the
    // pointer moving (layout rebuilt, canvases, raycasters or layout parts
    // turned on or off). A change is either confined to the subtree of one
    // rectangle (`where`) or anywhere (null).
    std::uint64_t hitGeneration() const { return hitGeneration_; }
    void BumpHitGeneration(RectTransform* where = nullptr);
    // The subtrees of the changes after generation `since`; false when one
    // of them was anywhere or is no longer known. Subtrees destroyed since
    // are left out (what was hit there is gone too).
    bool HitChangesSince(std::uint64_t since, std::vector<RectTransform*>& where) const;

    // Registries, in enabling order (components add themselves when enabled).
    void AddCanvas(Canvas* c);
    void RemoveCanvas(Canvas* c);
    std::vector<Canvas*> canvases() const;
    void AddRaycaster(BaseRaycaster* r);
    void RemoveRaycaster(BaseRaycaster* r);
    std::vector<BaseRaycaster*> raycasters() const;
    void AddSelectable(Selectable* s);
    void RemoveSelectable(Selectable* s);
    std::vector<Selectable*> selectables() const;
    void AddEventSystem(EventSystem* e);
    void RemoveEventSystem(EventSystem* e);
    // The most recently enabled event system still enabled.
    EventSystem* currentEventSystem() const;

    // Enabled canvas groups. The interaction generation changes when one is
    // enabled or disabled, and at a frame's begin when one's interactable or
    // ignoreParentGroups field was written since: with the same generation
    // and the same parents, a selectable's groups answer as before.
    void AddCanvasGroup(CanvasGroup* g);
    void RemoveCanvasGroup(CanvasGroup* g);
    std::uint64_t interactionGeneration() const { return interactionGeneration_; }
    // During the frame's refresh of the selectables: whether any parent
    // changed since the last one (else their chains of parents are as seen).
    bool parentsMayHaveChanged() const { return parentsMayHaveChanged_; }

    // Colour fades of graphics, advanced at frame begin by the frame time.
    void StartFade(Graphic* g, Color target, float duration, bool ignoreTimeScale, bool useRGB, bool useAlpha);
    void StopFade(const Graphic* g);
    std::size_t runningFades() const { return fades_.size(); }

private:
    struct Fade {
        Ref<Graphic> graphic;
        Color from, to;
        float duration;
        float elapsed;
        bool ignoreTimeScale, useRGB, useAlpha;
    };

    // `beforeDrawing`: always compare the sources (else only with marks pending).
    void RefreshCanvases(bool beforeDrawing);
    void AdvanceFades();
    void RefreshSelectables();
    void PollCanvasGroups();
    void PollLayoutSources();
    // One comparison of the sources (`all`: those in no layout too, whose
    // place is looked at again); whether any had changed.
    // `sweep`: every source is looked at (those disabled leave the list).
    bool CompareLayoutSources(bool all, bool sweep);
    void RebuildMarkedLayouts();

    struct LayoutSource {
        Ref<Behaviour> owner;
        ILayoutSource* source;
        bool inLayout = true;  // as last looked at
    };
    std::vector<LayoutSource> layoutSources_;
    LayoutInputWords pollWords_;  // reused by each comparison
    bool compareAllSources_ = true;
    bool sweepLayoutSources_ = true;
    std::vector<Ref<RectTransform>> markedRoots_;
    std::vector<Ref<RectTransform>> lastRebuilt_;
    std::uint64_t rebuilds_ = 0;
    std::uint64_t hitGeneration_ = 0;
    struct HitChange {
        std::uint64_t generation;
        Ref<RectTransform> where;  // empty: anywhere
    };
    std::vector<HitChange> hitChanges_;  // the latest changes, oldest first
    bool rebuilding_ = false;

    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<BaseRaycaster>> raycasters_;
    std::vector<Ref<Selectable>> selectables_;
    struct WatchedGroup {
        Ref<CanvasGroup> group;
        bool interactable, ignoreParentGroups;  // as last looked at
    };
    std::vector<WatchedGroup> canvasGroups_;
    std::uint64_t interactionGeneration_ = 0;
    std::uint64_t parentChangesSeen_ = ~std::uint64_t{0};
    bool parentsMayHaveChanged_ = true;
    std::vector<Ref<EventSystem>> eventSystems_;
    std::vector<Fade> fades_;
};

}  // namespace engine::ui
