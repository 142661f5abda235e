/*
 * Builds the list afresh on each Show and destroys it on Hide, with the reference to the list
 * alone deciding whether the dropdown is expanded. A left click or a submit leads to Show, and an
 * item's toggle leads to OnSelectItem, which sets the value, hides the list and selects the
 * dropdown again. Value changes made through Set refresh the caption before listeners hear of
 * them.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/core/CallGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace engine::ui {
namespace {

// A nested canvas drawn (and hit) above the rest.
void Elevate(GameObject* go, int order) {
    auto* c = go->AddComponent<Canvas>();
    c->overrideSorting = true;
    c->sortingOrder = order;
    go->AddComponent<GraphicRaycaster>();
}

void Stretch(RectTransform* rt) {
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta({0, 0});
    rt->SetAnchoredPosition({0, 0});
}

// Resetting the reference makes IsExpanded false at once, however long the destruction takes. An
// empty reference is skipped, so Hide may run when nothing is shown.
void Close(Ref<GameObject>& ref) {
    if (GameObject* go = ref.get()) {
        go->SetActive(false);
        Destroy(go);
    }
    ref.reset();
}

}  // namespace

void Dropdown::SetCaptionText(Text* t) {
    captionText_ = t;
    RefreshShownValue();
}

void Dropdown::SetCaptionImage(Image* i) {
    captionImage_ = i;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (const auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<OptionData>& list) {
    options.insert(options.end(), list.begin(), list.end());
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Written directly, so clearing does not notify listeners.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::Set(int v, bool notify) {
    // The empty case comes first because std::clamp is undefined when the upper bound, here -1,
    // lies below the lower. With three options, 7 becomes 2 and -4 becomes 0.
    const int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    if (clamped == value_) {
        // The option at this value may have been edited, so the caption is redrawn even though no
        // listener is called.
        RefreshShownValue();
        return;
    }
    value_ = clamped;
    RefreshShownValue();
    if (notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // Checked again because options is public and may have shrunk below value_; the caption is
    // then emptied.
    const OptionData* o =
        value_ >= 0 && value_ < static_cast<int>(options.size()) ? &options[static_cast<std::size_t>(value_)] : nullptr;
    if (Text* t = captionText_.get()) t->SetText(o ? o->text : std::string());
    if (Image* i = captionImage_.get()) {
        i->SetSprite(o ? o->image : nullptr);
        i->SetEnabled(o && o->image);
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
    Canvas* canvas = FindCanvas(gameObject());
    if (!canvas) return;
    GameObject* root = canvas->rootCanvas()->gameObject();

    GameObject* blocker = CreateUIObject("Blocker", root);
    Stretch(RectTransform::Of(blocker));
    // One below the list, so clicks on items reach the items and clicks elsewhere land on the
    // blocker.
    Elevate(blocker, kListSortingOrder - 1);
    blocker->AddComponent<Image>()->SetColor(Color::clear());
    // Listeners capture a Ref instead of this, so a click that arrives after the dropdown is gone
    // finds null.
    Ref<Dropdown> self(this);
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.get()) d->Hide();
    });
    blocker_ = blocker;

    GameObject* list = CreateUIObject("Dropdown List", gameObject());
    RectTransform* lrt = RectTransform::Of(list);
    // Anchored to the bottom edge with its pivot at the top, the list hangs below the dropdown at
    // the same width; three options of height 30 make it 90 high.
    lrt->SetAnchors({0, 0}, {1, 0});
    lrt->SetPivot({0.5f, 1});
    lrt->SetAnchoredPosition({0, 0});
    lrt->SetSizeDelta({0, itemHeight * static_cast<float>(options.size())});
    Elevate(list, kListSortingOrder);
    list->AddComponent<Image>();
    list_ = list;

    for (std::size_t i = 0; i < options.size(); ++i) {
        const OptionData& o = options[i];
        GameObject* item = CreateUIObject("Item " + std::to_string(i) + ": " + o.text, list);
        RectTransform* irt = RectTransform::Of(item);
        irt->SetAnchors({0, 1}, {1, 1});
        irt->SetPivot({0.5f, 1});
        irt->SetSizeDelta({0, itemHeight});
        // Items stack downwards from the top: at height 30, item 2 sits at -60.
        irt->SetAnchoredPosition({0, -itemHeight * static_cast<float>(i)});
        auto* background = item->AddComponent<Image>();
        auto* toggle = item->AddComponent<Toggle>();
        toggle->SetTargetGraphic(background);
        GameObject* check = CreateUIObject("Item Checkmark", item);
        toggle->SetGraphic(check->AddComponent<Image>());
        // Done silently and before the listener is attached, so marking the current option is not
        // taken for a pick.
        toggle->SetIsOnWithoutNotify(static_cast<int>(i) == value_);
        GameObject* label = CreateUIObject("Item Label", item);
        Stretch(RectTransform::Of(label));
        label->AddComponent<Text>()->SetText(o.text);
        if (o.image) {
            GameObject* pic = CreateUIObject("Item Image", item);
            pic->AddComponent<Image>()->SetSprite(o.image);
        }
        const int index = static_cast<int>(i);
        // The new state is ignored, so clicking the current option, which turns its toggle off,
        // also closes the list.
        toggle->onValueChanged.AddListener([self, index](bool) {
            if (Dropdown* d = self.get()) d->OnSelectItem(index);
        });
    }
}

void Dropdown::Hide() {
    Close(list_);
    Close(blocker_);
}

void Dropdown::OnSelectItem(int index) {
    GamePass pass;
    SetValue(index);
    if (isDestroying()) return;  // a listener destroyed the dropdown
    Hide();
    Select();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button == InputButton::Left) Show();
}

void Dropdown::OnSubmit(BaseEventData&) { Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnDisable() {
    // The blocker hangs under the root canvas, not under this object, so it would stay and catch
    // clicks if it were not closed here.
    Hide();
    Selectable::OnDisable();
}

}  // namespace engine::ui
