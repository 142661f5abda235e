// Bullet holes, effect fading and the small weapon-side helpers on one
// client with real physics: the decal ring of a scene, surface entries,
// decals on moving scaled objects, decals turned off, a real shot leaving a
// hole, the particle fader, dismemberment parts and hidden weapon parts.

#include "support/WeaponsWorld.h"

#include "foundation/net/kx_UtilityHelper.h"
#include "platform/core/Templates.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "weapons/fx/kx_BasicGoreSystem.h"
#include "weapons/fx/kx_BulletDecal.h"
#include "weapons/fx/kx_BulletDecalManager.h"
#include "weapons/fx/kx_ParticleFader.h"
#include "weapons/guns/zt_InvisibileWeapon.h"

using namespace Vantor;
using Vantor::Runtime::Level::kx_BulletDecal;
using Vantor::Runtime::Level::kx_BulletDecalManager;
using weaponstest::Box;
using weaponstest::WeaponsWorld;

namespace {

// Casts rays at boxes, passes the hits to the scene's decal manager and checks which pooled decal
// was placed, where, and on which parent. Decals live in a fixed ring: currentPool names the slot
// used last, and a placed decal becomes a child of the object it marks. So a decal follows its
// object and is destroyed with it unless it is detached first. The later tests leave the ring and
// drive the particle fader, the gore parts and the hidden weapon parts, mostly by stepping time
// around a deadline.
class DecalTest : public WeaponsWorld {
protected:
    // The base class holds the instance; the cast gives null if it is of another type, which the
    // first test asserts against.
    kx_BulletDecalManager* Manager() { return dynamic_cast<kx_BulletDecalManager*>(kx_BulletDecalManagerBase::Instance()); }
    // A ray straight down the z axis onto the object.
    engine::RaycastHit HitOn(const engine::Vector3& from) {
        engine::RaycastHit hit;
        // An EXPECT rather than an ASSERT, because ASSERT can't be used in a function that returns
        // a value. On a miss the caller gets a hit without an object.
        EXPECT_TRUE(engine::Physics::Raycast(from, {0, 0, 1}, hit, 50));
        return hit;
    }
    std::vector<kx_BulletDecal*> ActiveDecals() {
        std::vector<kx_BulletDecal*> out;
        // The search includes inactive objects, among them the unused decals of the ring, so they
        // are filtered out here.
        for (auto* d : engine::FindObjectsOfType<kx_BulletDecal>(true))
            if (d->gameObject()->activeInHierarchy()) out.push_back(d);
        return out;
    }
};

}  // namespace

TEST_F(DecalTest, TheRingHandsOutItsDecalsInTurnAndReusesTheOldest) {
    kx_BulletDecalManager* manager = Manager();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->decalPool.size(), 100u);
    EXPECT_TRUE(ActiveDecals().empty());
    Box("Wall", {0, 1, 10}, {20, 4, 1}, "Concrete");
    // Fills each slot once, from x = -5 for slot 0 to x = 4.9 for slot 99, so the position tells
    // which hit a decal belongs to.
    for (int i = 0; i < 100; ++i) manager->InstanceDecal(HitOn({-5 + i * 0.1f, 1, 0}));
    EXPECT_EQ(ActiveDecals().size(), 100u);
    kx_BulletDecalBase* first = manager->decalPool[0].get();
    EXPECT_NEAR(first->transform()->position().x, -5, 1e-3f);
    // currentPool wraps from 99 back to 0. The existing object is moved, so the number of active
    // decals stays at 100.
    manager->InstanceDecal(HitOn({6, 1, 0}));
    EXPECT_EQ(manager->currentPool, 0);
    EXPECT_EQ(manager->decalPool[0].get(), first);
    EXPECT_NEAR(first->transform()->position().x, 6, 1e-3f) << "the 101st hit takes the first decal";
    EXPECT_EQ(ActiveDecals().size(), 100u);

    // A decal destroyed with its object is made again when its turn comes.
    engine::Destroy(manager->decalPool[1]->gameObject());
    // Lets the destruction take effect, so that slot 1 is empty when its turn comes.
    Frames(1);
    manager->InstanceDecal(HitOn({7, 1, 0}));
    ASSERT_TRUE(manager->decalPool[1]);
    EXPECT_NEAR(manager->decalPool[1]->transform()->position().x, 7, 1e-3f);
    EXPECT_EQ(engine::RaycastHit{}.transform(), nullptr);
    manager->InstanceDecal(engine::RaycastHit{});  // no object: nothing
    // A hit without an object uses up no slot: the index stays at 1.
    EXPECT_EQ(manager->currentPool, 1);
}

