#pragma once
// Drives a blur material's smoothness and metallic values every frame.

#include <memory>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"

namespace Vantor {

class GaussianBlurController : public engine::Behaviour {
public:
    std::shared_ptr<engine::Material> GaussianBlurMat;
    float blurAmount = 0.5f;
    float metallic = 0.5f;

    void Update() override {
        if (!GaussianBlurMat) return;
        GaussianBlurMat->SetFloat("_Smoothness", blurAmount);
        GaussianBlurMat->SetFloat("_Metallic", metallic);
    }
};

}  // namespace Vantor
