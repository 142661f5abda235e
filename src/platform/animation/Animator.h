#pragma once
// Runs an animator controller on an object: parameters, layered state
// machines with transitions and cross-fades, state behaviours, animation
// events, root motion (OnAnimatorMove), an IK pass per IK layer
// (OnAnimatorIK) and the bones of a humanoid rig.
//
// The animation service updates enabled animators after Update, by the
// frame's scaled time times `speed`. Play and CrossFade requests take effect
// at the next update (as do the default states' enter callbacks); the state
// info reports the states as of the latest update. Update(dt) advances an
// animator by hand.

#include <array>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/AnimatorIK.h"
#include "platform/animation/AnimatorStateInfo.h"
#include "platform/animation/HumanBodyBones.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, AnimatePhysics, UnscaledTime };
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

class Animator : public Behaviour {
public:
    static constexpr float kNoTime = -std::numeric_limits<float>::infinity();

    static int StringToHash(std::string_view name) { return AnimatorNameHash(name); }

    Animator();
    ~Animator() override;

    // Controller ---------------------------------------------------------------------------
    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // A new controller starts over from its defaults.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    bool isInitialized() const { return initialized_; }
    // Back to the controller's default states and parameter values.
    void Rebind();

    float speed = 1.0f;
    bool applyRootMotion = false;
    bool fireEvents = true;
    bool logWarnings = true;
    bool keepAnimatorStateOnDisable = false;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;