TEST_F(DecalTest, EachSurfaceGetsItsEntryAndUnknownTagsTheGenericOne) {
    kx_BulletDecalManager* manager = Manager();
    const kx_BulletDecalList& list = *manager->decalList;
    const kx_BulletDecalList::SurfaceDecal& generic = list.surfaceDecals[static_cast<std::size_t>(list.genericSurfaceId)];
    const kx_BulletDecalList::SurfaceDecal* metal = list.GetDecalForSurface("Metal");
    ASSERT_NE(metal, nullptr);
    EXPECT_EQ(metal->SurfaceTag, "Metal");
    // Compares addresses: a tag without an entry gets the very entry that genericSurfaceId points
    // to.
    EXPECT_EQ(list.GetDecalForSurface("Glass"), &generic);

    struct Case {
        const char* tag;
        const kx_BulletDecalList::SurfaceDecal* entry;
    };
    for (const Case& c : {Case{"Metal", metal}, Case{"Glass", &generic}}) {
        engine::GameObject* wall = Box("Wall", {0, 1, 10}, {20, 4, 1}, c.tag);
        // An entry offers several materials and a range of sizes, so one hit would prove little;
        // twenty give each check more to catch.
        for (int i = 0; i < 20; ++i) {
            manager->InstanceDecal(HitOn({-5 + i * 0.3f, 1, 0}));
            // After a placement currentPool is the slot just used, so this is the decal of the hit
            // above.
            kx_BulletDecalBase* decal = manager->decalPool[static_cast<std::size_t>(manager->currentPool)].get();
            auto material = decal->GetComponent<engine::Renderer>()->sharedMaterial();
            bool known = false;
            for (const auto& m : c.entry->DecalMaterials) known = known || m == material;
            EXPECT_TRUE(known) << c.tag;
            // The size is measured in the world and divided by the base scale, which leaves the
            // factor that must lie within SizeRange.
            const float factor = decal->transform()->lossyScale().x / manager->decalBaseScale.x;
            EXPECT_GE(factor, c.entry->SizeRange.x - 1e-4f) << c.tag;
            EXPECT_LE(factor, c.entry->SizeRange.y + 1e-4f) << c.tag;
            EXPECT_EQ(decal->transform()->parent(), wall->transform());
            // Laid flat: facing into the surface.
            EXPECT_NEAR(engine::Vector3::Dot(decal->transform()->forward(), {0, 0, 1}), 1, 1e-4f);
        }
        // The decals are children of the wall and would be destroyed with it; detaching them first
        // keeps their slots filled for the next surface.
        kx_UtilityHelper::DetachChildDecals(wall);
        engine::Destroy(wall);
        Frames(1);
    }
}

