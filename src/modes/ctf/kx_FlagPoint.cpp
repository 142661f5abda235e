/*
 * Keeps one flag's state and carrier and moves it between its base, a carrier and the ground. A
 * local touch or capture sends a message; the flag moves when the mode hands that message back to
 * OnPickup, OnCapture, Recover and the like. A carrier's death detaches it at once, before the
 * drop message. carrier_, carriyingPlayer and carrierActor_ describe the carrier together:
 * SetFlagToCarrier sets them and DetachFromCarrier clears them. Start saves the base pose that
 * IsHome and SetFlagToOrigin rely on, so it must run before the flag moves.
 */
#include "modes/ctf/kx_FlagPoint.h"

#include "foundation/config/kx_Vantor.h"
#include "foundation/localization/kx_GameTexts.h"
#include "foundation/net/EventCodes.h"
#include "foundation/net/kx_Extensions.h"
#include "foundation/net/kx_KillFeedBase.h"
#include "foundation/net/kx_RoomNetwork.h"
#include "match/flow/kx_GameManager.h"
#include "modes/ctf/FlagMessages.h"
#include "modes/ctf/kx_CaptureOfFlag.h"
#include "platform/app/Display.h"
#include "platform/gui/GUI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/text/Format.h"
#include "player/kx_PlayerSettings.h"

