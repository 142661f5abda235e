// Weapons the local player collects, on one client: into which slot they go,
// whether the hand switches to them under each pickup mode, what is dropped,
// and the ammunition of a weapon already carried or thrown away.

#include "support/WeaponsWorld.h"

#include "foundation/events/kx_EventHandler.h"
#include "platform/core/Templates.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody.h"
#include "weapons/pickups/kx_GunPickUp.h"
#include "weapons/pickups/GunPickUpData.h"
#include "weapons/pickups/kx_GunPickUpManagerBase.h"

using namespace Vantor;
using weaponstest::WeaponsWorld;
using Mode = kx_GunManager::AutoChangeOnPickup;

namespace {

// A pickup manager that keeps what the gun manager drops.
class DropRecorder : public kx_GunPickUpManagerBase {
public:
    // Both overrides only note what they were given, so no pickup object appears and nothing is
    // sent. A test sees exactly what the gun manager asked for.
    void ThrowGun(const ThrowData& data) override { throws.push_back(data); }
    void SendPickUp(const PickUpData& data) override { sent.push_back(data.Identifier); }
    std::vector<ThrowData> throws;
    std::vector<std::string> sent;
};

// Used both as gun ids and as positions in AllGuns, so the two have to agree for these guns.
constexpr int kRifle = 0, kPistol = 1, kSniper = 5;

class PickUpGunTest : public WeaponsWorld {
protected:
    void SetUp() override {
        WeaponsWorld::SetUp();
        // This style has no holster wait, so the remaining delay in these tests is PickUpTime.
        gm->changeWeaponStyle = kx_GunManager::ChangeWeaponStyle::CounterStrike;
        // Has to exist before a weapon is picked up; without a manager in the scene PickUpGun logs
        // and stops.
        drops = engine::GameObject::Create("Pick Up Manager")->AddComponent<DropRecorder>();
        kx_EventHandler::onChangeWeapon.Add(player, [this](int id) { changes.push_back(id); });
    }
    static GunPickUpData Pickup(int id, int clips, int bullets) {
        GunPickUpData e;
        e.ID = id;
        e.Clips = clips;
        e.Bullets = bullets;
        return e;
    }
    // These slots, the first in hand.
    void Equip(std::vector<int> ids) {
        // Writes the slots directly and bypasses the change methods. All guns are switched off
        // first, so that InHandID cannot find one left from the previous case. An id of -1 makes
        // an empty slot, but the first id has to be a real gun because it is set up and shown.
        for (const auto& g : gm->AllGuns) g->gameObject()->SetActive(false);
        gm->PlayerEquip.clear();
        for (int id : ids) gm->PlayerEquip.emplace_back(id < 0 ? nullptr : gm->AllGuns[static_cast<std::size_t>(id)].get());
        gm->currentWeaponIndex = 0;
        gm->PlayerEquip[0]->Setup(false);
        gm->PlayerEquip[0]->gameObject()->SetActive(true);
        // One frame runs before the records are cleared, so that whatever the set-up triggers is
        // not counted as part of the case.
        Frames(1);
        changes.clear();
        drops->throws.clear();
    }
    int SlotID(int slot) {
        kx_Gun* gun = gm->PlayerEquip[static_cast<std::size_t>(slot)].get();
        return gun ? gun->GunID : -1;
    }
    // Takes the first active gun in the order of AllGuns, or -1 when the hand is empty.
    int InHandID() {
        for (const auto& g : gm->AllGuns)
            if (g && g->gameObject()->activeSelf()) return g->GunID;
        return -1;
    }
    DropRecorder* drops = nullptr;
    std::vector<int> changes;
};

}  // namespace

