/*
 * Places boxes, bodies and meshes at known spots and checks what rays, swept shapes and overlap
 * tests report about them. Expected distances follow from the geometry: a unit box centred at z =
 * 5 has its near face at 4.5. Most scenes are queried straight after being built, without a step.
 * Moving an object's transform is different, because the queries see the new pose only after a
 * step or a sync.
 */
#include <vector>

#include "PhysicsFixture.h"
#include "platform/physics/MeshCollider.h"

using namespace engine;
using engine::testing::PhysicsFixture;

namespace {

class QueryTest : public PhysicsFixture {};

TEST_F(QueryTest, RayHitsBoxOnlyWhenItsLayerIsInTheMask) {
    GameObject* box = Box("Crate", Vector3{0, 0, 5}, Vector3::one(), 8);
    struct Case {
        int mask;
        bool hits;
    };
    // The box is on layer 8, so only masks with bit 8 set can find it: extra bits do no harm, the
    // inverted mask removes just that layer, and 0 finds nothing.
    for (const Case& c : {Case{Physics::AllLayers, true}, Case{1 << 8, true}, Case{(1 << 8) | 1, true},
                          Case{1 << 9, false}, Case{~(1 << 8), false}, Case{0, false}}) {
        RaycastHit hit;
        const bool got = Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, c.mask);
        ASSERT_EQ(got, c.hits) << "mask " << c.mask;
        // The hit is only examined after a successful cast.
        if (!got) continue;
        EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
        EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
        EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
        EXPECT_EQ(hit.collider(), box->GetComponent<Collider>());
        EXPECT_EQ(hit.gameObject(), box);
        EXPECT_EQ(hit.rigidbody(), nullptr);
    }
    // The default mask leaves out the ignore-raycast layer.
    box->SetLayer(Layers::IgnoreRaycast);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    // Passing AllLayers explicitly brings the ignored layer back.
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 100, Physics::AllLayers));
    // A ray that stops short of the box misses it.
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward(), 4.4f, Physics::AllLayers));
}

TEST_F(QueryTest, TriggersAreHitOrSkippedAsAsked) {
    GameObject* trigger = Box("Zone", Vector3{0, 0, 3}, Vector3::one());
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* wall = Box("Wall", Vector3{0, 0, 6}, Vector3::one());
    // Returns the nearest object hit under the given option, or null when there is none. The
    // trigger stands in front of the wall, so the answer shows whether triggers were skipped.
    auto first = [&](QueryTriggerInteraction q) {
        RaycastHit hit;
        return Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, Physics::AllLayers, q) ? hit.gameObject()
                                                                                                        : nullptr;
    };
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), trigger);
    EXPECT_EQ(first(QueryTriggerInteraction::Ignore), wall);
    // UseGlobal follows the SetQueriesHitTriggers setting, which is on at the start.
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), trigger);
    Physics::SetQueriesHitTriggers(false);
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), wall);
    // An explicit option wins over the global setting, which is off at this point.
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), trigger);

    // Overlaps follow the same option.
    Physics::SetQueriesHitTriggers(true);
    // The first overlap passes no option and so relies on the global setting having been turned
    // back on.
    EXPECT_EQ(Physics::OverlapSphere(Vector3{0, 0, 3}, 0.2f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere(Vector3{0, 0, 3}, 0.2f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
}

TEST_F(QueryTest, RaycastAllReportsEveryColliderNearestFirst) {
    // The farthest box is created first, so creation order cannot pass for distance order.
    GameObject* far = Box("Far", Vector3{0, 0, 9}, Vector3::one());
    GameObject* near = Box("Near", Vector3{0, 0, 3}, Vector3::one());
    GameObject* mid = Box("Mid", Vector3{0, 0, 6}, Vector3::one());
    const auto hits = Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].gameObject(), near);
    EXPECT_EQ(hits[1].gameObject(), mid);
    EXPECT_EQ(hits[2].gameObject(), far);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-3f);
    // A reach of 7 covers the near faces at 2.5 and 5.5 but not the one at 8.5.
    EXPECT_EQ(Physics::RaycastAll(Vector3::zero(), Vector3::forward(), 7).size(), 2u);

    std::vector<RaycastHit> buffer(2);
    // The buffer's size limits the result: with room for two, the third box is left out and the
    // return value is the number of entries filled.
    EXPECT_EQ(Physics::RaycastNonAlloc(Vector3::zero(), Vector3::forward(), buffer, 100), 2);
    EXPECT_EQ(buffer[0].gameObject(), near);
    EXPECT_EQ(buffer[1].gameObject(), mid);

    RaycastHit hit;
    // The line starts at z = 7, behind Mid's back face at 6.5, so Far is the first thing in its
    // way.
    EXPECT_TRUE(Physics::Linecast(Vector3{0, 0, 7}, Vector3{0, 0, 20}, hit));
    EXPECT_EQ(hit.gameObject(), far);
    // Far ends at z = 9.5, so a line starting at 10 has nothing ahead of it.
    EXPECT_FALSE(Physics::Linecast(Vector3{0, 0, 10}, Vector3{0, 0, 20}));
}

