#pragma once
// An animator controller: the parameters and the layered state machines an
// Animator runs. Built in code or read from JSON data (see FromJson). Shared
// asset, held by std::shared_ptr; animators never change it.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/animation/StateMachineBehaviour.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    int nameHash = 0;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;
    int parameterHash = 0;  // of the parameter's name (set by AddCondition and RefreshHashes)
};

struct AnimatorStateTransition {
    int destinationState = -1;  // index in the layer
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.75f;  // normalised time of the source state
    float duration = 0.25f;  // normalised (of the source state's length) unless fixed
    bool hasFixedDuration = false;
    float offset = 0.0f;  // normalised start time in the destination
    bool canTransitionToSelf = true;  // any-state transitions only
    std::string name;

    AnimatorStateTransition& AddCondition(AnimatorConditionMode mode, float threshold, std::string parameter);
};

struct AnimatorState {
    std::string name;
    int nameHash = 0;      // of the name
    int fullPathHash = 0;  // of "<layer name>.<name>"
    std::string tag;
    std::shared_ptr<AnimationClip> motion;  // none: an empty state of 1 s
    float speed = 1.0f;
    std::string speedParameter;  // a float parameter multiplying the speed, when set
    bool loop = false;
    float cycleOffset = 0.0f;
    std::vector<AnimatorStateTransition> transitions;
    std::vector<StateMachineBehaviour::Factory> behaviours;

    float clipLength() const;
    AnimatorStateTransition& AddTransition(int destination);
    template <class T>
    void AddBehaviour() {
        behaviours.push_back([] { return std::make_unique<T>(); });
    }
};

enum class AnimatorLayerBlendingMode { Override, Additive };

struct AnimatorControllerLayer {
    std::string name;
    float defaultWeight = 0.0f;  // the base layer always weighs 1
    bool ikPass = false;
    AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
    std::vector<AnimatorState> states;
    int defaultState = 0;
    std::vector<AnimatorStateTransition> anyStateTransitions;

    // Adds a state playing `clip`; its loop setting follows the clip.
    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip = nullptr);
    // A state with a clip of its own of that length.
    AnimatorState& AddState(std::string stateName, float length, bool loop);
    int FindState(std::string_view stateName) const;
    AnimatorStateTransition& AddAnyStateTransition(int destination);
};

class AnimatorController {
public:
    AnimatorController() = default;
    explicit AnimatorController(std::string name) : name_(std::move(name)) {}
    static std::shared_ptr<AnimatorController> Create(std::string name = "Controller");

    // Reads a controller from JSON text. Malformed data logs an error naming
    // `sourceName` and gives none; a bad entry inside is skipped with a warning.
    //
    // { "name": "...",
    //   "parameters": [ {"name": "Speed", "type": "float|int|bool|trigger", "default": 0} ],
    //   "clips": [ {"name": "Fire", "length": 0.4, "loop": false, "rootVelocity": [0,0,1],
    //               "events": [ {"time": 0.1, "function": "FireAudio", "int": 0, "float": 0, "string": ""} ]} ],
    //   "layers": [ {"name": "Base Layer", "weight": 1, "ikPass": false, "defaultState": "Idle",
    //     "states": [ {"name": "Idle", "clip": "Idle" | "length": 1, "loop": true, "speed": 1,
    //                  "speedParameter": "", "tag": "", "behaviours": ["RegisteredName"],
    //                  "transitions": [ {"to": "Fire", "hasExitTime": true, "exitTime": 0.75,
    //                     "duration": 0.25, "fixedDuration": false, "offset": 0,
    //                     "conditions": [ {"parameter": "Hit", "mode": "If|IfNot|Greater|Less|Equals|NotEqual",
    //                                      "threshold": 0} ]} ]} ],
    //     "anyState": [ { ...transition, "canTransitionToSelf": true } ]} ] }
    static std::shared_ptr<AnimatorController> FromJson(std::string_view text, std::string_view sourceName = "controller");
    // The controller asset of that name from the data folder (as every
    // configuration asset: "<name>.json", sub-folders allowed), loaded once
    // per client; none, logged, when missing or malformed.
    static std::shared_ptr<const AnimatorController> Load(std::string_view name);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Building ----------------------------------------------------------------------------
    AnimatorControllerParameter& AddParameter(std::string name, AnimatorControllerParameterType type);
    AnimatorControllerLayer& AddLayer(std::string name);
    // Recomputes the state and condition hashes from the names (done by AddState and
    // AddCondition; call after renaming).
    void RefreshHashes();

    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorControllerLayer>& layers() const { return layers_; }
    std::vector<AnimatorControllerLayer>& layers() { return layers_; }
    AnimatorControllerLayer& layer(int index) { return layers_.at(static_cast<std::size_t>(index)); }
    int FindParameter(int nameHash) const;
    // Every clip the states play.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;

private:
    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorControllerLayer> layers_;
};

}  // namespace engine
