#pragma once
// The scene loader's settings (configuration asset "SceneLoaderManager"): the
// per-scene descriptions, tips and fallbacks, and the entry points that load a
// scene through the loading screen of the current scene.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/JsonRecord.h"

namespace Merrow::SceneLoader {

enum class SceneSkipType { None = 0, Button = 1, Instant = 2, InstantComplete = 3, AnyKey = 4 };
enum class LoadingType { Async = 0, Fake = 1 };
enum class LoadingScreenMode { OnePerScene = 0, OneForAll = 1 };

struct kx_SceneLoaderInfo {
    std::string SceneName = "Scene Name";
    std::string DisplayName = "Display Name";
    std::string Description;
    SceneSkipType SkipType = SceneSkipType::InstantComplete;
    SceneLoader::LoadingType LoadingType = SceneLoader::LoadingType::Async;
    float FakeLoadingTime = 2;
    std::vector<std::string> Backgrounds;  // sprite names
    VANTOR_FIELDS(kx_SceneLoaderInfo, SceneName, DisplayName, Description, SkipType, LoadingType, FakeLoadingTime,
                  Backgrounds)
};

class kx_SceneLoaderManager {
public:
    static constexpr const char* kAssetName = "SceneLoaderManager";

    LoadingScreenMode loadingScreenMode = LoadingScreenMode::OnePerScene;
    std::vector<kx_SceneLoaderInfo> sceneList;
    std::vector<std::string> tipsList;
    bool buildSettingsAsFallback = true;
    bool useSynchronousAsFallback = true;

    static std::shared_ptr<const kx_SceneLoaderManager> Instance();

    static void LoadScene(const std::string& sceneName);
    static void LoadSceneByBuildIndex(int index);
    static void LoadSceneByID(int id);

    // The first entry with that scene name; nothing (logged) when absent.
    const kx_SceneLoaderInfo* GetSceneInfo(std::string_view sceneName) const;
    std::vector<std::string> GetSceneNames() const;
    bool HasTips() const { return !tipsList.empty(); }
    bool IsGlobalLoadingScreen() const { return loadingScreenMode == LoadingScreenMode::OneForAll; }

    VANTOR_FIELDS(kx_SceneLoaderManager, loadingScreenMode, sceneList, tipsList, buildSettingsAsFallback,
                  useSynchronousAsFallback)
};

}  // namespace Merrow::SceneLoader
