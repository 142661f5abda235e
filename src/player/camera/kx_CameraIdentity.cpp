/*
 * Offers this object's camera to the game manager after a delay, and cancels the offer if the
 * component is disabled first.
 */
#include "player/camera/kx_CameraIdentity.h"

#include "match/flow/kx_GameManager.h"
#include "platform/render/Camera.h"

namespace Vantor {

void kx_CameraIdentity::OnEnable() { pending_ = StartCoroutine(OfferCamera()); }

void kx_CameraIdentity::OnDisable() {
    if (pending_) StopCoroutine(pending_);
    pending_ = {};
}

engine::Routine kx_CameraIdentity::OfferCamera() {
    co_await engine::WaitForSeconds(kOfferDelay);
    // Past the only wait, so OnDisable has nothing left to stop.
    pending_ = {};
    if (!m_Camera) m_Camera = GetComponent<engine::Camera>();
    engine::Camera* camera = m_Camera.get();
    if (!camera) co_return;
    if (kx_GameManager* gm = kx_GameManager::Instance()) gm->SetCameraRendered(camera);
}

engine::Camera* kx_CameraIdentity::CurrentCamera() {
    // The manager's answer is returned as it is, even when null.
    if (kx_GameManager* gm = kx_GameManager::Instance()) return gm->CameraRendered();
    return engine::Camera::current();
}

}  // namespace Vantor
