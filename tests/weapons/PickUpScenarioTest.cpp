// Weapon pickups over the room service with three clients: who gets a weapon
// two players press for, the Trigger pickup's first seconds (also for a player
// standing in it all along), match states
// and modes without pickups, the weapon dropped at death, forged messages.

#include "WeaponsScenario.h"

#include "foundation/config/GameModeSettings.h"
#include "foundation/config/kx_Vantor.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "platform/input/Input.h"
#include "platform/input/InputSystem.h"
#include "player/camera/kx_CameraRayBase.h"
#include "weapons/pickups/kx_GunPickUp.h"

using namespace Vantor;
using engine::net::NetArray;
using engine::net::NetHashtable;

namespace {

// Each thread has its own capture. It is created, read and released through Do, so a count belongs
// to one client's log and not to the sum of all three.
thread_local std::unique_ptr<engine::LogCapture> t_log;
constexpr int kShotgun = 4, kSniper = 5;

// Three clients share a room, and the tests act on one of them and then compare what all machines
// see. Pickups are found by name on each machine, so a copy that has been collected shows up as a
// null result from Pickup. Steps and Seconds let messages travel between an action and its check.
class PickUpScenarioTest : public weaponstest::WeaponsScenario {
protected:
    // Client 1 stands at x = 6 and client 2 at x = -6, and the tests place pickups relative to
    // these spots. The captures start after spawning, so messages logged while joining are not
    // counted.
    void SetUpClients() {
        Spawn({{0, 0, 0}, {6, 0, 0}, {-6, 0, 0}});
        for (int i = 0; i < 3; ++i) Do(i, [] { t_log = std::make_unique<engine::LogCapture>(); });
    }
    void TearDown() override {
        // The captures are thread-local, so each is released on the client that made it, and
        // before the base class takes the clients down. Without a harness there is nothing to
        // release.
        if (harness)
            for (int i = 0; i < harness->size(); ++i) Do(i, [] { t_log.reset(); });
        weaponstest::WeaponsScenario::TearDown();
    }
    // The same level pickup on every machine.
    void PlaceEverywhere(int gunID, const std::string& name, const engine::Vector3& at,
                         kx_GunPickUp::DetectMode mode = kx_GunPickUp::DetectMode::Raycast) {
        for (int i = 0; i < 3; ++i)
            Do(i, [&] {
                // Every machine creates its own copy locally; nothing is sent over the network for
                // it.
                const std::string& prefab = kx_GameData::Instance()->GetWeapon(gunID).PickUpPrefab;
                engine::GameObject* go = engine::Templates::Instantiate(prefab, at, engine::Quaternion::identity());
                // A failed assertion leaves this lambda, not the test, so the other clients still
                // run theirs.
                ASSERT_NE(go, nullptr) << prefab;
                // Pickup messages refer to a weapon by its name, so the copies must be called the
                // same on all machines.
                go->SetName(name);
                auto* pickup = go->GetComponent<kx_GunPickUp>();
                pickup->AutoDestroy = false;
                pickup->m_DetectMode = mode;
                // A kinematic body is not pulled down by gravity, so the pickup rests exactly
                // where the test put it.
                go->GetComponent<engine::Rigidbody>()->SetIsKinematic(true);
            });
    }
    // Null means the pickup is gone. Callers that use the result directly, such as MovePickup,
    // need it to exist on their machine.
    static kx_GunPickUp* Pickup(const std::string& name) {
        engine::GameObject* go = engine::GameObject::Find(name);
        return go ? go->GetComponent<kx_GunPickUp>() : nullptr;
    }
    // The clients are asked in turn, and the first one that says no ends the search.
    bool Everywhere(const std::function<bool()>& test) {
        for (int i = 0; i < 3; ++i)
            if (!Get<bool>(i, test)) return false;
        return true;
    }
    // An empty slot gives -1 because 0 is a real weapon, the assault rifle.
    static int SlotID(int slot) {
        kx_Gun* gun = LocalGuns()->PlayerEquip[static_cast<std::size_t>(slot)].get();
        return gun ? gun->GunID : -1;
    }
    // Only the calling machine's copy moves. The sync makes the new place known to physics at
    // once, before the next query or step.
    static void MovePickup(const std::string& name, const engine::Vector3& to) {
        Pickup(name)->transform()->SetPosition(to);
        engine::Physics::SyncTransforms();
    }
    // This sends the table as it stands, without going through PickUp, so a test can put anything
    // into a message.
    static void Send113(const NetHashtable& data) {
        kx_RoomNetwork::Instance()->SendDataOverNetwork(EventCodes::GunPickup, data);
    }
    // Actor numbers start at 1 while clients count from 0, so client 1 is actor 2.
    static int ActorOf(int client) { return client + 1; }
};

}  // namespace

