// The gun manager on one client: the loadout from the class, slot changes in
// each style, skipping empty and unusable slots, bounds, refills and the
// weapon-change event.

#include "support/WeaponsWorld.h"

#include "foundation/events/kx_EventHandler.h"
#include "match/flow/kx_GameManager.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "player/input/kx_WeaponMobileSwitcher.h"

using namespace Vantor;
using weaponstest::WeaponsWorld;

namespace {

// The fixture works on the gun manager gm and the local player of WeaponsWorld. Active answers
// which gun object is switched on, and CountChanges records what the change events report, so a
// test can compare the state with the notifications.
class GunManagerTest : public WeaponsWorld {
protected:
    // Searches AllGuns and not PlayerEquip, so a gun that stayed on after losing its slot is still
    // found. With none active the result is nullptr; with several the expectation fails and the
    // last one found is returned.
    kx_Gun* Active() {
        kx_Gun* found = nullptr;
        int count = 0;
        for (const auto& g : gm->AllGuns)
            if (g && g->gameObject()->activeSelf()) {
                found = g.get();
                ++count;
            }
        EXPECT_LE(count, 1) << "one gun in hand at most";
        return found;
    }
    // Gun ids in the order of the events, not slot numbers. Emptying the loadout adds -1.
    std::vector<int> changes;
    std::vector<int> changeFacts;  // the gun of each local weapon-change fact
    // Has to run before the change under test, since earlier events are not recorded. A fact that
    // is not local is left out, so the two lists match only if each id event had one local fact
    // with the same gun in the same order.
    void CountChanges() {
        kx_EventHandler::onChangeWeapon.Add(player, [this](int id) { changes.push_back(id); });
        kx_EventHandler::onWeaponChanged.Add(player, [this](const WeaponChanged& change) {
            if (change.local) changeFacts.push_back(change.gunID);
        });
    }
};

}  // namespace

TEST_F(GunManagerTest, TheClassLoadoutFillsTheSlotsAndTheFirstIsInHand) {
    ASSERT_EQ(gm->PlayerEquip.size(), 4u);
    // The lethal is gun 3 and the perk is gun 2, so the ending 3, 2 shows that the lethal takes
    // slot 2 and the perk slot 3.
    const int expected[] = {0, 1, 3, 2};  // Primary, Secondary, Letal, Perks
    for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(gm->PlayerEquip[static_cast<std::size_t>(slot)]->GunID, expected[slot]);
    EXPECT_EQ(Active(), gm->PlayerEquip[0].get());
    EXPECT_EQ(gm->GetCurrentGunID(), 0);
}

TEST_F(GunManagerTest, HideAndDrawWaitsItsSwitchTimeAndCounterStrikeDoesNot) {
    CountChanges();
    gm->ChangeCurrentWeaponTo(1);
    // The index moves at the request, while the gun objects and the event follow at the end of the
    // wait. Code that reads currentWeaponIndex during the wait gets the coming slot, not the gun
    // still visible.
    EXPECT_EQ(gm->currentWeaponIndex, 1);
    EXPECT_FALSE(gm->CanSwich);
    // The checks stand on both sides of the draw: at 0.9 s the old gun is still out, at 0.9 + 0.2
    // = 1.1 s the new one is. A switch time moved outside that window fails one of them.
    Seconds(0.9f);
    EXPECT_EQ(Active(), gm->PlayerEquip[0].get()) << "holstered, the next not drawn yet";
    EXPECT_FALSE(gm->PlayerEquip[0]->m_canFire);
    EXPECT_TRUE(changes.empty());
    Seconds(0.2f);
    EXPECT_EQ(Active(), gm->PlayerEquip[1].get());
    EXPECT_EQ(changes, std::vector<int>{1});
    EXPECT_TRUE(gm->CanSwich);

    gm->changeWeaponStyle = kx_GunManager::ChangeWeaponStyle::CounterStrike;
    // No time passes between this request and the checks, so the draw and its event have to happen
    // inside the call.
    gm->ChangeCurrentWeaponTo(0);
    EXPECT_EQ(Active(), gm->PlayerEquip[0].get()) << "no wait at all";
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_EQ(changeFacts, changes) << "one weapon-change fact per change";
}

