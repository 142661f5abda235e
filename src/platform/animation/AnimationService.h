#pragma once
// The animation stand-in of one client: updates the enabled animators and
// legacy clip players after Update (animators in physics mode after each
// fixed step).

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Engine.h"

namespace engine {

class Animator;
class Animation;
class AnimatorController;

class AnimationService : public EngineService {
public:
    explicit AnimationService(Engine& engine) : EngineService(engine) {}
    static AnimationService& Get() { return Engine::Current().GetService<AnimationService>(); }
    static AnimationService* Find();

    int order() const override { return 90; }
    void OnFixedStep(float fixedDeltaTime) override;
    void OnAfterUpdate() override;

    void AddAnimator(Animator* a) { animators_.Add(a); }
    void RemoveAnimator(Animator* a) { animators_.Remove(a); }
    void AddAnimation(Animation* a) { animations_.Add(a); }
    void RemoveAnimation(Animation* a) { animations_.Remove(a); }
    std::size_t animatorCount() const { return animators_.size(); }

    // Controllers loaded from data, by asset name.
    std::shared_ptr<const AnimatorController> FindController(std::string_view name) const {
        auto it = controllers_.find(name);
        return it == controllers_.end() ? nullptr : it->second;
    }
    void CacheController(std::string name, std::shared_ptr<const AnimatorController> c) {
        controllers_[std::move(name)] = std::move(c);
    }

private:
    DispatchList<Animator> animators_;
    DispatchList<Animation> animations_;
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers_;
};

}  // namespace engine
