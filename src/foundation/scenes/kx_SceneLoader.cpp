/*
 * Runs the loading screen as two coroutines steered by a few flags. LoadLevel resets the state and
 * starts Load, which fades the screen in and moves the bar each frame until Finish is called.
 * Finish tells the listeners, then starts Release at once or leaves that to Continue or to a key
 * seen in Update. Release fades the screen out and lets a held scene activate. isLoading_ stays
 * set until that fade is over, so a new load is refused until then.
 */
#include "foundation/scenes/kx_SceneLoader.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/Format.h"

namespace Merrow::SceneLoader {

void kx_LoadingScreenUI::ShowBar(float value) const {
    if (FilledImage) FilledImage->SetFillAmount(value);
    if (LoadBarSlider) LoadBarSlider->SetValue(value);
}

kx_SceneLoader* kx_SceneLoader::FindActive() {
    const std::vector<kx_SceneLoader*> loaders = engine::FindObjectsOfType<kx_SceneLoader>();
    if (loaders.empty()) {
        engine::Debug::Log("Don't have any active scene loader in this scene.");
        return nullptr;
    }
    if (loaders.size() > 1) engine::Debug::LogWarning("There are multiple scene loaders active in this scene.");
    return loaders.front();
}

void kx_SceneLoader::Awake() {
    if (ScreenUI.RootUI) ScreenUI.RootUI->SetActive(false);
    // A screen shared by all scenes has to survive the scene change it is covering.
    if (kx_SceneLoaderManager::Instance()->IsGlobalLoadingScreen()) engine::DontDestroyOnLoad(gameObject());
}

float kx_SceneLoader::Delta() const {
    return useTimeScale ? engine::Time::deltaTime() : engine::Time::unscaledDeltaTime();
}

// The scene's own rule wins over the loader's, and AnyKey applies when both are None. A scene
// entry starts out as InstantComplete, so the loader's setting counts only where the entry says
// None.
SceneSkipType kx_SceneLoader::EffectiveSkipType() const {
    if (current_.SkipType != SceneSkipType::None) return current_.SkipType;
    if (SkipType != SceneSkipType::None) return SkipType;
    return SceneSkipType::AnyKey;
}

float kx_SceneLoader::BarValue(float progress) const {
    float value = progress;
    if (RoundBarProgress > 0) value = std::nearbyint(value / RoundBarProgress) * RoundBarProgress;
    return value * mainLoadScale;
}

void kx_SceneLoader::LoadLevel(const kx_SceneLoaderInfo& info) {
    if (isLoading_) {
        engine::Debug::LogWarning(
            "A scene is already loading, you are trying to start another loading process which is not supported.");
        return;
    }
    // Kept as a copy, since the caller may pass a local that is gone before the coroutine ends.
    current_ = info;
    isLoading_ = true;
    finishLoad_ = false;
    // Release returns at once while this is set, so it must be cleared for each new load.
    released_ = false;
    canSkipWithKey_ = false;
    smoothValue_ = 0;
    StartCoroutine(Load(), "Load");
}

engine::Routine kx_SceneLoader::Load() {
    const auto manager = kx_SceneLoaderManager::Instance();
    engine::Debug::Log("Loading screen: " + current_.DisplayName + " (scene " + current_.SceneName + ")");
    ScreenUI.SetText(ScreenUI.SceneNameText, current_.DisplayName);
    ScreenUI.SetText(ScreenUI.DescriptionText, ShowDescription ? current_.Description : std::string());
    ScreenUI.cacheTips = manager->tipsList;
    if (RandomTips) {
        // Shuffles from the last slot down, swapping each with a randomly picked one, so every
        // pass settles one more position.
        for (std::size_t i = ScreenUI.cacheTips.size(); i > 1; --i)
            std::swap(ScreenUI.cacheTips[i - 1],
                      ScreenUI.cacheTips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(i)))]);
    }
    ScreenUI.currentTip = 0;
    if (!ScreenUI.cacheTips.empty()) ScreenUI.SetText(ScreenUI.TipText, ScreenUI.cacheTips.front());
    if (ScreenUI.ContinueUI) ScreenUI.ContinueUI->SetActive(false);
    if (ScreenUI.RootUI) ScreenUI.RootUI->SetActive(true);
    ScreenUI.ShowBar(0);

    const bool fake = current_.LoadingType == SceneLoader::LoadingType::Fake;
    const SceneSkipType skip = EffectiveSkipType();
    operation_ = engine::SceneManager::LoadSceneAsync(current_.SceneName);
    // Without an operation there is nothing to wait for. Clearing isLoading_ lets a later
    // LoadLevel through.
    if (!operation_) {
        isLoading_ = false;
        if (ScreenUI.RootUI) ScreenUI.RootUI->SetActive(false);
        co_return;
    }
    // The new scene may activate by itself only for a real load with InstantComplete. In the other
    // cases it waits for Release, and a fake load has to wait so that its timed bar can run out.
    operation_->allowSceneActivation = skip == SceneSkipType::InstantComplete && !fake;

    float fade = 0;
    while (!finishLoad_) {
        const float dt = Delta();
        // The screen fades in along its curve while the bar already runs.
        fade = std::min(1.0f, fade + dt * FadeInSpeed);
        if (ScreenUI.RootAlpha) ScreenUI.RootAlpha->alpha = StartFadeInCurve.Evaluate(fade);
        if (fake) {
            // A zero or negative duration becomes a thousandth of a second, which avoids dividing
            // by zero. With 2 seconds and a frame of 0.5, the bar gains 0.25.
            const float length = current_.FakeLoadingTime > 0 ? current_.FakeLoadingTime : 1e-3f;
            smoothValue_ = std::min(1.0f, smoothValue_ + dt / length);
        } else {
            // A load whose activation is held may stop short of full progress. At 0.9 the lift
            // brings the target to 1.0; without it the value could not pass the 0.99 tested below.
            const float lift = skip == SceneSkipType::InstantComplete ? 0.0f : 0.1f;
            const float target = operation_->progress() + lift;
            // Closes a share of the remaining gap each frame. With dt 0.1 and SceneSmoothLoad 3
            // the share is 0.3, so towards a target of 1 the value goes 0, 0.3, 0.51. The clamp
            // stops a long frame from overshooting the target.
            smoothValue_ += (target - smoothValue_) * std::clamp(dt * SceneSmoothLoad, 0.0f, 1.0f);
        }
        const float shown = BarValue(smoothValue_);
        ScreenUI.ShowBar(shown);
        // The percentage uses the unrounded value, so it can move while a stepped bar stands
        // still.
        ScreenUI.SetText(ScreenUI.ProgressText,
                         engine::Format(LoadingTextFormat, engine::Format("{0:0}%", smoothValue_ * mainLoadScale * 100)));
        // The smoothed value only creeps towards its target, hence a threshold just below 1. The
        // fake bar grows in a straight line and does reach 1.
        if (fake ? smoothValue_ >= 1.0f : (operation_->isDone() || smoothValue_ > 0.99f)) {
            Finish();
            break;
        }
        co_await engine::NextFrame();
    }
}

