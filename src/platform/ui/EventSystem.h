#pragma once
// Routes input to UI objects: holds the current selection, runs the input
// module on its object (the first enabled one that asks to be active), and
// casts pointer positions through every enabled raycaster, topmost first.
// Several event systems may exist; the most recently enabled one is current.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/EventData.h"

namespace engine::ui {

class BaseInputModule;

class EventSystem : public Behaviour {
public:
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return selected_.get(); }
    GameObject* firstSelectedGameObject() const { return firstSelected_.get(); }
    void SetFirstSelectedGameObject(GameObject* go) { firstSelected_ = go; }
    // Deselects the old object and selects the new one (either may be null).
    void SetSelectedGameObject(GameObject* go, BaseEventData* eventData = nullptr);
    bool alreadySelecting() const { return selecting_; }

    bool sendNavigationEvents = true;
    // Pixels a press must travel before it becomes a drag.
    int pixelDragThreshold = 10;

    BaseInputModule* currentInputModule() const { return currentModule_.get(); }
    // Chooses the module to run now (normally done each frame in Update).
    void UpdateModules();

    // Every hit under the pointer, sorted: higher canvas sorting order first,
    // then topmost (drawn last) first, then nearest.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
    // Whether the pointer (mouse when -1) is over a UI object.
    bool IsPointerOverGameObject(int pointerId = -1) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Ref<GameObject> selected_;
    Ref<GameObject> firstSelected_;
    Ref<BaseInputModule> currentModule_;
    bool selecting_ = false;
};

}  // namespace engine::ui