TEST_F(DecalTest, ADecalOnAScaledMovingObjectKeepsItsSizeAndFollows) {
    kx_BulletDecalManager* manager = Manager();
    engine::GameObject* crate = Box("Crate", {0, 1, 10}, {1, 1, 1});
    // The scale is uneven on purpose: a child that simply inherited it would come out stretched,
    // so the decal has to make up for its parent's scale.
    crate->transform()->SetLocalScale({4, 2, 3});
    // Brings the new scale into physics before the ray is cast; otherwise the hit could be taken
    // on the old shape.
    engine::Physics::SyncTransforms();
    manager->InstanceDecal(HitOn({0.5f, 1.2f, 0}));
    kx_BulletDecalBase* decal = manager->decalPool[0].get();
    const engine::Vector3 size = decal->transform()->lossyScale();
    EXPECT_NEAR(size.x, size.y, 1e-4f) << "not stretched by the crate";
    EXPECT_NEAR(size.x, size.z, 1e-4f);
    // Taken in world space. The crate then moves by (3, 1, 2) and its rotation is set to identity,
    // so the same offset must hold without being turned.
    const engine::Vector3 offset = decal->transform()->position() - crate->transform()->position();
    crate->transform()->SetPosition({3, 2, 12});
    crate->transform()->SetRotation(engine::Quaternion::identity());
    EXPECT_LT((decal->transform()->position() - crate->transform()->position() - offset).magnitude(), 1e-4f);
    EXPECT_LT((decal->transform()->lossyScale() - size).magnitude(), 1e-4f);

    // Detached before the crate goes, the decal returns to the ring.
    kx_UtilityHelper::DetachChildDecals(crate);
    // Detaching hands the decal back to the manager and hides it, so it outlives the crate and its
    // slot still holds it afterwards.
    EXPECT_EQ(decal->transform()->parent(), manager->transform());
    EXPECT_FALSE(decal->gameObject()->activeSelf());
    engine::Destroy(crate);
    Frames(1);
    EXPECT_TRUE(manager->decalPool[0]);
}

TEST_F(DecalTest, ARealShotLeavesAHoleWhereItHit) {
    Box("Wall", {0, 1.6f, 8}, {20, 6, 1}, "Wood");
    kx_Gun* pistol = Hold(1);
    Seconds(1);
    // Both the limits and the current value are zeroed, so that spread doesn't move the hit.
    pistol->spreadMinMax = {0, 0};
    pistol->spread = 0;
    pistol->OnFire();
    Seconds(0.5f);
    const auto holes = ActiveDecals();
    ASSERT_EQ(holes.size(), 1u);
    // The wall is centred at z = 8 and 1 thick, so its near face lies at 7.5.
    EXPECT_NEAR(holes[0]->transform()->position().z, 7.5f, 0.05f);
    EXPECT_EQ(holes[0]->transform()->parent()->name(), "Wall");
}

TEST_F(DecalTest, WithDecalsOffNoDecalIsEverMade) {
    // Has to be off before the second manager is added, since the test expects that manager to
    // make no pool at all.
    Game().bulletDecals = false;
    auto* go = engine::GameObject::Create("Other Decals");
    auto* manager = go->AddComponent<kx_BulletDecalManager>();
    // The fixture's scene has a manager with decals of its own, so the test compares against this
    // count rather than zero.
    const std::size_t before = engine::FindObjectsOfType<kx_BulletDecal>(true).size();
    Box("Wall", {0, 1, 10}, {20, 4, 1});
    manager->InstanceDecal(HitOn({0, 1, 0}));
    Frames(2);
    EXPECT_FALSE(manager->showDecals);
    EXPECT_TRUE(manager->decalPool.empty());
    EXPECT_EQ(engine::FindObjectsOfType<kx_BulletDecal>(true).size(), before);
    // -1 means that no slot has been handed out yet.
    EXPECT_EQ(manager->currentPool, -1);
}