TEST_F(PickUpGunTest, SwitchingToAPickedWeaponFollowsTheModeForEmptyAndReplacedSlots) {
    struct Case {
        Mode mode;
        bool switchesOnEmpty;
        bool switchesOnReplace;
    };
    // The mode decides about the hand only. The picked weapon goes into its slot in each of the
    // four cases.
    const Case cases[] = {
        {Mode::Always, true, true},
        {Mode::OnlyOnEmptySlots, true, false},
        {Mode::OnlyOnReplacements, false, true},
        {Mode::Never, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        gm->EquipPickUpMode = c.mode;
        // An empty secondary slot takes the pistol.
        Equip({kRifle, -1, 3, 2});
        gm->PickUpGun(Pickup(kPistol, 40, 12));
        EXPECT_EQ(SlotID(1), kPistol);
        EXPECT_EQ(gm->AllGuns[kPistol]->bulletsLeft(), 12);
        EXPECT_EQ(gm->AllGuns[kPistol]->RemainingClips(), 40);
        // The switch may come up to PickUpTime after the pickup, so the hand is checked just past
        // that time.
        Seconds(gm->PickUpTime + 0.1f);
        EXPECT_EQ(gm->currentWeaponIndex, c.switchesOnEmpty ? 1 : 0);
        EXPECT_EQ(InHandID(), c.switchesOnEmpty ? kPistol : kRifle);
        EXPECT_EQ(changes, c.switchesOnEmpty ? std::vector<int>{kPistol} : std::vector<int>{});
        EXPECT_TRUE(drops->throws.empty());

        // Every slot full, the pistol in hand: the sniper replaces the rifle's slot, which is not in hand.
        Equip({kPistol, kRifle, 3, 2});
        // Equip always puts the first slot in hand, so the pistol is listed first and then swapped
        // into slot 1. The result is rifle, pistol, with the index moved along to the pistol that
        // is already shown.
        std::swap(gm->PlayerEquip[0], gm->PlayerEquip[1]);
        gm->currentWeaponIndex = 1;
        // Equip set up only the gun in hand, and the rifle's ammunition is read on the next line.
        gm->AllGuns[kRifle]->Setup(false);
        const int rifleSpare = gm->AllGuns[kRifle]->RemainingClips();
        gm->PickUpGun(Pickup(kSniper, 20, 5));
        EXPECT_EQ(SlotID(0), kSniper);
        // When the hand switches, the drop waits with the change and comes before the second
        // check; otherwise it is already recorded here.
        EXPECT_EQ(drops->throws.size(), c.switchesOnReplace ? 0u : 1u) << "dropped at once when not switching";
        Seconds(gm->PickUpTime + 0.1f);
        EXPECT_EQ(gm->currentWeaponIndex, c.switchesOnReplace ? 0 : 1);
        EXPECT_EQ(InHandID(), c.switchesOnReplace ? kSniper : kPistol);
        ASSERT_EQ(drops->throws.size(), 1u) << "the replaced rifle is dropped either way";
        EXPECT_EQ(drops->throws[0].GunID, kRifle);
        // The order in Data is spare first, then the bullets in the magazine.
        EXPECT_EQ(drops->throws[0].Data, (std::vector<int>{rifleSpare, gm->AllGuns[kRifle]->bulletsLeft()}));
        EXPECT_FALSE(drops->throws[0].AutoDestroy);
    }
}

TEST_F(PickUpGunTest, ACarriedWeaponAddsItsSpareAndMagazineAsBulletsWithoutAChange) {
    // The sums below hold only when the spare is counted in bullets.
    ASSERT_EQ(Game().AmmoType, AmmunitionType::Bullets);
    kx_Gun* rifle = gm->AllGuns[kRifle].get();
    rifle->m_remainingClips = 10;
    gm->PickUpGun(Pickup(kRifle, 25, 30));
    // The 10 spare bullets already carried are added too: 10 + 25 + 30 = 65.
    EXPECT_EQ(rifle->RemainingClips(), 65) << "spare 25 plus a magazine of 30, in bullets";
    EXPECT_EQ(SlotID(0), kRifle);
    Seconds(gm->PickUpTime + 0.1f);
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(drops->throws.empty());

    // Counted in magazines: 2 spare magazines and a magazine of bullets are three magazines.
    rifle->AmmoType = AmmunitionType::Clips;
    rifle->m_remainingClips = 1;
    gm->PickUpGun(Pickup(kRifle, 2, rifle->BulletsPerMagazine()));
    // The full magazine of bullets counts as one: 1 carried + 2 spare + 1 = 4.
    EXPECT_EQ(rifle->RemainingClips(), 4);
}

TEST_F(PickUpGunTest, TheWeaponInHandIsThrownWithItsSpareInTheGamesOwnUnit) {
    kx_Gun* rifle = gm->AllGuns[kRifle].get();
    rifle->m_remainingClips = 137;
    rifle->SetBulletsLeft(9);
    gm->ThrowCurrent(true, {1, 2, 3});
    ASSERT_EQ(drops->throws.size(), 1u);
    EXPECT_EQ(drops->throws[0].GunID, kRifle);
    // The 137 spare bullets are passed on as they are and not converted into magazines.
    EXPECT_EQ(drops->throws[0].Data, (std::vector<int>{137, 9}));
    EXPECT_EQ(drops->throws[0].Origin, engine::Vector3(1, 2, 3));
    EXPECT_TRUE(drops->throws[0].AutoDestroy);

    // Picked up again into an empty slot it comes back as it left.
    gm->AddWeaponToSlot(0, nullptr, false);
    // With the slot emptied and the rifle put away, the pickup takes the path for an empty slot,
    // which sets the ammunition; a carried rifle would have it added.
    rifle->gameObject()->SetActive(false);
    gm->PickUpGun(Pickup(kRifle, 137, 9));
    EXPECT_EQ(rifle->RemainingClips(), 137);
    EXPECT_EQ(rifle->bulletsLeft(), 9);

    // Nothing in hand, nothing thrown.
    gm->AddWeaponToSlot(0, nullptr, false);
    gm->ThrowCurrent(true, {});
    EXPECT_EQ(drops->throws.size(), 1u);
}

TEST_F(PickUpGunTest, AWeaponThePlayerDoesNotCarryOrAMissingManagerIsLogged) {
    engine::LogCapture log;
    gm->PickUpGun(Pickup(99, 1, 1));
    EXPECT_TRUE(log.Contains("The weapon 99 is not integrated in this player prefab."));
    // Removed at once and not at the end of the frame, so the next line already runs without a
    // manager.
    engine::DestroyImmediate(drops->gameObject());
    gm->PickUpGun(Pickup(kPistol, 1, 1));
    EXPECT_TRUE(log.Contains("Need a 'Pick Up Manager' in the scene!"));
    EXPECT_EQ(SlotID(1), kPistol) << "nothing changed";
}

TEST_F(PickUpGunTest, OfTwoOverlappingTriggerPickupsInteractCollectsTheLastEntered) {
    auto place = [](const char* name, const engine::Vector3& at) {
        engine::GameObject* go = engine::Templates::Instantiate("Shotgun Pickup", at, engine::Quaternion::identity());
        go->SetName(name);
        // Kinematic, so that neither gravity nor a collision moves the pickup and the entry
        // happens only where the test places it.
        go->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
        auto* pickup = go->GetComponent<kx_GunPickUp>();
        pickup->m_DetectMode = kx_GunPickUp::DetectMode::Trigger;
        return pickup;
    };
    // Both start 20 units away, so neither touches the player during its first seconds.
    kx_GunPickUp* first = place("First", {0, 0.5f, 20});
    kx_GunPickUp* second = place("Second", {0, 0.5f, -20});
    // A trigger pickup ignores the player for its first two seconds; entering earlier would leave
    // localInsideTrigger false.
    Seconds(2.1f);
    first->transform()->SetPosition({0, 0.5f, 0.5f});
    // Hands the moved position to the physics before the next frames look for overlaps.
    engine::Physics::SyncTransforms();
    Frames(2);
    // Comes two frames after the first, which makes the order of entry definite even though both
    // overlap the player at the end.
    second->transform()->SetPosition({0, 0.5f, -0.5f});
    engine::Physics::SyncTransforms();
    Frames(2);
    ASSERT_TRUE(first->localInsideTrigger);
    ASSERT_TRUE(second->localInsideTrigger);
    engine::Input::system().TapKey(engine::KeyCode::F);  // "Interact"
    Frames(3);
    // One key press collects one weapon, although the player stands in both triggers.
    EXPECT_EQ(drops->sent, std::vector<std::string>{"Second"});
}
