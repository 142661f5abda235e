/*
 * Start launches a coroutine that waits in real time, so the time scale cannot delay the continue
 * message.
 */
#include "content/start/SplashScreen.h"

namespace content::start {

void SplashScreen::Start() { StartCoroutine(Show(), "Show"); }

engine::Routine SplashScreen::Show() {
    engine::Debug::Log("Splash screen shown");
    co_await engine::WaitForSecondsRealtime(duration);
    gameObject()->SendMessage("OnPostSplashContinue");
}

}  // namespace content::start