TEST_F(DecalTest, TheFaderRaisesAndLowersEmissionAndWaitsOneLifetimeAtTheEnd) {
    auto* go = engine::GameObject::Create("Trail");
    auto* particles = go->AddComponent<engine::ParticleSystem>();
    // This lifetime is also how long the fader waits once emission has reached 0, so that
    // particles already emitted can die out.
    particles->main().startLifetime = engine::MinMaxCurve(2.0f);
    auto* fader = go->AddComponent<Runtime::Misc::kx_ParticleFader>();
    fader->StartFadeEmit = true;
    Frames(1);
    EXPECT_LT(particles->emission().rateOverTime.constant(), 1);
    Seconds(1);
    EXPECT_NEAR(particles->emission().rateOverTime.constant(), 7, 0.3f) << "7 per second";
    Seconds(2);
    // At 7 per second the rate would be near 21 after three seconds; it stops exactly at Emission
    // instead.
    EXPECT_FLOAT_EQ(particles->emission().rateOverTime.constant(), fader->Emission);

    // Already at 0: one lifetime, then the callback, the object stays.
    particles->emission().rateOverTime = engine::MinMaxCurve(0.0f);
    int finished = 0;
    // The first argument says whether the object is destroyed at the end; here it stays and only
    // the callback runs. The checks at 1.9 s and 2.1 s bracket the lifetime of 2 s.
    fader->DoFadeOut(false, [&] { ++finished; });
    Seconds(1.9f);
    EXPECT_EQ(finished, 0);
    Seconds(0.2f);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(go->isDestroying());

    // From 7: a second of fading, a lifetime, then the object goes.
    particles->emission().rateOverTime = engine::MinMaxCurve(7.0f);
    // The reference turns false once the object is destroyed, whereas the raw pointer could no
    // longer be used to ask.
    engine::Ref<engine::GameObject> alive(go);
    fader->DestroyParticles();
    // Fading from 7 at 7 per second takes 1 s and the lifetime another 2 s, so the end at 3 s lies
    // between the checks at 2.8 s and 3.2 s.
    Seconds(2.8f);
    EXPECT_TRUE(alive);
    Seconds(0.4f);
    EXPECT_FALSE(alive);
}

TEST_F(DecalTest, FadersCanDestroyThemselvesAfterTheirTime) {
    auto* go = engine::GameObject::Create("Smoke");
    go->AddComponent<engine::ParticleSystem>()->main().startLifetime = engine::MinMaxCurve(0.5f);
    auto* fader = go->AddComponent<Runtime::Misc::kx_ParticleFader>();
    fader->DestroyAfterTime = true;
    // This is when the fade-out begins, not when the object goes: it isn't fading at 0.9 s, is
    // fading at 1.2 s, and disappears only after the fade and the 0.5 s lifetime.
    fader->DestroyTime = 1;
    engine::Ref<engine::GameObject> alive(go);
    Seconds(0.9f);
    EXPECT_FALSE(fader->isFadingOut());
    Seconds(0.3f);
    EXPECT_TRUE(fader->isFadingOut());
    Seconds(4);
    EXPECT_FALSE(alive);
}

TEST_F(DecalTest, DismembermentHidesThePartOfTheBoneAndHiddenWeaponPartsShowOnEnable) {
    auto* zombie = engine::GameObject::Create("Zombie");
    auto* arm = engine::GameObject::Create("Left Arm");
    arm->transform()->SetParent(zombie->transform(), false);
    // Kept inactive while the component is added, so that its part list is filled before it
    // starts.
    zombie->SetActive(false);
    auto* gore = zombie->AddComponent<kx_BasicGoreSystem>();
    gore->allBodyParts.push_back({engine::HumanBodyBones::LeftUpperArm, arm});
    zombie->SetActive(true);
    gore->Awake();
    // A bone without an entry in the list must leave the other parts alone, so the arm is still
    // shown.
    gore->OnDismemberment(engine::HumanBodyBones::Head);  // no part: ignored
    EXPECT_TRUE(arm->activeSelf());
    gore->OnDismemberment(engine::HumanBodyBones::LeftUpperArm);
    EXPECT_FALSE(arm->activeSelf());

    auto* weapon = engine::GameObject::Create("Weapon");
    auto* sight = engine::GameObject::Create("Sight");
    sight->transform()->SetParent(weapon->transform(), false);
    sight->SetActive(false);
    // The weapon is inactive while its list is filled, so enabling it later is what shows the
    // sight; adding the component alone must not.
    weapon->SetActive(false);
    weapon->AddComponent<zt_InvisibileWeapon>()->weaponParts.emplace_back(sight);
    EXPECT_FALSE(sight->activeSelf());
    weapon->SetActive(true);
    EXPECT_TRUE(sight->activeSelf());
}
