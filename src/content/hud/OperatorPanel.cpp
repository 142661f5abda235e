/*
 * Registers builders for two templates, the operator selection panel and one card of its list. The
 * panel builder makes a clickable canvas of its own with a hidden content layer and an empty list,
 * then hands these to kx_PlayerSelector. The row builder makes a single card and assigns its
 * widgets to the fields of kx_PlayerSelectorUI. The two meet through the row's template name,
 * which the selector receives in place of an object.
 */
#include "content/hud/OperatorPanel.h"

#include "accounts/lobby/kx_PlayerSelector.h"
#include "accounts/lobby/kx_PlayerSelectorUI.h"
#include "content/ui/Widgets.h"
#include "platform/core/Templates.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

using namespace engine;
using namespace content::widgets;
using Vantor::Addon::PlayerSelector::kx_PlayerSelector;
using Vantor::Addon::PlayerSelector::kx_PlayerSelectorUI;

namespace content::hud {

namespace {

// A named bar: its caption and a horizontally filled image.
Ref<ui::Image> Bar(GameObject* row, const std::string& name, float y) {
    // The y offset counts up from the row's bottom edge. The centres at -50 and 45 lie 95 apart,
    // half of 90 plus half of 100, so caption and bar meet without overlapping.
    Place(Label(row, name + " Caption", name)->gameObject(), Vector2(0.5f, 0), Vector2(-50, y), Vector2(90, 20));
    GameObject* back = Place(Child(row, name + " Back"), Vector2(0.5f, 0), Vector2(45, y), Vector2(100, 10));
    Fill(back, Color(1, 1, 1, 0.15f));
    ui::Image* bar = Fill(Stretch(Child(back, name)), Color(0.95f, 0.75f, 0.2f, 1));
    // Only a Filled image is cut by its fill amount; with another type the bar would draw whole at
    // every value.
    bar->type = ui::Image::Type::Filled;
    return Ref<ui::Image>(bar);
}

void BuildRow(GameObject& root) {
    Place(&root, Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(220, 320));
    Fill(&root, Color(0.06f, 0.07f, 0.1f, 0.95f));
    auto* row = root.AddComponent<kx_PlayerSelectorUI>();
    row->PlayerPreview = Picture(&root, "Preview");
    Place(row->PlayerPreview->gameObject(), Vector2(0.5f, 1), Vector2(0, -80), Vector2(140, 140));
    row->PlayerNameText = Label(&root, "Name");
    Place(row->PlayerNameText->gameObject(), Vector2(0.5f, 1), Vector2(0, -170), Vector2(200, 30));
    // These fields take the bar images, not texts. The bars step down by 25, from 120 to 45, which
    // leaves the bottom edge to the button.
    row->HealthText = Bar(&root, "HEALTH", 120);
    row->SpeedText = Bar(&root, "SPEED", 95);
    row->RegenerationText = Bar(&root, "REGENERATION", 70);
    row->stealthBar = Bar(&root, "STEALTH", 45);
    // Siblings draw in creation order, so this veil covers the preview, name and bars, while the
    // button made after it stays on top.
    GameObject* locked = Stretch(Child(&root, "Locked"));
    Fill(locked, Color(0, 0, 0, 0.6f));
    Place(Label(locked, "Text", "LOCKED")->gameObject(), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(200, 30));
    row->LockedUI = Hidden(locked);
    // The click handler can outlive the row, so it holds a Ref and checks it rather than keeping a
    // raw pointer.
    Ref<kx_PlayerSelectorUI> self(row);
    Place(MakeButton(&root, "Select", "SELECT", [self] {
              if (self) self->Select();
          })->gameObject(),
          Vector2(0.5f, 0), Vector2(0, 16), Vector2(160, 30));
}

void BuildPanel(GameObject& root) {
    root.AddComponent<ui::Canvas>();
    ScaleAsTheHud(&root);
    TakesClicks(&root, kOperatorPanelSortingOrder);
    auto* selector = root.AddComponent<kx_PlayerSelector>();
    GameObject* content = Stretch(Child(&root, "Content"));
    Fill(content, Color(0, 0, 0, 0.7f));
    Place(Label(content, "Title", "CHOOSE YOUR OPERATOR")->gameObject(), Vector2(0.5f, 1), Vector2(0, -40),
          Vector2(500, 40));
    GameObject* list = Place(Child(content, "List"), Vector2(0.5f, 0.5f), Vector2(0, -20), Vector2(720, 320));
    auto* layout = list->AddComponent<ui::HorizontalLayoutGroup>();
    layout->spacing = 16;
    list->AddComponent<ui::ContentSizeFitter>();
    selector->ListPanel = list;
    selector->CenterReference = Place(Child(content, "Center"), Vector2(0.5f, 0.5f), Vector2(0, 0), Vector2(1, 1));
    selector->PlayerOptionUI = kOperatorRow;
    // Only the content is hidden. The root, which carries the selector component, stays active.
    selector->ContentUI = Hidden(content);
}

}  // namespace

void RegisterOperatorPanel() {
    Templates::Register(kOperatorRow, BuildRow);
    Templates::Register(kOperatorPanel, BuildPanel);
}

}  // namespace content::hud
