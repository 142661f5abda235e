#pragma once
// Draws one client's frame with OpenGL into a screen-sized framebuffer:
// every enabled camera by depth (its target, viewport, clear, field of view,
// clip planes and culling mask) with the scene's meshes, particles, lines,
// trails, sprites and world-space canvases; then the immediate GUI's draw list
// and the screen-space canvases over it by sorting order. Opaque meshes are
// sorted by mesh and texture and drawn instanced; transparent ones (render
// queue above 2500) back to front.

#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/render/gpu/Batch2D.h"
#include "platform/render/gpu/GlProgram.h"
#include "platform/render/gpu/GlyphAtlas.h"
#include "platform/render/gpu/GpuResources.h"

namespace engine {
class Camera;
class Engine;
class GameObject;
class Renderer;
class Material;
class Mesh;
namespace ui {
class Canvas;
class Graphic;
class Text;
}  // namespace ui
}  // namespace engine

namespace engine::gpu {

// Maps points given in a rectangle's own units (0..width, 0..height from its
// bottom-left) to the space its canvas draws in.
struct RectFrame {
    Vector3 origin, ax, ay;
    float width = 0, height = 0;
    Vector3 At(float x, float y) const { return origin + ax * x + ay * y; }
};

// How a block of text is set: size in canvas units, anchor (upper-left = 0 ...
// lower-right = 8), line spacing and whether lines below the rectangle drop.
struct TextSetting {
    int fontSize = 14;
    int alignment = 0;
    float lineSpacing = 1;
    bool truncate = false;
    float pixelsPerUnit = 1;
    bool snap = true;
};

struct FrameStats {
    int drawCalls = 0;
    int meshesDrawn = 0;
    int camerasDrawn = 0;
};

// What one camera drew in a frame, for finding why a picture looks wrong:
// its settings, how many meshes it drew, and the drawn objects whose box holds
// the camera (they can hide everything else from it).
struct CameraReport {
    std::string camera;  // the camera object's path in the hierarchy
    float depth = 0;
    std::string target;  // "screen" or the render texture's name
    int x = 0, y = 0, width = 0, height = 0;  // viewport in the target's pixels
    int cullingMask = 0;
    int clearFlags = 0;
    int meshesDrawn = 0;
    std::vector<std::string> around;  // "path (layer N)" of drawn objects whose box holds the eye
    std::vector<std::string> effects;  // "path (layer N): P particles" of the particle systems it drew
};

class GpuRenderer {
public:
    // Needs a current OpenGL 3.3 context; valid() is false if its shaders failed.
    GpuRenderer();
    ~GpuRenderer();
    GpuRenderer(const GpuRenderer&) = delete;
    GpuRenderer& operator=(const GpuRenderer&) = delete;

    bool valid() const { return valid_; }
    // Draws the frame of the current client into the screen target (resized to the screen).
    void DrawFrame(Engine& engine, int screenWidth, int screenHeight);
    const GpuTarget& screen() const { return screen_; }
    GpuResources& resources() { return resources_; }
    const FrameStats& stats() const { return stats_; }
    // While on, each frame fills cameraReports() (one entry per camera drawn).
    void SetReporting(bool on) { reporting_ = on; }
    const std::vector<CameraReport>& cameraReports() const { return reports_; }

private:
    struct DrawItem;
    struct UiSpace;

    void CollectScene(Engine& engine);
    void DrawCamera(Camera& camera);
    void ClearCamera(Camera& camera, const Matrix4x4& viewProj);
    void DrawMeshes(std::vector<const DrawItem*>& items, const Matrix4x4& viewProj, const Vector3& eye, bool transparent);
    void DrawEffects(Camera& camera, const Matrix4x4& viewProj);
    void DrawCanvas(ui::Canvas& canvas, const Matrix4x4& mvp);
    void DrawGraphicTree(GameObject& go, UiSpace& space, int& stencilLevel);
    void DrawGraphic(ui::Graphic& g, UiSpace& space);
    void DrawText(ui::Text& text, UiSpace& space);
    void DrawTextBlock(const std::vector<std::string>& lines, const std::string& plain, const std::vector<Color>& colors,
                       const std::vector<char>& bold, const TextSetting& setting, const RectFrame& frame,
                       const std::vector<float>* shifts = nullptr);
    void DrawGUI(Engine& engine, int screenWidth, int screenHeight);
    void DrawSoftwareCursor(int screenWidth, int screenHeight);
    void SetLitUniforms(const Vector3& eye);

    bool valid_ = false;
    GpuResources resources_;
    Batch2D batch_;
    GlyphAtlas atlas_;
    GlProgram lit_, sky_;
    GLuint skyVao_ = 0;
    GLuint particleTexture_ = 0;
    GpuTarget screen_;
    FrameStats stats_;
    bool reporting_ = false;
    std::vector<CameraReport> reports_;
    std::vector<DrawItem> items_;
    std::vector<InstanceData> instances_;
    std::vector<ui::Canvas*> canvases_;
    // Light of the frame.
    Vector3 lightDir_;
    Color lightColor_;
    bool lightFound_ = false;
};

}  // namespace engine::gpu