TEST_F(GunManagerTest, NextAndPreviousSkipEmptySlotsAndWrap) {
    gm->changeWeaponStyle = kx_GunManager::ChangeWeaponStyle::CounterStrike;
    // An empty slot stays in the list as a null entry, so the slot numbers of the other guns do
    // not shift.
    gm->AddWeaponToSlot(3, nullptr, false);  // [rifle, pistol, grenade, empty]
    // Both switch calls return the slot they settled on. Going back from 0 wraps to 3, which is
    // empty, and so ends at 2.
    EXPECT_EQ(gm->SwitchPrevious(), 2) << "from the rifle: the empty slot 3 is skipped";
    EXPECT_EQ(gm->SwitchNext(), 0) << "from the grenade: wraps to the rifle";

    // A gun without any ammunition that may not be taken empty is skipped too.
    kx_Gun* pistol = gm->PlayerEquip[1].get();
    // All three settings matter: no bullets in the magazine, no spare ones, and a gun that may not
    // be taken when empty. From slot 0 the next call then passes 1 and returns 2.
    pistol->canBeTakenWhenIsEmpty = false;
    pistol->SetBulletsLeft(0);
    pistol->m_remainingClips = 0;
    EXPECT_EQ(gm->SwitchNext(), 2);
}

TEST_F(GunManagerTest, RefusedChangesLeaveEverythingAsItWas) {
    engine::LogCapture log;
    CountChanges();
    gm->ChangeCurrentWeaponTo(0);  // the slot in hand
    gm->ChangeCurrentWeaponTo(7);  // outside the slots
    gm->ChangeCurrentWeaponTo(-1);
    // Only 7 and -1 count as outside. Asking for the slot already in hand is refused without this
    // message.
    EXPECT_EQ(log.Count("Out of Index"), 2);
    gm->AddWeaponToSlot(2, nullptr, false);
    gm->ChangeCurrentWeaponTo(2);  // empty
    // Longer than the 1.1 s after which a hide-and-draw change is complete, so a change that had
    // started after all would show up here.
    Seconds(1.5f);
    EXPECT_EQ(gm->currentWeaponIndex, 0);
    EXPECT_EQ(Active(), gm->PlayerEquip[0].get());
    EXPECT_TRUE(changes.empty());

    // The last argument decides about slots beyond the list: false refuses and logs, true extends
    // the list. For slot 6 the list grows from 4 to 7 entries, and the ones in between, such as
    // slot 4, stay null.
    gm->AddWeaponToSlot(6, gm->AllGuns[5].get(), false);
    EXPECT_TRUE(log.Contains("Weapon slot 6 has not been preassigned."));
    EXPECT_EQ(gm->PlayerEquip.size(), 4u);
    gm->AddWeaponToSlot(6, gm->AllGuns[5].get(), true);
    ASSERT_EQ(gm->PlayerEquip.size(), 7u);
    EXPECT_EQ(gm->PlayerEquip[4].get(), nullptr);
    EXPECT_EQ(gm->GetGunOnListById(99), nullptr);
    EXPECT_TRUE(log.Contains("The FPWeapon: 99 has not been integrated in this player prefab"));
}

TEST_F(GunManagerTest, BlockingHidesEveryWeaponUntilReleased) {
    gm->BlockAllWeapons();
    EXPECT_EQ(Active(), nullptr);
    EXPECT_FALSE(gm->CanSwich);
    // A request made while blocked is dropped, not postponed: after the release the gun of slot 0
    // is back in hand, not that of slot 1.
    gm->ChangeCurrentWeaponTo(1);
    Seconds(1.5f);
    EXPECT_EQ(Active(), nullptr);
    gm->ReleaseWeapons(true);
    EXPECT_EQ(Active(), gm->PlayerEquip[0].get());
}

TEST_F(GunManagerTest, RefillAndInfiniteAmmunitionReachTheGuns) {
    kx_Gun* rifle = gm->PlayerEquip[0].get();
    // Magazine and spare are both lowered first, so a refill that restores just one of them fails.
    rifle->SetBulletsLeft(1);
    rifle->m_remainingClips = 0;
    gm->RefillToAllEquippeds();
    EXPECT_EQ(rifle->bulletsLeft(), rifle->BulletsPerMagazine());
    // numberOfClips counts magazines while the spare is held in bullets here, hence the product: 3
    // magazines of 30 would give 90.
    EXPECT_EQ(rifle->RemainingClips(), rifle->numberOfClips * rifle->BulletsPerMagazine());
    gm->SetInfinityAmmoToAllEquippeds(true);
    // The loop covers the whole of AllGuns, so guns outside the four slots are expected to get the
    // flag as well.
    for (const auto& g : gm->AllGuns) EXPECT_TRUE(g->HaveInfinityAmmo) << g->Info().Name;
}

