#pragma once
// What the application says about itself, and where it keeps its files.

#include <string>

namespace engine {

enum class RuntimePlatform { Android, IPhonePlayer, LinuxPlayer, WindowsPlayer, OSXPlayer };

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

const char* ToString(RuntimePlatform platform);

struct ApplicationSettings {
    std::string productName = "Korvane";
    std::string companyName = "Brentwick";
    std::string version = "1.0.0";
    std::string identifier = "com.brentwick.korvane";
    // The platform the client presents itself as. The game is built for phones.
    RuntimePlatform platform = RuntimePlatform::Android;
    // The client's own files: preferences, the device identifier, caches.
    // Empty: $VANTOR_PROFILE_DIR when set, else the user's data folder for
    // this company and product ($XDG_DATA_HOME or ~/.local/share).
    std::string profileDirectory;
};

}  // namespace engine