TEST_F(QueryTest, ShapeCastsStopAtTheSurfaceAndSkipStartingOverlaps) {
    GameObject* box = Box("Crate", Vector3{0, 0, 5}, Vector3{2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast(Vector3::zero(), 0.5f, Vector3::forward(), hit, 100));
    // The distance is how far the sphere's centre travels, 4 - 0.5 = 3.5, while the hit point lies
    // on the box's face at z = 4.
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    EXPECT_NEAR(hit.point.z, 4.0f, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 0.01f);
    // Passing beside the box: the ray misses, a sphere of that radius grazes it.
    EXPECT_FALSE(Physics::Raycast(Vector3{1.3f, 0, 0}, Vector3::forward(), 100));
    // The box's side is at x = 1. A path at 1.3 leaves a gap of 0.3, less than the radius of 0.5;
    // a path at 1.6 leaves 0.6 and misses.
    EXPECT_TRUE(Physics::SphereCast(Vector3{1.3f, 0, 0}, 0.5f, Vector3::forward(), hit, 100));
    EXPECT_FALSE(Physics::SphereCast(Vector3{1.6f, 0, 0}, 0.5f, Vector3::forward(), hit, 100));

    ASSERT_TRUE(Physics::CapsuleCast(Vector3{0, -1, 0}, Vector3{0, 1, 0}, 0.25f, Vector3::forward(), hit, 100));
    // The capsule's radius is taken off the face's distance: 4 - 0.25 = 3.75.
    EXPECT_NEAR(hit.distance, 3.75f, 0.01f);
    // The size is given as half extents, so this is a unit cube and it stops at 4 - 0.5 = 3.5.
    ASSERT_TRUE(Physics::BoxCast(Vector3::zero(), Vector3{0.5f, 0.5f, 0.5f}, Vector3::forward(), hit,
                                 Quaternion::identity(), 100));
    EXPECT_NEAR(hit.distance, 3.5f, 0.01f);
    EXPECT_EQ(hit.gameObject(), box);

    // Starting inside the box: not reported, but what lies beyond is.
    GameObject* back = Box("Back", Vector3{0, 0, 12}, Vector3::one());
    ASSERT_TRUE(Physics::SphereCast(Vector3{0, 0, 5}, 0.5f, Vector3::forward(), hit, 100));
    EXPECT_EQ(hit.gameObject(), back);
    // From z = -5 both boxes lie ahead of the sphere, so neither is a starting overlap and both
    // are listed.
    const auto all = Physics::SphereCastAll(Vector3{0, 0, -5}, 0.5f, Vector3::forward(), 100);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].gameObject(), box);
    EXPECT_EQ(all[1].gameObject(), back);
}

