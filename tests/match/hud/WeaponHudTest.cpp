// The weapon HUD on one client with the real player rig and guns: the
// ammunition warning, the equipped-weapon panel, the loadout bar, the scope
// overlay driven by the sniper's aim, and the pickup prompt.

#include "support/WeaponsWorld.h"

#include "foundation/localization/kx_GameTexts.h"
#include "match/flow/kx_GameManager.h"
#include "foundation/ui/HudIcons.h"
#include "match/hud/weapon/kx_AmmoIndicatorUI.h"
#include "match/hud/weapon/kx_EquippedWeaponUI.h"
#include "match/hud/weapon/kx_PickUpUI.h"
#include "match/hud/weapon/kx_ScopeUI.h"
#include "match/hud/weapon/kx_SniperScope.h"
#include "match/hud/weapon/kx_WeaponLoadoutUI.h"
#include "platform/render/Sprite.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/camera/kx_CameraMotionBase.h"
#include "weapons/pickups/kx_GunPickUpBase.h"

using namespace Vantor;
using weaponstest::WeaponsWorld;
using Vantor::Runtime::UI::kx_AmmoIndicatorUI;
using Vantor::Runtime::UI::kx_ScopeUI;

namespace {

// These ids index gm->AllGuns and are also passed to Hold and Game().GetWeapon, so they have to
// follow the order of the rig's weapon list.
constexpr int kRifle = 0, kKnife = 2, kSniper = 5;

engine::ui::Text* Label(const char* name, engine::GameObject* parent) {
    return engine::ui::CreateUIObject(name, parent)->AddComponent<engine::ui::Text>();
}

// Records the breathing the scope asks of the camera.
class BreathingRecorder : public kx_CameraMotionBase {
    KX_BEHAVIOUR(BreathingRecorder)
public:
    void AddCameraRotation(const engine::Quaternion&) override {}
    // Keeps the requests in call order, so a test can read the start of an aim from the front and
    // its end from the back.
    void SetActiveBreathing(bool active, float amplitude) override { calls.emplace_back(active, amplitude); }
    std::vector<std::pair<bool, float>> calls;
};

// A pickup that counts collection requests.
class CountingPickUp : public kx_GunPickUpBase {
    KX_BEHAVIOUR(CountingPickUp)
public:
    // Counts without calling the base, so a click on the prompt can be checked without running a
    // real collection.
    void PickUp() override { ++pickUps; }
    int pickUps = 0;
};

// Adds a game manager and an empty HUD object to the weapons rig. Each test puts its own component
// on the HUD object and fills that component's fields by hand, since no scene does it here.
class WeaponHudTest : public WeaponsWorld {
protected:
    void SetUp() override {
        // Has to run first: hub and camera, handed to the game manager below, come from the base
        // fixture.
        WeaponsWorld::SetUp();
        gameManager = engine::GameObject::Create("Game Manager")->AddComponent<kx_GameManager>();
        gameManager->LocalPlayerReferences = hub;
        gameManager->SetCameraRendered(camera);
        hud = engine::ui::CreateUIObject("HUD");
    }
    // Takes the gun in hand and gives it an exact magazine. AutoReload goes off first so that a
    // count of 0 can stay 0, and the clip size is set before the count so that whatever reacts to
    // SetBulletsLeft sees the new share.
    kx_Gun* Loaded(int id, int perClip, int left) {
        kx_Gun* gun = Hold(id);
        gun->AutoReload = false;
        gun->bulletsPerClip = perClip;
        gun->SetBulletsLeft(left);
        return gun;
    }

    kx_GameManager* gameManager = nullptr;
    engine::GameObject* hud = nullptr;
};

}  // namespace