TEST_F(PickUpScenarioTest, OfTwoPressesOnOnePickupTheFirstInOrderGetsItEverywhere) {
    SetUpClients();
    PlaceEverywhere(kShotgun, "Shotgun Level", {0, 0.2f, 8});
    // Neither press waits for the other's result: both are made before any step runs, and the
    // order of their messages decides.
    Do(1, [] { Pickup("Shotgun Level")->PickUp(); });
    Do(2, [] { Pickup("Shotgun Level")->PickUp(); });
    Steps(10);
    EXPECT_TRUE(Everywhere([] { return Pickup("Shotgun Level") == nullptr; }));
    // The first message removes the pickup on every machine. The second then finds no such weapon
    // and logs this line once per client.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get<int>(i, [] { return t_log->Count("This Gun does not exist in this scene"); }), 1) << i;
    // The weapon change takes time, so the slots are read after a pause. Other tests here wait
    // equally long.
    Seconds(2.6f);
    EXPECT_EQ(Get<int>(1, [] { return SlotID(0); }), kShotgun) << "the rifle in hand is replaced";
    EXPECT_EQ(Get<int>(1, [] { return LocalGuns()->GetCurrentGunID(); }), kShotgun);
    EXPECT_EQ(Get<int>(2, [] { return SlotID(0); }), 0) << "the second press gets nothing";
    // The replaced rifle now lies everywhere under one name.
    Steps(5);
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i)
        names.push_back(Get<std::string>(i, [] {
            for (auto* p : engine::FindObjectsOfType<kx_GunPickUp>())
                if (p->GunID == 0) return p->gameObject()->name();
            return std::string();
        }));
    // A find at position 0 checks the beginning of the name. It also catches the case where no
    // machine has the rifle, in which the three names would match each other without proving
    // anything.
    EXPECT_EQ(names[0].rfind("Assault Rifle Pickup", 0), 0u) << names[0];
    EXPECT_EQ(names, std::vector<std::string>(3, names[0]));
}

TEST_F(PickUpScenarioTest, ATriggerPickupIgnoresThePlayerForItsFirstTwoSecondsThenInteractTakesIt) {
    SetUpClients();
    PlaceEverywhere(kSniper, "Sniper Level", {6, 0.5f, 0}, kx_GunPickUp::DetectMode::Trigger);  // on client 1's player
    Steps(30);
    EXPECT_FALSE(Get<bool>(1, [] { return Pickup("Sniper Level")->localInsideTrigger; }));
    // Moving the pickup away and back makes the player enter it afresh. Even a fresh entry must
    // not count during the first two seconds.
    Do(1, [] { MovePickup("Sniper Level", {6, 0.5f, 10}); });
    Steps(3);
    Do(1, [] { MovePickup("Sniper Level", {6, 0.5f, 0}); });
    Steps(3);
    EXPECT_FALSE(Get<bool>(1, [] { return Pickup("Sniper Level")->localInsideTrigger; })) << "still within 2 s";
    // Together with the steps already run, this goes past the two seconds, so the next entry
    // counts.
    Seconds(1.6f);
    Do(1, [] { MovePickup("Sniper Level", {6, 0.5f, 10}); });
    Steps(3);
    Do(1, [] { MovePickup("Sniper Level", {6, 0.5f, 0}); });
    Steps(3);
    EXPECT_TRUE(Get<bool>(1, [] {
        kx_GunPickUp* p = Pickup("Sniper Level");
        return p->localInsideTrigger && kx_GunPickUpManagerBase::Instance()->LastTrigger() == p;
    }));
    // Client 2's player is 12 units from the pickup, and being inside is tracked per machine.
    EXPECT_FALSE(Get<bool>(2, [] { return Pickup("Sniper Level")->localInsideTrigger; })) << "another machine's copy";
    Do(1, [] { engine::Input::system().TapKey(engine::KeyCode::F); });  // "Interact"
    Steps(10);
    EXPECT_TRUE(Everywhere([] { return Pickup("Sniper Level") == nullptr; }));
    Seconds(2.6f);
    EXPECT_EQ(Get<int>(1, [] { return SlotID(0); }), kSniper);
}

