/*
 * Runs the radio wheel from pointer to team mates. While the wheel is held open,
 * CheckForCurrentSelection turns the pointer position into a sector and stores it in Index; on
 * release DisableMobileRadio closes the wheel and SelectCommand plays the voice, raises the
 * network event, writes the chat line and starts the cool-down. Update counts that cool-down and
 * eases the time scale. On the receiving side, OnEvent looks up the clip by name among its own
 * sectors, so sender and receiver need the same clip names.
 */
#include "match/hud/radio/RadioCommandsManager.h"

#include <cmath>
#include <limits>

#include "foundation/config/kx_GameData.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/chat/kx_RoomChat.h"
#include "platform/animation/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/math/Mathf.h"
#include "player/input/kx_InputData.h"

namespace Vantor {

using engine::Vector2;
using engine::net::NetValue;
using engine::net::PlayerPtr;

namespace {
thread_local engine::Ref<RadioCommandsManager> t_instance;

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Half the absolute cross product, so the order of the corners does not matter: (0,0), (4,0),
// (0,3) gives 6.
float Area(Vector2 a, Vector2 b, Vector2 c) {
    return std::fabs((a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y)) / 2.0f);
}

// The pointer on the screen: the first finger on a phone, else the mouse.
Vector2 PointerPosition() {
    if (engine::Input::touchCount() > 0) return engine::Input::GetTouch(0).position;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return {mouse.x, mouse.y};
}

// Looks up the player's binding by name, taking mappedInstance before Mapped. The fallback is
// returned when the input data, the mapping or the named entry is missing.
engine::KeyCode BindingKey(const std::string& name, engine::KeyCode fallback) {
    InputManager::kx_InputData* input = InputManager::kx_InputData::Instance();
    if (!input) return fallback;
    const InputManager::ButtonMapped* mapping =
        input->mappedInstance ? input->mappedInstance.get() : (input->Mapped ? &*input->Mapped : nullptr);
    if (!mapping) return fallback;
    for (const InputManager::ButtonData& button : mapping->ButtonMap())
        if (button.KeyName == name) return button.PrimaryKey;
    return fallback;
}
}  // namespace

RadioCommandsManager* RadioCommandsManager::Instance() { return t_instance.get(); }

// Life cycle ------------------------------------------------------------------------------

void RadioCommandsManager::Start() {
    t_instance = this;
    DisableWheel();
    // The resting sprites must be saved before any selection swaps in a highlight, as they are
    // what CheckForCurrentSelection puts back.
    for (Wheel& sector : wheels)
        if (sector.wheel) sector.m_NormalSprite = sector.wheel->sprite();
    for (std::size_t i = 0; i < dots.size(); ++i)
        if (dots[i]) pos[i] = Vector2(dots[i]->position().x, dots[i]->position().y);
    for (Wheel& sector : wheels)
        if (sector.CommandText) sector.CommandText->SetText(sector.Command);
    // Delay itself is counted down, so the configured length is kept here for ResetTimer to
    // restore.
    tempDelay = Delay;
    wheelKey = BindingKey("RadioCommand", wheelKey);
}

void RadioCommandsManager::OnEnable() {
    // The flag keeps registration and removal paired, so a repeated enable does not add this
    // target twice.
    if (listening_) return;
    engine::net::Network().AddCallbackTarget(this);
    listening_ = true;
}

void RadioCommandsManager::OnDisable() {
    if (!listening_) return;
    engine::net::Network().RemoveCallbackTarget(this);
    listening_ = false;
}

void RadioCommandsManager::OnDestroy() {
    // Clears the pointer only if it is still this wheel; another wheel may have started since and
    // taken it over.
    if (t_instance.get() == this) t_instance.reset();
}

// Per frame -------------------------------------------------------------------------------

void RadioCommandsManager::Update() {
    const kx_GameData* data = kx_GameData::Instance();
    // With radio commands switched off, the time scale and the cool-down both stand still as well.
    if (!data || !data->enableRadioCommand) return;
    const float dt = engine::Time::deltaTime();
    if (DilateTime) {
        const float target = m_WheelEnabled ? targetTimeScale : 1.0f;
        // m_TimeV carries the easing speed from frame to frame and must not be reset between
        // calls, or the change would lose its smoothness.
        engine::Time::SetTimeScale(engine::Mathf::SmoothDamp(engine::Time::timeScale(), target, m_TimeV,
                                                             timeToGoToTargetTimeScale,
                                                             std::numeric_limits<float>::infinity(), dt));
    }
    // CanPlay returns one frame after Delay runs out: with Delay 1 and steps of 0.25, four frames
    // bring it to 0 and the fifth allows the next command.
    if (!CanPlay) {
        if (Delay > 0) {
            Delay -= dt;
        } else {
            Delay = 0;
            CanPlay = true;
        }
    }
}

// The wheel -------------------------------------------------------------------------------

void RadioCommandsManager::EnableWheel() {
    SetShown(wheelParent, true);
    m_WheelEnabled = true;
    if (animator) animator->Play("PopUp");
    SetShown(blur, true);
}

// wheelParent stays active here; only DisableWheelObject deactivates it.
void RadioCommandsManager::DisableWheel() {
    m_WheelEnabled = false;
    if (animator) animator->Play("PopOut");
    SetShown(blur, false);
}

void RadioCommandsManager::EnableMobileRadio() {
    EnableWheel();
    CheckForCurrentSelection();
}