TEST_F(WeaponHudTest, AmmoWarningFollowsTheMagazineShare) {
    auto* indicator = hud->AddComponent<kx_AmmoIndicatorUI>();
    indicator->indicatorText = Label("Warning", hud);
    // The label was assigned after AddComponent, so the component is switched off and on again to
    // run its enabling code with the label in place.
    indicator->OnDisable();
    indicator->OnEnable();
    const engine::Color white = engine::Color::white();
    struct Case {
        int id, clip, left;
        const char* text;  // null: hidden
        engine::Color color;
    };
    // With a clip of 30 the text changes with the share left: 11 (0.37) shows nothing, 10 (0.33)
    // and 7 (0.23) ask for a reload, 6 (0.2) is low and 0 is out. A clip of 4 stays quiet at 1
    // round, although 0.25 would ask for a reload in the larger clip. A clip size of 0 must not
    // break the share, and the knife shows nothing even at 0.
    const Case cases[] = {
        {kRifle, 30, 11, nullptr, white},
        {kRifle, 30, 10, "RELOAD", white},
        {kRifle, 30, 7, "RELOAD", white},
        {kRifle, 30, 6, "LOW AMMO", indicator->m_warninColor},
        {kRifle, 30, 1, "LOW AMMO", indicator->m_warninColor},
        {kRifle, 30, 0, "OUT OF AMMO", indicator->m_alertColor},
        {kRifle, 4, 4, nullptr, white},
        {kRifle, 4, 1, nullptr, white},
        {kRifle, 4, 0, "OUT OF AMMO", indicator->m_alertColor},
        {kRifle, 0, 0, "OUT OF AMMO", indicator->m_alertColor},
        {kRifle, 0, 3, nullptr, white},
        {kKnife, 30, 0, nullptr, white},
    };
    for (const Case& c : cases) {
        // The ammunition event of the gun in hand drives the warning.
        Loaded(c.id, c.clip, c.left);
        const std::string where = std::to_string(c.id) + ": " + std::to_string(c.left) + "/" + std::to_string(c.clip);
        // A wrong visibility ends the whole table, because the text and colour checks below mean
        // nothing for a warning in the wrong state.
        ASSERT_EQ(indicator->isShowing(), c.text != nullptr) << where;
        if (!c.text) continue;
        EXPECT_EQ(indicator->indicatorText->text(), c.text) << where;
        EXPECT_EQ(indicator->indicatorText->color(), c.color) << where;
    }
}

TEST_F(WeaponHudTest, EquippedPanelShowsAmmoSpareAndFireMode) {
    auto* panel = hud->AddComponent<kx_EquippedWeaponUI>();
    panel->AmmoText = Label("Ammo", hud);
    panel->ClipText = Label("Clips", hud);
    panel->FireType = Label("Fire Type", hud);
    const engine::Color empty{1, 0, 0, 1}, full{0, 1, 0, 1};
    // Red at 0 and green at 1 with constant alpha, so any share between them gives a colour that
    // differs from both ends and from white.
    panel->AmmoTextColorGradient.SetKeys({{empty, 0}, {full, 1}}, {{1, 0}, {1, 1}});

    kx_Gun* rifle = Loaded(kRifle, 30, 15);
    rifle->m_remainingClips = 4;
    panel->SetAmmoOf(rifle);
    EXPECT_EQ(panel->AmmoText->text(), "15");
    EXPECT_EQ(panel->ClipText->text(), "4");
    // 15 of 30 rounds is a share of 0.5. The spare clip label takes its colour from the magazine
    // share too, not from the 4 clips left.
    EXPECT_EQ(panel->ClipText->color(), panel->AmmoTextColorGradient.Evaluate(0.5f));

    rifle->HaveInfinityAmmo = true;
    panel->SetAmmoOf(rifle);
    EXPECT_EQ(panel->ClipText->text(), "∞");

    // A magazine size of 0 colours as empty instead of dividing by it.
    rifle->HaveInfinityAmmo = false;
    rifle->bulletsPerClip = 0;
    panel->SetAmmoOf(rifle);
    EXPECT_EQ(panel->AmmoText->color(), empty);

    // The ammunition label was left in the empty colour by the step above, so white here shows
    // that the knife resets the colour as well as the text.
    kx_Gun* knife = Loaded(kKnife, 0, 0);
    panel->SetAmmoOf(knife);
    EXPECT_EQ(panel->AmmoText->text(), "--");
    EXPECT_EQ(panel->ClipText->text(), "--");
    EXPECT_EQ(panel->AmmoText->color(), engine::Color::white());

    const std::pair<kx_GunBase::FireType, const char*> modes[] = {{kx_GunBase::FireType::Auto, "AUTO"},
                                                                 {kx_GunBase::FireType::Single, "SINGLE"},
                                                                 {kx_GunBase::FireType::Semi, "SEMI"},
                                                                 {kx_GunBase::FireType::Undefined, "--"}};
    for (const auto& [mode, text] : modes) {
        panel->SetFireType(mode);
        EXPECT_EQ(panel->FireType->text(), text);
    }

    // Without a local player nothing changes.
    gameManager->LocalPlayerReferences = nullptr;
    // The labels still hold the knife's dashes. Had the rifle been written, a round count would
    // stand here instead.
    panel->SetAmmoOf(rifle);
    EXPECT_EQ(panel->AmmoText->text(), "--");
}