namespace Vantor {

namespace {

constexpr const char* kReturnInvoke = "ReturnInvoke";

bool IsLocalActor(std::int32_t actor) {
    const engine::net::PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    return local && local->actorNumber() == actor;
}

// Null if the manager, the actor or its settings component can't be found; ResolvePendingCarrier
// counts on this and tries again later.
kx_PlayerSettings* SettingsOfView(std::int32_t viewID) {
    kx_GameManager* manager = kx_GameManager::Instance();
    engine::Transform* actor = manager ? manager->FindActor(viewID) : nullptr;
    return actor ? actor->GetComponent<kx_PlayerSettings>() : nullptr;
}

void TeamFeedLine(const std::string& text, Team team) {
    if (kx_KillFeedBase* feed = kx_KillFeedBase::Instance())
        feed->SendTeamHighlightMessage(kx_RoomNetwork::NickName(), text, team);
}

}  // namespace

kx_CaptureOfFlag* kx_FlagPoint::Mode() const { return kx_CaptureOfFlag::Instance(); }

void kx_FlagPoint::Awake() {
    kx_NetworkHelper::Awake();
    // DropFlag starts the delayed return by this name, so the name must be registered before a
    // flag can be dropped.
    RegisterMethod(kReturnInvoke, [this] { ReturnInvoke(); });
}

void kx_FlagPoint::Start() {
    engine::Transform* t = transform();
    originalPos = t->position();
    originalRot = t->eulerAngles();
    originalScale = t->localScale();
    // The other team's flag marks where this one is captured; HandleFlagCapture measures the
    // distance to it.
    if (kx_CaptureOfFlag* mode = Mode()) oppositeFlag = mode->GetFlag(kx_CaptureOfFlag::GetOppositeTeam(flagTeam));
    IconColor = kx_Extensions::GetTeamColor(flagTeam);
    // The base marker stays at the base whatever happens to the flag.
    if (homeMark) homeMark->SetParent(t->parent(), true);
    kx_EventHandler::onPlayerDied.Add(this, kx_ListenerOrder::Mode, [this](const PlayerDied& death) { OnPlayerDied(death); });
}

void kx_FlagPoint::OnDestroy() { kx_EventHandler::onPlayerDied.RemoveAll(this); }

void kx_FlagPoint::ResolvePendingCarrier() {
    if (!pendingCarrierView_) return;
    // A carrier or state that arrived after the sync is newer than it, so the pending view id is
    // given up.
    if (State != FlagState::PickUp || carrier_) {
        pendingCarrierView_ = 0;
        return;
    }
    if (kx_PlayerSettings* carrier = SettingsOfView(pendingCarrierView_)) {
        const engine::net::PlayerPtr owner = carrier->View() ? carrier->View()->owner() : nullptr;
        // Cleared before the flag is attached, so a body that was found is tried once. A view
        // without an owner gives actor 0.
        pendingCarrierView_ = 0;
        SetFlagToCarrier(carrier, owner ? owner->actorNumber() : 0);
    }
}

// carrier_ and the player reference are tested separately, because the reference can be empty
// while carrier_ is still true. 0 means no carrier with a view.
std::int32_t kx_FlagPoint::CarrierViewID() const {
    const kx_PlayerSettings* carrier = carriyingPlayer.get();
    return carrier_ && carrier && carrier->View() ? carrier->View()->viewId() : 0;
}

// A squared distance below 1e-10 means within 0.00001 units, which leaves room for rounding when
// the flag is put back.
bool kx_FlagPoint::IsHome() const {
    return (transform()->position() - originalPos).sqrMagnitude() < 1e-10f;
}

// At its base the flag is open to the other team only. Away from it, either team may touch it as
// long as nobody holds it: an opponent takes it, a team mate sends it home.
bool kx_FlagPoint::CanBePickedUpBy(const kx_PlayerSettings* player) const {
    if (!player) return false;
    if (IsHome()) return player->PlayerTeam != flagTeam;
    return !carrier_ || !carriyingPlayer;
}

void kx_FlagPoint::Send(const engine::net::NetHashtable& data) const {
    if (kx_RoomNetwork* network = kx_RoomNetwork::Instance()) network->SendDataOverNetwork(EventCodes::CaptureTheFlag, data);
}

// Only sends the change; State is left alone until the message is applied. Asking for the current
// state sends nothing. The local player is named as the acting one, which the mode compares with
// the sender.
void kx_FlagPoint::ChangeFlagState(FlagState newState) {
    if (newState == State) return;
    const engine::net::PlayerPtr local = kx_RoomNetwork::LocalPlayer();
    Send(FlagMessages::StateChangeMessage(flagTeam, newState, local ? local->actorNumber() : 0,
                                          kx_Vantor::LocalPlayer::ViewID()));
}

// Only the toucher's own machine reacts, so one touch gives one request. A team mate's touch of a
// lying flag asks for PickUp too; OnPickup turns it into a recovery.
void kx_FlagPoint::OnTriggerEnter(engine::Collider& other) {
    if (!kx_Extensions::isLocalPlayerCollider(&other)) return;
    kx_CaptureOfFlag* mode = Mode();
    if (!mode || !mode->isActive) return;
    kx_PlayerSettings* toucher = other.GetComponentInParent<kx_PlayerSettings>();
    if (toucher && toucher->isLocal() && CanBePickedUpBy(toucher)) ChangeFlagState(FlagState::PickUp);
}

void kx_FlagPoint::HandleFlagCapture() {
    kx_CaptureOfFlag* mode = Mode();
    if (!mode || !mode->isActive || !carrier_ || !carriyingPlayer) return;
    // The carrier's own machine decides about the capture, so the others don't send it as well.
    if (CarrierViewID() != kx_Vantor::LocalPlayer::ViewID()) return;
    // The carrier plays for the team opposite this flag, so the opposite flag is his own, and it
    // must be at home for a capture.
    kx_FlagPoint* own = oppositeFlag.get();
    if (!own || !own->IsHome()) return;
    // With a range of 3, a distance of exactly 3 still counts and 3.1 doesn't.
    if (engine::Vector3::Distance(transform()->position(), own->transform()->position()) > mode->captureAreaRange) return;
    ChangeFlagState(FlagState::Captured);
    // Set without waiting for the message: this check runs every frame, and ChangeFlagState stays
    // silent once the state is Captured, so the capture isn't sent again.
    State = FlagState::Captured;
}

void kx_FlagPoint::OnPlayerDied(const PlayerDied& death) {
    // A victim view of 0 is ruled out first, because CarrierViewID also gives 0 when there is no
    // carrier to compare with.
    if (!carrier_ || death.victimView == 0 || death.victimView != CarrierViewID()) return;
    // The flag leaves the dying body where it is; the carrier's machine tells everyone where it lies.
    const engine::Vector3 position = transform()->position();
    // Saved because DetachFromCarrier sets it to 0, while the coming drop must still count as the
    // carrier's.
    const std::int32_t actor = carrierActor_;
    DetachFromCarrier();
    carrierActor_ = actor;  // the drop that follows is his
    if (death.local) Send(FlagMessages::DropMessage(flagTeam, position));
}

// Moves the flag under the mode's Content, or to no parent without one, keeping its place in the
// world. State is not touched; the caller sets it.
void kx_FlagPoint::DetachFromCarrier() {
    engine::Transform* t = transform();
    kx_CaptureOfFlag* mode = Mode();
    engine::Transform* home = mode && mode->Content ? mode->Content->transform() : nullptr;
    t->SetParent(home, true);
    carriyingPlayer = nullptr;
    carrier_ = false;
    carrierActor_ = 0;
}

void kx_FlagPoint::OnPickup(std::int32_t actor, std::int32_t viewID) {
    kx_PlayerSettings* toucher = SettingsOfView(viewID);
    // If two players reach for the flag, the first message applied sets the carrier and the second
    // ends here.
    if (!toucher || !CanBePickedUpBy(toucher)) return;
    if (toucher->PlayerTeam != flagTeam) {
        State = FlagState::PickUp;
        // Stops the return timer that a drop may have started on the master.
        CancelInvoke(kReturnInvoke);
        SetFlagToCarrier(toucher, actor);
        // The feed line and the event belong to the player who took the flag, so the other
        // machines skip them.
        if (IsLocalActor(actor)) {
            const Team local = kx_Vantor::LocalPlayer::Team;
            TeamFeedLine(engine::Format(kx_GameTexts::ObtainedFlag,
                                        kx_Extensions::GetTeamName(kx_CaptureOfFlag::GetOppositeTeam(local))),
                         local);
            if (kx_CaptureOfFlag* mode = Mode()) mode->onPickUp.Raise();
        }
        return;
    }
    // A team mate sends the own flag home from where it lies; the master says so for everyone.
    if (!IsHome() && kx_RoomNetwork::IsMasterClient())
        Send(FlagMessages::StateChangeMessage(flagTeam, FlagState::InHome, actor, viewID));
}

// Every machine that applies the message puts the flag back, but only the recovering player's own
// posts the score, so it counts once.
void kx_FlagPoint::Recover(std::int32_t actor) {
    SetFlagToOrigin();
    if (!IsLocalActor(actor)) return;
    if (kx_CaptureOfFlag* mode = Mode()) {
        kx_Extensions::PostScore(kx_RoomNetwork::LocalPlayer(), mode->scorePerRecover);
        mode->onRecover.Raise();
    }
}

void kx_FlagPoint::OnCapture(std::int32_t actor) {
    DetachFromCarrier();
    // This also ends the Captured state, without which ChangeFlagState would keep silent about the
    // next capture.
    SetFlagToOrigin();
    // The team point is the master's to write (only it may raise a team score by anything but a
    // kill); it takes it for the capturer's team, the one opposite the flag's.
    if (kx_RoomNetwork::IsMasterClient())
        if (kx_GameManager* manager = kx_GameManager::Instance())
            manager->SetPoint(1, GameMode::CTF, kx_CaptureOfFlag::GetOppositeTeam(flagTeam));
    // From here on it is the capturer's own bonus, feed line and event, so the other machines
    // stop.
    if (!IsLocalActor(actor)) return;
    kx_CaptureOfFlag* mode = Mode();
    const Team local = kx_Vantor::LocalPlayer::Team;
    TeamFeedLine(std::string(kx_GameTexts::CaptureTheFlag), local);
    if (mode) {
        kx_Extensions::PostScore(kx_RoomNetwork::LocalPlayer(), mode->scorePerCapture);
        mode->onCapture.Raise();
    }
}

void kx_FlagPoint::DropFlag(const engine::Vector3& position) {
    // The carrier's death may not have been handled here yet; if it was, detaching again changes
    // nothing.
    DetachFromCarrier();
    State = FlagState::Dropped;
    carrierActor_ = 0;
    engine::Transform* t = transform();
    t->SetPosition(position);
    // Riding on a carrier changed the rotation and scale, so both are taken from the base pose.
    t->SetRotation(engine::Quaternion::Euler(originalRot));
    t->SetLocalScale(originalScale);
    if (kx_RoomNetwork::IsMasterClient()) {
        // Cancelling first lets a second drop start a full ReturnTime of its own instead of
        // leaving the older timer running. Only the master keeps a timer, as the mode accepts a
        // return from no one else.
        CancelInvoke(kReturnInvoke);
        Invoke(kReturnInvoke, ReturnTime);
    }
}

void kx_FlagPoint::ReturnInvoke() {
    // Asked again because the master role may have passed to another player while the timer ran.
    if (kx_RoomNetwork::IsMasterClient()) Send(FlagMessages::ReturnMessage(flagTeam));
}

void kx_FlagPoint::SetFlagToOrigin() {
    CancelInvoke(kReturnInvoke);
    if (carrier_) DetachFromCarrier();
    // Needed even when carrier_ is false: after a carrier's death OnPlayerDied keeps the actor
    // number for the drop.
    carrierActor_ = 0;
    kx_CaptureOfFlag* mode = Mode();
    engine::Transform* t = transform();
    t->SetParent(mode && mode->Content ? mode->Content->transform() : nullptr, true);
    t->SetPosition(originalPos);
    t->SetRotation(engine::Quaternion::Euler(originalRot));
    t->SetLocalScale(originalScale);
    State = FlagState::InHome;
}

void kx_FlagPoint::SetFlagToCarrier(kx_PlayerSettings* carrier, std::int32_t actor) {
    if (!carrier || !carrier->FlagPosition) return;
    carriyingPlayer = carrier;
    carrier_ = true;
    carrierActor_ = actor;
    engine::Transform* t = transform();
    // Attached without keeping the world pose; the zero position, identity rotation and unit scale
    // then put the flag exactly on FlagPosition.
    t->SetParent(carrier->FlagPosition.get(), false);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
    kx_CaptureOfFlag* mode = Mode();
    // This time the world pose is kept, so the flag stays where FlagPosition put it but follows
    // the motion of carrierPoint.
    if (mode && mode->moveFlagWithCarrierMotion && carrier->carrierPoint) t->SetParent(carrier->carrierPoint.get(), true);
}

void kx_FlagPoint::OnGUI() {
    kx_CaptureOfFlag* mode = Mode();
    if (!mode || !mode->isActive || !FlagIcon) return;
    // The carrier gets no icon for the flag on his own body.
    if (carrier_ && carriyingPlayer && CarrierViewID() == kx_Vantor::LocalPlayer::ViewID()) return;
    kx_GameManager* manager = kx_GameManager::Instance();
    engine::Camera* camera = manager ? manager->CameraRendered() : engine::Camera::main();
    if (!camera) return;
    engine::Transform* target = IconTarget ? IconTarget.get() : transform();
    const engine::Vector3 screen = camera->WorldToScreenPoint(target->position());
    // A depth of 0 or less is at or behind the camera, where the projected point would put the
    // icon in a false place.
    if (screen.z <= 0) return;
    const float height = static_cast<float>(engine::Screen::height());
    engine::GUI::SetColor(IconColor);
    // Screen points count y from the bottom and the GUI from the top: at height 1080 and y 300 the
    // icon's top edge is 1080 - 300 - 7 = 773.
    engine::GUI::DrawTexture(engine::Rect(screen.x - 5, height - screen.y - 7, IconSize.x + 13, IconSize.y + 13), FlagIcon);
    // The GUI colour stays set between draws, so white is put back for whatever is drawn next.
    engine::GUI::SetColor(engine::Color::white());
}

}  // namespace Vantor