    // Parameters (unknown names or wrong types log a warning and do nothing) ---------------
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int id, float value);
    // Moves toward the value, smoothed over dampTime seconds.
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int id) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int id, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int id) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int id, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int id) const;
    // Set until a transition uses it (or it is reset).
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int id);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int id);
    bool HasParameter(int id) const;
    int parameterCount() const;
    std::vector<AnimatorControllerParameter> parameters() const;

    // Layers -------------------------------------------------------------------------------
    int layerCount() const;
    std::string GetLayerName(int layer) const;
    int GetLayerIndex(std::string_view name) const;
    float GetLayerWeight(int layer) const;
    void SetLayerWeight(int layer, float weight);

    // States -------------------------------------------------------------------------------
    // Layer -1: the first layer with such a state. normalizedTime kNoTime:
    // from the start, or nothing when the state already plays.
    void Play(std::string_view state, int layer = -1, float normalizedTime = kNoTime) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int stateHash, int layer = -1, float normalizedTime = kNoTime);
    void PlayInFixedTime(std::string_view state, int layer = -1, float fixedTime = kNoTime) {
        PlayInFixedTime(StringToHash(state), layer, fixedTime);
    }
    void PlayInFixedTime(int stateHash, int layer = -1, float fixedTime = kNoTime);
    // A transition lasting normalizedTransitionDuration of the current
    // state's length; the destination starts at normalizedTimeOffset
    // (kNoTime: from its start, or nothing when it already plays alone).
    void CrossFade(std::string_view state, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime, float normalizedTransitionTime = 0.0f) {
        CrossFade(StringToHash(state), normalizedTransitionDuration, layer, normalizedTimeOffset,
                  normalizedTransitionTime);
    }
    void CrossFade(int stateHash, float normalizedTransitionDuration, int layer = -1,
                   float normalizedTimeOffset = kNoTime, float normalizedTransitionTime = 0.0f);
    // The same in seconds.
    void CrossFadeInFixedTime(std::string_view state, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f) {
        CrossFadeInFixedTime(StringToHash(state), fixedTransitionDuration, layer, fixedTimeOffset,
                             normalizedTransitionTime);
    }
    void CrossFadeInFixedTime(int stateHash, float fixedTransitionDuration, int layer = -1,
                              float fixedTimeOffset = 0.0f, float normalizedTransitionTime = 0.0f);
    bool HasState(int layer, int stateHash) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition (all zero without one).
    AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    AnimatorTransitionInfo GetAnimatorTransitionInfo(int layer) const;
    bool IsInTransition(int layer) const;
    std::vector<AnimatorClipInfo> GetCurrentAnimatorClipInfo(int layer) const;
    std::vector<AnimatorClipInfo> GetNextAnimatorClipInfo(int layer) const;

    // Advances by deltaTime seconds (times `speed`) now. (Not the per-frame hook, which it hides.)
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Woverloaded-virtual"
#endif
    void Update(float deltaTime);
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

    // Root motion of the latest update -------------------------------------------------------
    const Vector3& deltaPosition() const { return deltaPosition_; }
    const Quaternion& deltaRotation() const { return deltaRotation_; }
    const Vector3& velocity() const { return velocity_; }
    const Vector3& angularVelocity() const { return angularVelocity_; }

    // Inverse kinematics (meant for the OnAnimatorIK callbacks; recorded for
    // the layer whose pass runs, else for the base layer) ------------------------------------
    void SetIKPosition(AvatarIKGoal goal, const Vector3& position);
    void SetIKRotation(AvatarIKGoal goal, const Quaternion& rotation);
    void SetIKPositionWeight(AvatarIKGoal goal, float weight);
    void SetIKRotationWeight(AvatarIKGoal goal, float weight);
    Vector3 GetIKPosition(AvatarIKGoal goal) const;
    Quaternion GetIKRotation(AvatarIKGoal goal) const;
    float GetIKPositionWeight(AvatarIKGoal goal) const;
    float GetIKRotationWeight(AvatarIKGoal goal) const;
    void SetIKHintPosition(AvatarIKHint hint, const Vector3& position);
    void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
    Vector3 GetIKHintPosition(AvatarIKHint hint) const;
    float GetIKHintPositionWeight(AvatarIKHint hint) const;
    void SetLookAtPosition(const Vector3& position);
    void SetLookAtWeight(float weight, float bodyWeight = 0.0f, float headWeight = 1.0f, float eyesWeight = 0.0f,
                         float clampWeight = 0.5f);
    // The targets recorded for a layer in its latest IK pass.
    const AnimatorIKFrame& GetIKFrame(int layer) const;

    // Humanoid rig -------------------------------------------------------------------------
    bool isHuman() const;
    float humanScale = 1.0f;
    // None for a bone the rig does not have.
    Transform* GetBoneTransform(HumanBodyBones bone) const;
    void SetBoneTransform(HumanBodyBones bone, Transform* transform);
    // Binds every bone to the first object below this one named after it
    // ("Head", or any "<prefix>:Head"). Returns how many bones were found.
    int BindHumanoidBones();

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Request;
    struct Layer;
    struct Param;

    void EnsureInitialized() const;
    const Param* FindParam(int id, AnimatorControllerParameterType type, const char* op) const;
    Param* FindParam(int id, AnimatorControllerParameterType type, const char* op);
    int ResolveLayer(int stateHash, int layer, int& state) const;
    int FindState(int layer, int stateHash) const;
    void Enqueue(int stateHash, int layer, float time, bool crossFade, bool fixed, float duration, float transitionTime,
                 const char* op);

    const AnimatorState& StateOf(int layer, int state) const;
    float StateLengthSeconds(int layer, int state) const;
    float SpeedMultiplier(const AnimatorState& s) const;
    float NormalizedStep(int layer, int state, float dt) const;
    AnimatorStateInfo Info(int layer, int state, float normalizedTime) const;

    bool StepLayer(int layer, float dt);
    bool ApplyPending(int layer);
    bool ConditionsHold(const AnimatorStateTransition& t) const;
    void ConsumeTriggers(const AnimatorStateTransition& t);
    bool ExitTimeReached(const AnimatorStateTransition& t, const AnimatorState& from, float before, float after) const;
    bool StartTransition(int layer, int dest, float durationSeconds, float offset, float elapsed, bool anyState,
                         int nameHash);
    bool CompleteTransition(int layer);
    bool SwitchTo(int layer, int state, float normalizedTime);
    bool FireStateEvents(int layer, int state, float before, float after);
    enum class Callback { Enter, Update, Exit, Move, IK };
    bool CallBehaviours(int layer, int state, float normalizedTime, Callback which);
    bool RootMotion(float dt);
    bool IKPass();
    AnimatorIKFrame& IKTarget();

    std::shared_ptr<const AnimatorController> controller_;
    mutable bool initialized_ = false;
    mutable std::vector<Param> params_;
    mutable std::vector<Layer> layers_;
    // A callback may swap the controller or rebind mid-pass: the layers it
    // replaced (and the behaviours running in them) are freed once no game
    // code runs, and the pass stops at the change.
    void DropLayers() const;
    bool Changed(unsigned generation) const { return generation != generation_; }
    mutable unsigned generation_ = 0;
    int ikLayer_ = -1;  // the layer whose IK pass runs
    Vector3 deltaPosition_;
    Quaternion deltaRotation_ = Quaternion::identity();
    Vector3 velocity_;
    Vector3 angularVelocity_;
    std::array<Ref<Transform>, kHumanBoneCount> bones_{};
};

}  // namespace engine