void RadioCommandsManager::DisableMobileRadio() {
    DisableWheel();
    // During the cool-down a release just closes the wheel. Otherwise the last sector found is
    // sent, even if the finger has since left the wheel; Index starts at 0.
    if (CanPlay) SelectCommand();
}

void RadioCommandsManager::EnableWheelObject() { SetShown(wheelParent, true); }
void RadioCommandsManager::DisableWheelObject() { SetShown(wheelParent, false); }

bool RadioCommandsManager::InsideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    // Inside the triangle the three partial areas add up to the whole; outside they exceed it. For
    // (0,0), (10,0), (0,10) with area 50, point (2,2) gives 30 + 10 + 10 = 50, while (10,10) gives
    // 150. The tolerance absorbs rounding and also admits points just past an edge.
    return std::fabs(Area(p, b, c) + Area(a, p, c) + Area(a, b, p) - Area(a, b, c)) < 1.0f;
}

int RadioCommandsManager::SectorAt(const std::array<Vector2, kSectors + 1>& points, Vector2 p) {
    for (int sector = 0; sector < kSectors; ++sector) {
        const Vector2 a = points[static_cast<std::size_t>(1 + sector)];
        // The modulo closes the ring: sector 0 lies between points 1 and 2, sector 7 between
        // points 8 and 1. On a shared edge the lower sector wins, being tested first.
        const Vector2 b = points[static_cast<std::size_t>(1 + (sector + 1) % kSectors)];
        if (InsideTriangle(p, points[0], a, b)) return sector;
    }
    return -1;
}

void RadioCommandsManager::CheckForCurrentSelection() {
    const engine::Camera* camera = playerCamera.get();
    if (!camera) return;
    // The dots are projected anew on each call, because the pointer is in screen pixels and either
    // the camera or the wheel may have moved; this replaces the world positions stored by Start.
    for (std::size_t i = 0; i < dots.size(); ++i)
        if (dots[i]) {
            const engine::Vector3 screen = camera->WorldToScreenPoint(dots[i]->position());
            pos[i] = Vector2(screen.x, screen.y);
        }
    mousePos = PointerPosition();
    const int sector = SectorAt(pos, mousePos);
    // Outside the wheel, both the highlight and Index keep their last values.
    if (sector < 0) return;
    for (int i = 0; i < kSectors; ++i) {
        Wheel& w = wheels[static_cast<std::size_t>(i)];
        if (!w.wheel) continue;
        if (i == sector)
            w.wheel->SetSprite(w.highlightSprite);
        else if (w.highlightSprite)
            w.wheel->SetSprite(w.NormalSprite());
    }
    Index = sector;
}

// Commands --------------------------------------------------------------------------------

void RadioCommandsManager::SelectCommand() { SelectCommand(Index); }

// Does not look at CanPlay, so a caller that wants the cool-down respected must check it first, as
// DisableMobileRadio does. A sector without a clip still writes its chat line and starts the
// cool-down.
void RadioCommandsManager::SelectCommand(int index) {
    if (index < 0 || index >= kSectors) return;
    // The voice sent is the one of the chosen sector, like the chat line.
    Index = index;
    const Wheel& sector = wheels[static_cast<std::size_t>(index)];
    PlayCommandAudio(sector.CommandAudio);
    SendRadioCommand();
    SetChat("<color=yellow>" + sector.Command + "</color>");
    ResetTimer();
}

void RadioCommandsManager::ResetTimer() {
    CanPlay = false;
    Delay = tempDelay;
}

void RadioCommandsManager::PlayCommandAudio(const std::shared_ptr<engine::AudioClip>& clip) {
    if (clip && audioSource) audioSource->PlayOneShot(clip);
}

void RadioCommandsManager::SendRadioCommand() {
    const PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    if (!local || Index < 0 || Index >= kSectors) return;
    const Team team = kx_Extensions::GetPlayerTeam(local);
    engine::net::RaiseEventOptions options;
    // The sender is left out because SelectCommand has already played the voice locally.
    for (const PlayerPtr& player : kx_RoomNetwork::PlayerListOthers())
        if (player && kx_Extensions::GetPlayerTeam(player) == team) options.targetActors.push_back(player->actorNumber());
    const auto& clip = wheels[static_cast<std::size_t>(Index)].CommandAudio;
    if (options.targetActors.empty() || !clip) return;
    engine::net::Network().RaiseEvent(EventCodes::RadioCommand, NetValue(clip->name()), options,
                                      engine::net::SendOptions{true});
}

void RadioCommandsManager::SetChat(const std::string& text) {
    kx_RoomChat::SendChatLine(kx_RoomChat::MessageTarget::Team, text);
}

void RadioCommandsManager::OnEvent(const engine::net::EventData& event) {
    if (event.code != EventCodes::RadioCommand) return;
    // The payload must be a string, the clip name that SendRadioCommand puts in; anything else is
    // logged and dropped.
    const std::string* name = event.payload.Get<std::string>();
    if (!name) {
        engine::Debug::LogWarningFormat("A radio command from player {0} was malformed and ignored.", event.sender);
        return;
    }
    // Only the wheel's own voices play, matched by their exact name.
    for (const Wheel& sector : wheels)
        if (sector.CommandAudio && sector.CommandAudio->name() == *name) {
            // Stops at the first match, so sectors sharing a clip name play the voice once; an
            // unknown name plays nothing.
            PlayCommandAudio(sector.CommandAudio);
            return;
        }
}

}  // namespace Vantor
