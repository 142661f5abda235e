/*
 * Drives the local player's capsule, camera height and state machine from input, ground contact
 * and ladders. OnUpdate samples velocity, handles buttons and reports state changes; FixedUpdate
 * detects landings, turns input into _speed and State, and writes targetDirection; OnLateUpdate
 * turns the look, then eases moveDirection towards targetDirection and moves the capsule. Jumps,
 * drops, glides and climbing also move it directly from the physics step. State, Crounching,
 * Proning and m_Jump are shared by these steps, the touch callbacks and the coroutines, so a
 * change to one of them must be checked against all three phases.
 */
#include "player/controller/kx_FirstPersonController.h"

#include <algorithm>
#include <cmath>

#include "foundation/config/kx_GameData.h"
#include "foundation/events/kx_EventHandler.h"
#include "foundation/events/kx_HudEvents.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "foundation/net/kx_UtilityHelper.h"
#include "match/flow/kx_MatchTimeManagerBase.h"
#include "match/level/kx_Ladder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/net/NetworkService.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "player/controller/JetpackData.h"
#include "player/kx_Footstep.h"
#include "player/input/kx_GameInput.h"
#include "player/input/kx_Input.h"
#include "player/input/kx_TouchHelper.h"
#include "player/health/kx_PlayerHealthManagerBase.h"
#include "player/kx_PlayerReferences.h"
#include "weapons/guns/kx_Gun.h"
#include "weapons/guns/kx_GunManager.h"

