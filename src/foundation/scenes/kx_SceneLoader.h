#pragma once
// The loading screen of a scene: shows the scene's description, tips and a
// smoothed progress bar while the next scene loads, and holds the new scene
// back until its skip rule releases it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/scenes/kx_LoadingScreenUI.h"
#include "foundation/scenes/kx_SceneLoaderManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/SceneTypes.h"

namespace Merrow::SceneLoader {

class kx_SceneLoader : public engine::Behaviour {
public:
    SceneSkipType SkipType = SceneSkipType::Button;
    float SceneSmoothLoad = 3;
    float FadeInSpeed = 2;
    float FadeOutSpeed = 2;
    bool useTimeScale = false;
    bool useBackgrounds = true;
    bool ShowDescription = true;
    float TimePerBackground = 5;
    float FadeBackgroundSpeed = 2;
    float TimeBetweenBackground = 0.5f;
    engine::AnimationCurve StartFadeInCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    bool RandomTips = false;
    float TimePerTip = 5;
    float FadeTipsSpeed = 2;
    bool FadeLoadingBarOnFinish = false;
    float mainLoadScale = 1;
    float RoundBarProgress = 0;
    float LoadingCircleSpeed = 300;
    std::string LoadingTextFormat = "{0}";
    float AudioVolume = 1;
    float FadeAudioSpeed = 0.5f;
    float FinishSoundVolume = 0.5f;
    std::shared_ptr<engine::AudioClip> FinishSound;
    std::shared_ptr<engine::AudioClip> BackgroundAudio;
    std::vector<std::function<void()>> onLoaded;
    kx_LoadingScreenUI ScreenUI;

    // The one active loader of the loaded scenes; none or several are logged.
    static kx_SceneLoader* FindActive();

    void Awake() override;
    void Update() override;

    // Refused (warning) while a load runs.
    void LoadLevel(const kx_SceneLoaderInfo& info);
    // The continue button: releases a finished load.
    void Continue();

    bool isLoading() const { return isLoading_; }
    bool FinishLoad() const { return finishLoad_; }
    float smoothValue() const { return smoothValue_; }
    const kx_SceneLoaderInfo& CurrentLoadLevel() const { return current_; }
    SceneSkipType EffectiveSkipType() const;
    // The bar's shown value for a progress (rounded to RoundBarProgress, scaled).
    float BarValue(float progress) const;

private:
    engine::Routine Load();
    engine::Routine Release();
    float Delta() const;
    void Finish();

    kx_SceneLoaderInfo current_;
    std::shared_ptr<engine::SceneLoadOperation> operation_;
    bool isLoading_ = false;
    bool finishLoad_ = false;
    bool released_ = false;
    bool canSkipWithKey_ = false;
    float smoothValue_ = 0;
    float tipTimer_ = 0;
};

}  // namespace Merrow::SceneLoader