TEST_F(PickUpScenarioTest, APlayerStandingInATriggerPickupIsNoticedOnceItCountsWithoutSteppingOut) {
    // A level's weapon at the spot a player spawns on: nothing while the match
    // waits or within the pickup's first seconds, the prompt once both are over.
    SetUpClients();
    // Waiting is set before the pickup exists, so there is no moment in which both conditions are
    // met by accident.
    Do(1, [] { kx_GameManager::Instance()->GameMatchState = MatchState::Waiting; });
    PlaceEverywhere(kSniper, "Sniper Level", {6, 0.5f, 0}, kx_GunPickUp::DetectMode::Trigger);  // on client 1's player
    Seconds(1.0f);
    EXPECT_FALSE(Get<bool>(1, [] { return Pickup("Sniper Level")->localInsideTrigger; })) << "first seconds";
    // That makes 2.4 s in total: the pickup's own delay is over, and the match state alone still
    // holds it back.
    Seconds(1.4f);
    EXPECT_FALSE(Get<bool>(1, [] { return Pickup("Sniper Level")->localInsideTrigger; })) << "waiting";
    Do(1, [] { kx_GameManager::Instance()->GameMatchState = MatchState::Playing; });
    // Nothing has moved since the pickup was placed, so it has to find the player already standing
    // inside rather than wait for a new entry.
    Steps(3);
    EXPECT_TRUE(Get<bool>(1, [] {
        kx_GunPickUp* p = Pickup("Sniper Level");
        return p->localInsideTrigger && kx_GunPickUpManagerBase::Instance()->LastTrigger() == p;
    }));
    Do(1, [] { engine::Input::system().TapKey(engine::KeyCode::F); });  // "Interact"
    Steps(10);
    EXPECT_TRUE(Everywhere([] { return Pickup("Sniper Level") == nullptr; }));
    Seconds(2.6f);
    EXPECT_EQ(Get<int>(1, [] { return SlotID(0); }), kSniper);
}

TEST_F(PickUpScenarioTest, NoPickupWhileWaitingOrInAModeWithoutPickups) {
    SetUpClients();
    PlaceEverywhere(kSniper, "Sniper Level", {6, 0.5f, 10}, kx_GunPickUp::DetectMode::Trigger);
    // The pickup lies 10 units away until its first two seconds are over, so a refusal below
    // cannot come from that delay.
    Seconds(2.2f);
    Do(1, [] {
        kx_GameManager::Instance()->GameMatchState = MatchState::Waiting;
        MovePickup("Sniper Level", {6, 0.5f, 0});
    });
    Steps(3);
    EXPECT_FALSE(Get<bool>(1, [] { return Pickup("Sniper Level")->localInsideTrigger; })) << "waiting";
    // All three changes happen before the next step. The pickup is therefore out of reach, and the
    // mode closed, before it could notice that the match is running again.
    Do(1, [] {
        kx_GameManager::Instance()->GameMatchState = MatchState::Playing;
        MovePickup("Sniper Level", {6, 0.5f, 10});
        for (GameModeSettings& mode : kx_GameData::Instance()->gameModes)
            if (mode.gameMode == GameMode::TDM) mode.allowedPickupWeapons = false;
    });
    Steps(3);
    Do(1, [] { MovePickup("Sniper Level", {6, 0.5f, 0}); });
    Steps(3);
    EXPECT_FALSE(Get<bool>(1, [] { return Pickup("Sniper Level")->localInsideTrigger; })) << "the mode has none";
    // Calling PickUp directly skips the trigger, which shows that the mode is checked there as
    // well and not just on entering.
    Do(1, [] { Pickup("Sniper Level")->PickUp(); });
    Steps(10);
    EXPECT_TRUE(Everywhere([] { return Pickup("Sniper Level") != nullptr; })) << "nothing was sent";
    EXPECT_EQ(Get<int>(1, [] { return SlotID(0); }), 0);
}

