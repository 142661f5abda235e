#pragma once
// The account client a run has once it passed the sign-in scene (kept across scenes): the lobby sends a
// client without one back to the sign-in scene.

#include "accounts/backend/kx_DataBase.h"
#include "platform/core/GameObject.h"

namespace testsupport {

inline Vantor::kx_DataBase* AddAccountClient() {
    if (Vantor::kx_DataBase* existing = Vantor::kx_DataBase::Instance()) return existing;
    engine::GameObject* object = engine::GameObject::Create("Account Client");
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<Vantor::kx_DataBase>();
}

}  // namespace testsupport
