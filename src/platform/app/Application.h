#pragma once
// Application and device information of the current client.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/app/ApplicationSettings.h"

namespace engine {

struct Application {
    static void Configure(ApplicationSettings settings);
    static const ApplicationSettings& settings();
    // The client's own folder (preferences, device identifier, caches).
    static void SetProfileDirectory(std::string directory);

    static const std::string& productName();
    static const std::string& companyName();
    static const std::string& version();
    static const std::string& identifier();
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool isEditor() { return false; }
    static bool isPlaying() { return true; }

    // Folders, created on first use.
    static const std::string& persistentDataPath();
    static const std::string& temporaryCachePath();

    static NetworkReachability internetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // -1: the platform's default rate.
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static bool runInBackground();
    static void SetRunInBackground(bool value);

    // The analytics service's 64-bit id of this run (the same for every request of the run);
    // settable so that tests can fix it.
    static std::uint64_t analyticsSessionId();
    static void SetAnalyticsSessionId(std::uint64_t id);

    // The application lost (false) or regained (true) the focus, as the window reports it or a
    // test or the runner says: the OnApplicationFocus listeners hear every change.
    static void SetFocus(bool focused);
    static bool isFocused();
    // Returns the id that removes the listener again.
    static int AddOnApplicationFocus(std::function<void(bool focused)> listener);
    static void RemoveOnApplicationFocus(int id);

    // Records the address, logs it (without its query) and passes it to the
    // handler when one is set.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedUrls();
    static void SetOpenURLHandler(std::function<void(const std::string&)> handler);

    // Runs the quit hooks once: components' OnApplicationQuit, services, then
    // the functions added with AddQuitting. The runner stops after the frame.
    static void Quit(int exitCode = 0);
    static bool isQuitting();
    static int exitCode();
    static void AddQuitting(std::function<void()> fn);
};

struct SystemInfo {
    // Stable per profile directory.
    static const std::string& deviceUniqueIdentifier();
    static std::string deviceModel() { return "Vantor Headless"; }
    static std::string deviceName() { return "vantor"; }
    static std::string operatingSystem();
};

}  // namespace engine
