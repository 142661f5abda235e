/*
 * Builds the kill-streak part of the match HUD and wires it to the components that run it. The
 * slot is a template, built anew for each instance, while the handler, slot list, unlock banner
 * and notice are built once under the HUD. The ability UI component is the meeting point: each
 * builder makes its objects and stores them in that component's fields. The handler and the list
 * hold template names rather than objects, so the templates have to be registered before they are
 * used.
 */
#include "content/hud/AbilityDisplays.h"

#include "content/hud/HudTemplate.h"
#include "content/modes/AbilityObjects.h"
#include "content/ui/Widgets.h"
#include "modes/killstreaks/hud/kx_AbilityUIBinding.h"
#include "modes/killstreaks/hud/kx_AbilityUnlockNotifier.h"
#include "modes/killstreaks/hud/kx_KillStreakAbilityUI.h"
#include "modes/killstreaks/hud/kx_PatternScroller.h"
#include "modes/killstreaks/kx_KillStreakHandler.h"
#include "platform/animation/AnimationClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Templates.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"

using namespace engine;
namespace KS = Vantor::Addon::KillStreak;

namespace content::hud {

namespace {

using widgets::Child;
using widgets::Label;
using widgets::Place;
using widgets::Rect;
namespace Sprites = engine::ui::BuiltinSprites;

// Wraps the shared picture widget with a placement and turns its raycast target off, so that icons
// don't swallow taps meant for the slot beneath them.
ui::Image* Picture(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size) {
    ui::Image* image = widgets::Picture(parent, name, Rect::UI);
    Place(image->gameObject(), anchor, pos, size);
    image->raycastTarget = false;
    return image;
}

ui::Text* Caption(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 pos, Vector2 size, int fontSize) {
    ui::Text* text = Label(parent, name, Rect::UI);
    Place(text->gameObject(), anchor, pos, size);
    text->fontSize = fontSize;
    text->alignment = ui::TextAnchor::MiddleCenter;
    // Text would otherwise catch the pointer as well and block what lies under it.
    text->raycastTarget = false;
    return text;
}

// Runs for each slot made from the template. The binding is added first because the steps below
// hand it the parts they make.
void BuildSlot(GameObject& slot) {
    ui::RectTransform::Of(&slot)->SetSizeDelta(Vector2(56, 56));
    auto* binding = slot.AddComponent<KS::kx_AbilityUIBinding>();
    binding->canvasGroup = slot.AddComponent<ui::CanvasGroup>();
    ui::Image* back = widgets::Shape(&slot, Sprites::kRoundedRect, Color(0.08f, 0.08f, 0.1f, 0.7f));
    back->raycastTarget = true;  // the slot's button takes the tap
    auto* button = slot.AddComponent<ui::Button>();
    // The click handler holds a checked reference instead of the bare pointer, so a click that
    // arrives after the binding has been destroyed does nothing.
    Ref<KS::kx_AbilityUIBinding> self(binding);
    button->onClick.AddListener([self] {
        if (self) self->ExecuteThis();
    });
    binding->iconImage = Picture(&slot, "Icon", {0.5f, 0.5f}, {0, 0}, {40, 40});
    // The plain icon is half transparent. The "Available" object made next carries a second,
    // opaque icon of the same size at the same place, so showing or hiding that one object changes
    // the slot between lit and dim.
    binding->iconImage->SetColor(Color(1, 1, 1, 0.5f));
    GameObject* lit = Place(Child(&slot, "Available", Rect::UI), {0.5f, 0.5f}, {0, 0}, {56, 56});
    widgets::Shape(lit, Sprites::kRoundedFrame, Color(1, 0.8f, 0.2f, 0.95f))->raycastTarget = false;
    binding->iconImageActive = Picture(lit, "Icon Active", {0.5f, 0.5f}, {0, 0}, {40, 40});
    // The binding gets the parent of frame and icon, so both are switched together.
    binding->availableUI = lit;
    GameObject* key = Place(Child(&slot, "Key", Rect::UI), {1, 0}, {-8, 8}, {22, 16});
    widgets::Shape(key, Sprites::kRoundedRect, Color(0, 0, 0, 0.8f))->raycastTarget = false;
    binding->keyText = Caption(key, "Key Text", {0.5f, 0.5f}, {0, 0}, {22, 16}, 10);
    // The text is a child of its dark plate, so hiding `keyUI` removes both.
    binding->keyUI = key;
}

void BuildAbilityList(GameObject* hud, KS::kx_KillStreakAbilityUI* ui) {
    // Along the bottom, right of the health bars and clear of the stick and the buttons: one slot per
    // ability, the last ability first.
    GameObject* list = Place(Child(hud, "Ability Slots", Rect::UI), {0, 0}, {390, 40}, {3 * 62, 60});
    // The slots need their own click handling and sorting order, since the player taps them amid
    // the other HUD layers.
    widgets::TakesClicks(list, kAbilitySlotsSortingOrder);
    auto* row = list->AddComponent<ui::HorizontalLayoutGroup>();
    // With expanding and size control off, the row only positions its children and the slots keep
    // the 56 by 56 they set themselves.
    row->childForceExpandWidth = false;
    row->childControlWidth = false;
    row->childForceExpandHeight = false;
    row->childControlHeight = false;
    // Three slots take 3 * 56 + 2 * 6 = 180 units, which fits the panel's width of 3 * 62 = 186.
    // More slots, or larger ones, need a wider panel.
    row->spacing = 6;
    ui->abilityListPanel = list->transform();
    ui->abilityListItemTemplate = kAbilitySlot;
}

void BuildUnlockBanner(GameObject* root, KS::kx_KillStreakAbilityUI* ui) {
    // Above the kill-streak banner.
    GameObject* banner = Place(Child(root, "Unlock Notifier", Rect::UI), {0.5f, 0.5f}, {0, 222}, {300, 44});
    // The notifier sits on the outer object and is given the inner "Content" to show. Hiding the
    // content thus leaves the notifier's own object active.
    auto* notifier = banner->AddComponent<KS::kx_AbilityUnlockNotifier>();
    GameObject* content = Place(Child(banner, "Content", Rect::UI), {0.5f, 0.5f}, {0, 0}, {300, 44});
    widgets::Shape(content, Sprites::kRoundedRect, Color(0.1f, 0.1f, 0.12f, 0.75f))->raycastTarget = false;
    GameObject* pattern = Place(Child(content, "Pattern", Rect::UI), {0.5f, 0}, {0, 2}, {296, 4});
    auto* raw = pattern->AddComponent<ui::RawImage>();
    raw->raycastTarget = false;
    raw->SetColor(Color(1, 0.8f, 0.2f, 0.8f));
    // The scroller needs a raw image, because that kind exposes the texture rectangle that can be
    // shifted to make a pattern run.
    pattern->AddComponent<KS::kx_PatternScroller>()->image = raw;
    notifier->iconImg = Picture(content, "Icon", {0, 0.5f}, {24, 0}, {32, 32});
    notifier->unlockNotifierText = Caption(content, "Text", {0.5f, 0.5f}, {18, 0}, {240, 40}, 18);
    notifier->unlockNotifierUI = content;
    notifier->showUpAnimation = AnimationClip::Create("ability_unlock_show", 0.5f);
    ui->unlockNotifier = notifier;
}

void BuildExecuterNotice(GameObject* root, KS::kx_KillStreakAbilityUI* ui) {
    // Under the crosshair.
    GameObject* notice = Place(Child(root, "Executer Notifier", Rect::UI), {0.5f, 0.5f}, {0, -150}, {380, 40});
    // Two backgrounds of the same size lie on one spot, blue for friendly and red for enemy, and
    // the UI component gets both to choose from. They are made before the icon and text because
    // later siblings draw on top.
    GameObject* friendly = Place(Child(notice, "Friendly", Rect::UI), {0.5f, 0.5f}, {0, 0}, {380, 40});
    widgets::Shape(friendly, Sprites::kRoundedRect, Color(0.15f, 0.4f, 0.9f, 0.6f))->raycastTarget = false;
    GameObject* enemy = Place(Child(notice, "Enemy", Rect::UI), {0.5f, 0.5f}, {0, 0}, {380, 40});
    widgets::Shape(enemy, Sprites::kRoundedRect, Color(0.9f, 0.2f, 0.15f, 0.6f))->raycastTarget = false;
    ui->ExecuterFriendly = friendly;
    ui->ExecuterEnemy = enemy;
    ui->executerIcon = Picture(notice, "Icon", {0, 0.5f}, {24, 0}, {30, 30});
    ui->executerNotifierText = Caption(notice, "Text", {0.5f, 0.5f}, {16, 0}, {320, 36}, 16);
    // The shared parent is handed over as well, so the whole notice can be shown or hidden in one
    // step.
    ui->executerNotifier = notice;
}

}  // namespace

// The slot and the ability objects are registered together, which lets the check in
// BuildAbilityDisplays stand for both.
void RegisterAbilityTemplates() {
    Templates::Register(kAbilitySlot, BuildSlot);
    content::modes::RegisterAbilityObjects();
}

void BuildAbilityDisplays(GameObject& hud) {
    // Registers on demand, so the HUD can be built whether or not registration ran earlier, and a
    // second HUD doesn't register the names again.
    if (!Templates::Has(kAbilitySlot)) RegisterAbilityTemplates();
    GameObject* handler = Child(&hud, "KillStreak Handler");
    auto* abilities = handler->AddComponent<KS::kx_KillStreakHandler>();
    abilities->content = handler;
    // These are template names, not objects; the missiles have to be registered under the same
    // names.
    abilities->singleMissile = content::modes::kMissile;
    abilities->rocket = content::modes::kIncomingMissile;
    GameObject* root = Child(&hud, "KillStreak Abilities", Rect::UI);
    // The root covers the whole canvas, so the centre anchors of the banner and the notice refer
    // to the middle of the screen.
    widgets::Stretch(root);
    auto* ui = root->AddComponent<KS::kx_KillStreakAbilityUI>();
    root->AddComponent<AudioSource>();
    ui->executeSound = AudioClip::Create("ability_execute", 1.0f);
    ui->unlockSound = AudioClip::Create("ability_unlock", 1.0f);
    // The slot list hangs directly under the HUD, while the banner and the notice go under the
    // stretched root. Hiding that root would leave the slots visible.
    BuildAbilityList(&hud, ui);
    BuildUnlockBanner(root, ui);
    BuildExecuterNotice(root, ui);
}

}  // namespace content::hud
