#pragma once
// A selectable that shows the chosen option (text and image) and, when
// clicked, a list of every option above the rest of the interface; picking
// an item sets the value. A click outside the list closes it.

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UIEvent.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
public:
    struct OptionData {
        std::string text;
        std::shared_ptr<Sprite> image;
    };

    // Sorting order of the shown list (the blocker behind it is one lower).
    static constexpr int kListSortingOrder = 30000;

    UIEvent<int> onValueChanged{"onValueChanged", this};
    // Edit freely, then RefreshShownValue().
    std::vector<OptionData> options;
    float itemHeight = 30;

    int value() const { return value_; }
    void SetValue(int v) { Set(v, true); }
    void SetValueWithoutNotify(int v) { Set(v, false); }

    Text* captionText() const { return captionText_.get(); }
    void SetCaptionText(Text* t);
    Image* captionImage() const { return captionImage_.get(); }
    void SetCaptionImage(Image* i);

    void AddOptions(const std::vector<std::string>& texts);
    void AddOptions(const std::vector<OptionData>& list);
    void ClearOptions();
    // Shows the option at the current value on the caption.
    void RefreshShownValue();

    void Show();
    void Hide();
    bool IsExpanded() const { return list_.get() != nullptr; }
    // The shown list (items are named "Item <index>: <text>").
    GameObject* list() const { return list_.get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnSubmit(BaseEventData& eventData) override;
    void OnCancel(BaseEventData& eventData) override;
    void OnDisable() override;

private:
    void Set(int v, bool notify);
    void OnSelectItem(int index);

    int value_ = 0;
    Ref<Text> captionText_;
    Ref<Image> captionImage_;
    Ref<GameObject> list_;
    Ref<GameObject> blocker_;
};

}  // namespace engine::ui
