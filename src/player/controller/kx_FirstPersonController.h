/*
 * Declares a controller that works on two clocks: one group of private steps serves the frame,
 * reading input and reacting to state changes, while another serves the physics step, finding the
 * ground and working out the motion. The groups meet in shared fields such as m_Jump,
 * moveDirection and the base class's State, so a value may be written on one clock and read on the
 * other. Crouch changes, the end of a slide and scripted moves are routines that span several
 * steps. Other code drives the controller through the base class's virtual methods.
 */
#pragma once
// The local player's movement: turns the on-screen joystick and buttons (and
// a few bindings) into the motion of the character capsule, keeps the body
// state the network and the rest of the player read, and drives crouch,
// prone, slide, jumps, falls with their damage, drops, gliding, jetpack
// flight and ladders. Inert on the copies of other players.

#include <memory>
#include <vector>

#include "platform/core/Routine.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RaycastHit.h"
#include "player/controller/MouseLook.h"
#include "player/controller/kx_FirstPersonControllerBase.h"

namespace engine {
// Declarations are enough for these types, since the class holds them through smart pointers and
// Ref; MouseLook and RaycastHit are held by value and need their full headers.
class AudioClip;
class AudioSource;
class CharacterController;
class Sprite;
namespace ui {
class Joystick;
}
}  // namespace engine

namespace Vantor {

class JetpackData;
class kx_Ladder;
class kx_PlayerReferences;

// The public fields begin with settings, turn to mostly live state at RunFov and return to
// settings with the prone group near the end, so resetting them as one block would mix the two.
class kx_FirstPersonController : public kx_FirstPersonControllerBase {
    KX_BEHAVIOUR(kx_FirstPersonController)
public:
    // Raises an offset from 0 to BobAmount and back over twice BobDuration.
    class LerpControlledBob {
    public:
        // Length of one half of the cycle: at 0.2 the offset climbs for 0.2 and falls for 0.2, 0.4
        // in all.
        float BobDuration = 0.2f;
        float BobAmount = 0.1f;
        float m_Offset = 0;
        float Offset() const { return m_Offset; }
        engine::Routine DoBobCycle();
    };