TEST_F(PickUpScenarioTest, AWeaponDroppedAtDeathLiesAlikeEverywhereAndComesBackWithItsAmmunition) {
    SetUpClients();
    Do(1, [] {
        kx_Gun* rifle = LocalGuns()->AllGuns[0].get();
        // These two numbers are followed through the test: into the dropped weapon on all
        // machines, then into the gun of the player who picks it up.
        rifle->m_remainingClips = 77;
        rifle->SetBulletsLeft(13);
        EXPECT_TRUE(kx_Vantor::LocalPlayer::Suicide(false));
    });
    Steps(20);
    struct Seen {
        std::string name;
        // A client that finds no dropped rifle keeps -1 and fails the comparison below.
        int clips = -1, bullets = -1;
    };
    std::vector<Seen> seen;
    for (int i = 0; i < 3; ++i)
        Do(i, [&] {
            Seen s;
            for (auto* p : engine::FindObjectsOfType<kx_GunPickUp>())
                if (p->GunID == 0) s = {p->gameObject()->name(), p->Ammunition.Clips, p->Ammunition.Bullets};
            seen.push_back(s);
        });
    ASSERT_EQ(seen.size(), 3u);
    // The prefab's name is followed by p1 for client 1, the same form as the drop names in the
    // forged messages further down.
    EXPECT_EQ(seen[0].name.rfind("Assault Rifle Pickupp1", 0), 0u) << seen[0].name;
    for (const Seen& s : seen) {
        EXPECT_EQ(s.name, seen[0].name);
        EXPECT_EQ(s.clips, 77);
        EXPECT_EQ(s.bullets, 13);
    }
    // Client 2, with an empty primary slot, takes it back as it was dropped.
    const std::string name = seen[0].name;
    Do(2, [&] {
        // Client 2 spawned with a rifle of its own in this slot. Once it is emptied, gun 0 can
        // only return there through the pickup.
        LocalGuns()->AddWeaponToSlot(0, nullptr, false);
        Pickup(name)->PickUp();
    });
    Steps(10);
    EXPECT_TRUE(Everywhere([&] { return Pickup(name) == nullptr; }));
    Do(2, [] {
        EXPECT_EQ(SlotID(0), 0);
        EXPECT_EQ(LocalGuns()->AllGuns[0]->RemainingClips(), 77);
        EXPECT_EQ(LocalGuns()->AllGuns[0]->bulletsLeft(), 13);
    });
}

TEST_F(PickUpScenarioTest, AForgedOrMalformedPickupMessageChangesNothing) {
    SetUpClients();
    PlaceEverywhere(kShotgun, "Shotgun Level", {0, 0.2f, 8});
    // The real view ID makes the forged drop below well formed, so that the sender is what gives
    // it away.
    const int victimView = Get<int>(1, [] { return kx_Vantor::LocalPlayer::ViewID(); });
    Do(2, [&] {
        // A collection in client 1's name, sent by client 2.
        Send113({{"type", 0}, {"name", "Shotgun Level"}, {"gunID", kShotgun}, {"bullets", 8}, {"clips", 16},
                 {"actorID", ActorOf(1)}});
        // A drop in client 1's name.
        Send113({{"type", 1}, {"name", "p1123"}, {"gunID", 0},
                 {"info", NetArray::Of(std::vector<std::int32_t>{1, 2, victimView})}, {"destroy", false},
                 {"origin", engine::Vector3(0, 1, 0)}, {"dir", engine::Vector3(0, 0, 1)}});
        // Missing keys, wrong types and a short "info".
        Send113({{"type", 0}, {"name", "Shotgun Level"}, {"gunID", kShotgun}, {"actorID", ActorOf(2)}});
        // From the previous message on, client 2 uses its own actor number and name, so these are
        // refused for their form and not for their sender. Here the gun ID is text instead of a
        // number.
        Send113({{"type", 0}, {"name", "Shotgun Level"}, {"gunID", "4"}, {"bullets", 8}, {"clips", 16},
                 {"actorID", ActorOf(2)}});
        // The info array has two entries, where the forged drop above carries three, the last
        // being the view ID.
        Send113({{"type", 1}, {"name", "p2123"}, {"gunID", 0}, {"info", NetArray::Of(std::vector<std::int32_t>{1, 2})},
                 {"destroy", false}, {"origin", engine::Vector3(0, 1, 0)}, {"dir", engine::Vector3(0, 0, 1)}});
        Send113({{"type", "1"}});
    });
    Steps(10);
    EXPECT_TRUE(Everywhere([] { return Pickup("Shotgun Level") != nullptr; }));
    EXPECT_TRUE(Everywhere([] {
        for (auto* p : engine::FindObjectsOfType<kx_GunPickUp>())
            if (p->GunID == 0) return false;
        return true;
    })) << "no drop was created";
    // Six messages were sent: two in another player's name and four malformed. Each client, the
    // sender included, must ignore and log every one of them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Get<int>(i, [] { return t_log->Count("Weapon pickup message ignored"); }), 6) << i;
    EXPECT_EQ(Get<int>(1, [] { return SlotID(0); }), 0);
}

