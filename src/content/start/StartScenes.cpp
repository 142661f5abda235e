/*
 * Fills the start and download scenes with objects and registers them, together with the sign-in
 * scene, under their names. The builders only create objects, add components and link them; the
 * work itself is done by those components. RegisterMissingScenes has to run after the real scenes
 * are registered, because it fills a name only while that name cannot be loaded.
 */
#include "content/start/StartScenes.h"
#include "content/login/LoginScene.h"

#include "content/start/SplashScreen.h"
#include "foundation/audio/ButtonSounds.h"
#include "foundation/services/AnalyticsStartup.h"
#include "foundation/services/AttributionStartup.h"
#include "foundation/services/zt_AdManager.h"
#include "foundation/services/zt_AssetDownloader.h"
#include "foundation/services/zt_DownloadProgressUI.h"
#include "foundation/services/zt_PostSplash.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Text.h"

using namespace engine;

namespace content::start {

void BuildStart(SceneBuildContext&) {
    GameObject* startup = GameObject::Create("Start-up Services");
    startup->AddComponent<Vantor::AnalyticsStartup>();
    startup->AddComponent<Vantor::InitCrashAnalytics>();
    startup->AddComponent<Vantor::AttributionStartup>();

    GameObject::Create("Ad Manager")->AddComponent<Vantor::zt_AdManager>();
    GameObject::Create("Interface Audio")->AddComponent<Vantor::zt_AudioSource>();

    GameObject* beta = GameObject::Create("Beta Text");
    // The Text goes on before the component that shares its object, so it is present when
    // zt_BetaText is added.
    beta->AddComponent<ui::Text>();
    beta->AddComponent<Vantor::zt_BetaText>();

    // SplashScreen and zt_PostSplash share one object, which puts the latter within reach of the
    // message the splash sends to its scene.
    GameObject* splash = GameObject::Create("Splash");
    splash->AddComponent<SplashScreen>();
    splash->AddComponent<Vantor::zt_PostSplash>();
}

// The text and the spinner are children of the display, so hiding or destroying the display takes
// them along.
void BuildDownload(SceneBuildContext&) {
    GameObject* display = GameObject::Create("Download Progress");
    auto* progress = display->AddComponent<Vantor::zt_DownloadProgressUI>();
    GameObject* text = GameObject::Create("Progress Text");
    text->transform()->SetParent(display->transform());
    progress->progressText = text->AddComponent<ui::Text>();
    GameObject* spinner = GameObject::Create("Loading");
    spinner->transform()->SetParent(display->transform());
    progress->Loading = spinner;

    // Created last, when the progress display already has its text and spinner set.
    GameObject::Create("Asset Downloader")->AddComponent<Vantor::zt_AssetDownloader>();
}

void RegisterScenes() {
    SceneManager::AddSceneToBuild(kStartScene, BuildStart);
    SceneManager::AddSceneToBuild(kLoginScene, content::login::BuildLogin);
    SceneManager::AddSceneToBuild(kDownloadScene, BuildDownload);
}

void RegisterMissingScenes() {
    // The lobby comes with the accounts; until then the download scene ends in an empty one.
    if (!SceneManager::CanLoad(Vantor::zt_DownloadProgressUI::kNextScene))
        SceneManager::AddSceneToBuild(Vantor::zt_DownloadProgressUI::kNextScene, [](SceneBuildContext&) {
            Debug::Log("MainMenu scene: the lobby is not available yet");
        });
}

}  // namespace content::start
