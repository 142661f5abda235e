#pragma once
// The standard input module: touches (or, without touches, the mouse) drive
// pointer events; the "Horizontal" / "Vertical" axes move the selection with a
// repeat delay, "Submit" and "Cancel" go to the selected object, which also
// gets an update event every frame (input fields read typed text there).

#include <string>

#include "platform/ui/PointerInputModule.h"

namespace engine::ui {

class StandaloneInputModule : public PointerInputModule {
public:
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    // Moves per second while a direction is held, after the first repeat.
    float inputActionsPerSecond = 10;
    // Seconds a direction must be held before it repeats.
    float repeatDelay = 0.5f;
    bool forceModuleActive = false;

    void Process() override;
    void ActivateModule() override;
    void DeactivateModule() override;

protected:
    bool ProcessTouchEvents();
    void ProcessMouseEvent();
    bool SendUpdateEventToSelectedObject();
    bool SendMoveEventToSelectedObject();
    bool SendSubmitEventToSelectedObject();
    Vector2 GetRawMoveVector() const;
    // Whether a mouse pass now would do nothing: the last one changed
    // nothing, and the pointer, its buttons, its wheel and what it may hit
    // are as they were then.
    bool MouseStillSinceLastPass();

private:
    bool mouseStill_ = false;
    float prevActionTime_ = 0;
    Vector2 lastMoveVector_;
    int consecutiveMoveCount_ = 0;
};

}  // namespace engine::ui
