/*
 * Holds one client's settings, focus, opened addresses and exit code, and works out its folders
 * and identifiers when they are first asked for. An empty string, or 0 for the session id, marks a
 * value not yet worked out. The cache folder and the device identifier both build on the
 * persistent path, so a profile change clears all three together. Focus changes go out to the
 * listeners, and quitting is passed on to the engine.
 */
#include "platform/app/ApplicationService.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/app/DeviceIdentifier.h"
#include "platform/core/LoggableUrl.h"

namespace engine {

namespace {

// A variable that is set but empty counts as unset. With only HOME=/home/u, company A and product
// B, the result is /home/u/.local/share/A/B; without HOME it is profile/A/B, relative to the
// working directory.
std::string DefaultProfileDirectory(const ApplicationSettings& s) {
    if (const char* env = std::getenv(ApplicationService::kProfileDirVariable); env && *env) return env;
    std::filesystem::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = "profile";
    }
    return (base / s.companyName / s.productName).string();
}

std::string EnsureDirectory(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Debug::LogWarning("Could not create the folder '" + path + "': " + ec.message());
    // The path is returned even when creation failed, so callers get a usable string and meet the
    // error when they open files.
    return path;
}

}  // namespace

const char* ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    }
    // Reached only by a number cast to the enum that matches no case.
    return "Unknown";
}

ApplicationService::ApplicationService(Engine& engine) : EngineService(engine) {}

std::uint64_t ApplicationService::analyticsSessionId() {
    if (analyticsSessionId_ == 0) {
        std::random_device source;
        // Draws again in the rare case of 0, which would read as not drawn. Setting the id to 0
        // likewise makes the next call draw a new one.
        while (analyticsSessionId_ == 0)
            analyticsSessionId_ = (static_cast<std::uint64_t>(source()) << 32) ^ static_cast<std::uint64_t>(source());
    }
    return analyticsSessionId_;
}

void ApplicationService::Configure(ApplicationSettings settings) {
    settings_ = std::move(settings);
    ResetPaths();
}

void ApplicationService::SetProfileDirectory(std::string directory) {
    settings_.profileDirectory = std::move(directory);
    ResetPaths();
}

// Must run after each change to the settings that the paths come from; otherwise the old profile's
// folder and identifier would stay in use.
void ApplicationService::ResetPaths() {
    persistentPath_.clear();
    cachePath_.clear();
    deviceId_.clear();
}

const std::string& ApplicationService::persistentDataPath() {
    if (persistentPath_.empty()) {
        std::string dir = settings_.profileDirectory.empty() ? DefaultProfileDirectory(settings_)
                                                             : settings_.profileDirectory;
        persistentPath_ = EnsureDirectory(dir);
    }
    return persistentPath_;
}

const std::string& ApplicationService::temporaryCachePath() {
    // Asking for the persistent path first also creates the parent folder.
    if (cachePath_.empty()) cachePath_ = EnsureDirectory((std::filesystem::path(persistentDataPath()) / "cache").string());
    return cachePath_;
}

const std::string& ApplicationService::deviceUniqueIdentifier() {
    if (deviceId_.empty()) deviceId_ = LoadOrCreateDeviceIdentifier(persistentDataPath());
    return deviceId_;
}

int ApplicationService::AddFocusListener(FocusListener listener) {
    // Ids count up from 1 and are not reused after a removal, so an old id can't remove a newer
    // listener.
    const int id = nextFocusId_++;
    focusListeners_.emplace_back(id, std::move(listener));
    return id;
}

void ApplicationService::RemoveFocusListener(int id) {
    for (auto it = focusListeners_.begin(); it != focusListeners_.end(); ++it)
        if (it->first == id) {
            focusListeners_.erase(it);
            return;
        }
}

void ApplicationService::SetFocus(bool focused) {
    if (focused_ == focused) return;
    // Set before the calls, so a listener that asks for the focus sees the new state.
    focused_ = focused;
    // Iterates over a copy, because a listener may add or remove listeners and so invalidate
    // iterators of the original.
    const auto listeners = focusListeners_;
    for (const auto& entry : listeners) {
        try {
            if (entry.second) entry.second(focused);
        } catch (const std::exception& e) {
            Debug::LogError(std::string("An OnApplicationFocus listener failed: ") + e.what());
        }
    }
}

void ApplicationService::OpenURL(const std::string& url) {
    // Recorded before the handler runs, so the entry remains even if the handler throws.
    openedUrls_.push_back(url);
    Debug::Log("Application.OpenURL: " + LoggableUrl(url));
    if (urlHandler_) urlHandler_(url);
}

void ApplicationService::Quit(int exitCode) {
    if (exitCode_) return;
    // Stored before the engine quits, so code run by the quit can read it and a nested Quit
    // returns at once. The first code wins: Quit(3) followed by Quit(0) leaves 3.
    exitCode_ = exitCode;
    engine().Quit();
}

}  // namespace engine