namespace Vantor {

using engine::Mathf;
using engine::Vector3;

namespace {
constexpr const char* kLadderPrompt = "Jump off the ladder";
float Now() { return engine::Time::time(); }
float Dt() { return engine::Time::deltaTime(); }
}  // namespace

// Bob ------------------------------------------------------------------------------------

engine::Routine kx_FirstPersonController::LerpControlledBob::DoBobCycle() {
    // The offset ramps from 0 to BobAmount over BobDuration and back over the same time. With a
    // duration of 0.2, t = 0.05 gives a quarter of BobAmount; a duration of 0 skips both loops.
    float t = 0;
    while (t < BobDuration) {
        m_Offset = Mathf::Lerp(0, BobAmount, BobDuration > 0 ? t / BobDuration : 1);
        t += engine::Time::deltaTime();
        co_await engine::FixedStep();
    }
    t = 0;
    while (t < BobDuration) {
        m_Offset = Mathf::Lerp(BobAmount, 0, BobDuration > 0 ? t / BobDuration : 1);
        t += engine::Time::deltaTime();
        co_await engine::FixedStep();
    }
    // The last sample of the ramp down still lies a little above the end, so the rest value is set
    // exactly.
    m_Offset = 0;
}

// Creation and subscriptions ---------------------------------------------------------------

void kx_FirstPersonController::Awake() {
    // Other players' copies follow their owner's stream: nothing runs here.
    if (!isMine()) return;
    // Reached on the owner's copy alone; the callbacks below return at once while m_inert is set,
    // so a remote copy makes no subscriptions.
    m_inert = false;
    kx_FirstPersonControllerBase::Awake();
    m_Transform = transform();
    playerReferences = GetComponent<kx_PlayerReferences>();
    if (kx_PlayerReferences* hub = playerReferences.get()) m_CharacterController = hub->characterController;
    if (!m_CharacterController) m_CharacterController = GetComponent<engine::CharacterController>();
    // The standing eye position has to be taken before a crouch moves the camera root, because
    // CrouchTransition eases back to it.
    if (engine::Transform* cameraRoot = CameraRoot.get()) defaultCameraRPosition = cameraRoot->localPosition();
    m_AudioSource = gameObject()->AddComponent<engine::AudioSource>();
    mouseLook.Init(m_Transform.get(), headRoot.get());
    lastJumpTime = Now();
    if (engine::CharacterController* cc = m_CharacterController.get()) {
        // These are the values to go back to: Landing restores the step offset that a jump sets to
        // 0, and CrouchTransition restores height and radius.
        defaultStepOffset = cc->stepOffset();
        defaultHeight = cc->height();
        m_defaultRadius = cc->radius();
        // The ground probe is a tenth of the capsule's width, so a radius of 0.5 casts a sphere of
        // 0.05 and reads the surface under the middle of the feet.
        capsuleRadious = cc->radius() * 0.1f;
    }
    // A player created before the match time has started gets no movement input until onMatchStart
    // turns control on.
    SetIsControlable(kx_MatchTimeManagerBase::HaveTimeStarted());
    movementJoystick = engine::FindObjectOfType<engine::ui::Joystick>();
    m_jetpack = JetpackData::Instance();
    _jettPackFuel = m_jetpack->jetPackMaxFuel;
}

void kx_FirstPersonController::OnEnable() {
    if (m_inert) return;
    kx_FirstPersonControllerBase::OnEnable();
    // Each subscription is keyed by this object, which lets OnDisable drop them in bulk. Finish
    // stops OnUpdate after the velocity sample and stops the physics step.
    kx_EventHandler::onRoundEnd.Add(this, [this] { Finish = true; });
    kx_EventHandler::onChangeWeapon.Add(this, [this](int) { OnWeaponChanged(); });
    kx_EventHandler::onMatchStart.Add(this, [this] { SetIsControlable(true); });
    kx_EventHandler::onGameSettingsChange.Add(this, [this] { mouseLook.FetchSettings(); });
    kx_EventHandler::onLocalAimChanged.Add(this, [this](bool aiming) {
        isAiming = aiming;
        mouseLook.OnAimChange(aiming);
    });
    kx_TouchHelper::OnCrouch.Add(this, [this] { OnCrouchButton(); });
    // The touch button just latches the wish to jump. MoveStep spends it on the next grounded
    // physics step, ClimbingStep spends it to leave a ladder, and InputStep uses it to break out
    // of a slide.
    kx_TouchHelper::OnJump.Add(this, [this] { m_Jump = true; });
    kx_TouchHelper::OnProne.Add(this, [this] { OnProneButton(); });
    kx_TouchHelper::OnSprintLock.Add(this, [this] { isSprintLock = !isSprintLock; });
    kx_TouchHelper::JetPackController.Add(this, [this](bool held) { JetPackController(held); });
}

void kx_FirstPersonController::OnDisable() {
    if (m_inert) return;
    kx_FirstPersonControllerBase::OnDisable();
    kx_EventHandler::RemoveAll(this);
    kx_TouchHelper::OnCrouch.RemoveAll(this);
    kx_TouchHelper::OnJump.RemoveAll(this);
    kx_TouchHelper::OnProne.RemoveAll(this);
    kx_TouchHelper::OnSprintLock.RemoveAll(this);
    kx_TouchHelper::JetPackController.RemoveAll(this);
}

void kx_FirstPersonController::OnDestroy() {
    if (m_inert) return;
    kx_FirstPersonControllerBase::OnDestroy();
}

void kx_FirstPersonController::OnWeaponChanged() {
    isAiming = false;
    // Reset first, so the weight stays 0 when the references, the gun manager or a current weapon
    // is absent.
    WeaponWeight = 0;
    if (kx_PlayerReferences* hub = playerReferences.get())
        if (kx_GunManager* guns = hub->gunManager.get())
            if (const kx_Gun* gun = guns->GetCurrentWeapon()) WeaponWeight = gun->Weight();
}

// Queries ------------------------------------------------------------------------------------

bool kx_FirstPersonController::isGrounded() const {
    const engine::CharacterController* cc = m_CharacterController.get();
    return cc && cc->isGrounded();
}

bool kx_FirstPersonController::CanProne() const {
    return enableProne && isGrounded() && State != PlayerState::Jumping && State != PlayerState::Climbing;
}

float kx_FirstPersonController::GetSpeedOnState(PlayerState state, bool includeModifiers) {
    // The weight is taken off running, crouching and walking speeds, while dropping and proning
    // ignore it. With a weight of 0.5, a walk speed of 4 is reported as 3.5.
    const float weight = includeModifiers ? WeaponWeight : 0.0f;
    switch (state) {
        case PlayerState::Running: return runSpeed - weight;
        case PlayerState::Crouching: return crouchSpeed - weight;
        case PlayerState::Dropping: return dropTiltSpeedRange.y;
        case PlayerState::Proning: return proneSpeed;
        default: return WalkSpeed - weight;
    }
}

Vector3 kx_FirstPersonController::Position() const {
    const engine::Transform* t = m_Transform.get();
    return t ? t->position() : Vector3::zero();
}

Vector3 kx_FirstPersonController::LocalVelocity() const {
    const engine::Transform* t = m_Transform.get();
    // In the body's own axes z is forward, which is how InputRead and CrouchChange tell a forward
    // run from sideways or backward motion.
    return t ? t->InverseTransformDirection(m_velocity) : m_velocity;
}

bool kx_FirstPersonController::isOwnCollider(const engine::Collider* collider) const {
    if (!collider) return false;
    // Climbs from the collider to the root of its hierarchy, so limbs and other child colliders of
    // the player count as its own. The rays for headroom and slides start at the capsule and need
    // this to ignore them.
    for (const engine::Transform* t = collider->transform(); t; t = t->parent())
        if (t == m_Transform.get()) return true;
    return false;
}

// Frame ----------------------------------------------------------------------------------------

void kx_FirstPersonController::OnUpdate() {
    if (engine::CharacterController* cc = m_CharacterController.get()) {
        m_velocity = cc->velocity();
        m_velocityMagnitude = m_velocity.magnitude();
    }
    if (Finish) return;
    InputStep();
    // Compared once a frame, so changes from input, touch callbacks, coroutines and physics steps
    // are reported together. A crouch that turns straight into a slide arrives as one change, for
    // example from Running to Sliding.
    if (State != lastState) {
        const PlayerState from = lastState;
        // Stored before the handlers run, so a State they set themselves is noticed on the next
        // frame.
        lastState = State;
        OnStateChange(from, State);
    }
    JetpackFuelStep();
}

void kx_FirstPersonController::InputStep() {
    if (State == PlayerState::Sliding) {
        // The slide loses slideFriction units of speed per second: 10 with a friction of 5 is 9.9
        // after 0.02 s. Without a jump the function ends here, so crouch, prone and jetpack input
        // wait until the slide is over.
        slideForce -= slideFriction * Dt();
        _speed = std::max(slideForce - WeaponWeight, 1.75f);
        if (!kx_GameInput::Jump(GameInputType::Down) && !m_Jump) return;
        // Jumping out of a slide: the camera tilt goes at once.
        State = PlayerState::Jumping;
        // Latched here so that a jump from the key binding also reaches DoJump. State has already
        // left Sliding, so DoJump's own tilt reset would not run and the tilt is cleared here.
        m_Jump = true;
        mouseLook.SetTiltAngle(0);
        mouseLook.tiltValue = 0;
    }
    // On a desktop crouch and jump come from their bindings; on a phone from the touch buttons.
    if (!kx_UtilityHelper::isMobile && kx_GameInput::Crouch(GameInputType::Down)) OnCrouchButton();
    if (CanProne() && kx_GameInput::Prone(GameInputType::Down)) {
        Crounching = false;
        Proning = !Proning;
        ProneChange();
    }
    JetpackInput();
}

void kx_FirstPersonController::OnStateChange(PlayerState from, PlayerState to) {
    auto body = [](PlayerState s) {
        return s == PlayerState::Crouching || s == PlayerState::Sliding || s == PlayerState::Proning;
    };
    // These three states change the capsule, so entering or leaving one restarts the transition.
    // Crouching to Idle grows it back; Walking to Running leaves it alone.
    if (body(from) || body(to)) RestartCrouchTransition();
    kx_EventHandler::DispatchLocalPlayerStateChange(from, to);
}

void kx_FirstPersonController::OnLateUpdate() {
    UpdateMouseLook();
    engine::CharacterController* cc = m_CharacterController.get();
    if (!cc || !cc->enabled()) return;
    // A share of the gap closes each frame: acceleration 10 at 0.02 s closes a fifth. The vertical
    // part is eased too, which is why MoveStep and DoJump write moveDirection.y themselves where
    // the effect must be immediate.
    moveDirection = Vector3::Lerp(moveDirection, targetDirection, acceleration * Dt());
    m_CollisionFlags = cc->Move(moveDirection * Dt());
}

void kx_FirstPersonController::UpdateMouseLook() {
    // The tilt advances before the focus test, so a slide's tilt still settles while the input
    // belongs to something other than the player.
    mouseLook.Update();
    if (kx_GameInput::InputFocus != VantorInputFocus::Player) return;
    // The ladder's insertion point is passed to the look while climbing; at other times it gets
    // null.
    engine::Transform* clamp = nullptr;
    if (isClimbing)
        if (kx_Ladder* ladder = m_Ladder.get()) clamp = ladder->InsertionPoint.get();
    mouseLook.UpdateLook(m_Transform.get(), headRoot.get(), clamp);
}

// Physics step ---------------------------------------------------------------------------------

void kx_FirstPersonController::FixedUpdate() {
    // MoveTo places the player by itself, so the physics step pauses while MoveToStarted is set.
    if (m_inert || Finish || MoveToStarted) return;
    engine::CharacterController* cc = m_CharacterController.get();
    if (!cc || !cc->enabled() || !isActiveAndEnabled()) return;
    // Runs before the input is read: a landing sets State to Idle and clears the vertical speed,
    // and InputRead can then choose walking or running in the same step.
    GroundDetection();
    if (!kx_GameInput::isGateOpen()) {
        // With the gate closed a walking player loses input, but a slide keeps its forced forward
        // push. The speeds are left as they were.
        if (State != PlayerState::Sliding) m_Input = engine::Vector2::zero();
    } else {
        const float s = InputRead();
        // At a 0.02 s step this closes 16% of the gap to the wanted speed. The cap of 1 prevents
        // an overshoot on steps longer than 0.125 s.
        desiredSpeed += (s - desiredSpeed) * std::min(8 * Dt(), 1.0f);
        // A heavy weapon cannot bring the player to a halt. A desired speed of 2 less a weight of
        // 0.5 is 1.5: walking raises it to 1.75, stealth keeps it.
        const float floor = (State == PlayerState::Stealth || State == PlayerState::Proning) ? 1.0f : 1.75f;
        _speed = std::max(desiredSpeed - WeaponWeight, floor);
    }
    if (isClimbing && m_Ladder) ClimbingStep();
    else MoveStep();
}

float kx_FirstPersonController::InputRead() {
    if (!m_isControlable) {
        m_Input = engine::Vector2::zero();
        return 0;
    }
    if (kx_UtilityHelper::isMobile) {
        const engine::ui::Joystick* stick = movementJoystick.get();
        // Above 1 means running, so the stick's range is stretched: 0.8 gives 1 and still walks,
        // full forward gives 1.25 and may run. The sprint lock supplies 1.25 without the stick.
        HorizontalInput = (stick ? stick->Horizontal() : 0.0f) * 1.25f;
        VerticalInput = isSprintLock ? 1.25f : (stick ? stick->Vertical() : 0.0f) * 1.25f;
    } else {
        // Keys or a gamepad through the input facade; running (forward above 1) while "Run" answers.
        HorizontalInput = kx_GameInput::Horizontal();
        const float forward = kx_GameInput::Vertical();
        VerticalInput = isSprintLock ? 1.25f : forward * (forward > 0 && kx_GameInput::Run(GameInputType::Hold) ? 1.25f : 1.0f);
    }
    if (State == PlayerState::Sliding) {
        // A slide goes straight ahead whatever is pressed.
        VerticalInput = 1;
        HorizontalInput = 0;
    }
    m_Input = {HorizontalInput, VerticalInput};
    // Measured before normalising; exactly 0 stands for no input, and more than 1 has to be scaled
    // down below.
    const float L = m_Input.magnitude();
    const bool grounded = isGrounded();
    float speed = 0;
    bool proning = false;
    switch (State) {
        case PlayerState::Dropping:
        case PlayerState::Gliding:
        // These states are left untouched and skip the rest, so m_Input stays unnormalised and the
        // running view change is not updated. The returned 0 lets desiredSpeed fade out, and
        // _speed settles at its floor.
        case PlayerState::JettPack: return 0;
        case PlayerState::Climbing:
        case PlayerState::Sliding: break;
        case PlayerState::Proning:
            speed = proneSpeed;
            proning = true;
            break;
        default:
            // Crouching keeps its state with or without input. For the others, grounded without
            // input means Idle. Held input during a jump can replace Jumping with a walking or
            // running state, so m_Jumping is the flag to ask about a jump in progress.
            if (State == PlayerState::Crouching || L == 0) {
                if (grounded && State != PlayerState::Crouching && State != PlayerState::Jumping) State = PlayerState::Idle;
            } else if (m_velocityMagnitude > 0) {
                const Vector3 v = LocalVelocity();
                // Running needs real forward motion as well as input above 1. Pushing at 1.25
                // while scraping sideways along a wall has v.z near 0 and gives Walking. Below
                // that, forward input of 0.1 is Stealth if allowed, and backward input is Walking.
                if (v.z > 0.1f && VerticalInput > 1) State = PlayerState::Running;
                else if (VerticalInput > 0.15f) State = PlayerState::Walking;
                else if (VerticalInput > 0.05f && canStealthMode) State = PlayerState::Stealth;
                else State = PlayerState::Walking;
            } else if (State != PlayerState::Jumping) {
                State = PlayerState::Idle;
            }
            break;
    }
    if (!proning) {
        if (Crounching) {
            // Crounching stays set during a slide, so this line serves both: crouchSpeed for a
            // crouch, or runSpeed plus 1 for the slide.
            speed = (State == PlayerState::Crouching ? crouchSpeed : runSpeed) + (State == PlayerState::Sliding ? 1.0f : 0.0f);
        } else {
            // The faster speed needs ground contact; a Running state in the air uses WalkSpeed.
            speed = (State == PlayerState::Running && grounded) ? runSpeed : WalkSpeed;
            if (State == PlayerState::Stealth) speed = stealthSpeed;
        }
    }
    // Stops diagonals from being faster: (1, 1) has length 1.41 and becomes (0.71, 0.71).
    // VerticalInput keeps its raw value, so the test for running above 1 is not affected.
    if (L > 1) {
        const float length = m_Input.magnitude();
        m_Input = length > 0.00001f ? m_Input / length : engine::Vector2::zero();
    }
    if (RunFovEffect) {
        const float target = (State == PlayerState::Running && grounded) ? runFOVAmount : 0.0f;
        RunFov = Mathf::Lerp(RunFov, target, 6 * Dt());
    }
    return speed;
}

void kx_FirstPersonController::MoveStep() {
    engine::Transform* root = m_Transform.get();
    engine::CharacterController* cc = m_CharacterController.get();
    if (!root || !cc) return;
    if (isGrounded()) {
        desiredMove = root->rotation() * Vector3{m_Input.x, 0, m_Input.y};
        engine::RaycastHit hit;
        // Looks for the ground under the body, ignoring triggers. A miss keeps the previous hit,
        // so its normal goes on being used.
        if (engine::Physics::SphereCast(root->position(), capsuleRadious, Vector3::down(), hit, cc->height() / 2,
                                        engine::Physics::AllLayers, engine::QueryTriggerInteraction::Ignore))
            SurfaceRay[0] = hit;
        const Vector3 normal = SurfaceRay[0].normal;
        // Bends the move along the ground; a zero normal, before the first hit, would define no
        // plane. On a 30 degree slope a forward move of 1 straight uphill keeps a horizontal part
        // of 0.75, so climbing is slower.
        if (normal.sqrMagnitude() > 0) desiredMove = Vector3::ProjectOnPlane(desiredMove, normal);
        targetDirection.x = desiredMove.x * _speed;
        targetDirection.z = desiredMove.z * _speed;
        // Has to follow the two assignments above, because it subtracts its downhill push from
        // targetDirection.
        SlopeControl();
        hasTouchGround = true;
        // Presses the capsule down at once, past the easing in OnLateUpdate, so it holds contact
        // on uneven ground. It must precede DoJump, which replaces the same component with the
        // take-off speed.
        moveDirection.y = -m_StickToGroundForce;
        if (m_Jump || hasPlatformJump) DoJump();
        return;
    }
    switch (State) {
        case PlayerState::JettPack: JetpackFlight(); break;
        case PlayerState::Gliding: Glide(); break;
        case PlayerState::Dropping: Drop(); break;
        default: AirStep(); break;
    }
}

void kx_FirstPersonController::SlopeControl() {
    const engine::CharacterController* cc = m_CharacterController.get();
    const Vector3 up = Vector3::up();
    float a = 0;
    // The normal comes from the controller's latest contact, not from the probe in MoveStep.
    // Without one the angle stays 0 and nothing slides.
    if (surfaceNormal.sqrMagnitude() > 1e-6f) a = Vector3::Angle(up, surfaceNormal);
    // Slopes steeper than the controller's limit but under 75 degrees push the player off; steeper
    // faces count as walls.
    if (a < 75 && cc && a > cc->slopeLimit()) {
        // This is the uphill part of the up vector, so subtracting it pushes downhill. At 60
        // degrees its length is 0.87, with 0.75 of it vertical. The push also uses slideSpeed, so
        // tuning the crouch slide changes it.
        const Vector3 d = up - surfaceNormal * Vector3::Dot(up, surfaceNormal);
        const float f = slideSpeed + 1 + Dt();
        targetDirection -= d * f;
    }
}

void kx_FirstPersonController::OnControllerColliderHit(const engine::ControllerColliderHit& hit) {
    surfaceNormal = hit.normal;
    surfacePoint = hit.point;
}

// Jumps, crouch, prone, slide ------------------------------------------------------------------

void kx_FirstPersonController::DoJump() {
    // Keeps the ground direction for the flight; AirStep adds it to the steering and lets it
    // decay.
    momentum = desiredMove * jumpMomentumBooster;
    const float f = hasPlatformJump ? PlatformJumpForce : jumpSpeed;
    // Both vectors get the speed, because easing moveDirection from its downward ground value
    // would soften the take-off.
    moveDirection.y = targetDirection.y = f;
    PlayClip(jumpSound, 1);
    m_Jump = false;
    m_Jumping = true;
    hasPlatformJump = false;
    if (State == PlayerState::Sliding) {
        mouseLook.SetTiltAngle(0);
        mouseLook.tiltValue = 0;
    }
    Crounching = false;
    Proning = false;
    State = PlayerState::Jumping;
    lastJumpTime = Now();
    if (engine::CharacterController* cc = m_CharacterController.get()) {
        // With no step offset the capsule does not step up onto ledges in the air; Landing puts
        // the default back.
        cc->SetStepOffset(0);
        // Lifts off within this step, so the next grounded test can see the player in the air
        // before MoveStep presses moveDirection.y down again.
        m_CollisionFlags = cc->Move(moveDirection * Dt());
    }
}

void kx_FirstPersonController::OnCrouchButton() {
    Crounching = !Crounching;
    CrouchChange();
}

void kx_FirstPersonController::OnProneButton() {
    if (!CanProne()) return;
    Crounching = false;
    Proning = !Proning;
    ProneChange();
}

void kx_FirstPersonController::CrouchChange() {
    Proning = false;
    if (Crounching) {
        State = PlayerState::Crouching;
        SetStateIcon(CrouchIcon);
        // Crouching while moving forward faster than a walk tries a slide. State is already
        // Crouching, so when DoSlide declines, the player simply crouches.
        if (canSlide && m_velocityMagnitude > WalkSpeed && LocalVelocity().z > 0.1f) DoSlide();
        return;
    }
    // Under a low ceiling State stays Crouching although Crounching is already false, so no
    // transition grows the capsule. GroundDetection retries through forcedCrouch.
    if (IsHeadHampered()) {
        forcedCrouch = true;
        return;
    }
    State = PlayerState::Idle;
    SetStateIcon(StandIcon);
}

void kx_FirstPersonController::ProneChange() {
    if (Proning) {
        State = PlayerState::Proning;
        SetStateIcon(proneIcon);
        return;
    }
    // The same wait applies to getting up from prone: State stays Proning until there is headroom.
    if (IsHeadHampered()) {
        forcedCrouch = true;
        return;
    }
    State = PlayerState::Idle;
    SetStateIcon(StandIcon);
}

bool kx_FirstPersonController::IsHeadHampered() const {
    const engine::CharacterController* cc = m_CharacterController.get();
    if (!cc) return false;
    const Vector3 top = Position() + cc->center() + Vector3::up() * (cc->height() / 2);
    // The ray covers the space from the capsule's top up to 2.05 above its base. A crouched height
    // of 1.4 checks 0.65; a capsule of 2.05 or more has nothing to check.
    const float length = 2.05f - cc->height();
    if (length <= 0) return false;
    // All hits are examined, since the nearest may be one of the player's own colliders with a
    // ceiling behind it.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(top, Vector3::up(), length))
        if (!isOwnCollider(hit.collider())) return true;
    return false;
}

void kx_FirstPersonController::RestartCrouchTransition() {
    if (!gameObject()->activeInHierarchy()) return;
    // Two transitions would fight over the height. The new one starts from the current size, so
    // reversing halfway does not jump.
    StopCoroutine("CrouchTransition");
    StartCoroutine(CrouchTransition(), "CrouchTransition");
}

engine::Routine kx_FirstPersonController::CrouchTransition() {
    engine::CharacterController* cc = m_CharacterController.get();
    if (!cc) co_return;
    // Standing is the capsule the player was made with.
    float height = defaultHeight, radius = m_defaultRadius, duration = crouchTransitionSpeed;
    Vector3 camera = defaultCameraRPosition;
    if (Crounching || State == PlayerState::Sliding) {
        height = 1.4f;
        camera.y = 1.2f;
    } else if (State == PlayerState::Proning) {
        height = radius = proneCapsuleHeight;
        camera.y = proneCameraHeight;
        duration = proneTransitionTime;
    }
    // Half the height keeps the capsule's base at the player's origin: 1.4 high puts the centre at
    // 0.7, so the feet stay put as it shrinks.
    const Vector3 centre{0, height / 2, 0};
    cc->SetRadius(radius);
    const float fromHeight = cc->height();
    const Vector3 fromCentre = cc->center();
    engine::Transform* cameraRoot = CameraRoot.get();
    const Vector3 fromCamera = cameraRoot ? cameraRoot->localPosition() : camera;
    float d = 0;
    while (true) {
        // A duration of 0.25 at 0.05 s per frame advances by a fifth and ends in about five
        // frames; a duration of 0 ends in the first pass.
        d += duration > 0 ? Dt() / duration : 1;
        // Fetched again after each wait, because the controller can be gone by the next frame.
        engine::CharacterController* live = m_CharacterController.get();
        if (!live) co_return;
        live->SetHeight(Mathf::Lerp(fromHeight, height, d));
        live->SetCenter(Vector3::Lerp(fromCentre, centre, d));
        if (engine::Transform* root = CameraRoot.get()) root->SetLocalPosition(Vector3::Lerp(fromCamera, camera, d));
        if (d >= 1) co_return;
        co_await engine::NextFrame();
    }
}

void kx_FirstPersonController::DoSlide() {
    // The pause counts from the end of the last slide: a slideTime of 0.8 and a slideCoolDown of
    // 1.5 demand 1.2 s.
    if (m_Jumping || Now() - lastSlideTime < slideTime * slideCoolDown) return;
    engine::Transform* root = m_Transform.get();
    engine::CharacterController* cc = m_CharacterController.get();
    if (!root || !cc) return;
    // From knee height (the capsule centre less the feet offset), one unit ahead.
    const Vector3 facing = root->forward();
    const Vector3 p = Position() + cc->center() - feetPositionOffset + facing * cc->radius();
    // An obstacle within one unit cancels the slide before anything has been changed.
    for (const engine::RaycastHit& hit : engine::Physics::RaycastAll(p, facing, 1))
        if (!isOwnCollider(hit.collider())) return;
    slideForce = slideSpeed;
    State = PlayerState::Sliding;
    _speed = std::max(slideSpeed - WeaponWeight, 1.75f);
    mouseLook.SetTiltAngle(slideCameraTiltAngle);
    if (slideSound) PlayClip(slideSound, 0.7f);
    // Looking around during the slide turns the camera and not the body; SlideEnd hands the
    // orientation back.
    mouseLook.UseOnlyCameraRotation();
    // A timer left from an earlier slide would otherwise end this one too soon.
    StopCoroutine("SlideEnd");
    StartCoroutine(SlideEnd(), "SlideEnd");
}

engine::Routine kx_FirstPersonController::SlideEnd() {
    co_await engine::WaitForSeconds(slideTime);
    // A jump does not stop this timer, so its state is respected while the rest of the clean-up
    // still runs.
    if (State != PlayerState::Jumping) State = PlayerState::Idle;
    Crounching = false;
    // After a jump out of the slide, the transition started by the state change may have seen
    // Crounching still set and kept the low capsule. This restart stands it up.
    RestartCrouchTransition();
    lastSlideTime = Now();
    mouseLook.SetTiltAngle(0);
    mouseLook.PortBodyOrientationToCamera();
}

void kx_FirstPersonController::DoDrop() {
    // Grounded players are refused, since MoveStep would handle them as walking and not reach the
    // drop; DoGliding has the same rule.
    if (isGrounded()) {
        engine::Debug::Log("Can't drop when player is in a surface");
        return;
    }
    State = PlayerState::Dropping;
}

void kx_FirstPersonController::DoGliding() {
    if (isGrounded()) {
        engine::Debug::Log("Can't gliding when player is in a surface");
        return;
    }
    State = PlayerState::Gliding;
}

void kx_FirstPersonController::PlatformJump(float force) {
    // The launch waits for the next grounded physics step, where DoJump uses this force in place
    // of jumpSpeed. JumpInmune spares the player the damage of one landing.
    PlatformJumpForce = force;
    hasPlatformJump = true;
    JumpInmune = true;
}

// Airborne ---------------------------------------------------------------------------------------

void kx_FirstPersonController::AirStep() {
    engine::Transform* root = m_Transform.get();
    if (!root) return;
    // Backward input does nothing in the air, sideways input counts fully, and the momentum from
    // take-off is added on top.
    desiredMove = root->forward() * Mathf::Clamp(m_Input.y, 0, 1) + root->right() * m_Input.x + momentum;
    // Gravity accumulates: -9.81 with a multiplier of 2 adds about -0.39 to the vertical speed in
    // a 0.02 s step.
    targetDirection.y += engine::Physics::gravity().y * m_GravityMultiplier * Dt();
    targetDirection.x = desiredMove.x * _speed * AirControlMultiplier;
    targetDirection.z = desiredMove.z * _speed * AirControlMultiplier;
    momentum = Vector3::Lerp(momentum, Vector3::zero(), momentunDecaySpeed * Dt());
}

void kx_FirstPersonController::Drop() {
    engine::CharacterController* cc = m_CharacterController.get();
    engine::Transform* head = headRoot.get();
    if (!cc) return;
    const float p = mouseLook.VerticalAngle();
    // Looking down steepens the dive: a pitch of 45 gives 0.5 and 90 gives 1. Angles from 180 up
    // mean looking upwards and count as level.
    const float t = (p <= 0 || p >= 180) ? 0.0f : Mathf::Clamp(p / 90, 0, 1);
    desiredMove = (head ? head->forward() : m_Transform->forward()) * Mathf::Clamp(m_Input.y, 0, 1);
    // Steering along the view must not lift the player.
    if (desiredMove.y > 0) desiredMove.y = 0;
    const float s = Mathf::Lerp(m_GravityMultiplier * dropTiltSpeedRange.x, m_GravityMultiplier * dropTiltSpeedRange.y, t);
    // Assigned afresh each step, not accumulated, so the fall speed follows the pitch at once and
    // does not keep growing.
    targetDirection = engine::Physics::gravity() * s * Dt() + desiredMove * dropControlSpeed;
    m_CollisionFlags = cc->Move(targetDirection * Dt());
}

void kx_FirstPersonController::Glide() {
    engine::CharacterController* cc = m_CharacterController.get();
    engine::Transform* root = m_Transform.get();
    if (!cc || !root) return;
    desiredMove = root->forward() * m_Input.y + root->right() * m_Input.x;
    // A steady sink rate, replaced each step: gravity -9.81 with a multiplier of 1 at 0.02 s gives
    // about -2.94.
    targetDirection.y = engine::Physics::gravity().y * m_GravityMultiplier * 15 * Dt();
    targetDirection.x = desiredMove.x * _speed * AirControlMultiplier * 5;
    targetDirection.z = desiredMove.z * _speed * AirControlMultiplier * 5;
    m_CollisionFlags = cc->Move(targetDirection * Dt());
}

bool kx_FirstPersonController::CanUseJettPack() const {
    if (!m_jetpack || !m_jetpack->canUseJettPack) return false;
    switch (State) {
        case PlayerState::Crouching:
        case PlayerState::Climbing:
        case PlayerState::Sliding:
        case PlayerState::Gliding:
        case PlayerState::Proning: return false;
        default: return true;
    }
}

bool kx_FirstPersonController::JettPackStartDelayPassed() const {
    return m_jetpack && _jetPackStartTimer > m_jetpack->jetPackStartDelay;
}

void kx_FirstPersonController::JetPackController(bool held) {
    isUsingJetPack = held;
    // JetpackInput refuses the pack on the ground, so pressing it there hops first and flight can
    // begin in the air.
    if (held && isGrounded()) DoJump();
}

float kx_FirstPersonController::JetPackHeightLimit() const {
    const float offline = m_jetpack ? m_jetpack->JettPackMaxYLevel : 100.0f;
    auto& net = engine::net::Network();
    if (kx_RoomNetwork::OfflineMode() || net.OfflineMode()) return offline;
    auto room = net.CurrentRoom();
    const kx_GameData* data = kx_GameData::Instance();
    if (!room || !data) return offline;
    // The room property holds the map's display name, and the matching scene entry supplies the
    // ceiling. A missing property or an unknown name falls back to the jetpack's own limit.
    const engine::net::NetValue* v = room->customProperties().Find("rCsn");
    const std::string* name = v ? v->Get<std::string>() : nullptr;
    if (!name) return offline;
    for (const auto& map : data->AllScenes)
        if (map.ShowName == *name) return static_cast<float>(map.jetPackRange);
    return offline;
}

void kx_FirstPersonController::JetpackInput() {
    if (!CanUseJettPack() || isGrounded()) {
        if (State == PlayerState::JettPack) {
            State = PlayerState::Idle;
            _isUsingJetPack = false;
            _jetPackStartTimer = 0;
        }
        return;
    }
    if (isUsingJetPack) {
        // A running pack burns down to empty, but starting needs jetPackMinReqFuel. With a minimum
        // of 20, flight continues at 5, while a new press at 5 does nothing; this stops the pack
        // stuttering on an almost empty tank.
        if (_isUsingJetPack && _jettPackFuel > 0) {
            State = PlayerState::JettPack;
            return;
        }
        if (!_isUsingJetPack && _jettPackFuel >= m_jetpack->jetPackMinReqFuel) {
            State = PlayerState::JettPack;
            _isUsingJetPack = true;
            return;
        }
    }
    // Released or empty. The start timer is not reset here, so starting again before touching down
    // skips the delay.
    if (State == PlayerState::JettPack) {
        State = PlayerState::Idle;
        _isUsingJetPack = false;
    }
}

void kx_FirstPersonController::JetpackFlight() {
    engine::Transform* root = m_Transform.get();
    if (!root || !m_jetpack) return;
    const JetpackData& jet = *m_jetpack;
    // Until the start delay has passed the player moves as in an ordinary jump and burns no fuel.
    if (!JettPackStartDelayPassed()) {
        _jetPackStartTimer += Dt();
        AirStep();
        return;
    }
    desiredMove = root->forward() * m_Input.y + root->right() * m_Input.x;
    const float height = root->position().y;
    // Gravity is negative, so subtracting it lifts. Holding Run, or reaching the height limit,
    // fades the climb to a hover.
    if (!kx_GameInput::Run(GameInputType::Hold) && height < JetPackHeightLimit())
        targetDirection.y -= engine::Physics::gravity().y * jet.jetPackUpForce * Dt();
    else
        targetDirection.y = Mathf::Lerp(targetDirection.y, 0, 5 * Dt());
    targetDirection.y = Mathf::Clamp(targetDirection.y, jet.jetPackMinMaxUpForce.x, jet.jetPackMinMaxUpForce.y);
    // The step time and the 500 together make a factor of 10 at 0.02 s, so a different physics
    // rate changes the flight speed.
    targetDirection.x = jet.jetPackMoveForce * desiredMove.x * Dt() * 500;
    targetDirection.z = jet.jetPackMoveForce * desiredMove.z * Dt() * 500;
    // Rearmed during flight, so refuelling waits the full delay after the last burn.
    _jetPackEndTimer = jet.jetPackFuelResetDelay;
    _jettPackFuel -= jet.jetPackFuelUsePerSec * Dt();
    // Moves the start of a later fall to the height last flown, so it is measured from there and
    // not from the original take-off.
    HigherPointOnJump = PostGroundVerticalPos = height;
}

void kx_FirstPersonController::JetpackFuelStep() {
    if (!m_jetpack) return;
    const JetpackData& jet = *m_jetpack;
    if (_jetPackEndTimer > 0) _jetPackEndTimer -= Dt();
    // Despite its name, jetPackFuelRecoverTime works as an amount per second: 10 adds 0.2 in 0.02
    // s, capped at the full tank.
    if (_jetPackEndTimer <= 0 && _jettPackFuel < jet.jetPackMaxFuel)
        _jettPackFuel = std::min(_jettPackFuel + jet.jetPackFuelRecoverTime * Dt(), jet.jetPackMaxFuel);
    if (kx_TouchHelper* touch = kx_TouchHelper::Instance())
        if (engine::ui::Image* bar = touch->jetFillBar.get())
            bar->SetFillAmount(jet.jetPackMaxFuel > 0 ? _jettPackFuel / jet.jetPackMaxFuel : 0.0f);
    if (State == PlayerState::JettPack) kx_EventHandler::DoPlayerCameraShake(jet.jetPackShakerPresent, "JettPack", 1);
}

// Ground, landing and falls --------------------------------------------------------------------

void kx_FirstPersonController::GroundDetection() {
    const bool grounded = isGrounded();
    const float h = Position().y;
    // Leaving the ground records the height and time from which the fall is measured.
    if (m_PreviouslyGrounded && !grounded && !isFalling) {
        PostGroundVerticalPos = h;
        isFalling = true;
        fallingTime = Now();
    }
    if (!m_PreviouslyGrounded && grounded) Landing();
    if (isFalling && h != PostGroundVerticalPos) {
        // The first height change decides the kind of fall: 1 for rising first, -1 for stepping
        // off an edge. When rising, PostGroundVerticalPos follows the climb, and the first lower
        // sample copies that peak into HigherPointOnJump.
        if (JumpDirection == 0) {
            JumpDirection = h > PostGroundVerticalPos ? 1 : -1;
        } else if (JumpDirection == 1) {
            if (h >= PostGroundVerticalPos) PostGroundVerticalPos = h;
            else HigherPointOnJump = PostGroundVerticalPos;
        }
    }
    // Walking off an edge starts falling from zero vertical speed; a jump is exempt so it keeps
    // its take-off speed.
    if (!grounded && !m_Jumping && m_PreviouslyGrounded) targetDirection.y = 0;
    // Tested on every tenth frame count to spare ray casts, so standing up can lag slightly once
    // the ceiling clears.
    if (forcedCrouch && engine::Time::frameCount() % 10 == 0 && !IsHeadHampered()) {
        forcedCrouch = false;
        State = PlayerState::Idle;
        SetStateIcon(StandIcon);
    }
    // Must stay last, as the edge tests above compare with the previous step.
    m_PreviouslyGrounded = grounded;
}

void kx_FirstPersonController::Landing() {
    if (_isUsingJetPack) return;
    if (gameObject()->activeInHierarchy()) StartCoroutine(m_JumpBob.DoBobCycle(), "DoBobCycle");
    isFalling = false;
    // Measured before the resets below, which clear the direction it depends on.
    const float f = FallComputation();
    if (f > 0.05f) kx_EventHandler::DispatchPlayerLandEvent(f);
    // Set after the measurement, so the first landing, such as the drop at spawn, causes no
    // damage.
    haslanding = true;
    JumpDirection = 0;
    targetDirection.y = 0;
    m_Jumping = false;
    if (engine::CharacterController* cc = m_CharacterController.get()) cc->SetStepOffset(defaultStepOffset);
    if (State != PlayerState::Crouching && State != PlayerState::Proning) State = PlayerState::Idle;
    HigherPointOnJump = Position().y;
}

float kx_FirstPersonController::FallComputation() {
    const float h = Position().y;
    // A step off an edge counts from the edge and a jump from its peak: rising to 1.2 and landing
    // at -3 is a fall of 4.2.
    const float f = JumpDirection == -1 ? std::fabs(PostGroundVerticalPos - h) : HigherPointOnJump - h;
    if (!FallDamage || !hasTouchGround || !haslanding) {
        PlayLandingSound(1);
        return f;
    }
    // The immunity is used up by this landing, which also makes no landing sound.
    if (JumpInmune) {
        JumpInmune = false;
        return f;
    }
    // Short hops skip damage whatever the height difference.
    if (Now() - fallingTime <= 0.4f) {
        if (f > 0.05f) kx_EventHandler::DispatchPlayerLandEvent(0.2f);
        return f;
    }
    const float r = f / DeathFallDistance;
    // Beyond the safe distance the whole fall counts, not just the excess: with 15 as the deadly
    // distance, a fall of 6 deals 40.
    if (f > SafeFallDistance) {
        // Rounded to a thousandth first: a fall of exactly DeathFallDistance
        // measured as 14.9999 is still the full 100.
        const int damage = static_cast<int>(std::floor(std::round(r * 100 * 1000) / 1000));
        kx_PlayerHealthManagerBase* health = nullptr;
        if (kx_PlayerReferences* hub = playerReferences.get()) health = hub->playerHealthManager.get();
        if (!health) health = GetComponent<kx_PlayerHealthManagerBase>();
        if (health) health->DoFallDamage(damage);
    }
    PlayLandingSound(r);
    fallingTime = Now();
    return f;
}

void kx_FirstPersonController::PlayLandingSound(float volume) { PlayClip(landSound, Mathf::Clamp(volume, 0.05f, 1)); }

void kx_FirstPersonController::PlayClip(const std::shared_ptr<engine::AudioClip>& clip, float volume) {
    if (engine::AudioSource* source = m_AudioSource.get(); source && clip) source->PlayOneShot(clip, volume);
}

void kx_FirstPersonController::SetStateIcon(const std::shared_ptr<engine::Sprite>& icon) {
    kx_HudEvents::onLocalStateIcon.Raise(icon);
}

void kx_FirstPersonController::PlayFootStepSound() {
    kx_Footstep* steps = footstep.get();
    if (m_inert || !steps) return;
    if (State == PlayerState::Idle || State == PlayerState::Sliding) {
        steps->StopSound();
        return;
    }
    // Comes before the ground test, because a climber may have no ground contact and would be
    // silent.
    if (isClimbing) {
        steps->PlayStepForTag("Generic");
        return;
    }
    if (!isGrounded()) return;
    const bool quiet = State == PlayerState::Stealth || State == PlayerState::Crouching;
    steps->SetVolumeMuliplier(quiet ? steps->stealthModeVolumeMultiplier : 1.0f);
    steps->DetectAndPlaySurface();
}

// Ladders --------------------------------------------------------------------------------------

void kx_FirstPersonController::OnTriggerEnter(engine::Collider& other) {
    if (m_inert || State == PlayerState::JettPack) return;
    if (!other.transform()->parent()) return;
    kx_Ladder* ladder = other.GetComponentInParent<kx_Ladder>();
    if (!ladder || !ladder->CanUse()) return;
    m_Ladder = ladder;
    const std::string& name = other.gameObject()->name();
    // The trigger's object name tells which end was touched, and its transform becomes the point
    // the look uses while climbing.
    if (name == kx_Ladder::BottomColName) {
        ladder->InsertionPoint = other.transform();
        // Reaching the bottom while climbing means getting off, so a pending move onto the ladder
        // is cancelled.
        if (isClimbing) {
            ToggleClimbing();
            ladder->HasPending = false;
        } else {
            // Catching a ladder at its foot spares the next landing its damage.
            JumpInmune = true;
            ladder->ToBottom();
            ToggleClimbing();
        }
    } else if (name == kx_Ladder::TopColName) {
        ladder->InsertionPoint = other.transform();
        if (isClimbing) {
            ladder->SetToTop();
            // Getting off at the top glides the player to the ladder's current point and reports a
            // landing on arrival.
            if (!MoveToStarted) StartCoroutine(MoveTo(ladder->GetCurrent(), true), "MoveTo");
            ToggleClimbing();
        } else {
            ladder->ToMiddle();
            ToggleClimbing();
        }
    }
}

void kx_FirstPersonController::ToggleClimbing() {
    isClimbing = !isClimbing;
    State = isClimbing ? PlayerState::Climbing : PlayerState::Idle;
    if (isClimbing) kx_HudEvents::onInteractionPrompt.Raise(true, kx_Input::GetButtonName("Jump"), kLadderPrompt);
    else kx_HudEvents::onInteractionPrompt.Raise(false, std::string(), kLadderPrompt);
}

void kx_FirstPersonController::ClimbingStep() {
    kx_Ladder* ladder = m_Ladder.get();
    engine::CharacterController* cc = m_CharacterController.get();
    engine::Transform* root = m_Transform.get();
    if (!ladder || !cc || !root) return;
    // First the player glides to the ladder's start point. FixedUpdate pauses meanwhile, and
    // MoveTo clears HasPending so that climbing can begin.
    if (ladder->HasPending) {
        if (!MoveToStarted) StartCoroutine(MoveTo(ladder->GetCurrent(), false), "MoveTo");
        return;
    }
    // Movement follows the ladder's own orientation and uses forward input alone, so sideways
    // input is ignored.
    desiredMove = ladder->transform()->rotation() * forwardVector * m_Input.y;
    targetDirection = desiredMove * climbSpeed;
    // The jump button of the touch controls works as the binding does.
    if (kx_GameInput::Jump(GameInputType::Down) || m_Jump) {
        m_Jump = false;
        ToggleClimbing();
        ladder->JumpOut();
        targetDirection.y = jumpSpeed;
        // Away from the ladder: the body faces it while climbing.
        Vector3 away = root->forward() * -1.0f;
        away.y = 0;
        // A body facing straight up or down has no horizontal direction to normalise, so it gets
        // no sideways push.
        away = away.sqrMagnitude() > 0 ? away.normalized() : Vector3::zero();
        targetDirection.x = away.x * 30;
        targetDirection.z = away.z * 30;
        lastJumpTime = Now();
    }
    m_CollisionFlags = cc->Move(targetDirection * engine::Time::smoothDeltaTime());
}

engine::Routine kx_FirstPersonController::MoveTo(Vector3 position, bool landing) {
    // Set before the first wait, so neither the physics step nor a second trigger starts another
    // move.
    MoveToStarted = true;
    engine::Transform* root = m_Transform.get();
    const Vector3 start = root ? root->position() : position;
    float t = 0;
    while (true) {
        // The glide takes 0.4 s whatever the distance; at 0.04 s per frame it advances a tenth.
        t += Dt() / 0.4f;
        if (engine::Transform* live = m_Transform.get()) live->SetPosition(Vector3::Lerp(start, position, t));
        if (t >= 1) break;
        co_await engine::NextFrame();
    }
    if (landing) kx_EventHandler::DispatchPlayerLandEvent(0.5f);
    // Cleared before MoveToStarted, or ClimbingStep could see the request again and repeat the
    // glide.
    if (kx_Ladder* ladder = m_Ladder.get()) ladder->HasPending = false;
    MoveToStarted = false;
}

}  // namespace Vantor
