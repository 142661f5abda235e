#include <cmath>

#include "OffscreenScene.h"
#include "platform/core/Log.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/ScreenCapture.h"
#include "platform/render/Texture2D.h"
#include "platform/render/gpu/GlProgram.h"

namespace engine::window::testing {
namespace {

const Color kClear{0.1f, 0.2f, 0.6f, 1.0f};
const Color kRed{1, 0, 0, 1};

TEST_F(OffscreenTest, ARedCubeShowsRedAtTheCentreAndTheClearColourAtTheCorners) {
    MakeCamera(kClear);
    GameObject* cube = MakeCube({0, 0, 5}, kRed);
    struct Case {
        const char* shader;
        float minRed;  // lit: the light and ambient scale the red
    };
    for (const Case& c : {Case{"Unlit/Color", 0.99f}, Case{"Standard", 0.2f}}) {
        cube->GetComponent<MeshRenderer>()->sharedMaterial()->SetShader(c.shader);
        Frame();
        const Color centre = Pixel(160, 90);
        EXPECT_GE(centre.r, c.minRed) << c.shader;
        EXPECT_LT(centre.g, 0.05f) << c.shader;
        EXPECT_LT(centre.b, 0.05f) << c.shader;
        for (auto [x, y] : {std::pair{0, 0}, {319, 0}, {0, 179}, {319, 179}}) EXPECT_TRUE(Near(Pixel(x, y), kClear)) << c.shader;
    }
    // A screen capture holds the drawn pixels, not one colour.
    auto shot = ScreenCapture::CaptureScreenshotAsTexture();
    EXPECT_TRUE(Near(shot->GetPixel(0, 0), kClear));
    EXPECT_GT(shot->GetPixel(160, 90).r, 0.2f);
    EXPECT_LT(shot->GetPixel(160, 90).b, 0.05f);
}

TEST_F(OffscreenTest, TheCubeCoversWhatItsProjectionGives) {
    // At distance 5 with a 60 degree vertical view, a unit cube's front face
    // (at 4.5) spans 1 / (2 * 4.5 * tan 30) of the height.
    Camera* cam = MakeCamera(kClear);
    MakeCube({0, 0, 5}, kRed);
    Frame();
    const float halfHeightPx = 0.5f / (4.5f * std::tan(30.0f * 3.14159265f / 180.0f)) * 90.0f;
    int top = 0;
    for (int y = 90; y < 180 && Pixel(160, y).r > 0.5f; ++y) top = y;
    EXPECT_NEAR(static_cast<float>(top - 90), halfHeightPx, 1.5f);
    // The screen point of the cube's corner agrees with the camera's conversion.
    const Vector3 corner = cam->WorldToScreenPoint({0.5f, 0.5f, 4.5f});
    EXPECT_GT(Pixel(static_cast<int>(corner.x) - 2, static_cast<int>(corner.y) - 2).r, 0.5f);
    EXPECT_TRUE(Near(Pixel(static_cast<int>(corner.x) + 2, static_cast<int>(corner.y) + 2), kClear));
}

TEST_F(OffscreenTest, TheCullingMaskDecidesWhichLayersACameraDraws) {
    Camera* cam = MakeCamera(kClear);
    MakeCube({0, 0, 5}, kRed, "Unlit/Color", 8);
    struct Case {
        int mask;
        bool redAtCentre;
    };
    for (const Case& c : {Case{~(1 << 8), false}, Case{1 << 8, true}, Case{1 << 3, false}, Case{-1, true}}) {
        cam->cullingMask = c.mask;
        Frame();
        if (c.redAtCentre) EXPECT_TRUE(Near(Pixel(160, 90), kRed)) << "mask " << c.mask;
        else EXPECT_TRUE(Near(Pixel(160, 90), kClear)) << "mask " << c.mask;
    }
}

TEST_F(OffscreenTest, CamerasDrawByDepthIntoTheirViewports) {
    // The second camera (higher depth) clears only the right half, to green.
    MakeCamera(kClear, 0);
    Camera* right = MakeCamera(Color(0, 1, 0, 1), 1);
    right->SetRect({0.5f, 0, 0.5f, 1});
    MakeCube({0, 0, 5}, kRed);
    Frame();
    EXPECT_TRUE(Near(Pixel(10, 10), kClear));
    EXPECT_TRUE(Near(Pixel(310, 10), Color(0, 1, 0, 1)));
    // The cube sits at the centre of each view: the left half of it is left
    // of the split, the second view shows it at its own centre.
    EXPECT_TRUE(Near(Pixel(150, 90), kRed));
    EXPECT_TRUE(Near(Pixel(80, 90), kClear));
    EXPECT_TRUE(Near(Pixel(240, 90), kRed));
    EXPECT_TRUE(Near(Pixel(200, 90), Color(0, 1, 0, 1)));
    // Clip planes: a far plane nearer than the cube hides it.
    right->farClipPlane = 3;
    Frame();
    EXPECT_TRUE(Near(Pixel(240, 90), Color(0, 1, 0, 1)));
}

TEST_F(OffscreenTest, OnlyRenderersWithSomethingToShowHideWhatLiesBehind) {
    // A red cube ahead; around the camera and between them, renderers that
    // must not cover it: a skinned renderer without a mesh (no box stands in
    // for it) and a shadow-only cube. A skinned renderer with a mesh draws it.
    MakeCamera(kClear);
    MakeCube({0, 0, 5}, kRed);
    GameObject* around = GameObject::Create("Arms");
    auto* skinned = around->AddComponent<SkinnedMeshRenderer>();
    skinned->SetSharedMaterial(Material::Create("Standard"));
    GameObject* shadow = MakeCube({0, 0, 2}, Color(0, 1, 0, 1));
    shadow->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), kRed)) << "something stood between the camera and the cube";
    EXPECT_TRUE(Near(Pixel(2, 2), kClear));

    shadow->GetComponent<MeshRenderer>()->shadowCastingMode = ShadowCastingMode::On;
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), Color(0, 1, 0, 1))) << "a cube casting shadows shows as well";
    shadow->SetActive(false);

    auto blue = Material::Create("Unlit/Color");
    blue->SetColor(Color(0, 0, 1, 1));
    skinned->SetSharedMaterial(blue);
    skinned->SetSharedMesh(Mesh::Primitive(PrimitiveType::Cube));
    around->transform()->SetPosition({0, 0, 3});
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), Color(0, 0, 1, 1))) << "the skinned renderer draws its mesh";
    EXPECT_TRUE(Near(Pixel(2, 2), kClear));
}

