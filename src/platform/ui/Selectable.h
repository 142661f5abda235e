#pragma once
// Base of the interactive widgets: interactable switch, visual state
// (normal, highlighted, pressed, selected, disabled) shown through a colour
// tint, sprite swap or animation trigger on a target graphic, and navigation
// to neighbouring selectables for gamepads and keys.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/ui/EventData.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/RectTransform.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Graphic;
class Image;

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;
};

struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> selectedSprite;
    std::shared_ptr<Sprite> disabledSprite;
};

struct AnimationTriggers {
    std::string normalTrigger = "Normal";
    std::string highlightedTrigger = "Highlighted";
    std::string pressedTrigger = "Pressed";
    std::string selectedTrigger = "Selected";
    std::string disabledTrigger = "Disabled";
};

class Selectable;

struct Navigation {
    enum class Mode { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
    Mode mode = Mode::Automatic;
    // Horizontal and vertical modes: moving past the last selectable wraps around.
    bool wrapAround = false;
    Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

class Selectable : public Behaviour,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler,
                   public IMoveHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3 };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, and no canvas group above forbids interaction.
    bool IsInteractable() const;

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    AnimationTriggers animationTriggers;
    Navigation navigation;

    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g);
    // The target graphic when it is an image.
    Image* image() const;

    SelectionState currentSelectionState() const;
    // The trigger last fired by the Animation transition (on the object's Animator when it has one).
    const std::string& lastAnimationTrigger() const { return lastTrigger_; }

    // Navigation neighbours (none when the mode forbids the direction).
    virtual Selectable* FindSelectableOnLeft() const;
    virtual Selectable* FindSelectableOnRight() const;
    virtual Selectable* FindSelectableOnUp() const;
    virtual Selectable* FindSelectableOnDown() const;
    // The best selectable in a world direction from this one's edge.
    Selectable* FindSelectable(Vector3 direction) const;

    // Makes this the event system's selection.
    virtual void Select();

    // Every enabled selectable of the current client.
    static std::vector<Selectable*> allSelectables();

    // Event handlers (derived widgets call these when they override them).
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnSelect(BaseEventData& eventData) override;
    void OnDeselect(BaseEventData& eventData) override;
    void OnMove(AxisEventData& eventData) override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Re-applies the visual state when it changed (the UI service calls this
    // at each frame's begin so canvas-group changes and the end of a pressed
    // flash show).
    void RefreshState(bool instant = false);
    // False when nothing the state is worked out from can have changed since
    // the last refresh: the pointer and selection flags and the interactable
    // switch refresh at once when they change, so what is left is a pressed
    // flash running out and the canvas groups above (their interaction
    // generation, or the chain of parents).
    bool StateMayHaveChanged(std::uint64_t interactionGeneration) const;
    // The frame's refresh, right after the UI looked at the groups' fields:
    // what this refresh reads of them is what the generation stands for. (A
    // refresh at another time may read fields written since, and is followed
    // by one at the next frame's begin.)
    void RefreshStateAtFrameBegin(std::uint64_t interactionGeneration);

protected:
    virtual void DoStateTransition(SelectionState state, bool instant);
    void Navigate(AxisEventData& eventData, Selectable* target);
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }
    bool hasSelection() const { return selected_; }
    // Shows the pressed state for a moment (submit without a pointer).
    void FlashPressed();
    void FireTrigger(const std::string& trigger);

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
    bool selected_ = false;
    double flashUntil_ = -1;
    bool stateApplied_ = false;
    SelectionState appliedState_ = SelectionState::Normal;
    // What the last refresh saw besides the flags.
    bool flashSeen_ = false;
    static constexpr std::uint64_t kInteractionUnseen = ~std::uint64_t{0};
    std::uint64_t interactionSeen_ = kInteractionUnseen;
    std::vector<const Transform*> parentsSeen_;
    std::string lastTrigger_;
};

}  // namespace engine::ui