TEST_F(QueryTest, OverlapsListCollidersInCreationOrder) {
    GameObject* a = Box("A", Vector3{2, 0, 0}, Vector3::one(), 3);
    GameObject* b = Box("B", Vector3{-2, 0, 0}, Vector3::one(), 4);
    GameObject* c = Box("C", Vector3{0, 0, 1.2f}, Vector3::one(), 3);
    Box("Far", Vector3{0, 0, 10}, Vector3::one(), 3);
    // C's near face is at 0.7 and those of A and B are at 1.5, so sorting by distance would put C
    // first; the expected order has it last.
    const auto found = Physics::OverlapSphere(Vector3::zero(), 2.0f);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->gameObject(), a);
    EXPECT_EQ(found[1]->gameObject(), b);
    EXPECT_EQ(found[2]->gameObject(), c);
    // Only A and C are on layer 3, so B drops out and C moves up to index 1.
    const auto onLayer3 = Physics::OverlapSphere(Vector3::zero(), 2.0f, 1 << 3);
    ASSERT_EQ(onLayer3.size(), 2u);
    EXPECT_EQ(onLayer3[1]->gameObject(), c);
    EXPECT_EQ(Physics::OverlapBox(Vector3{2, 0, 0}, Vector3{0.2f, 0.2f, 0.2f}).size(), 1u);
    // B's top is at y = 0.5. A sphere of radius 0.2 reaches down to 0.4 from a height of 0.6, but
    // only to 0.6 from 0.8.
    EXPECT_TRUE(Physics::CheckSphere(Vector3{-2, 0.6f, 0}, 0.2f));
    EXPECT_FALSE(Physics::CheckSphere(Vector3{-2, 0.8f, 0}, 0.2f));
    // The radius extends the capsule past its end point: 9.6 + 0.1 = 9.7 passes Far's near face at
    // 9.5, while 9.3 + 0.1 = 9.4 stops short.
    EXPECT_TRUE(Physics::CheckCapsule(Vector3{0, 0, 5}, Vector3{0, 0, 9.6f}, 0.1f));
    EXPECT_FALSE(Physics::CheckCapsule(Vector3{0, 0, 5}, Vector3{0, 0, 9.3f}, 0.1f));
}

// Two child colliders share one parent body. The hull spans z = 9 to 11 and the armour 7.5 to 8.5,
// and each keeps its own layer, so a query can find one without the other.
TEST_F(QueryTest, CollidersUnderABodyAreHitOneByOne) {
    GameObject* car = GameObject::Create("Car");
    car->transform()->SetPosition(Vector3{0, 0, 10});
    auto* rb = car->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    GameObject* hull = GameObject::Create("Hull");
    hull->transform()->SetParent(car->transform(), false);
    hull->SetLayer(5);
    hull->AddComponent<BoxCollider>()->SetSize(Vector3{2, 1, 2});
    GameObject* armour = GameObject::Create("Armour");
    armour->transform()->SetParent(car->transform(), false);
    armour->transform()->SetLocalPosition(Vector3{0, 0, -2});
    armour->SetLayer(6);
    armour->AddComponent<BoxCollider>()->SetSize(Vector3{2, 1, 1});

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, Physics::AllLayers));
    EXPECT_EQ(hit.gameObject(), armour);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_EQ(hit.rigidbody(), rb);
    // For a collider under a body, transform() gives the body's transform, whereas gameObject()
    // gives the child that was hit.
    EXPECT_EQ(hit.transform(), car->transform());
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, 1 << 5));
    EXPECT_EQ(hit.gameObject(), hull);
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
    // The sphere covers z = 9.1 to 9.9, inside the hull but behind the armour, so being on the
    // same body is not enough to be found.
    EXPECT_EQ(Physics::OverlapSphere(Vector3{0, 0, 9.5f}, 0.4f, 1 << 6).size(), 0u);
    EXPECT_EQ(Physics::OverlapSphere(Vector3{0, 0, 9.5f}, 0.4f, 1 << 5).size(), 1u);

    // The body follows its transform after a step.
    car->transform()->SetPosition(Vector3{0, 0, 20});
    Step();
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit, 100, Physics::AllLayers));
    // The armour's near face is 2.5 ahead of the body's origin: 20 - 2.5 = 17.5.
    EXPECT_NEAR(hit.distance, 17.5f, 1e-3f);
}