    float WalkSpeed = 4.5f;
    float runSpeed = 8;
    float stealthSpeed = 1;
    float crouchSpeed = 2;
    float slideSpeed = 10;
    float climbSpeed = 1;
    // Tune together with m_GravityMultiplier: launched upwards at 7 under a gravity of 9.81
    // doubled to 19.62, a body rises 49 / 39.24, about 1.25 units, which stays under
    // SafeFallDistance.
    float jumpSpeed = 7;
    float acceleration = 9;
    float slopeFriction = 3;
    float crouchHeight = 1.4f;
    float crouchTransitionSpeed = 0.25f;
    bool canSlide = true;
    float slideTime = 0.75f;
    float slideFriction = 10;
    float slideCoolDown = 1.2f;
    float slideCameraTiltAngle = -22;
    float JumpMinRate = 0.82f;
    float jumpMomentumBooster = 2;
    float momentunDecaySpeed = 5;
    float AirControlMultiplier = 0.8f;
    float m_StickToGroundForce = 5;
    float m_GravityMultiplier = 2;
    bool RunFovEffect = true;
    float runFOVAmount = 8;
    bool KeepToCrouch = true;
    bool canStealthMode = true;
    bool FallDamage = true;
    float SafeFallDistance = 3;
    float DeathFallDistance = 15;
    PlayerRunToAimBehave runToAimBehave = PlayerRunToAimBehave::StopRunning;
    float dropControlSpeed = 25;
    engine::Vector2 dropTiltSpeedRange{20, 60};
    PlayerController::MouseLook mouseLook;
    engine::Ref<engine::Transform> headRoot;
    engine::Ref<engine::Transform> CameraRoot;
    float headBobMagnitude = 0.9f;
    float headVerticalBobMagnitude = 0.4f;
    LerpControlledBob m_JumpBob;
    engine::Ref<kx_Footstep> footstep;
    std::shared_ptr<engine::AudioClip> jumpSound, landSound, slideSound;
    std::shared_ptr<engine::Sprite> StandIcon, CrouchIcon;
    float RunFov = 0;
    engine::CollisionFlags m_CollisionFlags = engine::CollisionFlagsNone;
    bool isSprintLock = false;
    bool hasPlatformJump = false;
    float PlatformJumpForce = 0;
    // Held in a field because frames and physics steps do not run one to one; a request made in a
    // frame without a physics step would otherwise be lost.
    bool m_Jump = false;
    engine::Vector2 m_Input;
    engine::Vector3 targetDirection;
    engine::Vector3 moveDirection;
    bool m_PreviouslyGrounded = false;
    bool m_Jumping = false;
    bool Crounching = false;
    engine::Ref<engine::AudioSource> m_AudioSource;
    bool Finish = false;
    engine::Vector3 defaultCameraRPosition;
    bool isClimbing = false;
    bool isAiming = false;
    engine::Ref<kx_Ladder> m_Ladder;
    bool MoveToStarted = false;
    float PostGroundVerticalPos = 0;
    bool isFalling = false;
    int JumpDirection = 0;
    float HigherPointOnJump = 0;
    engine::Ref<engine::CharacterController> m_CharacterController;
    float lastJumpTime = 0;
    float WeaponWeight = 1;
    bool hasTouchGround = false;
    bool JumpInmune = false;
    engine::Ref<engine::Transform> m_Transform;
    // Sized to one element up front, so a query that fills it in place can report a single hit at
    // most.
    std::vector<engine::RaycastHit> SurfaceRay = std::vector<engine::RaycastHit>(1);
    engine::Vector3 desiredMove;
    engine::Vector3 momentum;
    float VerticalInput = 0;
    float HorizontalInput = 0;
    bool lastCrouchState = false;
    float fallingTime = 0;
    bool haslanding = false;
    float capsuleRadious = 0.04f;
    engine::Vector3 feetPositionOffset{0, 0.8f, 0};
    float slideForce = 0;
    // Starts far in the past so that slideCoolDown cannot hold back the first slide: at time 0 the
    // last one already lies 1000 behind, against a cooldown of 1.2.
    float lastSlideTime = -1000;
    engine::Ref<kx_PlayerReferences> playerReferences;
    engine::Vector3 forwardVector{0, 0, 1};
    // State is a plain public field without a setter, so a change shows only by comparison with
    // this copy, which also supplies the "from" that OnStateChange takes.
    PlayerState lastState = PlayerState::Idle;
    bool forcedCrouch = false;
    engine::Vector3 surfaceNormal;
    engine::Vector3 surfacePoint;
    float defaultStepOffset = 0.4f;
    float desiredSpeed = 4;
    float defaultHeight = 2;
    bool _isUsingJetPack = false;
    bool readyJetPackRecoverFuel = true;
    float _jettPackFuel = 0;
    float _jetPackStartTimer = 0;
    float _jetPackEndTimer = 0;
    engine::Ref<engine::ui::Joystick> movementJoystick;
    float _speed = 0;
    bool enableProne = true;
    float proneSpeed = 1;
    // A capsule cannot be shorter than its diameter: a height of 0.25 allows a radius of 0.125 at
    // most, while a radius of 0.4 needs 0.8.
    float proneCapsuleHeight = 0.25f;
    float proneCameraHeight = 0.1f;
    float proneTransitionTime = 0.5f;
    std::shared_ptr<engine::Sprite> proneIcon;
    bool Proning = false;
    // Separate from _isUsingJetPack; writing one leaves the other as it was.
    bool isUsingJetPack = false;