TEST_F(OffscreenTest, ARenderTextureIsSeenThroughASecondCamera) {
    // A camera far away films a red cube into a texture; the main camera looks
    // at a quad showing that texture.
    auto rt = RenderTexture::Create(64, 64);
    Camera* filming = MakeCamera(Color(0, 0, 0, 1), -1);
    filming->SetTargetTexture(rt);
    filming->transform()->SetPosition({100, 0, 0});
    filming->cullingMask = 1 << 9;
    MakeCube({100, 0, 2}, kRed, "Unlit/Color", 9);

    Camera* main = MakeCamera(kClear, 0);
    main->cullingMask = ~(1 << 9);
    GameObject* screenQuad = GameObject::Create("Monitor");
    screenQuad->transform()->SetPosition({0, 0, 3});
    screenQuad->transform()->SetLocalScale({2, 2, 1});
    screenQuad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    auto mat = Material::Create("Unlit/Texture");
    mat->SetMainTexture(rt);
    screenQuad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    Frame();
    EXPECT_TRUE(Near(Pixel(160, 90), kRed));
    EXPECT_TRUE(Near(Pixel(2, 2), kClear));
    // The texture itself reads back what was drawn into it.
    EXPECT_TRUE(Near(rt->GetPixel(32, 32), kRed));
    EXPECT_TRUE(Near(rt->GetPixel(1, 1), Color(0, 0, 0, 1)));
}

TEST_F(OffscreenTest, ShaderErrorsAreLoggedWithTheShadersNameAndTheDriversMessage) {
    LogCapture log;
    gpu::GlProgram broken;
    EXPECT_FALSE(broken.Build("Broken/Shader", "#version 330 core\nvoid main() { gl_Position = undefined_name; }\n",
                              "#version 330 core\nout vec4 c; void main() { c = vec4(1); }\n"));
    EXPECT_FALSE(broken.valid());
    ASSERT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("Shader 'Broken/Shader' (vertex stage) failed to compile"));
    EXPECT_TRUE(log.Contains("undefined_name"));
    // Linking two stages that disagree reports a link error.
    log.Clear();
    gpu::GlProgram mismatched;
    EXPECT_FALSE(mismatched.Build("Mismatched", "#version 330 core\nout vec3 v; void main() { v = vec3(0); gl_Position = vec4(0); }\n",
                                  "#version 330 core\nin vec4 v; out vec4 c; void main() { c = v; }\n"));
    EXPECT_TRUE(log.Contains("Shader 'Mismatched' failed to link"));
}

TEST_F(OffscreenTest, ATextureLargerThanTheDeviceAllowsIsDrawnScaledDownWithAWarning) {
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    ASSERT_GT(max, 0);
    auto wide = Texture2D::Create(max * 2, 2);
    wide->SetName("Panorama");
    for (int x = 0; x < max * 2; ++x)
        for (int y = 0; y < 2; ++y) wide->SetPixel(x, y, kRed);
    wide->Apply();
    MakeCamera(kClear);
    GameObject* quad = GameObject::Create("Quad");
    quad->transform()->SetPosition({0, 0, 2});
    quad->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::Primitive(PrimitiveType::Quad));
    auto mat = Material::Create("Unlit/Texture");
    mat->SetMainTexture(wide);
    quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    LogCapture log;
    Frame();
    EXPECT_EQ(log.Count("Texture 'Panorama'", static_cast<int>(LogType::Warning)), 1);
    EXPECT_TRUE(Near(Pixel(160, 90), kRed));
    Frame();  // uploaded once: no second warning
    EXPECT_EQ(log.Count("Texture 'Panorama'"), 1);
}

}  // namespace
}  // namespace engine::window::testing
