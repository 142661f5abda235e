#pragma once
// An OpenGL 3.3 core context without a display: EGL on Mesa's surfaceless
// platform (a 1x1 pbuffer where surfaceless contexts are missing). With
// `software`, Mesa's software rasteriser is asked for, so pictures are the
// same on every machine.

#include <memory>
#include <string>

#include "platform/window/GlSurface.h"

namespace engine::window {

class EglOffscreen final : public GlSurface {
public:
    // None, with a one-line reason in `error`, when no context can be made.
    static std::unique_ptr<EglOffscreen> Create(int width, int height, bool software, std::string& error);
    ~EglOffscreen() override;

    bool MakeCurrent() override;
    void Present(unsigned, int, int) override {}
    void DrawableSize(int& width, int& height) const override {
        width = width_;
        height = height_;
    }
    void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    std::string description() const override { return description_; }

private:
    EglOffscreen() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string description_;
};

}  // namespace engine::window