TEST_F(WeaponHudTest, RowPanelWritesEverySlotOfTheEquipment) {
    auto* panel = hud->AddComponent<kx_EquippedWeaponUI>();
    // With this off the panel writes to the lists, where entry i belongs to slot i of PlayerEquip.
    // The loop below therefore adds one label of each kind per slot, empty slots included.
    panel->useOneWeapon = false;
    for (std::size_t i = 0; i < gm->PlayerEquip.size(); ++i) {
        panel->AmmoTexts.emplace_back(Label("Ammo", hud));
        panel->ClipTexts.emplace_back(Label("Clips", hud));
        panel->FireTypeText.emplace_back(Label("Mode", hud));
    }
    // Without this an empty equipment would skip the checking loop and the test would pass having
    // compared nothing.
    ASSERT_FALSE(gm->PlayerEquip.empty());
    // The row reads its guns from the equipment and not from the argument, so a null gun and an
    // undefined mode must still give every filled slot its own values.
    panel->SetAmmoOf(nullptr);
    panel->SetFireType(kx_GunBase::FireType::Undefined);
    for (std::size_t i = 0; i < gm->PlayerEquip.size(); ++i) {
        kx_Gun* gun = gm->PlayerEquip[i].get();
        if (!gun) continue;
        const bool knife = gun->WeaponType() == GunType::Knife;
        EXPECT_EQ(panel->AmmoTexts[i]->text(), knife ? "--" : std::to_string(gun->bulletsLeft())) << i;
        // Compares with the panel's own naming function, so this checks that the right slot gets
        // the right mode. The spelling of the names is checked in the single panel test.
        EXPECT_EQ(panel->FireTypeText[i]->text(), kx_EquippedWeaponUI::FireTypeName(gun->GetFireType())) << i;
    }
}

TEST_F(WeaponHudTest, LoadoutBarSlidesToTheNewSlotAndHidesAgain) {
    auto* bar = hud->AddComponent<kx_WeaponLoadoutUI>();
    engine::GameObject* content = engine::ui::CreateUIObject("Bar", hud);
    bar->Alpha = content->AddComponent<engine::ui::CanvasGroup>();
    bar->BackRect = engine::ui::CreateUIObject("Frame", content)->GetComponent<engine::ui::RectTransform>();
    for (int i = 0; i < 4; ++i) {
        engine::GameObject* slot = engine::ui::CreateUIObject("Slot", content);
        auto* rect = slot->GetComponent<engine::ui::RectTransform>();
        // Slots stand at x 0, 100, 200 and 300, so the frame's position tells which slot it has
        // reached.
        rect->SetAnchoredPosition({100.0f * static_cast<float>(i), 0});
        bar->SlotsGroups.emplace_back(rect);
        // The icon is a child of its slot; Setup then has to find four of them, in slot order,
        // because IconsImg is indexed like SlotsGroups below.
        engine::ui::CreateUIObject("Icon", slot)->AddComponent<engine::ui::Image>();
    }
    bar->Setup();  // collects the icons now that the slots exist
    ASSERT_EQ(bar->IconsImg.size(), 4u);
    EXPECT_FALSE(bar->isBarShown());

    // Three entries for four slots: the third is null and the fourth has no entry at all. Both
    // slots have to be hidden.
    std::vector<engine::Ref<kx_Gun>> loadout{gm->AllGuns[kRifle], gm->AllGuns[kSniper], nullptr};
    bar->SetLoadout(loadout);
    EXPECT_EQ(bar->IconsImg[1]->sprite()->name(), Game().GetWeapon(kSniper).GunIcon);
    EXPECT_FALSE(bar->SlotsGroups[2]->gameObject()->activeSelf());
    EXPECT_FALSE(bar->SlotsGroups[3]->gameObject()->activeSelf());

    bar->SetEquippedSlot(1);
    Seconds(0.6f);
    EXPECT_EQ(bar->current, 1);
    EXPECT_TRUE(bar->isBarShown());
    // Exact equality: after 0.6 s the slide must have ended on the slot, not merely come close to
    // it.
    EXPECT_EQ(bar->BackRect->anchoredPosition(), bar->SlotsGroups[1]->anchoredPosition());
    Seconds(3.0f);
    EXPECT_FALSE(bar->isBarShown());

    // AlwaysShow brings the hidden bar back and keeps it.
    bar->SetVisibility(kx_WeaponLoadoutUIBase::VisibilityMode::AlwaysShow);
    // Longer than the 3 s after which the bar had hidden itself above, so a hide timer still
    // running would show up.
    Seconds(4.0f);
    EXPECT_TRUE(bar->isBarShown());

    bar->ClearSlots(kx_WeaponLoadoutUIBase::LoadoutFlags::None);
    EXPECT_EQ(bar->IconsImg[0]->sprite(), nullptr);
    // The icon is made transparent as well as losing its sprite, since an image without a sprite
    // would otherwise draw as a plain rectangle.
    EXPECT_EQ(bar->IconsImg[0]->color().a, 0.0f);
    // Slot 3 was switched off by SetLoadout and its icon cleared by ClearSlots, so filling it has
    // to undo both.
    bar->ReplaceSlot(3, gm->AllGuns[kRifle].get());
    EXPECT_EQ(bar->IconsImg[3]->color().a, 1.0f);
    EXPECT_TRUE(bar->SlotsGroups[3]->gameObject()->activeSelf());
}

