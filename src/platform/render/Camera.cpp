/*
 * Converts points between world, viewport and pixel space, and derives the matrices and frustum
 * planes of the view. Pixel conversions go through the viewport stage, which in turn goes through
 * camera-local space. Nothing derived is cached: each call reads the transform, target size and
 * settings again. Cameras register with RenderService while enabled; the static lookups query it,
 * and Render hands it the work.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderTexture.h"

namespace engine {

namespace {

constexpr float kMinDepth = 1e-6f;

// Keeps a divisor at least 1e-6 away from zero on its own side: -1e-9 becomes -1e-6, and 0 becomes
// 1e-6.
float SafeDepth(float z) {
    if (std::fabs(z) >= kMinDepth) return z;
    return z < 0.0f ? -kMinDepth : kMinDepth;
}

}  // namespace

Camera* Camera::main() {
    RenderService* s = RenderService::Find();
    if (!s) return nullptr;
    const std::vector<Camera*>& cameras = s->cameras();
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it)
        if ((*it)->CompareTag("MainCamera")) return *it;
    return nullptr;
}

Camera* Camera::current() {
    RenderService* s = RenderService::Find();
    return s ? s->currentCamera() : nullptr;
}

void Camera::SetupCurrent(Camera* camera) {
    if (RenderService* s = RenderService::Find()) s->SetCurrentCamera(camera);
}

std::vector<Camera*> Camera::allCameras() {
    RenderService* s = RenderService::Find();
    return s ? s->SortedCameras() : std::vector<Camera*>{};
}

int Camera::allCamerasCount() {
    RenderService* s = RenderService::Find();
    return s ? static_cast<int>(s->cameras().size()) : 0;
}

void Camera::OnEnable() { RenderService::Get().AddCamera(this); }

void Camera::OnDisable() {
    if (RenderService* s = RenderService::Find()) s->RemoveCamera(this);
}

int Camera::TargetWidth() const {
    return targetTexture_ ? targetTexture_->width() : Screen::width();
}

int Camera::TargetHeight() const {
    return targetTexture_ ? targetTexture_->height() : Screen::height();
}

Rect Camera::pixelRect() const {
    const float w = static_cast<float>(TargetWidth());
    const float h = static_cast<float>(TargetHeight());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

// Stored as fractions of the present target, so the pixel size follows later target changes: on
// 1920x1080, {960, 0, 960, 1080} becomes {0.5, 0, 0.5, 1}. A target without area leaves the old
// rectangle.
void Camera::SetPixelRect(const Rect& r) {
    const float w = static_cast<float>(TargetWidth());
    const float h = static_cast<float>(TargetHeight());
    if (w <= 0.0f || h <= 0.0f) return;
    rect_ = {r.x / w, r.y / h, r.width / w, r.height / h};
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
    // Zero or below means unset, which is why ResetAspect stores 0. A viewport with no height
    // gives 1 instead of dividing by zero.
    if (aspect_ > 0.0f) return aspect_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform* t = transform();
    // Only position and rotation are undone, so scale on the transform does not alter the view.
    const Vector3 local = Quaternion::Inverse(t->rotation()) * (world - t->position());
    if (orthographic) {
        const float halfH = orthographicSize;
        const float halfW = halfH * aspect();
        return {0.5f + local.x / (2.0f * halfW), 0.5f + local.y / (2.0f * halfH), local.z};
    }
    const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The guarded depth is only a divisor; the returned z stays the true one. Points behind the
    // camera come out mirrored with negative z, so check z before using x and y. At 60 degrees
    // tanHalf is about 0.577: with z 10, local.y 5.77 gives 0.5 + 5.77 / 11.55, about 1, the top
    // edge.
    const float z = SafeDepth(local.z);
    return {0.5f + local.x / (2.0f * z * tanHalf * aspect()), 0.5f + local.y / (2.0f * z * tanHalf), local.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    const Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    const Rect r = pixelRect();
    return {r.width != 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (s.y - r.y) / r.height : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& v) const {
    const Transform* t = transform();
    Vector3 local;
    if (orthographic) {
        const float halfH = orthographicSize;
        const float halfW = halfH * aspect();
        local = {(v.x - 0.5f) * 2.0f * halfW, (v.y - 0.5f) * 2.0f * halfH, v.z};
    } else {
        const float tanHalf = std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
        // Multiplying by v.z undoes the division in WorldToViewportPoint; at z 0 every viewport
        // point collapses onto the camera position.
        local = {(v.x - 0.5f) * 2.0f * v.z * tanHalf * aspect(), (v.y - 0.5f) * 2.0f * v.z * tanHalf, v.z};
    }
    return t->position() + t->rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& v) const {
    const Vector3 onNear = ViewportToWorldPoint({v.x, v.y, nearClipPlane});
    if (orthographic) return Ray(onNear, transform()->forward());
    // Perspective rays spread from the camera position, so the direction needs a near plane away
    // from 0; orthographic rays all run along forward.
    return Ray(onNear, onNear - transform()->position());
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform* t = transform();
    // The z flip makes points ahead negative: one 10 units ahead gets z -10, unlike the positive z
    // of the viewport conversions.
    return Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
           Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::cameraToWorldMatrix() const { return worldToCameraMatrix().inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float halfW = orthographicSize * aspect();
        return Matrix4x4::Ortho(-halfW, halfW, -orthographicSize, orthographicSize, nearClipPlane, farClipPlane);
    }
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

std::vector<Plane> Camera::FrustumPlanes() const {
    // Corners of the near and far rectangles: bottom-left, bottom-right, top-right, top-left.
    auto corner = [&](float vx, float vy, float d) { return ViewportToWorldPoint({vx, vy, d}); };
    const float n = nearClipPlane, f = farClipPlane;
    const Vector3 n0 = corner(0, 0, n), n1 = corner(1, 0, n), n3 = corner(0, 1, n);
    const Vector3 f0 = corner(0, 0, f), f1 = corner(1, 0, f), f2 = corner(1, 1, f), f3 = corner(0, 1, f);
    const Vector3 fwd = transform()->forward();
    const Vector3 inside = corner(0.5f, 0.5f, (n + f) * 0.5f);
    // Turns a plane until the middle of the view is on its positive side, so the corner order
    // given to Plane does not matter. Near and far take their normals from forward and need no
    // turn.
    auto facing = [&](Plane p) {
        if (p.GetDistanceToPoint(inside) < 0.0f) p.Flip();
        return p;
    };
    return {facing(Plane(n0, f0, f3)), facing(Plane(n1, f2, f1)), facing(Plane(n0, n1, f1)),
            facing(Plane(n3, f3, f2)), Plane(fwd, n0), Plane(-fwd, f0)};
}

bool Camera::IsVisible(const Bounds& bounds) const { return GeometryUtility::TestPlanesAABB(FrustumPlanes(), bounds); }

bool GeometryUtility::TestPlanesAABB(const std::vector<Plane>& planes, const Bounds& bounds) {
    for (const Plane& p : planes) {
        // The box corner furthest along the plane normal.
        const Vector3 c = bounds.center, e = bounds.extents;
        const Vector3 far{c.x + (p.normal.x >= 0 ? e.x : -e.x), c.y + (p.normal.y >= 0 ? e.y : -e.y),
                          c.z + (p.normal.z >= 0 ? e.z : -e.z)};
        // If even this corner is behind the plane, the whole box is. A box touching a plane
        // passes, and so can one just outside a frustum edge that no single plane excludes.
        if (p.GetDistanceToPoint(far) < 0.0f) return false;
    }
    return true;
}

void Camera::Render() {
    RenderService& s = RenderService::Get();
    s.RenderCamera(*this);
}

// Bookkeeping only, no drawing. Without a current engine the count still rises but the frame
// number keeps its last value.
void Camera::RenderNow() {
    ++renderCount_;
    if (Engine* e = Engine::TryCurrent()) lastRenderedFrame_ = e->time().frameCount;
}

}  // namespace engine
