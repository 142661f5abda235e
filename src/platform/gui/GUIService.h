#pragma once
// The per-client state of the immediate-mode GUI. Each frame, between the
// engine's before-GUI and after-GUI hooks, Behaviours' OnGUI calls draw
// controls through GUI; the pass records them into a draw list, which becomes
// readable as the last frame's list when the pass ends. Button clicks come
// from the mouse or the first touch: a press inside a control, then the
// release inside it.

#include <vector>

#include "platform/core/Engine.h"
#include "platform/gui/GUIDrawList.h"
#include "platform/gui/GUIStyle.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

namespace engine {

class GUIService final : public EngineService {
public:
    explicit GUIService(Engine& engine);
    static GUIService& Get() { return Engine::Current().GetService<GUIService>(); }

    void OnBeforeGUI() override;
    void OnAfterGUI() override;

    // The list of the last finished pass.
    const GUIDrawList& drawList() const { return finished_; }
    // The list of the pass running now.
    const GUIDrawList& currentList() const { return current_; }
    bool inPass() const { return inPass_; }
    int passCount() const { return passes_; }

    // GUI state (reset to the defaults at the start of every pass).
    Color color = Color::white();
    Color backgroundColor = Color::white();
    Color contentColor = Color::white();
    bool enabled = true;
    int depth = 0;
    bool changed = false;
    GUISkin skin = GUISkin::Default();

    // Used by GUI ---------------------------------------------------------------
    // False, with an error line once per pass, outside a pass.
    bool CheckPass(const char* function);
    // The rectangle moved by the open groups.
    Rect Place(const Rect& r) const;
    void Record(GUIDrawCommand c);
    // Press / release handling of a control; returns whether it was clicked.
    bool Interact(const Rect& placed, bool& hot, bool& inside);
    void BeginGroup(const Rect& r);
    void EndGroup();
    Vector2 pointerPosition() const { return pointer_; }
    int hotControl() const { return hotControl_; }

private:
    GUIDrawList current_;
    GUIDrawList finished_;
    bool inPass_ = false;
    bool warnedOutside_ = false;
    int passes_ = 0;
    int nextId_ = 0;
    int hotControl_ = 0;
    bool pressed_ = false, released_ = false, pressTaken_ = false;
    Vector2 pointer_;
    std::vector<Vector2> groups_;
};

}  // namespace engine
