/*
 * Draws a frame into screen_ and the cameras' render textures. CollectScene first reduces the
 * scene to mesh items, canvases and one light. Then each camera clears its rectangle and draws
 * opaque meshes, effects, transparent meshes and world canvases, and last the immediate GUI,
 * screen canvases and cursor go over the screen. Meshes are drawn instanced with the lit shader,
 * while flat shapes and text go through batch_. The batch draws with the GL state in force when it
 * is flushed, so a flush has to come before a change of stencil, mask or blend state.
 */
#include "platform/render/gpu/GpuRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/gui/GUIService.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderService.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture2D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/text/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/MeshModifier.h"
#include "platform/ui/Text.h"

namespace engine::gpu {

namespace {

// The object matrix comes per instance as four columns at locations 4 to 7, with colour at 8 and
// emission at 9, so one call can draw many copies of a mesh. These locations must agree with
// InstanceData and with the vertex arrays set up for the meshes.
const char* kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iEmission;
uniform mat4 uViewProj;
uniform vec4 uTexST;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vEmission;
out vec3 vWorld;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = mat3(m) * aNormal;
    vUv = aUv * uTexST.xy + uTexST.zw;
    vColor = aColor * iColor;
    vEmission = iEmission.rgb;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFragment = R"(#version 330 core
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vEmission;
in vec3 vWorld;
uniform sampler2D uTex;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uFogMode;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
uniform vec3 uEye;
out vec4 fragColor;
void main() {
    vec4 base = texture(uTex, vUv) * vColor;
    vec3 rgb = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        float d = max(dot(n, -uLightDir), 0.0);
        rgb = base.rgb * (uAmbient + uLightColor * d);
    }
    rgb += vEmission;
    if (uFogMode != 0) {
        float dist = length(vWorld - uEye);
        float f = 1.0;
        if (uFogMode == 1) f = clamp((uFogParams.z - dist) / max(uFogParams.z - uFogParams.y, 0.0001), 0.0, 1.0);
        else if (uFogMode == 2) f = exp(-uFogParams.x * dist);
        else f = exp(-(uFogParams.x * dist) * (uFogParams.x * dist));
        rgb = mix(uFogColor, rgb, f);
    }
    fragColor = vec4(rgb, base.a);
}
)";

// Makes one triangle from the vertex number alone, with corners (-1, -1), (3, -1) and (-1, 3). It
// covers the whole viewport without a vertex buffer.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Takes the pixel back to a near and a far world point and uses the direction between them. The
// root makes the sky leave the horizon colour quickly: a height of 0.25 is already half zenith
// colour. Below the horizon the ground colour is complete from -0.25 down.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    vec3 c = dir.y >= 0.0 ? mix(uHorizon, uZenith, sqrt(dir.y)) : mix(uHorizon, uGround, min(1.0, -dir.y * 4.0));
    fragColor = vec4(c, 1.0);
}
)";

// Queues above this value are drawn blended, back to front; 2500 itself still counts as opaque.
// The two defaults of QueueOf, 2000 and 3000, lie on either side.
constexpr int kTransparentQueue = 2500;

// GL_FALSE means the floats are taken as they come, column by column, so the index operator of the
// matrix has to run in that order too.
void Upload(GLint location, const Matrix4x4& m) {
    float f[16];
    for (int i = 0; i < 16; ++i) f[i] = m[i];
    glUniformMatrix4fv(location, 1, GL_FALSE, f);
}

// A queue set on the material wins, and a negative one means it is derived from the shader name.
// The rfind test at 0 asks for a prefix: "UI/Default" gives 3000, while a name with "UI" further
// in does not match by that test. With no match in the name, a _Mode of 2 or more also makes the
// material transparent.
int QueueOf(const Material* m) {
    if (!m) return 2000;
    if (m->renderQueue >= 0) return m->renderQueue;
    const std::string& s = m->shader();
    if (s.find("Transparent") != std::string::npos || s.find("Fade") != std::string::npos ||
        s.find("Particles") != std::string::npos || s.find("Sprites") != std::string::npos ||
        s.rfind("UI", 0) == 0 || m->GetFloat("_Mode") >= 2.0f)
        return 3000;
    return 2000;
}

// Lighting and queue are decided separately: a material whose shader is "Unlit/Color" skips the
// light but, with no queue of its own, stays in the opaque pass. An object without a material is
// lit.
bool IsUnlit(const Material* m) {
    if (!m) return false;
    const std::string& s = m->shader();
    return s.rfind("Unlit", 0) == 0 || s.rfind("UI", 0) == 0 || s.find("Sprites") != std::string::npos ||
           s.find("Particles") != std::string::npos;
}

// White is the neutral value for the products this colour goes into, so a missing material or
// property leaves the other colour unchanged.
Color ColorOf(const Material* m) {
    if (!m) return Color::white();
    return m->HasProperty("_Color") ? m->GetColor("_Color") : Color::white();
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Geometry of a collider's primitive in its object's space.
struct PrimitiveShape {
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 local = Matrix4x4::identity();
};

// Meshes built from collider triangle lists, kept while their source lives.
thread_local std::map<const PhysicsMesh*, std::pair<std::weak_ptr<const PhysicsMesh>, std::shared_ptr<const Mesh>>> tColliderMeshes;

// The address alone is not a sure key, since a new mesh may be allocated where a freed one was.
// Comparing the locked weak pointer with the source catches that, and the entry is then built
// again and overwritten. The weak pointer also keeps the cache from holding the physics mesh
// alive.
std::shared_ptr<const Mesh> ColliderMesh(const std::shared_ptr<const PhysicsMesh>& source) {
    auto it = tColliderMeshes.find(source.get());
    if (it != tColliderMeshes.end() && it->second.first.lock() == source) return it->second.second;
    auto mesh = Mesh::Create("Collider mesh");
    mesh->vertices = source->vertices;
    for (int i : source->triangles)
        mesh->triangles.push_back(i >= 0 ? static_cast<std::uint32_t>(i) : 0xffffffffu);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    tColliderMeshes[source.get()] = {source, mesh};
    return mesh;
}

// What a renderer draws: a skinned renderer its own mesh (nothing without one);
// a mesh renderer its filter's mesh, else its collider's primitive, else a box
// of its local bounds.
PrimitiveShape ShapeOf(const Renderer& r) {
    PrimitiveShape s;
    if (const auto* skinned = ComponentCast<const SkinnedMeshRenderer>(&r)) {
        s.mesh = skinned->sharedMesh();
        return s;
    }
    if (const auto* filter = r.gameObject()->GetComponent<MeshFilter>(); filter && filter->sharedMesh()) {
        s.mesh = filter->sharedMesh();
        return s;
    }
    if (const auto* collider = r.gameObject()->GetComponent<Collider>()) {
        const ShapeDesc d = collider->Describe();
        switch (d.type) {
            case ShapeType::Box:
                s.mesh = Mesh::Primitive(PrimitiveType::Cube);
                // Read from right to left: the unit cube is scaled to the box size first and then
                // moved to its centre. The other way round the centre would be scaled as well.
                s.local = Matrix4x4::Translate(d.center) * Matrix4x4::Scale(d.size);
                return s;
            case ShapeType::Sphere:
                s.mesh = Mesh::Primitive(PrimitiveType::Sphere);
                // The factor 2 turns a radius into a diameter, as the primitive is one unit
                // across: radius 1.5 gives a scale of 3.
                s.local = Matrix4x4::Translate(d.center) * Matrix4x4::Scale(Vector3::one() * (2.0f * d.radius));
                return s;
            case ShapeType::Capsule: {
                s.mesh = Mesh::Primitive(PrimitiveType::Capsule);
                // The capsule primitive stands along y, so direction 1 needs no turn, 0 lays it
                // along x and 2 along z.
                Quaternion turn = Quaternion::identity();
                if (d.direction == 0) turn = Quaternion::Euler(0, 0, 90);
                if (d.direction == 2) turn = Quaternion::Euler(90, 0, 0);
                // A capsule cannot be shorter than its two end caps, so the height is raised to
                // the diameter if needed. The primitive is 2 high and 1 wide, hence the half:
                // height 3 and radius 0.5 give the scale (1, 1.5, 1).
                const float h = std::max(d.height, 2.0f * d.radius);
                s.local = Matrix4x4::Translate(d.center) * Matrix4x4::Rotate(turn) *
                          Matrix4x4::Scale({2.0f * d.radius, h * 0.5f, 2.0f * d.radius});
                return s;
            }
            case ShapeType::Mesh:
                if (d.mesh) {
                    s.mesh = ColliderMesh(d.mesh);
                    return s;
                }
                // A mesh collider without a mesh ends up at the box of the local bounds below.
                break;
        }
    }
    const Bounds b = r.localBounds();
    s.mesh = Mesh::Primitive(PrimitiveType::Cube);
    s.local = Matrix4x4::Translate(b.center) * Matrix4x4::Scale(b.size());
    return s;
}

// Whether a canvas is drawn as a pass of its own: a root, or a nested canvas
// that overrides its root's sorting order.
bool DrawnApart(const ui::Canvas& canvas) { return canvas.overrideSorting || canvas.isRootCanvas(); }

// Lines, trails and sprites are drawn by DrawEffects. Without this test CollectScene would give
// them a shape too, and they would also appear as the box that ShapeOf falls back to.
bool UsesMeshPath(const Renderer& r) {
    return ComponentCast<const LineRenderer>(&r) == nullptr && ComponentCast<const TrailRenderer>(&r) == nullptr &&
           ComponentCast<const SpriteRenderer>(&r) == nullptr;
}

}  // namespace

