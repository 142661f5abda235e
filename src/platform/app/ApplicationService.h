#pragma once

#include <cstdint>
// The per-client application state behind the Application, SystemInfo,
// Screen, QualitySettings and Cursor facades.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/ApplicationSettings.h"
#include "platform/app/DisplayState.h"
#include "platform/core/Engine.h"

namespace engine {

class ApplicationService : public EngineService {
public:
    using UrlHandler = std::function<void(const std::string& url)>;
    // Overrides the default profile folder (one that was not set explicitly).
    static constexpr const char* kProfileDirVariable = "VANTOR_PROFILE_DIR";

    explicit ApplicationService(Engine& engine);

    const ApplicationSettings& settings() const { return settings_; }
    // Replaces the settings; paths and the device identifier follow the new profile.
    void Configure(ApplicationSettings settings);
    void SetProfileDirectory(std::string directory);

    // Created on first use.
    const std::string& persistentDataPath();
    const std::string& temporaryCachePath();
    const std::string& deviceUniqueIdentifier();

    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    int targetFrameRate = -1;
    bool runInBackground = true;
    // The analytics id of this run: random and never 0, drawn on first use; tests may set it.
    std::uint64_t analyticsSessionId();
    void SetAnalyticsSessionId(std::uint64_t id) { analyticsSessionId_ = id; }

    void OpenURL(const std::string& url);
    const std::vector<std::string>& openedUrls() const { return openedUrls_; }
    void SetUrlHandler(UrlHandler handler) { urlHandler_ = std::move(handler); }

    void Quit(int exitCode);
    std::optional<int> exitCode() const { return exitCode_; }

    // The focus: a change calls every OnApplicationFocus listener with the new state, in the
    // order they were added (a listener added or removed meanwhile counts from the next change).
    using FocusListener = std::function<void(bool focused)>;
    int AddFocusListener(FocusListener listener);
    void RemoveFocusListener(int id);
    void SetFocus(bool focused);
    bool focused() const { return focused_; }

    DisplayState display;

private:
    void ResetPaths();
    bool focused_ = true;
    int nextFocusId_ = 1;
    std::vector<std::pair<int, FocusListener>> focusListeners_;
    std::uint64_t analyticsSessionId_ = 0;

    ApplicationSettings settings_;
    std::string persistentPath_;
    std::string cachePath_;
    std::string deviceId_;
    std::vector<std::string> openedUrls_;
    UrlHandler urlHandler_;
    std::optional<int> exitCode_;
};

}  // namespace engine
