/*
 * Checks which data renderers share and which they own, how bounds arise from transform or
 * content, and how a trail ages. Asking a renderer for its material, or a volume for its profile,
 * makes a private copy that can be changed without touching the shared original. Time advances
 * only through engine.Tick, so the trail's point counts can be worked out exactly.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/PostProcessVolume.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TrailRenderer.h"

using namespace engine;

namespace {
class RendererTest : public ::testing::Test {
protected:
    Engine engine{EngineOptions{1, "", false}};
};
}  // namespace

TEST_F(RendererTest, InstancedMaterialLeavesSharedOneAlone) {
    auto shared = Material::Create("Custom/Track");
    shared->SetName("Track");
    shared->SetColor(Color::red());
    auto tex = Texture2D::Create(4, 4);
    shared->SetMainTexture(tex);
    shared->SetFloat("_Glossiness", 0.25f);

    auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);

    // The first call clones the shared material and puts the clone in this renderer's slot, so
    // sharedMaterial() on `a` then returns the clone too, while `b` keeps the original.
    auto own = a->material();
    EXPECT_NE(own, shared);
    EXPECT_EQ(own->name(), "Track (Instance)");
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(a->sharedMaterial(), own);
    own->SetColor(Color::blue());
    own->SetMainTextureOffset({0.5f, 0});
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(shared->mainTextureOffset(), (Vector2{0, 0}));
    // The clone refers to the same texture object; only the material's own values are duplicated.
    EXPECT_EQ(own->mainTexture(), tex);
    EXPECT_FLOAT_EQ(own->GetFloat("_Glossiness"), 0.25f);
    EXPECT_TRUE(own->HasProperty("_Glossiness"));
    EXPECT_FALSE(own->HasProperty("_Missing"));
    // Reading a colour that does not exist yields transparent black instead of failing.
    EXPECT_EQ(own->GetColor("_Missing"), Color::clear());
}

TEST_F(RendererTest, BoundsFollowTransformAndContent) {
    auto* go = GameObject::Create("R");
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetLocalScale({2, 2, 2});
    EXPECT_EQ(r->bounds().center, (Vector3{10, 0, 0}));
    // Without a mesh the box is one unit wide on each axis, so a scale of 2 gives a size of 2.
    EXPECT_EQ(r->bounds().size(), (Vector3{2, 2, 2}));

    auto* line = GameObject::Create("L")->AddComponent<LineRenderer>();
    // With no width the box fits the points exactly, so the corners below are the plain minimum
    // and maximum per axis: x from 0 to 4, y from -1 to 2, z from 0 to 3.
    line->startWidth = line->endWidth = 0;
    const Vector3 pts[] = {{0, 0, 0}, {4, 2, 0}, {1, -1, 3}};
    line->SetPositions(pts);
    EXPECT_EQ(line->positionCount(), 3);
    EXPECT_EQ(line->bounds().min(), (Vector3{0, -1, 0}));
    EXPECT_EQ(line->bounds().max(), (Vector3{4, 2, 3}));
    line->SetPositionCount(1);
    EXPECT_EQ(line->GetPosition(0), (Vector3{0, 0, 0}));
    EXPECT_EQ(line->GetPosition(2), Vector3::zero());  // out of range: error logged, zero

    auto* sr = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(Texture2D::Create(200, 100));
    // 200 by 100 pixels become 2 by 1 units, that is 100 pixels per unit when none is given, and a
    // sprite is flat in z.
    EXPECT_EQ(sr->bounds().size(), (Vector3{2, 1, 0}));
}

TEST_F(RendererTest, TrailRecordsMovementAndForgetsOldPoints) {
    auto* go = GameObject::Create("Bullet");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.25f;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 5; ++i) {
        // Each step of 1 unit exceeds the minimum distance of 0.5, so every frame adds a point.
        go->transform()->SetPosition({i * 1.0f, 0, 0});
        engine.Tick(0.1f);
    }
    // Points are kept for 0.25 s: the last three frames.
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(2), (Vector3{4, 0, 0}));
    engine.Tick(0.1f);  // not moved: no new point
    // The point at x = 2 is now 0.3 s old and dropped, which leaves two.
    EXPECT_EQ(trail->positionCount(), 2);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = false;
    // Far enough for a new point, so only the emitting switch can keep the trail empty.
    go->transform()->SetPosition({9, 0, 0});
    engine.Tick(0.1f);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST(PostProcess, EffectsSwitchOnAnInstancedProfile) {
    Engine engine{EngineOptions{1, "", false}};
    auto profile = PostProcessProfile::Create();
    profile->AddSettings<Bloom>()->intensity = 2;
    profile->AddSettings<MotionBlur>();
    auto* volume = GameObject::Create("PP")->AddComponent<PostProcessVolume>();
    volume->SetSharedProfile(profile);

    auto own = volume->profile();
    ASSERT_NE(own, profile);
    Bloom* bloom = nullptr;
    ASSERT_TRUE(own->TryGetSettings(bloom));
    // Switches off the copy's effect only. The settings objects are cloned along with the profile,
    // or the shared one would turn inactive too.
    bloom->active = false;
    EXPECT_FALSE(own->GetSetting<Bloom>()->IsEnabledAndSupported());
    EXPECT_TRUE(profile->GetSetting<Bloom>()->active);
    EXPECT_FLOAT_EQ(bloom->intensity, 2);
    AmbientOcclusion* ao = nullptr;
    EXPECT_FALSE(own->TryGetSettings(ao));
    // Adding a kind that is already there returns the existing settings, so the count stays at
    // two.
    EXPECT_EQ(own->AddSettings<MotionBlur>(), own->GetSetting<MotionBlur>());  // one per kind
    EXPECT_EQ(own->settings().size(), 2u);
}