TEST(SniperScopeRange, ReadsWholeMetresWithTheUnit) {
    EXPECT_EQ(kx_SniperScope::DistanceLabel(7.4f), "07<size=10>m</size>");
    EXPECT_EQ(kx_SniperScope::DistanceLabel(0), "00<size=10>m</size>");
    EXPECT_EQ(kx_SniperScope::DistanceLabel(312.6f), "313<size=10>m</size>");
}

class SniperScopeTest : public WeaponHudTest {
protected:
    void SetUp() override {
        WeaponHudTest::SetUp();
        overlay = hud->AddComponent<kx_ScopeUI>();
        overlay->content = engine::ui::CreateUIObject("Scope", hud);
        overlay->scopeAlpha = overlay->content->AddComponent<engine::ui::CanvasGroup>();
        overlay->scopeImage = engine::ui::CreateUIObject("Image", overlay->content.get())->AddComponent<engine::ui::Image>();
        breathing = player->AddComponent<BreathingRecorder>();
        hub->cameraMotion = breathing;
        // The overlay and the breathing recorder are in place before the sniper is taken in hand.
        // The first test expects the scope's texture on the overlay before any aiming.
        sniper = Hold(kSniper);
        scope = sniper->GetComponent<kx_SniperScope>();
        ASSERT_NE(scope, nullptr);
        scope->DistanceText = Label("Range", hud);
        covering = engine::GameObject::Create("Arms");
        // Stands for a model that would block the view: it must vanish once the overlay has faded
        // in and return after the aim ends.
        scope->OnScopeDisable.emplace_back(covering);
    }
    // Aims (or stops) through the touch controls and waits.
    void Aim(bool on, float seconds) {
        // The flag is a held state, so the aim goes on after this returns until a later call
        // clears it.
        touch->isAim = on;
        Seconds(seconds);
    }
    float Alpha() const { return overlay->scopeAlpha->alpha; }

    kx_ScopeUI* overlay = nullptr;
    BreathingRecorder* breathing = nullptr;
    kx_Gun* sniper = nullptr;
    kx_SniperScope* scope = nullptr;
    engine::GameObject* covering = nullptr;
};

TEST_F(SniperScopeTest, AimingFadesTheOverlayInAndMeasuresTheRange) {
    EXPECT_EQ(overlay->scopeImage->sprite(), scope->ScopeTexture());
    const engine::Vector3 eye = camera->transform()->position();
    // The box is 1 deep and its centre lies 7.9 ahead of the eye, which puts its near face at 7.4
    // and the reading at 07.
    weaponstest::Box("Wall", {eye.x, eye.y, eye.z + 7.4f + 0.5f}, {4, 4, 1});

    Aim(true, 0.1f);
    EXPECT_TRUE(scope->aiming);
    EXPECT_EQ(Alpha(), 0.0f);  // still in the fade-in delay
    EXPECT_TRUE(covering->activeSelf());
    // The aim was never released, so this makes about 0.6 s in all, past the delay and the fade.
    Aim(true, 0.5f);
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_FALSE(covering->activeSelf());
    EXPECT_EQ(scope->DistanceText->text(), "07<size=10>m</size>");
    ASSERT_FALSE(breathing->calls.empty());
    EXPECT_EQ(breathing->calls.front(), std::make_pair(true, scope->breathingAmplitude));

    Aim(false, 0.5f);
    EXPECT_FALSE(scope->aiming);
    EXPECT_EQ(Alpha(), 0.0f);
    // The overlay object is switched off once faded out, not just left at alpha 0.
    EXPECT_FALSE(overlay->content->activeSelf());
    EXPECT_TRUE(covering->activeSelf());
    EXPECT_EQ(breathing->calls.back(), std::make_pair(false, 0.0f));
}

