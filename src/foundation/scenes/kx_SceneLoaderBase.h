#pragma once
// The loader that kx_UtilityHelper::LoadLevel hands scene changes to when the
// game data names one ("sceneLoader"); kx_SimpleSceneLoader forwards to the
// loading screen's manager.

#include <string>

#include "platform/scene/SceneTypes.h"

namespace Vantor::Internal::BaseClass {

class kx_SceneLoaderBase {
public:
    virtual ~kx_SceneLoaderBase() = default;
    // The loader the game data names; none when it names none.
    static kx_SceneLoaderBase* Instance();

    virtual void LoadScene(const std::string& sceneName, engine::LoadSceneMode loadSceneMode) = 0;
    virtual void LoadScene(int sceneID, engine::LoadSceneMode loadSceneMode) = 0;
};

class kx_SimpleSceneLoader : public kx_SceneLoaderBase {
public:
    void LoadScene(const std::string& sceneName, engine::LoadSceneMode loadSceneMode) override;
    void LoadScene(int sceneID, engine::LoadSceneMode loadSceneMode) override;
};

}  // namespace Vantor::Internal::BaseClass
