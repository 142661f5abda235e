/*
 * Forwards static calls to the service of the current engine, so the same call reaches different
 * state when another engine is current. Nearly everything is stored in that service; the quit
 * state and the quit hooks are the engine's own. The few methods with logic of their own normalise
 * a value or derive it from the settings.
 */
#include "platform/app/Application.h"

#include "platform/app/ApplicationService.h"

namespace engine {

namespace {
// Looked up anew on each call and not cached, since the current engine may change between calls.
ApplicationService& App() { return Engine::Current().GetService<ApplicationService>(); }
}  // namespace

void Application::Configure(ApplicationSettings settings) { App().Configure(std::move(settings)); }
const ApplicationSettings& Application::settings() { return App().settings(); }
void Application::SetProfileDirectory(std::string directory) { App().SetProfileDirectory(std::move(directory)); }

// This and the getters below return references into the service's settings, so Configure changes
// what they show; copy the string to keep the old value.
const std::string& Application::productName() { return App().settings().productName; }
const std::string& Application::companyName() { return App().settings().companyName; }
const std::string& Application::version() { return App().settings().version; }
const std::string& Application::identifier() { return App().settings().identifier; }
RuntimePlatform Application::platform() { return App().settings().platform; }
bool Application::isMobilePlatform() {
    RuntimePlatform p = platform();
    // Follows the platform set in the settings, not the machine the program runs on.
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

// The first call may create the folder, and a later profile change empties the referenced string
// until the path is asked for again.
const std::string& Application::persistentDataPath() { return App().persistentDataPath(); }
const std::string& Application::temporaryCachePath() { return App().temporaryCachePath(); }

NetworkReachability Application::internetReachability() { return App().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) { App().reachability = reachability; }

int Application::targetFrameRate() { return App().targetFrameRate; }
// Folds 0 and negative rates into -1, so -5 is read back as -1 while 30 stays 30.
void Application::SetTargetFrameRate(int fps) { App().targetFrameRate = fps <= 0 ? -1 : fps; }
bool Application::runInBackground() { return App().runInBackground; }
void Application::SetRunInBackground(bool value) { App().runInBackground = value; }

std::uint64_t Application::analyticsSessionId() { return App().analyticsSessionId(); }
void Application::SetAnalyticsSessionId(std::uint64_t id) { App().SetAnalyticsSessionId(id); }

void Application::OpenURL(const std::string& url) { App().OpenURL(url); }
const std::vector<std::string>& Application::openedUrls() { return App().openedUrls(); }
void Application::SetOpenURLHandler(std::function<void(const std::string&)> handler) {
    App().SetUrlHandler(std::move(handler));
}

void Application::SetFocus(bool focused) { App().SetFocus(focused); }
bool Application::isFocused() { return App().focused(); }
int Application::AddOnApplicationFocus(std::function<void(bool)> listener) { return App().AddFocusListener(std::move(listener)); }
void Application::RemoveOnApplicationFocus(int id) { App().RemoveFocusListener(id); }

void Application::Quit(int exitCode) { App().Quit(exitCode); }
bool Application::isQuitting() { return Engine::Current().hasQuit(); }
// Gives 0 both before any quit and after Quit(0); isQuitting tells the two apart.
int Application::exitCode() { return App().exitCode().value_or(0); }
void Application::AddQuitting(std::function<void()> fn) { Engine::Current().AddQuitHook(std::move(fn)); }

const std::string& SystemInfo::deviceUniqueIdentifier() { return App().deviceUniqueIdentifier(); }
// Reports the configured platform's name, such as "Android", without asking the host system.
std::string SystemInfo::operatingSystem() { return ToString(Application::platform()); }

}  // namespace engine