TEST_F(SniperScopeTest, NothingAheadReadsZero) {
    Aim(true, 0.1f);
    // The range is written from the start of the aim, while the overlay is still in its fade-in
    // delay. A ray that hits nothing reads as 0.
    EXPECT_EQ(scope->DistanceText->text(), "00<size=10>m</size>");
}

TEST_F(SniperScopeTest, LeavingBeforeTheAimPoseDoesNotSnapToAim) {
    // Steps frame by frame and remembers a match, because the model may sit exactly on AimPosition
    // for a single frame before it moves on. A check at the end of the wait would miss that. Half
    // a second is about 30 frames.
    const auto snappedDuring = [&](float seconds) {
        bool snapped = false;
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            Frames(1);
            snapped = snapped || sniper->transform()->localPosition() == sniper->AimPosition;
        }
        return snapped;
    };
    // One frame of aim: the model has barely left its default pose.
    touch->isAim = true;
    Frames(1);
    touch->isAim = false;
    EXPECT_FALSE(snappedDuring(0.5f));
    EXPECT_TRUE(scope->returnedAim);

    // A full aim: the model reached its pose, and leaving puts it back there when the fade ends.
    Aim(true, 1.5f);
    touch->isAim = false;
    EXPECT_TRUE(snappedDuring(0.5f));
}

TEST_F(WeaponHudTest, PickUpPromptNamesTheWeaponAndCollectsIt) {
    auto* prompt = hud->AddComponent<kx_PickUpUI>();
    prompt->content = engine::ui::CreateUIObject("Prompt", hud);
    prompt->mainText = Label("Text", prompt->content.get());
    prompt->keyText = Label("Key", prompt->content.get());
    prompt->iconImg = engine::ui::CreateUIObject("Icon", prompt->content.get())->AddComponent<engine::ui::Image>();
    prompt->Hide();
    // Runs the enabling code again now that the fields are assigned; the two locale strings and
    // the reaction to the death event are checked after it.
    prompt->OnDisable();
    prompt->OnEnable();
    ASSERT_EQ(prompt->LocaleStrings.size(), 2u);

    auto* pickup = engine::GameObject::Create("Sniper Pickup")->AddComponent<CountingPickUp>();
    pickup->GunID = kSniper;
    // A null pickup must leave the prompt hidden and not be dereferenced.
    prompt->OnOverWeapon(nullptr);
    EXPECT_FALSE(prompt->isShown());
    prompt->OnOverWeapon(pickup);
    EXPECT_TRUE(prompt->isShown());
    EXPECT_NE(prompt->mainText->text().find("Sniper"), std::string::npos) << prompt->mainText->text() << " from " << prompt->LocaleStrings[1];
    EXPECT_EQ(prompt->keyText->text(), "TOUCH");
    EXPECT_EQ(prompt->iconImg->sprite()->name(), Game().GetWeapon(kSniper).GunIcon);
    // The click goes to the pickup last given to OnOverWeapon, and must reach it exactly once.
    prompt->OnPickUpClicked();
    EXPECT_EQ(pickup->pickUps, 1);

    // A weapon outside the catalogue shows no icon.
    pickup->GunID = 1000000;
    prompt->OnOverWeapon(pickup);
    // The icon's object is switched off, so the sniper's icon from the step before cannot stay on
    // screen.
    EXPECT_FALSE(prompt->iconImg->gameObject()->activeSelf());

    // The local player's death closes the prompt although nobody reported leaving the pickup.
    kx_EventHandler::DispatchPlayerLocalDeathEvent();
    EXPECT_FALSE(prompt->isShown());
}
