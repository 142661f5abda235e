#pragma once
// Where a post-processing profile applies: everywhere (global) or near the
// object, blended by weight and priority. profile() gives this volume its own
// copy of the shared profile on first access.

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/render/PostProcessProfile.h"

namespace engine {

class PostProcessVolume : public Behaviour {
public:
    bool isGlobal = true;
    float weight = 1.0f;
    float priority = 0.0f;
    float blendDistance = 0.0f;

    const std::shared_ptr<PostProcessProfile>& sharedProfile() const { return sharedProfile_; }
    void SetSharedProfile(std::shared_ptr<PostProcessProfile> profile) {
        sharedProfile_ = std::move(profile);
        instanced_ = false;
    }
    std::shared_ptr<PostProcessProfile> profile();
    void SetProfile(std::shared_ptr<PostProcessProfile> profile) {
        sharedProfile_ = std::move(profile);
        instanced_ = true;
    }
    bool HasInstantiatedProfile() const { return instanced_; }

private:
    std::shared_ptr<PostProcessProfile> sharedProfile_;
    bool instanced_ = false;
};

// Shaders and textures the stack needs; opaque headless.
struct PostProcessResources {
    std::string name;
};

// The post-processing stage of a camera: which volume layers it takes
// profiles from and its anti-aliasing.
class PostProcessLayer : public Behaviour {
public:
    enum class Antialiasing { None, FastApproximateAntialiasing, SubpixelMorphologicalAntialiasing, TemporalAntialiasing };
    struct FastApproximate {
        bool fastMode = false;
        bool keepAlpha = false;
    };

    int volumeLayer = 0;  // layer mask
    Ref<Transform> volumeTrigger;
    Antialiasing antialiasingMode = Antialiasing::None;
    FastApproximate fastApproximateAntialiasing;
    bool stopNaNPropagation = true;

    void Init(std::shared_ptr<PostProcessResources> resources) { resources_ = std::move(resources); }
    const std::shared_ptr<PostProcessResources>& resources() const { return resources_; }

private:
    std::shared_ptr<PostProcessResources> resources_;
};

}  // namespace engine