TEST_F(GunManagerTest, ChangeToPutsACatalogueGunIntoTheSlotInHand) {
    CountChanges();
    // The instant form replaces the gun in the slot, draws it and reports it within the call.
    // ChangeTo below fills the slot at once too, but draws and reports only after the switch time.
    gm->ChangeToInstant(5);
    EXPECT_EQ(gm->PlayerEquip[0]->GunID, 5);
    EXPECT_EQ(Active(), gm->AllGuns[5].get());
    EXPECT_EQ(changes, std::vector<int>{5});
    gm->ChangeTo(6);
    EXPECT_EQ(gm->PlayerEquip[0]->GunID, 6);
    Seconds(1.1f);
    EXPECT_EQ(Active(), gm->AllGuns[6].get());
    EXPECT_EQ(changes, (std::vector<int>{5, 6}));

    // The list itself is emptied, not filled with null entries, so indexing a slot afterwards
    // would be out of range.
    gm->UnEquipEverything();
    EXPECT_EQ(Active(), nullptr);
    EXPECT_TRUE(gm->PlayerEquip.empty());
    EXPECT_EQ(changes.back(), -1);
}

TEST_F(GunManagerTest, TheTouchSwitcherChangesSlotsAndShowsTheLoadout) {
    auto* gameManager = engine::GameObject::Create("Game Manager")->AddComponent<kx_GameManager>();
    // Set before the spawn event, after which the switcher is expected to hold this player's gun
    // manager.
    gameManager->LocalPlayerReferences = hub;
    auto* bar = engine::GameObject::Create("Weapon Switcher");
    auto* switcher = bar->AddComponent<kx_WeaponMobileSwitcher>();
    // Entry i of both lists belongs to slot i, so four entries are made for the four slots of the
    // loadout.
    for (int i = 0; i < 4; ++i) {
        auto* slot = engine::GameObject::Create("Slot");
        slot->transform()->SetParent(bar->transform(), false);
        switcher->previewImages.emplace_back(slot->AddComponent<engine::ui::Image>());
        switcher->loadoutButtons.emplace_back(slot->AddComponent<engine::ui::Button>());
    }
    std::vector<Mobile::FPSMobileButton> pressed;
    kx_TouchHelper::onMobileButton.Add(player, [&](Mobile::FPSMobileButton b) { pressed.push_back(b); });
    gm->changeWeaponStyle = kx_GunManager::ChangeWeaponStyle::CounterStrike;

    kx_EventHandler::DispatchPlayerLocalSpawnEvent();
    ASSERT_EQ(switcher->GunManager(), gm);
    // The button of the slot in hand is disabled and the others stay usable; after the change to
    // slot 2 below the two states trade places.
    EXPECT_FALSE(switcher->loadoutButtons[0]->interactable());
    EXPECT_TRUE(switcher->loadoutButtons[1]->interactable());
    Seconds(1.1f);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(switcher->previewImages[static_cast<std::size_t>(i)]->sprite()->name(),
                  Game().GetWeapon(gm->PlayerEquip[static_cast<std::size_t>(i)]->GunID).GunFlatIcon);

    // True steps to the next slot and reports WeaponRight, false steps back and reports
    // WeaponLeft.
    switcher->ChangeWeapon(true);
    EXPECT_EQ(gm->currentWeaponIndex, 1);
    switcher->ChangeWeapon(false);
    EXPECT_EQ(gm->currentWeaponIndex, 0);
    EXPECT_EQ(pressed, (std::vector<Mobile::FPSMobileButton>{Mobile::FPSMobileButton::WeaponRight,
                                                             Mobile::FPSMobileButton::WeaponLeft}));
    switcher->OnTakeWeapon(2);
    EXPECT_EQ(gm->currentWeaponIndex, 2);
    EXPECT_FALSE(switcher->loadoutButtons[2]->interactable());
    EXPECT_TRUE(switcher->loadoutButtons[0]->interactable());
    // From slot 2 the call goes to slot 1, and from slot 1 to slot 0.
    switcher->SwitchToFirstSecondWeaponOnly();
    EXPECT_EQ(gm->currentWeaponIndex, 1);
    switcher->SwitchToFirstSecondWeaponOnly();
    EXPECT_EQ(gm->currentWeaponIndex, 0);
}