TEST_F(PickUpScenarioTest, RaycastPickupsAnswerTheCameraRayAndLeavingOneKeepsTheRayForTheOther) {
    SetUpClients();
    // Both pickups lie one unit from client 1's player, in front and behind, so he is in reach of
    // the two at once and the camera can look at one.
    PlaceEverywhere(kSniper, "Sniper Ahead", {6, 1.0f, 1.0f});
    PlaceEverywhere(kShotgun, "Shotgun Behind", {6, 1.0f, -1.0f});
    Steps(3);
    // The lookup happens when the lambda is called, so inside Do it gives that client's own camera
    // ray.
    auto ray = [] { return kx_GameManager::Instance()->LocalPlayerReferences->cameraRay.get(); };
    Do(1, [&] {
        // In Raycast mode this is already set after three steps; the two-second delay of the
        // Trigger pickups does not show here.
        EXPECT_TRUE(Pickup("Sniper Ahead")->localInsideTrigger);
        EXPECT_TRUE(Pickup("Shotgun Behind")->localInsideTrigger);
        EXPECT_TRUE(ray()->IsCurrentlyDetecting());
        engine::Transform* eye = kx_GameManager::Instance()->LocalPlayerReferences->playerCamera->transform();
        // Being in reach merely switches the ray on. The camera must look at a pickup before it
        // gains focus.
        eye->SetRotation(engine::Quaternion::LookRotation(engine::Vector3(6, 1.0f, 1.0f) - eye->position()));
    });
    Steps(12);
    Do(1, [&] {
        EXPECT_TRUE(Pickup("Sniper Ahead")->isFocus);
        EXPECT_FALSE(Pickup("Shotgun Behind")->isFocus);
        // Moving it 20 units back takes the player out of its reach while the sniper stays where
        // it is.
        MovePickup("Shotgun Behind", {6, 1.0f, -20});
    });
    Steps(3);
    Do(1, [&] {
        EXPECT_FALSE(Pickup("Shotgun Behind")->localInsideTrigger);
        EXPECT_TRUE(ray()->IsCurrentlyDetecting()) << "the other pickup still needs the ray";
        EXPECT_TRUE(Pickup("Sniper Ahead")->isFocus);
        engine::Input::system().TapKey(engine::KeyCode::F);  // "Interact"
    });
    Steps(10);
    EXPECT_TRUE(Everywhere([] { return Pickup("Sniper Ahead") == nullptr; }));
    // The shotgun was left behind and the sniper has been taken, so the ray must be off again.
    // Collecting a pickup has to release the ray just as walking away does.
    EXPECT_FALSE(Get<bool>(1, [&] { return ray()->IsCurrentlyDetecting(); })) << "no pickup needs it any more";
    Seconds(2.6f);
    EXPECT_EQ(Get<int>(1, [] { return SlotID(0); }), kSniper);
}