// No step or sync runs between these changes, so enabling, activating and destroying must take
// effect on the very next query.
TEST_F(QueryTest, OnlyEnabledCollidersOfActiveObjectsAreFound) {
    GameObject* box = Box("Crate", Vector3{0, 0, 5}, Vector3::one());
    auto* collider = box->GetComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    collider->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    collider->SetEnabled(true);
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    box->SetActive(true);
    EXPECT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
    DestroyImmediate(box);
    EXPECT_FALSE(Physics::Raycast(Vector3::zero(), Vector3::forward()));
}

TEST_F(QueryTest, MovedAndResizedStaticCollidersAreSeenAfterASync) {
    GameObject* box = Box("Crate", Vector3{0, 0, 5}, Vector3::one());
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    box->transform()->SetPosition(Vector3{0, 0, 8});
    // Queries see the pose of the last sync until transforms are synced again.
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    // The box now stands at z = 8, but the ray still finds the old near face at 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    Physics::SyncTransforms();
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    // A new collider size needs no sync, unlike a moved transform: the near face is at once at 8 -
    // 1.5 = 6.5.
    box->GetComponent<BoxCollider>()->SetSize(Vector3{3, 3, 3});
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 6.5f, 1e-3f);
    box->transform()->SetLocalScale(Vector3{1, 1, 2});
    // The scale was changed before this switch, and the next ray still has to pick it up. Doubling
    // the depth of 3 gives 6, so the near face is at 8 - 3 = 5.
    Physics::SetAutoSyncTransforms(true);
    ASSERT_TRUE(Physics::Raycast(Vector3::zero(), Vector3::forward(), hit));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
}

TEST_F(QueryTest, MeshCollidersReportTheTriangleHit) {
    auto mesh = std::make_shared<PhysicsMesh>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // The square is split along the diagonal x = z. Triangle 0 covers the side where x is greater
    // than z, which holds the point (2, -1); triangle 1 covers the other side, with (-2, 1).
    mesh->triangles = {0, 2, 1, 0, 3, 2};
    GameObject* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition(Vector3{0, -1, 0});
    floor->AddComponent<MeshCollider>()->SetSharedMesh(mesh);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vector3{2, 5, -1}, Vector3::down(), hit));
    EXPECT_NEAR(hit.distance, 6.0f, 1e-3f);
    // Only the normal's axis is checked, so it may point up or down.
    EXPECT_NEAR(std::abs(hit.normal.y), 1.0f, 1e-3f);
    EXPECT_EQ(hit.triangleIndex, 0);
    ASSERT_TRUE(Physics::Raycast(Vector3{-2, 5, 1}, Vector3::down(), hit));
    EXPECT_EQ(hit.triangleIndex, 1);

    // A mesh with an index out of range is refused with an error, not used.
    LogCapture log;
    auto bad = std::make_shared<PhysicsMesh>();
    bad->vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // With three vertices the valid indices are 0 to 2, so 7 is out of range.
    bad->triangles = {0, 1, 7};
    GameObject* broken = GameObject::Create("Broken");
    broken->transform()->SetPosition(Vector3{20, 0, 0});
    broken->AddComponent<MeshCollider>()->SetSharedMesh(bad);
    // The ray goes down through the area between the three vertices, where a mesh that had been
    // accepted could have been hit.
    EXPECT_FALSE(Physics::Raycast(Vector3{20.2f, 5, 0.2f}, Vector3::down(), 10));
    EXPECT_EQ(log.Errors(), 1);
}

}  // namespace