// One mesh to draw, gathered once per frame and shared by all cameras. The renderer is a plain
// pointer, so an item must not be used after its object is gone. The distance belongs to the
// camera being drawn and is overwritten by the next one.
struct GpuRenderer::DrawItem {
    Renderer* renderer = nullptr;
    std::shared_ptr<const Mesh> mesh;
    Matrix4x4 model;
    Bounds bounds;
    int layer = 0;
    Color color = Color::white();
    Color emission = Color::black();
    std::shared_ptr<Texture> texture;
    Vector4 texST{1, 1, 0, 0};
    bool unlit = false;
    int queue = 2000;
    float distance = 0;
};

// Where a canvas' rectangles land: the projection and the drawing state.
struct GpuRenderer::UiSpace {
    Matrix4x4 mvp;
    bool world = false;
    float pixelsPerUnit = 1;  // screen pixels per canvas unit, for glyph sizes
};

GpuRenderer::GpuRenderer() {
    valid_ = batch_.Init();
    // Build stands to the left of valid_ so that it runs even after an earlier step has failed;
    // one bad shader does not hide the errors of the next.
    valid_ = lit_.Build("Standard", kLitVertex, kLitFragment) && valid_;
    valid_ = sky_.Build("Skybox", kSkyVertex, kSkyFragment) && valid_;
    // Stays empty. The core profile refuses to draw without a bound vertex array, even when the
    // shader reads no attributes.
    glGenVertexArrays(1, &skyVao_);
    // A soft round spot for particles without a texture.
    constexpr int kSpot = 32;
    std::vector<unsigned char> spot(kSpot * kSpot * 4);
    for (int y = 0; y < kSpot; ++y)
        for (int x = 0; x < kSpot; ++x) {
            // Maps the texel's centre to the range -1 to 1: x 0 gives -0.96875 and x 16 gives
            // 0.03125. Alpha falls evenly with the distance from the middle, from 243 in the four
            // central texels to 0 at the rim, and the clamp keeps the corners, which lie beyond
            // distance 1, at 0.
            const float dx = (static_cast<float>(x) + 0.5f) / kSpot * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSpot * 2.0f - 1.0f;
            const float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            unsigned char* p = &spot[static_cast<std::size_t>(y * kSpot + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(a * 255.0f);
        }
    glGenTextures(1, &particleTexture_);
    glBindTexture(GL_TEXTURE_2D, particleTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSpot, kSpot, 0, GL_RGBA, GL_UNSIGNED_BYTE, spot.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GpuRenderer::~GpuRenderer() {
    DestroyTarget(screen_);
    glDeleteVertexArrays(1, &skyVao_);
    glDeleteTextures(1, &particleTexture_);
}

namespace {

// Puts each parent's name in front while walking up: Hand below Arm below Body gives
// "Body/Arm/Hand".
std::string PathOf(GameObject& go) {
    std::string path = go.name();
    for (Transform* t = go.transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

}  // namespace

void GpuRenderer::DrawFrame(Engine& engine, int screenWidth, int screenHeight) {
    // Reset before the validity check, so a renderer that cannot draw reports zero work and not
    // the numbers of an earlier frame.
    stats_ = FrameStats{};
    reports_.clear();
    batch_.ResetCounters();
    if (!valid_) return;
    // A window of size 0 still gets a target of one pixel, and a huge one stays within what the
    // GPU can allocate.
    screenWidth = std::clamp(screenWidth, 1, resources_.maxTextureSize());
    screenHeight = std::clamp(screenHeight, 1, resources_.maxTextureSize());
    if (screen_.width != screenWidth || screen_.height != screenHeight) {
        DestroyTarget(screen_);
        if (!CreateTarget(screen_, screenWidth, screenHeight)) return;
    }
    resources_.Collect();
    // Has to come before the cameras, which each filter these same lists by layer and by view.
    CollectScene(engine);

    // The screen shows black where no camera draws.
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    // The scissor rectangle also limits glClear; left on, it would leave old pixels outside it.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (RenderService* rs = engine.FindService<RenderService>())
        for (Camera* camera : rs->SortedCameras()) DrawCamera(*camera);

    // The immediate GUI (marks over the world: name plates, pings), then the screen-space canvases
    // over it, lowest sorting order first, so interface panels cover the marks.
    glBindFramebuffer(GL_FRAMEBUFFER, screen_.fbo);
    glViewport(0, 0, screen_.width, screen_.height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    // From here on the order of drawing alone decides what covers what.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Alpha uses its own factors so that an opaque target stays opaque: drawing alpha 0.5 over 1
    // gives 0.5 + 1 * 0.5 = 1, whereas the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::vector<ui::Canvas*> screenCanvases;
    for (ui::Canvas* c : canvases_)
        if (c->isScreenSpace()) screenCanvases.push_back(c);
    // Being stable, the sort leaves canvases of equal order as the scene walk found them, so they
    // do not swap places from frame to frame.
    std::stable_sort(screenCanvases.begin(), screenCanvases.end(), [](ui::Canvas* a, ui::Canvas* b) {
        return a->effectiveSortingOrder() < b->effectiveSortingOrder();
    });
    // One unit is one pixel, with the origin at the bottom left. The deep range leaves room for
    // interface elements moved or turned out of the plane, which a narrow one would clip.
    const Matrix4x4 screenOrtho = Matrix4x4::Ortho(0, static_cast<float>(screen_.width), 0,
                                                   static_cast<float>(screen_.height), -10000.0f, 10000.0f);
    DrawGUI(engine, screen_.width, screen_.height);
    batch_.Flush();
    for (ui::Canvas* c : screenCanvases) DrawCanvas(*c, screenOrtho);
    batch_.Flush();
    DrawSoftwareCursor(screen_.width, screen_.height);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The batch counts its own calls since ResetCounters, while mesh and sky draws were added
    // directly; only now is the batch's count complete.
    stats_.drawCalls += batch_.drawCalls();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Rebuilds the lists from nothing, since they hold plain pointers to scene objects that may be
// gone by the next frame. The first enabled directional light found lights the whole frame, and
// further lights have no effect.
void GpuRenderer::CollectScene(Engine& engine) {
    items_.clear();
    canvases_.clear();
    lightFound_ = false;
    engine.ForEachObject(
        [&](GameObject& go) {
            for (Renderer* r : go.GetComponents<Renderer>()) {
                // A shadow-only renderer shows in shadows alone, and nothing draws shadows.
                if (!r->enabled() || r->forceRenderingOff || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly ||
                    !UsesMeshPath(*r))
                    continue;
                const PrimitiveShape shape = ShapeOf(*r);
                if (!shape.mesh) continue;
                DrawItem item;
                item.renderer = r;
                item.mesh = shape.mesh;
                // The shape's own matrix applies first and fits the primitive into the object's
                // space, then the object's matrix takes it into the world.
                item.model = go.transform()->localToWorldMatrix() * shape.local;
                item.layer = go.layer();
                // World box of the drawn geometry.
                const Bounds lb = shape.mesh->bounds();
                Vector3 lo, hi;
                // The bits of i choose a corner: 5 is max x, min y, max z. All eight are needed
                // because a turned box grows: a unit cube turned 45 degrees about y is 1.41 wide,
                // which its min and max corners alone would not show. The first corner starts both
                // limits, so the origin is not included by accident.
                for (int i = 0; i < 8; ++i) {
                    const Vector3 corner{(i & 1) ? lb.max().x : lb.min().x, (i & 2) ? lb.max().y : lb.min().y,
                                         (i & 4) ? lb.max().z : lb.min().z};
                    const Vector3 w = item.model.MultiplyPoint3x4(corner);
                    lo = i == 0 ? w : Vector3::Min(lo, w);
                    hi = i == 0 ? w : Vector3::Max(hi, w);
                }
                item.bounds.SetMinMax(lo, hi);
                const std::shared_ptr<Material> m = r->sharedMaterial();
                item.color = ColorOf(m.get());
                // Without the property the emission stays black and adds nothing.
                if (m && m->HasProperty("_EmissionColor")) item.emission = m->GetColor("_EmissionColor");
                if (m) {
                    item.texture = m->mainTexture();
                    const Vector2 sc = m->mainTextureScale(), off = m->mainTextureOffset();
                    // Scale goes in xy and offset in zw, as the vertex shader reads them: scale 2
                    // and offset 0.5 turn u 0.25 into 1.0.
                    item.texST = {sc.x, sc.y, off.x, off.y};
                }
                item.unlit = IsUnlit(m.get());
                item.queue = QueueOf(m.get());
                items_.push_back(std::move(item));
            }
            if (!lightFound_)
                if (Light* light = go.GetComponent<Light>(); light && light->enabled() && light->type == LightType::Directional) {
                    lightFound_ = true;
                    // This is the way the light travels; the fragment shader negates it to get the
                    // direction towards the light.
                    lightDir_ = light->transform()->forward().normalized();
                    lightColor_ = light->color * light->intensity;
                }
            // Root canvases and nested ones sorting on their own order draw apart, by order.
            if (ui::Canvas* canvas = go.GetComponent<ui::Canvas>(); canvas && canvas->enabled() && DrawnApart(*canvas))
                canvases_.push_back(canvas);
            return true;
        },
        false);
    if (!lightFound_) {
        // A scene without a directional light is lit from above, so its shapes read.
        lightDir_ = Vector3(0.3f, -1.0f, 0.45f).normalized();
        lightColor_ = Color(0.8f, 0.8f, 0.8f, 1.0f);
    }
}

// Expects DrawCamera to have bound the target, set the scissor and opened the write masks. glClear
// obeys both, which is how a camera covering part of the screen leaves the rest alone.
void GpuRenderer::ClearCamera(Camera& camera, const Matrix4x4& viewProj) {
    switch (camera.clearFlags) {
        case CameraClearFlags::SolidColor: {
            const Color& c = camera.backgroundColor;
            // Alpha is written as 1 whatever the background colour says, so the cleared area is
            // opaque.
            glClearColor(c.r, c.g, c.b, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        }
        case CameraClearFlags::Skybox: {
            // Colour needs no clear here, since the sky triangle paints every pixel of the
            // camera's rectangle.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            if (!sky_.valid()) break;
            const RenderSettingsState& s = RenderSettings::Get();
            sky_.Use();
            Upload(sky_.Uniform("uInvViewProj"), viewProj.inverse());
            glUniform3f(sky_.Uniform("uHorizon"), s.skyHorizonColor.r, s.skyHorizonColor.g, s.skyHorizonColor.b);
            glUniform3f(sky_.Uniform("uZenith"), s.skyZenithColor.r, s.skyZenithColor.g, s.skyZenithColor.b);
            glUniform3f(sky_.Uniform("uGround"), s.groundColor.r, s.groundColor.g, s.groundColor.b);
            glDisable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glBindVertexArray(skyVao_);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            glBindVertexArray(0);
            // The opaque meshes that follow write depth and do not set the mask themselves, so it
            // must be on again here.
            glDepthMask(GL_TRUE);
            ++stats_.drawCalls;
            break;
        }
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
}

void GpuRenderer::DrawCamera(Camera& camera) {
    if (!camera.enabled() || !camera.gameObject()->activeInHierarchy()) return;
    GpuTarget* target = &screen_;
    if (const auto& rt = camera.targetTexture()) {
        // A camera whose render texture has no target is skipped altogether; it does not draw to
        // the screen instead.
        target = resources_.Target(rt);
        if (!target) return;
    }
    const Rect r = camera.pixelRect();
    // Only the scissor is cut to the target; the viewport below keeps the full rectangle so the
    // picture is not squeezed. At x -100 and width 400, the viewport runs from -100 to 300 and the
    // scissor from 0 to 300. If nothing is left the camera is not drawn.
    const int x0 = std::clamp(static_cast<int>(std::lround(r.x)), 0, target->width);
    const int y0 = std::clamp(static_cast<int>(std::lround(r.y)), 0, target->height);
    const int x1 = std::clamp(static_cast<int>(std::lround(r.x + r.width)), 0, target->width);
    const int y1 = std::clamp(static_cast<int>(std::lround(r.y + r.height)), 0, target->height);
    if (x1 <= x0 || y1 <= y0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, target->fbo);
    glViewport(static_cast<int>(std::lround(r.x)), static_cast<int>(std::lround(r.y)),
               static_cast<int>(std::lround(r.width)), static_cast<int>(std::lround(r.height)));
    glEnable(GL_SCISSOR_TEST);
    glScissor(x0, y0, x1 - x0, y1 - y0);
    // An earlier pass may have left these masks closed, and glClear would then skip the closed
    // buffers.
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);

    const Matrix4x4 viewProj = camera.projectionMatrix() * camera.worldToCameraMatrix();
    ClearCamera(camera, viewProj);
    ++stats_.camerasDrawn;
    if (reporting_) {
        CameraReport report;
        report.camera = PathOf(*camera.gameObject());
        report.depth = camera.depth;
        report.target = camera.targetTexture() ? "texture '" + camera.targetTexture()->name() + "'" : "screen";
        report.x = static_cast<int>(std::lround(r.x));
        report.y = static_cast<int>(std::lround(r.y));
        report.width = static_cast<int>(std::lround(r.width));
        report.height = static_cast<int>(std::lround(r.height));
        report.cullingMask = camera.cullingMask;
        report.clearFlags = static_cast<int>(camera.clearFlags);
        // Stored before anything is drawn, because DrawEffects adds its lines to the last report
        // and the mesh counts below go there too.
        reports_.push_back(std::move(report));
    }

    const std::vector<Plane> planes = camera.FrustumPlanes();
    const Vector3 eye = camera.transform()->position();
    const Vector3 forward = camera.transform()->forward();
    std::vector<const DrawItem*> opaque, transparent;
    for (DrawItem& item : items_) {
        if (!camera.CullsLayer(item.layer)) continue;
        if (!GeometryUtility::TestPlanesAABB(planes, item.bounds)) continue;
        // Depth along the view direction, not straight distance, so objects side by side on a
        // plane facing the camera compare as equal. DrawMeshes sorts the transparent list by it.
        item.distance = Vector3::Dot(item.bounds.center - eye, forward);
        (item.queue > kTransparentQueue ? transparent : opaque).push_back(&item);
    }
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // The counter runs on over all cameras; the difference at the end is this camera's share.
    const int meshesBefore = stats_.meshesDrawn;
    DrawMeshes(opaque, viewProj, eye, false);

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on while writing is off: opaque meshes still hide what lies behind
    // them, but blended surfaces do not block each other.
    glDepthMask(GL_FALSE);
    DrawEffects(camera, viewProj);
    DrawMeshes(transparent, viewProj, eye, true);

    // World-space canvases on the camera's layers.
    for (ui::Canvas* c : canvases_)
        if (!c->isScreenSpace() && camera.CullsLayer(c->gameObject()->layer())) DrawCanvas(*c, viewProj);
    batch_.Flush();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    // Lets GpuRenderService::ReadTexturePixel accept this target.
    target->drawn = true;

    if (reporting_) {
        CameraReport& report = reports_.back();
        report.meshesDrawn = stats_.meshesDrawn - meshesBefore;
        // Names the drawn objects whose world box holds the camera's eye, that is, those the
        // camera may be inside of.
        for (const auto* list : {&opaque, &transparent})
            for (const DrawItem* item : *list)
                if (item->bounds.Contains(eye))
                    report.around.push_back(PathOf(*item->renderer->gameObject()) + " (layer " + std::to_string(item->layer) + ")");
    }
}

// glUniform calls act on the program in use, so lit_.Use() must come first. Fog mode 0 switches
// fog off in the shader, and the three fog parameters go in the order density, start, end.
void GpuRenderer::SetLitUniforms(const Vector3& eye) {
    const RenderSettingsState& s = RenderSettings::Get();
    glUniform3f(lit_.Uniform("uLightDir"), lightDir_.x, lightDir_.y, lightDir_.z);
    glUniform3f(lit_.Uniform("uLightColor"), lightColor_.r, lightColor_.g, lightColor_.b);
    glUniform3f(lit_.Uniform("uAmbient"), s.ambientLight.r, s.ambientLight.g, s.ambientLight.b);
    glUniform1i(lit_.Uniform("uFogMode"), s.fog ? static_cast<int>(s.fogMode) : 0);
    glUniform3f(lit_.Uniform("uFogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b);
    glUniform3f(lit_.Uniform("uFogParams"), s.fogDensity, s.fogStartDistance, s.fogEndDistance);
    glUniform3f(lit_.Uniform("uEye"), eye.x, eye.y, eye.z);
    glUniform1i(lit_.Uniform("uTex"), 0);
}

// Draws runs of neighbouring items with equal keys as one instanced call. Opaque items are sorted
// to make these runs long, transparent ones to blend correctly.
void GpuRenderer::DrawMeshes(std::vector<const DrawItem*>& items, const Matrix4x4& viewProj, const Vector3& eye,
                             bool transparent) {
    if (items.empty() || !lit_.valid()) return;
    // Shapes still waiting in the batch belong before these meshes and would otherwise be drawn
    // after them.
    batch_.Flush();
    // Holds what is set once per draw call: mesh, texture, lighting switch and texture transform,
    // with the queue in front. Matrix, colour and emission are left out because each instance
    // carries its own. A new setting per draw call must be added here, or items that differ in it
    // would be merged.
    auto key = [](const DrawItem* d) {
        return std::make_tuple(d->queue, d->mesh.get(), d->texture.get(), d->unlit, d->texST.x, d->texST.y, d->texST.z, d->texST.w);
    };
    if (transparent) {
        // Lower queues first, and the farthest first within a queue, since blending needs what
        // lies behind to be there already: an item at distance 12 is drawn before one at 5.
        std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
            return a->queue != b->queue ? a->queue < b->queue : a->distance > b->distance;
        });
    } else {
        // Pointers are compared only to bring equal ones together, so the order between different
        // meshes means nothing.
        std::stable_sort(items.begin(), items.end(), [&](const DrawItem* a, const DrawItem* b) { return key(a) < key(b); });
    }
    lit_.Use();
    Upload(lit_.Uniform("uViewProj"), viewProj);
    SetLitUniforms(eye);
    glActiveTexture(GL_TEXTURE0);
    std::size_t i = 0;
    while (i < items.size()) {
        // Finds the end of the run that starts at i. Transparent items with the keys A, A, B, A
        // make three draws, because merging the last A with the others would break the order by
        // depth.
        std::size_t j = i + 1;
        while (j < items.size() && key(items[j]) == key(items[i])) ++j;
        const DrawItem& first = *items[i];
        const GpuMesh* mesh = resources_.Mesh(first.mesh);
        // A run whose mesh is not available is left out and not counted; the loop still moves on
        // to j.
        if (mesh) {
            instances_.clear();
            for (std::size_t k = i; k < j; ++k) {
                const DrawItem& d = *items[k];
                InstanceData inst{};
                for (int e = 0; e < 16; ++e) inst.model[e] = d.model[e];
                inst.color[0] = d.color.r;
                inst.color[1] = d.color.g;
                inst.color[2] = d.color.b;
                inst.color[3] = d.color.a;
                inst.emission[0] = d.emission.r;
                inst.emission[1] = d.emission.g;
                inst.emission[2] = d.emission.b;
                instances_.push_back(inst);
            }
            glBindTexture(GL_TEXTURE_2D, resources_.Texture(first.texture));
            glUniform1i(lit_.Uniform("uUnlit"), first.unlit ? 1 : 0);
            glUniform4f(lit_.Uniform("uTexST"), first.texST.x, first.texST.y, first.texST.z, first.texST.w);
            glBindBuffer(GL_ARRAY_BUFFER, resources_.instanceBuffer());
            // Replaces the buffer's whole content with this run, so instance 0 of each draw is at
            // its start. The data must be in place before the draw call below.
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(InstanceData)),
                         instances_.data(), GL_STREAM_DRAW);
            glBindVertexArray(mesh->vao);
            glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(instances_.size()));
            glBindVertexArray(0);
            ++stats_.drawCalls;
            stats_.meshesDrawn += static_cast<int>(j - i);
        }
        i = j;
    }
}

// Walks the scene again for what CollectScene left out, and draws it as quads in world space.
// Quads are drawn in the order of the scene walk and are not sorted by distance.
void GpuRenderer::DrawEffects(Camera& camera, const Matrix4x4& viewProj) {
    batch_.Begin(viewProj);
    const Vector3 right = camera.transform()->right(), up = camera.transform()->up();
    const Vector3 eye = camera.transform()->position();
    const Vector2 fullUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // A strip through points, turned to face the camera.
    auto strip = [&](const std::vector<Vector3>& pts, float w0, float w1, const Color& c0, const Color& c1) {
        // A single point has no segment, and for an empty list the size minus one would wrap
        // around to a huge number.
        if (pts.size() < 2) return;
        const float n = static_cast<float>(pts.size() - 1);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            // Width and colour follow the point's number, not the length covered. With five points
            // n is 4, so the second segment runs from 0.25 to 0.5; a width going from 1 to 0 is
            // 0.75 at its start and 0.5 at its end.
            const float t0 = static_cast<float>(i) / n, t1 = static_cast<float>(i + 1) / n;
            const Vector3 dir = pts[i + 1] - pts[i];
            // Two points in the same place give no direction to build a side from. The limit is a
            // squared length, so it stands for 0.000001 units.
            if (dir.sqrMagnitude() < 1e-12f) continue;
            // At right angles to both the segment and the line to the eye, which turns the flat
            // strip towards the camera.
            const Vector3 side = Vector3::Cross(dir, eye - pts[i]).normalized();
            const float a = Mathf::Lerp(w0, w1, t0) * 0.5f, b = Mathf::Lerp(w0, w1, t1) * 0.5f;
            const Vector3 p[4] = {pts[i] - side * a, pts[i + 1] - side * b, pts[i + 1] + side * b, pts[i] + side * a};
            const Color ca = Color::Lerp(c0, c1, t0), cb = Color::Lerp(c0, c1, t1);
            const Color cs[4] = {ca, cb, cb, ca};
            batch_.Quad(p, fullUv, cs);
        }
    };
    Engine::Current().ForEachObject(
        [&](GameObject& go) {
            if (!camera.CullsLayer(go.layer())) return true;
            const Renderer* own = go.GetComponent<Renderer>();
            const std::shared_ptr<Material> ownMat = own ? own->sharedMaterial() : nullptr;
            if (ParticleSystem* ps = go.GetComponent<ParticleSystem>(); ps && ps->particleCount() > 0) {
                const std::shared_ptr<Texture> tex = ownMat ? ownMat->mainTexture() : nullptr;
                batch_.SetTexture(tex ? resources_.Texture(tex) : particleTexture_, Batch2D::Mode::Color);
                const Color tint = ColorOf(ownMat.get());
                // Particles simulated in local space store positions relative to the object and
                // need its matrix; the others are in world space already. Only the position is
                // transformed, so the object's scale does not change a particle's size.
                const bool local = ps->main().simulationSpace == ParticleSystemSimulationSpace::Local;
                const Matrix4x4 toWorld = go.transform()->localToWorldMatrix();
                if (reporting_ && !reports_.empty())
                    reports_.back().effects.push_back(PathOf(go) + " (layer " + std::to_string(go.layer()) + "): " +
                                                      std::to_string(ps->particleCount()) + " particles");
                for (const Particle& p : ps->GetParticles()) {
                    const Vector3 c = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
                    const float h = p.startSize * 0.5f;
                    // Corners built from the camera's right and up vectors make the quad parallel
                    // to the screen. They go round from the bottom left, in step with fullUv.
                    const Vector3 q[4] = {c - right * h - up * h, c + right * h - up * h, c + right * h + up * h, c - right * h + up * h};
                    batch_.Quad(q, fullUv, Mul(p.startColor, tint));
                }
            }
            for (Renderer* r : go.GetComponents<Renderer>()) {
                // The same conditions as in CollectScene; keep the two alike, so that hiding a
                // renderer works for meshes and effects.
                if (!r->enabled() || r->forceRenderingOff || r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
                const std::shared_ptr<Material> m = r->sharedMaterial();
                const Color tint = ColorOf(m.get());
                if (auto* line = ComponentCast<LineRenderer>(r)) {
                    batch_.SetTexture(resources_.Texture(m ? m->mainTexture() : nullptr), Batch2D::Mode::Color);
                    std::vector<Vector3> pts = line->GetPositions();
                    if (!line->useWorldSpace) {
                        const Matrix4x4 toWorld = go.transform()->localToWorldMatrix();
                        for (Vector3& p : pts) p = toWorld.MultiplyPoint3x4(p);
                    }
                    // Repeating the first point adds the closing segment. With two points it would
                    // only run back over the one already drawn.
                    if (line->loop && pts.size() > 2) pts.push_back(pts.front());
                    strip(pts, line->startWidth * line->widthMultiplier, line->endWidth * line->widthMultiplier,
                          Mul(line->startColor, tint), Mul(line->endColor, tint));
                } else if (auto* trail = ComponentCast<TrailRenderer>(r)) {
                    batch_.SetTexture(resources_.Texture(m ? m->mainTexture() : nullptr), Batch2D::Mode::Color);
                    std::vector<Vector3> pts = trail->GetPositions();
                    std::reverse(pts.begin(), pts.end());  // the head (newest point) first
                    strip(pts, trail->startWidth * trail->widthMultiplier, trail->endWidth * trail->widthMultiplier,
                          Mul(trail->startColor, tint), Mul(trail->endColor, tint));
                } else if (auto* sr = ComponentCast<SpriteRenderer>(r); sr && sr->sprite) {
                    const Sprite& s = *sr->sprite;
                    batch_.SetTexture(resources_.Texture(s.texture()), Batch2D::Mode::Color);
                    const Bounds b = s.bounds();
                    const Matrix4x4 toWorld = go.transform()->localToWorldMatrix();
                    // The sprite lies in the object's plane z = 0, and each corner is transformed
                    // by itself, so turned and scaled sprites come out right.
                    const Vector3 p[4] = {toWorld.MultiplyPoint3x4({b.min().x, b.min().y, 0}),
                                          toWorld.MultiplyPoint3x4({b.max().x, b.min().y, 0}),
                                          toWorld.MultiplyPoint3x4({b.max().x, b.max().y, 0}),
                                          toWorld.MultiplyPoint3x4({b.min().x, b.max().y, 0})};
                    const Rect uv = s.uvRect();
                    float u0 = uv.x, u1 = uv.x + uv.width, v0 = uv.y, v1 = uv.y + uv.height;
                    // Swapping the texture coordinates mirrors the picture while the quad keeps
                    // its place.
                    if (sr->flipX) std::swap(u0, u1);
                    if (sr->flipY) std::swap(v0, v1);
                    const Vector2 uvs[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
                    batch_.Quad(p, uvs, Mul(sr->color, tint));
                }
            }
            return true;
        },
        false);
    batch_.Flush();
}

// UI -------------------------------------------------------------------------------------

namespace {

// Describes a rectangle by its bottom-left corner and the world length of one unit along each
// side, so later code can work in the rectangle's own units even when it is scaled or turned. A
// rectangle 200 wide that spans 400 in the world gets an ax of length 2. Empty rectangles are
// refused, which also rules out a division by zero.
bool FrameOf(const ui::RectTransform& rt, RectFrame& f) {
    const Rect r = rt.rect();
    if (r.width <= 0 || r.height <= 0) return false;
    const auto c = rt.GetWorldCorners();
    f.origin = c[0];
    f.ax = (c[3] - c[0]) / r.width;
    f.ay = (c[1] - c[0]) / r.height;
    f.width = r.width;
    f.height = r.height;
    return true;
}

}  // namespace

// The mask level starts at 0 and relies on a stencil buffer holding 0. Each mask takes its marks
// away again, so canvases can follow one another without a clear between them.
void GpuRenderer::DrawCanvas(ui::Canvas& canvas, const Matrix4x4& mvp) {
    UiSpace space;
    space.mvp = mvp;
    space.world = !canvas.isScreenSpace();
    batch_.Begin(mvp);
    int stencil = 0;
    glDisable(GL_STENCIL_TEST);
    DrawGraphicTree(*canvas.gameObject(), space, stencil);
    batch_.Flush();
    glDisable(GL_STENCIL_TEST);
}

// Draws an object before its children and the children in their order, so later siblings cover
// earlier ones. An inactive object hides everything below it.
void GpuRenderer::DrawGraphicTree(GameObject& go, UiSpace& space, int& stencilLevel) {
    if (!go.activeInHierarchy()) return;
    ui::Mask* mask = go.GetComponent<ui::Mask>();
    if (mask && !mask->enabled()) mask = nullptr;
    ui::Graphic* maskGraphic = mask ? go.GetComponent<ui::Graphic>() : nullptr;
    if (mask && maskGraphic && maskGraphic->enabled()) {
        // The mask's graphic marks the stencil; what lies below draws only there.
        batch_.Flush();
        glEnable(GL_STENCIL_TEST);
        glStencilMask(0xFF);
        // Only pixels at the current level are raised by one, so nested masks cut each other: an
        // outer mask takes pixels from 0 to 1, an inner one takes those among them it covers from
        // 1 to 2, and content inside both draws where the value is 2.
        glStencilFunc(GL_EQUAL, stencilLevel, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        // With colour closed the graphic still marks the stencil but stays invisible.
        if (!mask->showMaskGraphic) glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawGraphic(*maskGraphic, space);
        // The mask's own shape must be drawn while the increment is in force, before the state for
        // the content is set.
        batch_.Flush();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        ++stencilLevel;
        glStencilFunc(GL_EQUAL, stencilLevel, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        for (ui::Graphic* g : go.GetComponents<ui::Graphic>())
            if (g != maskGraphic) DrawGraphic(*g, space);
    } else {
        // Without an enabled graphic the mask marks nothing and its children are not clipped.
        // Clearing the pointer also skips the step at the end that would take the marks away.
        mask = nullptr;
        for (ui::Graphic* g : go.GetComponents<ui::Graphic>()) DrawGraphic(*g, space);
    }
    Transform* t = go.transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (Transform* child = t->GetChild(i)) {
            // A nested canvas with its own order is drawn in its turn, not here.
            if (const ui::Canvas* nested = child->gameObject()->GetComponent<ui::Canvas>();
                nested && nested->enabled() && DrawnApart(*nested))
                continue;
            DrawGraphicTree(*child->gameObject(), space, stencilLevel);
        }
    if (mask) {
        batch_.Flush();
        // Draws the mask's graphic once more, invisibly, lowering the pixels it raised. This only
        // cancels out if the shape is the same as the first time, so nothing may change the
        // graphic in between.
        glStencilFunc(GL_EQUAL, stencilLevel, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        DrawGraphic(*maskGraphic, space);
        batch_.Flush();
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        --stencilLevel;
        glStencilFunc(GL_EQUAL, stencilLevel, 0xFF);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        // Inside another mask the test must stay on for the siblings still to come.
        if (stencilLevel == 0) glDisable(GL_STENCIL_TEST);
    }
}

void GpuRenderer::DrawGraphic(ui::Graphic& g, UiSpace& space) {
    if (!g.enabled()) return;
    const ui::RectTransform* rt = g.rectTransform();
    RectFrame f;
    if (!rt || !FrameOf(*rt, f)) return;
    const Color color = g.drawColor();
    if (auto* text = ComponentCast<ui::Text>(&g)) {
        // The length of ax tells how many pixels one canvas unit takes. At a canvas scale of 2,
        // glyphs are rasterized at twice the size and stay sharp. In the world there is no fixed
        // relation to pixels, so 1 is used.
        space.pixelsPerUnit = space.world ? 1.0f : std::max(0.01f, f.ax.magnitude());
        DrawText(*text, space);
        return;
    }
    if (color.a <= 0.0f) return;
    if (auto* raw = ComponentCast<ui::RawImage>(&g)) {
        batch_.SetTexture(resources_.Texture(raw->texture()), Batch2D::Mode::Color);
        const Rect uv = raw->uvRect;
        const Vector3 p[4] = {f.At(0, 0), f.At(f.width, 0), f.At(f.width, f.height), f.At(0, f.height)};
        const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
        batch_.Quad(p, uvs, color);
        return;
    }
    auto* image = ComponentCast<ui::Image>(&g);
    // Graphics of other kinds draw nothing.
    if (!image) return;
    const std::shared_ptr<Sprite>& sprite = image->overrideSprite();
    // Without a sprite, white times the colour gives a plain filled rectangle.
    batch_.SetTexture(sprite ? resources_.Texture(sprite->texture()) : resources_.white(), Batch2D::Mode::Color);
    const Rect suv = sprite ? sprite->uvRect() : Rect{0, 0, 1, 1};
    // Takes positions from 0 to 1 within the image to the sprite's part of its texture, so the
    // code below need not know where on the sheet the sprite lies.
    auto uvAt = [&](float x, float y) { return Vector2{suv.x + suv.width * x, suv.y + suv.height * y}; };
    auto quad = [&](float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1) {
        const Vector3 p[4] = {f.At(x0, y0), f.At(x1, y0), f.At(x1, y1), f.At(x0, y1)};
        const Vector2 uvs[4] = {uvAt(u0, v0), uvAt(u1, v0), uvAt(u1, v1), uvAt(u0, v1)};
        batch_.Quad(p, uvs, color);
    };
    const float w = f.width, h = f.height;
    if (image->type == ui::Image::Type::Filled) {
        const float fill = image->fillAmount();
        if (fill <= 0.0f) return;
        if (image->fillMethod == ui::Image::FillMethod::Horizontal) {
            // Rectangle and texture are cut in the same proportion, so the picture is uncovered
            // rather than squeezed. At width 200 and fill 0.25, origin 0 shows x 0 to 50 with u 0
            // to 0.25, and the other origin shows x 150 to 200 with u 0.75 to 1.
            if (image->fillOrigin == 0) quad(0, 0, w * fill, h, 0, 0, fill, 1);
            else quad(w * (1 - fill), 0, w, h, 1 - fill, 0, 1, 1);
            return;
        }
        if (image->fillMethod == ui::Image::FillMethod::Vertical) {
            if (image->fillOrigin == 0) quad(0, 0, w, h * fill, 0, 0, 1, fill);
            else quad(0, h * (1 - fill), w, h, 0, 1 - fill, 1, 1);
            return;
        }
        // Radial: a fan from the centre, starting at the origin's side, around by the fill.
        const float span = image->fillMethod == ui::Image::FillMethod::Radial90    ? 0.5f * Mathf::PI
                           : image->fillMethod == ui::Image::FillMethod::Radial180 ? Mathf::PI
                                                                                   : 2.0f * Mathf::PI;
        // Each step of the origin goes a quarter turn clockwise: 0 starts at the top, 1 at the
        // right, 2 at the bottom and 3 at the left. Angles grow anticlockwise with y up, so a
        // clockwise fill counts them down.
        const float start = 0.5f * Mathf::PI - 0.5f * Mathf::PI * static_cast<float>(image->fillOrigin);
        const float dirSign = image->fillClockwise ? -1.0f : 1.0f;
        constexpr int kSteps = 48;
        auto edge = [&](float a) {
            // The point where a ray from the centre leaves the unit square.
            const float cx = std::cos(a), cy = std::sin(a);
            // Stretches the direction until its longer part reaches 0.5. Angle 0 gives (1, 0.5),
            // the middle of the right side, and 45 degrees gives the corner (1, 1).
            const float s = 0.5f / std::max(std::fabs(cx), std::fabs(cy));
            return Vector2{0.5f + cx * s, 0.5f + cy * s};
        };
        const Vector2 centre{0.5f, 0.5f};
        BatchVertex c{};
        auto vert = [&](Vector2 uv01) {
            const Vector3 p = f.At(uv01.x * w, uv01.y * h);
            const Vector2 t = uvAt(uv01.x, uv01.y);
            return BatchVertex{p.x, p.y, p.z, t.x, t.y, color.r, color.g, color.b, color.a};
        };
        c = vert(centre);
        // The number of triangles follows the angle covered: a full circle takes 49, half of one
        // 25, so a step stays below 7.5 degrees. The added 1 keeps a tiny fill from having no
        // triangle.
        const int steps = std::max(1, static_cast<int>(kSteps * fill * span / (2.0f * Mathf::PI)) + 1);
        for (int i = 0; i < steps; ++i) {
            const float a0 = start + dirSign * span * fill * static_cast<float>(i) / static_cast<float>(steps);
            const float a1 = start + dirSign * span * fill * static_cast<float>(i + 1) / static_cast<float>(steps);
            batch_.Triangle(c, vert(edge(a0)), vert(edge(a1)));
        }
        return;
    }
    if (image->type == ui::Image::Type::Sliced && sprite && sprite->rect().width > 0 && sprite->rect().height > 0) {
        // Border: left, bottom, right, top in sprite pixels; corners keep their size.
        const Vector4 b = sprite->border();
        const float sw = sprite->rect().width, sh = sprite->rect().height;
        // Borders stop at the middle so opposite ones cannot cross. A border of 16 on a width of
        // 200 gives 0, 16, 184, 200, with u 0, 0.25, 0.75, 1 for a sprite 64 wide; a border of 30
        // on a width of 40 gives 0, 20, 20, 40 and the middle column vanishes.
        const float xs[4] = {0, std::min(b.x, w * 0.5f), std::max(w - b.z, w * 0.5f), w};
        const float ys[4] = {0, std::min(b.y, h * 0.5f), std::max(h - b.w, h * 0.5f), h};
        const float us[4] = {0, b.x / sw, 1 - b.z / sw, 1};
        const float vs[4] = {0, b.y / sh, 1 - b.w / sh, 1};
        for (int yi = 0; yi < 3; ++yi)
            for (int xi = 0; xi < 3; ++xi) {
                // Leaves the middle of the nine parts open, so only the frame is drawn.
                if (xi == 1 && yi == 1 && !image->fillCenter) continue;
                quad(xs[xi], ys[yi], xs[xi + 1], ys[yi + 1], us[xi], vs[yi], us[xi + 1], vs[yi + 1]);
            }
        return;
    }
    float x0 = 0, y0 = 0, x1 = w, y1 = h;
    if (image->preserveAspect && sprite && sprite->rect().height > 0) {
        const float aspect = sprite->rect().width / sprite->rect().height;
        // The rectangle is wider than the picture, so the height decides and the rest is split
        // evenly. A square sprite in 300 by 100 is drawn 100 wide, from x 100 to 200.
        if (w / h > aspect) {
            const float nw = h * aspect;
            x0 = (w - nw) * 0.5f;
            x1 = x0 + nw;
        } else {
            const float nh = w / aspect;
            y0 = (h - nh) * 0.5f;
            y1 = y0 + nh;
        }
    }
    quad(x0, y0, x1, y1, 0, 0, 1, 1);
}

void GpuRenderer::DrawText(ui::Text& text, UiSpace& space) {
    RectFrame f;
    if (!FrameOf(*text.rectTransform(), f)) return;
    const std::string plain = text.plainText();
    if (plain.empty()) return;
    // Per-byte colour and weight of the shown text, from the styled runs.
    const Color base = text.drawColor();
    const bool boldAll = text.fontStyle == ui::FontStyle::Bold || text.fontStyle == ui::FontStyle::BoldAndItalic;
    // One entry per byte, not per character, so a byte offset into the plain text finds its style
    // directly. The runs are laid end to end over that text, and bytes they do not reach keep the
    // label's own style.
    std::vector<Color> colors(plain.size(), base);
    std::vector<char> bold(plain.size(), boldAll ? 1 : 0);
    std::size_t at = 0;
    for (const ui::TextRun& run : text.runs()) {
        for (std::size_t i = 0; i < run.text.size() && at < plain.size(); ++i, ++at) {
            // The run's alpha is multiplied by the label's, so fading a label also fades its
            // coloured words: 0.5 of 0.5 is 0.25.
            if (run.color) colors[at] = Color(run.color->r, run.color->g, run.color->b, run.color->a * base.a);
            if (run.bold) bold[at] = 1;
        }
    }
    TextSetting setting;
    setting.fontSize = text.fontSize;
    setting.alignment = static_cast<int>(text.alignment);
    setting.lineSpacing = text.lineSpacing;
    setting.truncate = text.verticalOverflow == ui::VerticalWrapMode::Truncate;
    setting.pixelsPerUnit = space.pixelsPerUnit;
    // Whole pixels have a meaning only for text that lies flat on the screen.
    setting.snap = !space.world;
    // Mesh modifiers on the label (letter spacing and the like) move its characters.
    bool modified = false;
    for (auto* modifier : text.gameObject()->GetComponents<ui::BaseMeshEffect>()) modified |= modifier->isActiveAndEnabled();
    // The shifts are worked out only when an active modifier asks for them.
    if (!modified) return DrawTextBlock(text.lines(), plain, colors, bold, setting, f);
    const std::vector<float> shifts = text.characterShifts();
    DrawTextBlock(text.lines(), plain, colors, bold, setting, f, &shifts);
}

// Lays out lines that are already broken. Glyphs are measured and rasterized in pixels, and
// dividing by the pixels per unit brings them back to the units of the frame, where y grows
// upwards from the bottom edge. Canvas labels and the immediate GUI both end up here.
void GpuRenderer::DrawTextBlock(const std::vector<std::string>& lines, const std::string& plain,
                                const std::vector<Color>& colors, const std::vector<char>& bold,
                                const TextSetting& setting, const RectFrame& f, const std::vector<float>* shifts) {
    Font* font = atlas_.font(false);
    if (!font || lines.empty()) return;
    const float ppu = setting.pixelsPerUnit > 0 ? setting.pixelsPerUnit : 1.0f;
    // Font size 14 at 2 pixels per unit is rasterized at 28. The limits are the same as in
    // GlyphAtlas::Glyph, so measuring and drawing use one size.
    const int px = std::clamp(static_cast<int>(std::lround(static_cast<float>(setting.fontSize) * ppu)), 1, 256);
    const float lineH = font->LineHeight(px) / ppu * setting.lineSpacing;
    const float asc = font->Ascender(px) / ppu, desc = font->Descender(px) / ppu;
    const int n = static_cast<int>(lines.size());
    // The descender lies below the baseline and is negative. Three lines with step 20, ascender 12
    // and descender -4 take 2 * 20 + 16 = 56.
    const float total = static_cast<float>(n - 1) * lineH + (asc - desc);
    // The nine alignments count row by row: 5 gives column 2, right, and row 1, middle.
    const int hAlign = setting.alignment % 3, vAlign = setting.alignment / 3;
    // The upper edge of the text block, measured from the bottom of the frame. A block of 56 in a
    // height of 100 has it at 78 when centred, which leaves 22 above and below.
    const float top = vAlign == 0 ? f.height : vAlign == 1 ? (f.height + total) * 0.5f : total;
    // Rounds to a whole pixel, not a whole unit: at 2 pixels per unit, 3.3 becomes 7 pixels, which
    // is 3.5.
    auto snap = [&](float units) { return setting.snap ? std::round(units * ppu) / ppu : units; };
    batch_.SetTexture(atlas_.texture(), Batch2D::Mode::Coverage);
    std::size_t cursor = 0;
    for (int li = 0; li < n; ++li) {
        const std::string& line = lines[static_cast<std::size_t>(li)];
        const float baseline = snap(top - asc - static_cast<float>(li) * lineH);
        // Lines going more than half a unit below the frame are dropped, along with all after
        // them. The first line is kept, however small the frame.
        if (setting.truncate && li > 0 && baseline + desc < -0.5f) break;
        // Finds where the line begins in the plain text, to look up its colours; characters lost
        // at a line break are passed over. The search starts after the previous line, so equal
        // lines get their own places: for "ab" twice in "ab\nab" these are 0 and 3. A line that is
        // not found takes the style of the first byte.
        std::size_t pos = plain.find(line, cursor);
        if (pos != std::string::npos) cursor = pos + line.size();
        auto styleAt = [&](std::size_t i, Color& c, bool& b) {
            if (pos != std::string::npos && pos + i < colors.size()) {
                c = colors[pos + i];
                b = bold[pos + i] != 0;
            } else {
                c = colors.empty() ? Color::white() : colors.front();
                b = !bold.empty() && bold.front() != 0;
            }
        };
        // The line's width from its glyphs' advances.
        float width = 0;
        for (std::size_t i = 0; i < line.size();) {
            const Utf8Decoded d = DecodeUtf8(line, i);
            Color c;
            bool b = false;
            styleAt(i, c, b);
            Font* face = atlas_.font(b);
            // Bold glyphs may be wider, so each character is measured in the face it will be drawn
            // with.
            width += face->Metrics(d.codePoint, px).advance / ppu;
            // Moves on by at least one byte, so text that cannot be decoded does not loop forever.
            i += d.length > 0 ? d.length : 1;
        }
        float pen = snap(hAlign == 0 ? 0.0f : hAlign == 1 ? (f.width - width) * 0.5f : f.width - width);
        for (std::size_t i = 0; i < line.size();) {
            const Utf8Decoded d = DecodeUtf8(line, i);
            Color c;
            bool b = false;
            styleAt(i, c, b);
            // Moves this glyph alone. The pen does not take it over, so each character's shift
            // must already hold the whole way it has to move.
            const float shift =
                shifts && pos != std::string::npos && pos + i < shifts->size() ? (*shifts)[pos + i] : 0.0f;
            i += d.length > 0 ? d.length : 1;
            bool restarted = false;
            const AtlasGlyph* g = atlas_.Glyph(d.codePoint, px, b, restarted);
            if (restarted) batch_.Flush();
            if (!g) continue;
            const float x0 = snap(pen + shift) + static_cast<float>(g->metrics.bearingX) / ppu;
            // The bearing leads from the baseline up to the bitmap's top edge, and the height
            // leads down from there.
            const float y1 = baseline + static_cast<float>(g->metrics.bearingY) / ppu;
            const float x1 = x0 + static_cast<float>(g->metrics.width) / ppu;
            const float y0 = y1 - static_cast<float>(g->metrics.height) / ppu;
            if (g->metrics.width > 0 && g->metrics.height > 0 && c.a > 0) {
                const Vector3 p[4] = {f.At(x0, y0), f.At(x1, y0), f.At(x1, y1), f.At(x0, y1)};
                // Bitmap rows start at the top, so the lower corners take v1 and the upper ones
                // v0.
                const Vector2 uv[4] = {{g->u0, g->v1}, {g->u1, g->v1}, {g->u1, g->v0}, {g->u0, g->v0}};
                batch_.Quad(p, uv, c);
            }
            // Moves on for invisible glyphs as well; a space has no quad but keeps its width.
            pen += g->metrics.advance / ppu;
        }
    }
}

void GpuRenderer::DrawSoftwareCursor(int screenWidth, int screenHeight) {
    // Last of all, so it covers every panel: the picture with its hot spot on the pointer.
    if (!Cursor::softwareCursorShown()) return;
    const std::shared_ptr<Texture2D>& picture = Cursor::texture();
    const float w = static_cast<float>(picture->width()), h = static_cast<float>(picture->height());
    if (w <= 0 || h <= 0) return;
    batch_.Begin(Matrix4x4::Ortho(0, static_cast<float>(screenWidth), 0, static_cast<float>(screenHeight), -1.0f, 1.0f));
    batch_.SetTexture(resources_.Texture(picture), Batch2D::Mode::Color);
    const Vector3 pointer = Input::mousePosition();  // pixels from the bottom-left corner
    const Vector2 hot = Cursor::hotSpot();
    // The hot spot is counted from the picture's top-left corner, while screen y grows upwards.
    // With the pointer at (100, 200), hot spot (4, 6) and a picture 32 by 32, it covers x 96 to
    // 128 and y 174 to 206.
    const float x0 = pointer.x - hot.x, y1 = pointer.y + hot.y;
    const Vector3 p[4] = {{x0, y1 - h, 0}, {x0 + w, y1 - h, 0}, {x0 + w, y1, 0}, {x0, y1, 0}};
    const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    batch_.Quad(p, uv, Color::white());
    batch_.Flush();
}

// Replays the recorded GUI commands in their order, so later ones cover earlier ones. Sizes are in
// screen pixels.
void GpuRenderer::DrawGUI(Engine& engine, int screenWidth, int screenHeight) {
    const GUIService* gui = engine.FindService<GUIService>();
    if (!gui || gui->drawList().empty()) return;
    batch_.Begin(Matrix4x4::Ortho(0, static_cast<float>(screenWidth), 0, static_cast<float>(screenHeight), -1.0f, 1.0f));
    const float H = static_cast<float>(screenHeight);
    auto frameOf = [&](const Rect& r) {
        RectFrame f;
        // GUI rectangles count y down from the top, the projection counts it up. On a screen 600
        // high, a rectangle at y 10 with height 30 has its lower edge at 600 - 10 - 30 = 560.
        f.origin = {r.x, H - r.y - r.height, 0};
        f.ax = {1, 0, 0};
        f.ay = {0, 1, 0};
        f.width = r.width;
        f.height = r.height;
        return f;
    };
    auto fill = [&](const RectFrame& f, const Color& c) {
        batch_.SetTexture(resources_.white(), Batch2D::Mode::Color);
        const Vector3 p[4] = {f.At(0, 0), f.At(f.width, 0), f.At(f.width, f.height), f.At(0, f.height)};
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        batch_.Quad(p, uv, c);
    };
    auto label = [&](const GUIDrawCommand& cmd, RectFrame f, int alignment) {
        const std::string& shown = cmd.plainText.empty() ? cmd.text : cmd.plainText;
        if (shown.empty() || f.width <= 0 || f.height <= 0) return;
        // Starts with one line, so text without a break still has one. "a\n\nb" gives three, the
        // middle one empty, which keeps the gap.
        std::vector<std::string> lines(1);
        for (char ch : shown) {
            if (ch == '\n') lines.emplace_back();
            else lines.back().push_back(ch);
        }
        TextSetting s;
        s.fontSize = cmd.fontSize > 0 ? cmd.fontSize : GUIStyle::kDefaultFontSize;
        s.alignment = alignment;
        const bool bold = cmd.fontStyle == ui::FontStyle::Bold || cmd.fontStyle == ui::FontStyle::BoldAndItalic;
        // A disabled control shows its text at half strength.
        const Color c = cmd.enabled ? cmd.color : Color(cmd.color.r, cmd.color.g, cmd.color.b, cmd.color.a * 0.5f);
        DrawTextBlock(lines, shown, std::vector<Color>(shown.size(), c), std::vector<char>(shown.size(), bold ? 1 : 0), s, f);
    };
    // The default skin: dark translucent boxes, lighter buttons.
    const Color boxBase{0.1f, 0.1f, 0.1f, 0.6f}, buttonBase{0.3f, 0.3f, 0.3f, 0.9f};
    for (const GUIDrawCommand& cmd : gui->drawList().commands()) {
        RectFrame f = frameOf(cmd.rect);
        if (f.width <= 0 || f.height <= 0) continue;
        switch (cmd.kind) {
            case GUIDrawCommand::Kind::Box:
                // The command's colour tints the skin; white leaves it as it is.
                fill(f, Mul(boxBase, cmd.backgroundColor));
                label(cmd, f, static_cast<int>(cmd.alignment));
                break;
            case GUIDrawCommand::Kind::Button:
                fill(f, Mul(buttonBase, cmd.backgroundColor));
                label(cmd, f, static_cast<int>(cmd.alignment));
                break;
            case GUIDrawCommand::Kind::Toggle: {
                // The box is at most 16 high and centred beside its text: in a row 30 high it sits
                // 7 above the bottom.
                const float side = std::min(f.height, 16.0f);
                RectFrame boxFrame = f;
                boxFrame.origin = f.At(0, (f.height - side) * 0.5f);
                boxFrame.width = boxFrame.height = side;
                fill(boxFrame, Mul(buttonBase, cmd.backgroundColor));
                if (cmd.value) {
                    RectFrame tick = boxFrame;
                    // The tick is half as wide as the box and a quarter in from its edges: 8 wide
                    // and 4 in for a box of 16.
                    tick.origin = boxFrame.At(side * 0.25f, side * 0.25f);
                    tick.width = tick.height = side * 0.5f;
                    fill(tick, cmd.color);
                }
                RectFrame text = f;
                text.origin = f.At(side + 4.0f, 0);
                // In a very narrow toggle no room is left for the text; the width stops at 0 and
                // label then draws nothing.
                text.width = std::max(0.0f, f.width - side - 4.0f);
                label(cmd, text, static_cast<int>(cmd.alignment));
                break;
            }
            case GUIDrawCommand::Kind::Label: label(cmd, f, static_cast<int>(cmd.alignment)); break;
            case GUIDrawCommand::Kind::Texture: {
                if (!cmd.texture) break;
                batch_.SetTexture(resources_.Texture(cmd.texture), Batch2D::Mode::Color);
                Rect uv = cmd.texCoords;
                const float tw = static_cast<float>(cmd.texture->width()), th = static_cast<float>(cmd.texture->height());
                if (tw > 0 && th > 0 && cmd.scaleMode != ScaleMode::StretchToFill) {
                    // Takes the shape of the part shown, not of the whole texture: the left half
                    // of a 200 by 100 texture counts as square.
                    const float texAspect = (tw * uv.width) / (th * uv.height), rectAspect = f.width / f.height;
                    if (cmd.scaleMode == ScaleMode::ScaleToFit) {
                        if (rectAspect > texAspect) {
                            const float nw = f.height * texAspect;
                            // The origin moves first because it still needs the old width.
                            f.origin = f.At((f.width - nw) * 0.5f, 0);
                            f.width = nw;
                        } else {
                            const float nh = f.width / texAspect;
                            f.origin = f.At(0, (f.height - nh) * 0.5f);
                            f.height = nh;
                        }
                    } else if (rectAspect > texAspect) {
                        // Fills the rectangle and cuts off what does not fit. A square texture in
                        // a rectangle twice as wide as high keeps 0.5 of its height, v 0.25 to
                        // 0.75 of the full range.
                        const float keep = texAspect / rectAspect;
                        uv = {uv.x, uv.y + uv.height * (1 - keep) * 0.5f, uv.width, uv.height * keep};
                    } else {
                        const float keep = rectAspect / texAspect;
                        uv = {uv.x + uv.width * (1 - keep) * 0.5f, uv.y, uv.width * keep, uv.height};
                    }
                }
                const Vector3 p[4] = {f.At(0, 0), f.At(f.width, 0), f.At(f.width, f.height), f.At(0, f.height)};
                const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
                if (!cmd.alphaBlend) glDisable(GL_BLEND);
                batch_.Quad(p, uvs, cmd.color);
                if (!cmd.alphaBlend) {
                    // The quad must be drawn while blending is off; left in the batch, it would be
                    // blended after all.
                    batch_.Flush();
                    glEnable(GL_BLEND);
                }
                break;
            }
        }
    }
    batch_.Flush();
}

}  // namespace engine::gpu