    // kx_FirstPersonControllerBase
    engine::Vector3 Velocity() const override { return m_velocity; }
    // Replaces the stored value only: the capsule does not move and m_velocityMagnitude is not
    // recomputed, so a caller must set both to keep them in agreement.
    void SetVelocity(const engine::Vector3& value) override { m_velocity = value; }
    float VelocityMagnitude() const override { return m_velocityMagnitude; }
    void SetVelocityMagnitude(float value) override { m_velocityMagnitude = value; }
    bool isControlable() const override { return m_isControlable; }
    void SetIsControlable(bool value) override { m_isControlable = value; }
    bool isGrounded() const override;
    void DoJump() override;
    void DoSlide() override;
    void DoDrop() override;
    void DoGliding() override;
    void PlatformJump(float force) override;
    void UpdateMouseLook() override;
    void PlayFootStepSound() override;
    // Points into this object, so it is never null but is valid only while the controller lives.
    PlayerController::MouseLook* GetMouseLook() override { return &mouseLook; }
    kx_Footstep* GetFootStep() override { return footstep.get(); }
    float GetSpeedOnState(PlayerState state, bool includeModifiers) override;
    float GetCurrentSpeed() override { return _speed; }
    PlayerRunToAimBehave GetRunToAimBehave() override { return runToAimBehave; }
    float GetHeadBobMagnitudes(bool vertical) override { return vertical ? headVerticalBobMagnitude : headBobMagnitude; }
    // Gives the live value, which starts at 0, and not the configured runFOVAmount of 8.
    float GetSprintFov() override { return RunFov; }

    bool CanProne() const;
    // Returns a copy of targetDirection, which is distinct from both moveDirection and the stored
    // velocity.
    engine::Vector3 MovementDirection() const { return targetDirection; }
    bool CanUseJettPack() const;
    bool JettPackStartDelayPassed() const;
    void JetPackController(bool held);
    // The height above which a flight hovers: the map's in a room, the asset's offline.
    float JetPackHeightLimit() const;
    float JetPackFuel() const { return _jettPackFuel; }
    // Whether this copy runs (the local player's) or stays inert.
    bool isInert() const { return m_inert; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

private:
    // Frame.
    void InputStep();
    void OnStateChange(PlayerState from, PlayerState to);
    void JetpackInput();
    void JetpackFuelStep();
    // Physics step.
    void GroundDetection();
    float InputRead();
    void MoveStep();
    void SlopeControl();
    void AirStep();
    void Drop();
    void Glide();
    void JetpackFlight();
    void ClimbingStep();
    void Landing();
    float FallComputation();
    // Body.
    void OnCrouchButton();
    void OnProneButton();
    void CrouchChange();
    void ProneChange();
    bool IsHeadHampered() const;
    // Use this to begin a crouch transition: two CrouchTransition routines running at once would
    // both drive the same body.
    void RestartCrouchTransition();
    engine::Routine CrouchTransition();
    engine::Routine SlideEnd();
    void ToggleClimbing();
    // The position is taken by value because the routine outlives the call that starts it; a
    // reference to a caller's temporary could dangle between steps.
    engine::Routine MoveTo(engine::Vector3 position, bool landing);
    void PlayLandingSound(float volume);
    void PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    void SetStateIcon(const std::shared_ptr<engine::Sprite>& icon);
    void OnWeaponChanged();
    bool isOwnCollider(const engine::Collider* collider) const;
    engine::Vector3 LocalVelocity() const;
    engine::Vector3 Position() const;

    // True from construction, so a copy counts as inert until set-up clears the flag.
    bool m_inert = true;
    float m_defaultRadius = 0.4f;
    bool m_isControlable = true;
    engine::Vector3 m_velocity;
    float m_velocityMagnitude = 0;
    // Shared ownership keeps the data alive while it is held here, and const keeps the controller
    // from altering what others may share.
    std::shared_ptr<const JetpackData> m_jetpack;
};

}  // namespace Vantor
