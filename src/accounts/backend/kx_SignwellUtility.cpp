/*
 * Sends a player who reaches the lobby without an account client to the login scene, provided the
 * settings demand it and the scene can be loaded; missing settings count as no demand.
 */
#include "accounts/backend/kx_SignwellUtility.h"

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace Vantor {

bool kx_SignwellUtility::RedirectToLoginIfNeeded() {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (kx_DataBase::Instance() || !settings || !settings->ForceLoginScene) return false;
    if (!engine::SceneManager::CanLoad("Login")) {
        engine::Debug::LogWarning("Login scene has not been added in the Build Settings or is disabled.");
        return false;
    }
    engine::SceneManager::LoadScene("Login");
    return true;
}

}  // namespace Vantor
