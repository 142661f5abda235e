#pragma once
// A camera: projection settings, viewport, target and the conversions between
// world, viewport and screen space. The camera looks along its transform's
// forward (+Z); screen and viewport y grow upwards from the bottom-left.
// Viewport and screen points carry in z the distance in front of the camera.

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };

// Extra textures a camera renders for effects (flags).
namespace DepthTextureMode {
inline constexpr int None = 0;
inline constexpr int Depth = 1;
inline constexpr int DepthNormals = 2;
inline constexpr int MotionVectors = 4;
}  // namespace DepthTextureMode

class Camera : public Behaviour {
public:
    // The enabled camera tagged "MainCamera" that was enabled last, or none.
    static Camera* main();
    // The camera rendering now; outside rendering, the camera set up as current
    // since, else the last camera rendered in the latest render pass (so the GUI
    // pass sees it); none before any. A current camera that is disabled gives
    // way to the camera that renders last now.
    static Camera* current();
    // Makes the camera the current one outside rendering, until the next
    // camera renders (a camera taking over the view, before its first frame).
    static void SetupCurrent(Camera* camera);
    // Enabled cameras of active objects, in rendering order (depth).
    static std::vector<Camera*> allCameras();
    static int allCamerasCount();

    // Settings ----------------------------------------------------------------------------
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the vertical size in world units
    float depth = 0.0f;
    int cullingMask = -1;  // every layer
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19215687f, 0.3019608f, 0.4745098f, 0.0f};
    bool allowHDR = true;
    bool allowMSAA = true;
    bool useOcclusionCulling = true;
    int targetDisplay = 0;
    int depthTextureMode = DepthTextureMode::None;

    // Normalised viewport rectangle on the target.
    const Rect& rect() const { return rect_; }
    void SetRect(const Rect& r) { rect_ = r; }
    Rect pixelRect() const;
    void SetPixelRect(const Rect& r);
    int pixelWidth() const;
    int pixelHeight() const;
    // Width over height: the viewport's unless set.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0.0f; }

    const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { targetTexture_ = std::move(texture); }

    bool CullsLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }

    // Conversions --------------------------------------------------------------------------
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    // From the near plane through the point.
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    // The six planes bounding what the camera sees (normals inwards): left,
    // right, bottom, top, near, far.
    std::vector<Plane> FrustumPlanes() const;
    bool IsVisible(const Bounds& bounds) const;

    // Rendering ----------------------------------------------------------------------------
    // Renders now (the clear of its target), outside the frame's render pass.
    void Render();
    int renderCount() const { return renderCount_; }
    std::int64_t lastRenderedFrame() const { return lastRenderedFrame_; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderService;
    int TargetWidth() const;
    int TargetHeight() const;
    void RenderNow();

    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    float aspect_ = 0.0f;
    std::shared_ptr<RenderTexture> targetTexture_;
    int renderCount_ = 0;
    std::int64_t lastRenderedFrame_ = -1;
};

// Frustum tests in the style of the engine's geometry helpers.
struct GeometryUtility {
    static std::vector<Plane> CalculateFrustumPlanes(const Camera& camera) { return camera.FrustumPlanes(); }
    // False when the box lies fully outside one plane.
    static bool TestPlanesAABB(const std::vector<Plane>& planes, const Bounds& bounds);
};

}  // namespace engine
