#pragma once
// Shared pointer handling of the input modules: one event record per pointer
// (finger ids, and -1 / -2 / -3 for the mouse buttons), press and release with
// click detection, hover enter / exit, and drags past the event system's
// threshold. Derived modules decide where pointers come from.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/ui/BaseInputModule.h"

namespace engine::ui {

class PointerInputModule : public BaseInputModule {
public:
    static constexpr int kMouseLeftId = -1;
    static constexpr int kMouseRightId = -2;
    static constexpr int kMouseMiddleId = -3;

    bool IsPointerOverGameObject(int pointerId) const override;
    // Two presses on the same object closer than this count as a multi-click.
    float multipleClickTime = 0.3f;

protected:
    // The record for a pointer; `created` tells whether it was new.
    PointerEventData* GetPointerData(int id, bool create, bool* created = nullptr);
    void RemovePointerData(int id);
    // Casts the record's position and stores the first hit.
    void RaycastPointer(PointerEventData& data);
    // The same, only when the last cast may be out of date: the pointer moved,
    // pressed or released, its hit object went away, or the UI changed.
    void RaycastPointerIfNeeded(PointerEventData& data, bool moved);
    // Whether the last cast of a pointer that did not move still holds (its
    // hit is there and the UI's changes since cannot reach it); when it does,
    // it is taken as cast at the current generation.
    bool ReuseLastCast(const PointerEventData& data);

    // Press and release of one pointer this frame.
    void ProcessPress(PointerEventData& data, bool pressed, bool released, bool isTouch);
    virtual void ProcessMove(PointerEventData& data);
    virtual void ProcessDrag(PointerEventData& data);
    // Deselects when the press lands outside the selected object.
    void DeselectIfSelectionChanged(GameObject* currentOverGo, BaseEventData& data);
    void ClearSelection();

    // Pointer records from the devices.
    PointerEventData* GetTouchPointerEventData(const Touch& touch, bool& pressed, bool& released);
    // The three mouse buttons share the left button's position and hit.
    PointerEventData* GetMousePointerEventData(int button);

    std::map<int, std::unique_ptr<PointerEventData>> pointers_;
    // The UI's hit generation at each pointer's last cast.
    std::map<int, std::uint64_t> castGeneration_;
    // Records dropped by ClearSelection while they may still be in use; freed
    // by ReleaseRetiredPointers when no record is (at the start of a pass).
    std::vector<std::unique_ptr<PointerEventData>> retired_;
    void ReleaseRetiredPointers() { retired_.clear(); }
    // Casts made so far (a pass that made none reused every hit).
    std::uint64_t pointerCasts() const { return casts_; }

private:
    std::uint64_t casts_ = 0;
};

}  // namespace engine::ui