void kx_SceneLoader::Finish() {
    // Set before the listeners run, so FinishLoad() already reads true inside them.
    finishLoad_ = true;
    for (const auto& fn : onLoaded)
        if (fn) fn();
    if (FinishSound) engine::AudioSource::PlayClipAtPoint(FinishSound, transform()->position(), FinishSoundVolume);
    switch (EffectiveSkipType()) {
        case SceneSkipType::Button:
            if (ScreenUI.ContinueUI) ScreenUI.ContinueUI->SetActive(true);
            break;
        case SceneSkipType::Instant:
        case SceneSkipType::InstantComplete: StartCoroutine(Release(), "Release"); break;
        // AnyKey ends up here, as EffectiveSkipType does not return None.
        default:
            canSkipWithKey_ = true;
            if (ScreenUI.SkipKeyText) ScreenUI.SkipKeyText->SetActive(true);
            break;
    }
}

void kx_SceneLoader::Continue() {
    // Presses before the load has finished, or after the release has begun, do nothing.
    if (!finishLoad_ || released_) return;
    StartCoroutine(Release(), "Release");
}

void kx_SceneLoader::Update() {
    if (isLoading_ && ScreenUI.LoadingCircle)
        ScreenUI.LoadingCircle->Rotate(engine::Vector3{0, 0, -LoadingCircleSpeed * Delta()});
    // A single tip has nothing to rotate to. With three tips the index runs 0, 1, 2 and back to 0.
    if (isLoading_ && ScreenUI.cacheTips.size() > 1) {
        tipTimer_ += Delta();
        if (tipTimer_ >= TimePerTip) {
            tipTimer_ = 0;
            ScreenUI.currentTip = (ScreenUI.currentTip + 1) % static_cast<int>(ScreenUI.cacheTips.size());
            ScreenUI.SetText(ScreenUI.TipText, ScreenUI.cacheTips[static_cast<std::size_t>(ScreenUI.currentTip)]);
        }
    }
    if (canSkipWithKey_ && !released_ && (engine::Input::anyKeyDown() || engine::Input::touchCount() > 0)) {
        canSkipWithKey_ = false;
        StartCoroutine(Release(), "Release");
    }
}

engine::Routine kx_SceneLoader::Release() {
    // The button, a key and Finish can each start this coroutine; the first to run sets the flag
    // and later ones end here.
    if (released_) co_return;
    released_ = true;
    if (ScreenUI.ContinueUI) ScreenUI.ContinueUI->SetActive(false);
    // Fade the screen out, then let the new scene in.
    if (ScreenUI.RootAlpha) {
        // The group is tested again after each suspended frame. From alpha 1 at a FadeOutSpeed of
        // 2 the fade takes about half a second.
        while (ScreenUI.RootAlpha && ScreenUI.RootAlpha->alpha > 0) {
            ScreenUI.RootAlpha->alpha = std::max(0.0f, ScreenUI.RootAlpha->alpha - Delta() * FadeOutSpeed);
            co_await engine::NextFrame();
        }
    }
    if (operation_) operation_->allowSceneActivation = true;
    isLoading_ = false;
    // The shared screen outlives the scene change, so it has to be hidden explicitly.
    if (ScreenUI.RootUI && kx_SceneLoaderManager::Instance()->IsGlobalLoadingScreen()) ScreenUI.RootUI->SetActive(false);
}

}  // namespace Merrow::SceneLoader
