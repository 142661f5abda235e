/*
 * Provides a fixture that owns an engine and a window, advances frames and compares pixels read
 * back from the screen. SetUp opens a default-sized window, and a derived fixture can override it
 * to call Open itself with another size. Tests open the window, build objects, call Frame and then
 * read Pixel, since scene changes show only once a frame has been drawn.
 */
#pragma once
// A client drawing offscreen through EGL on Mesa's software renderer, with
// helpers that build small scenes and read the drawn screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/app/Display.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenBuffer.h"
#include "platform/window/GameWindow.h"

namespace engine::window::testing {

class OffscreenTest : public ::testing::Test {
protected:
    // A failed ASSERT returns from Open, not from its caller; when that is SetUp, gtest skips the
    // test body.
    void Open(int width = 320, int height = 180) {
        WindowOptions options;
        options.mode = WindowOptions::Mode::Offscreen;
        options.width = width;
        options.height = height;
        std::string error;
        // The new window is created before the assignment destroys an old one, so a test that
        // reopens resets window first.
        window = GameWindow::Open(engine, options, error);
        ASSERT_NE(window, nullptr) << "no offscreen OpenGL context: " << error;
    }
    void SetUp() override { Open(); }
    void TearDown() override { window.reset(); }

    // A camera at the origin looking along +Z that clears to `clear`.
    Camera* MakeCamera(const Color& clear, float depth = 0) {
        GameObject* go = GameObject::Create("Camera " + std::to_string(static_cast<int>(depth)));
        auto* cam = go->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = clear;
        cam->depth = depth;
        return cam;
    }
    // A unit cube drawn through its box collider's primitive.
    GameObject* MakeCube(const Vector3& at, const Color& color, const std::string& shader = "Unlit/Color", int layer = 0) {
        GameObject* go = GameObject::Create("Cube");
        go->transform()->SetPosition(at);
        go->SetLayer(layer);
        auto* r = go->AddComponent<MeshRenderer>();
        auto m = Material::Create(shader);
        m->SetColor(color);
        r->SetSharedMaterial(m);
        return go;
    }
    void Frame() { engine.Tick(1.0f / 60.0f); }
    static Color Pixel(int x, int y) { return ScreenBuffer::Pixel(x, y); }
    // The default tolerance accepts a difference of two steps in an 8-bit channel but not three:
    // 0.5 stored as 128/255 is about 0.502 and passes. Alpha is not compared.
    static ::testing::AssertionResult Near(const Color& got, const Color& want, float tolerance = 2.5f / 255.0f) {
        if (std::fabs(got.r - want.r) <= tolerance && std::fabs(got.g - want.g) <= tolerance &&
            std::fabs(got.b - want.b) <= tolerance)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << ") want ("
                                             << want.r << ", " << want.g << ", " << want.b << ")";
    }

    // Declared before window so that it is destroyed after it.
    Engine engine{EngineOptions{1, "", false}};
    std::unique_ptr<GameWindow> window;
};

}  // namespace engine::window::testing
