/*
 * Feeds the compass bar through CompassMarkEvent from two sides. A mark component sends its
 * transform, the key by which it is later shown, hidden and removed, and MarkSet stops a second
 * registration. The magnet component gives the bar a child transform of the local player's object
 * to read, and levels it in Update.
 */
#include "match/hud/compass/kx_CompassMark.h"

#include "match/hud/compass/CompassMarkEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/net/NetworkView.h"
#include "platform/physics/Collider.h"

namespace Vantor::Addon::Compass {

void kx_CompassMark::Register() {
    auto mark = std::make_shared<CompassMark>();
    mark->Target = transform();
    mark->Icon = Icon;
    mark->IconColor = IconColor;
    CompassMarkEvent::SetCompassMark(std::move(mark));
    MarkSet = true;
}

void kx_CompassMark::Start() {
    if (m_ActivationType != ActivationType::AtStart) return;
    if (MarkSet) CompassMarkEvent::ShowMark(transform(), true);
    else Register();
}

void kx_CompassMark::OnTriggerEnter(engine::Collider& other) {
    if (m_ActivationType != ActivationType::OnEnter || MarkSet || !other.CompareTag("Player")) return;
    Register();
}

void kx_CompassMark::OnDisable() {
    if (MarkSet) CompassMarkEvent::ShowMark(transform(), false);
}

void kx_CompassMark::OnDestroy() {
    if (MarkSet) CompassMarkEvent::DestroyMark(transform());
    MarkSet = false;
}

bool kx_CompassMagnet::isLocal() {
    // Looked up again on each call until the root has a view; without one the player counts as not
    // local.
    if (!View) View = transform()->root()->GetComponent<engine::net::NetworkView>();
    engine::net::NetworkView* view = View.get();
    return view && view->isMine();
}

// OnEnable can repeat: the holder is built only while Compass is empty.
void kx_CompassMagnet::Start() { OnEnable(); }

void kx_CompassMagnet::OnEnable() {
    // A template's copy learns its owner after it is built: Start tries again.
    if (!isLocal()) return;
    if (!Compass) {
        engine::GameObject* holder = engine::GameObject::Create("Compass");
        holder->transform()->SetParent(transform(), false);
        holder->transform()->SetLocalPosition(engine::Vector3::zero());
        holder->transform()->SetLocalRotation(engine::Quaternion::identity());
        Compass = holder->transform();
    }
    CompassMarkEvent::SetCompassCamera(Compass.get());
}

void kx_CompassMagnet::Update() {
    engine::Transform* holder = Compass.get();
    if (!holder || !isLocal()) return;
    engine::Vector3 euler = holder->eulerAngles();
    // The holder inherits its parent's pitch, so this is cleared each frame; the bar's mark
    // offsets use the raw forward vector and need it level.
    euler.x = 0;
    holder->SetEulerAngles(euler);
}

}  // namespace Vantor::Addon::Compass
