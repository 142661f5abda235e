/*
 * Exercises cameras without a window: conversions between world, viewport and screen, the choice
 * of the main and current camera, rendering into a texture or the screen, and renderer visibility.
 * The fixture sets an 800 by 600 screen and one tagged camera that is both moved and rotated, so a
 * mixed-up axis or sign shows in the results. Which camera is current is shared static state,
 * changed by engine.Tick, by SetupCurrent and by disabling cameras, so the steps in those tests
 * depend on their order.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture2D.h"

using namespace engine;

namespace {

// Compares each axis with an absolute tolerance, so a failure names the component that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        RenderService::Get().SetScreenSize(800, 600);
        auto* go = GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        cam = go->AddComponent<Camera>();
        go->transform()->SetPositionAndRotation({1, 2, -3}, Quaternion::Euler(10, 30, 0));
    }
    // As a member it is constructed before the constructor body runs, which already uses
    // RenderService and creates game objects.
    Engine engine{EngineOptions{1, "", false}};
    Camera* cam = nullptr;
};

}  // namespace

TEST_F(CameraTest, WorldToScreenAndBackForPerspectiveAndOrthographic) {
    // All four points lie in front of the camera, as a perspective round trip needs. The last is
    // only about half a unit away, where the division by depth magnifies errors.
    const Vector3 points[] = {{1, 2, 10}, {-4, 0.5f, 3}, {6, -2, 25}, {1.3f, 2.1f, -2.5f}};
    for (bool ortho : {false, true}) {
        cam->orthographic = ortho;
        for (const Vector3& p : points) {
            SCOPED_TRACE(p.ToString() + (ortho ? " ortho" : " persp"));
            const Vector3 s = cam->WorldToScreenPoint(p);
            ExpectNear(cam->ScreenToWorldPoint(s), p);
            const Vector3 v = cam->WorldToViewportPoint(p);
            ExpectNear(cam->ViewportToWorldPoint(v), p);
            // The camera covers the whole screen here, so a pixel coordinate is the viewport
            // fraction times 800 or 600.
            EXPECT_NEAR(s.x, v.x * 800, 1e-2f);
            EXPECT_NEAR(s.y, v.y * 600, 1e-2f);
            // z is the distance along the camera's forward.
            EXPECT_NEAR(v.z, Vector3::Dot(p - cam->transform()->position(), cam->transform()->forward()), 1e-3f);
        }
    }
}

TEST_F(CameraTest, ScreenPointToRayPassesThroughTheProjectedPoint) {
    const Vector3 target{3, 1, 12};
    const Vector3 s = cam->WorldToScreenPoint(target);
    const Ray ray = cam->ScreenPointToRay(s);
    // Projects the target onto the ray to find the closest point of the ray. That point equals the
    // target only if the ray really passes through it.
    const float along = Vector3::Dot(target - ray.origin, ray.direction);
    ExpectNear(ray.GetPoint(along), target);
    // The ray starts on the near plane.
    EXPECT_NEAR(Vector3::Dot(ray.origin - cam->transform()->position(), cam->transform()->forward()),
                cam->nearClipPlane, 1e-4f);
    // The screen centre looks straight ahead.
    const Ray centre = cam->ScreenPointToRay({400, 300, 0});
    ExpectNear(centre.direction, cam->transform()->forward());
}

TEST_F(CameraTest, ViewportRectAndProjectionMatrixAgreeWithConversions) {
    // On the 800 by 600 screen this gives 400 by 300 pixels starting at x = 400, which is where
    // the offset in the screen check below comes from.
    cam->SetRect({0.5f, 0.0f, 0.5f, 0.5f});  // bottom-right quarter
    EXPECT_EQ(cam->pixelWidth(), 400);
    EXPECT_FLOAT_EQ(cam->aspect(), 400.0f / 300.0f);
    const Vector3 p{2, 3, 15};
    const Vector3 s = cam->WorldToScreenPoint(p);
    const Vector3 v = cam->WorldToViewportPoint(p);
    EXPECT_NEAR(s.x, 400 + v.x * 400, 1e-2f);
    // Clip space of the matrices: x/w in [-1, 1] maps to the viewport's [0, 1].
    const Vector3 viewPos = cam->worldToCameraMatrix().MultiplyPoint(p);
    // The camera matrix leads to view space and the projection to clip space. After division by w,
    // -1 maps to 0, 0 to 0.5 and 1 to 1, which has to match WorldToViewportPoint.
    const Vector4 c = cam->projectionMatrix() * Vector4{viewPos.x, viewPos.y, viewPos.z, 1.0f};
    EXPECT_NEAR(c.x / c.w * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(c.y / c.w * 0.5f + 0.5f, v.y, 1e-4f);
}

TEST_F(CameraTest, MainCurrentAndRenderingIntoATexture) {
    EXPECT_EQ(Camera::main(), cam);
    // No pass has run yet, so no camera is current, although the main one is already found by its
    // tag.
    EXPECT_EQ(Camera::current(), nullptr);
    auto* mapGo = GameObject::Create("Map Camera");
    auto* map = mapGo->AddComponent<Camera>();
    map->depth = 5;
    map->clearFlags = CameraClearFlags::SolidColor;
    map->backgroundColor = Color::green();
    auto rt = RenderTexture::Create(64, 32);
    map->SetTargetTexture(rt);
    // With a target texture the pixel size follows the texture, not the 800-pixel screen.
    EXPECT_EQ(map->pixelWidth(), 64);
    engine.Tick(0.02f);
    // Depth order: the map camera renders last, so it is the current one after the pass.
    EXPECT_EQ(Camera::current(), map);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{cam, map}));
    EXPECT_EQ(rt->renderCount(), 1);

    // ReadPixels copies from the active render texture, so it has to be set first, and it is reset
    // afterwards because it is global state.
    RenderTexture::SetActive(rt);
    auto shot = Texture2D::Create(64, 32);
    shot->ReadPixels(0, 0, 64, 32, 0, 0);
    shot->Apply();
    RenderTexture::SetActive(nullptr);
    // The scene holds nothing to draw, so any pixel shows the clear colour.
    EXPECT_EQ(shot->GetPixel(10, 10), Color::green());

    // The screen shows the clear colour of the main camera (it draws to the screen).
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red();
    engine.Tick(0.02f);
    auto screen = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_EQ(screen->width(), 800);
    // The far corner pixel shows that the clear reached the full screen, and that the map camera,
    // rendering later into its texture, left the screen alone.
    EXPECT_EQ(screen->GetPixel(799, 599), Color::red());

    map->SetEnabled(false);
    EXPECT_EQ(Camera::allCamerasCount(), 1);
    // The camera stays enabled; losing the tag is enough to stop it being the main one.
    cam->gameObject()->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Destroy(mapGo);
    engine.Tick(0.02f);
    EXPECT_EQ(Camera::current(), cam);
}

TEST_F(CameraTest, ACameraSetUpAsCurrentLeadsUntilDisabledAndTheLatestMainCameraIsMain) {
    engine.Tick(0.02f);
    ASSERT_EQ(Camera::current(), cam);
    // A second main camera takes over the view before it has rendered.
    auto* overGo = GameObject::Create("Overview Camera");
    overGo->SetTag("MainCamera");
    auto* over = overGo->AddComponent<Camera>();
    auto* weapon = GameObject::Create("Weapon Camera")->AddComponent<Camera>();
    // Above the depth of the other two cameras, so this one renders last in each pass.
    weapon->depth = 1;
    Camera::SetupCurrent(over);
    EXPECT_EQ(Camera::current(), over);
    EXPECT_EQ(Camera::main(), over);
    engine.Tick(0.02f);
    EXPECT_EQ(Camera::current(), weapon);  // the pass's last camera
    // Has to be repeated, because the pass above made the last rendered camera current again.
    Camera::SetupCurrent(over);
    // Disabled, it gives the view back at once: to the camera that renders last now, and main to the other.
    overGo->SetActive(false);
    EXPECT_EQ(Camera::current(), weapon);
    EXPECT_EQ(Camera::main(), cam);
    overGo->SetActive(true);
    Camera::SetupCurrent(over);
    weapon->SetEnabled(false);
    EXPECT_EQ(Camera::current(), over);  // not the current one: nothing changes
    over->SetEnabled(false);
    // The weapon camera is disabled as well by now, so the view falls to the only one left instead
    // of the one with the highest depth.
    EXPECT_EQ(Camera::current(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::current(), nullptr);
}

TEST_F(CameraTest, RendererVisibilityFollowsFrustumLayerAndSwitches) {
    auto* go = GameObject::Create("Box");
    auto* r = go->AddComponent<MeshRenderer>();
    // Placed along the camera's own forward direction, so the box is in the centre of view
    // whatever the rotation. No Tick is needed between the changes below: visibility answers for
    // the present state.
    go->transform()->SetPosition(cam->transform()->position() + cam->transform()->forward() * 10);
    EXPECT_TRUE(r->isVisible());
    go->SetLayer(8);
    // Clears only bit 8 of the mask, the box's layer; -1 below sets every bit again.
    cam->cullingMask = ~(1 << 8);
    EXPECT_FALSE(r->isVisible());
    cam->cullingMask = -1;
    go->transform()->SetPosition(cam->transform()->position() - cam->transform()->forward() * 10);
    EXPECT_FALSE(r->isVisible());  // behind
    // Back in view before the next switch is tried, so each false result has a single cause.
    go->transform()->SetPosition(cam->transform()->position() + cam->transform()->forward() * 10);
    r->SetEnabled(false);
    EXPECT_FALSE(r->isVisible());
    r->SetEnabled(true);
    cam->farClipPlane = 5;
    EXPECT_FALSE(r->isVisible());  // beyond the far plane
}
