/*
 * Reads and writes one DisplayState, owned by the current engine's ApplicationService, behind the
 * static calls of Screen, QualitySettings and Cursor. A setter stores its value, in some cases
 * after clamping or rounding it, and the matching getter returns what was stored. The state is
 * looked up again through Engine::Current() on each call, so an engine must be current and each
 * client sees its own settings.
 */
#include "platform/app/Display.h"

#include <algorithm>
#include <utility>

#include "platform/app/ApplicationService.h"

namespace engine {

namespace {

DisplayState& State() { return Engine::Current().GetService<ApplicationService>().display; }

bool IsPortrait(ScreenOrientation o) {
    return o == ScreenOrientation::Portrait || o == ScreenOrientation::PortraitUpsideDown;
}
bool IsLandscape(ScreenOrientation o) {
    return o == ScreenOrientation::LandscapeLeft || o == ScreenOrientation::LandscapeRight;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
float Screen::dpi() { return State().dpi; }
void Screen::SetDpi(float dpi) { State().dpi = dpi; }

ScreenOrientation Screen::orientation() { return State().orientation; }

void Screen::SetOrientation(ScreenOrientation orientation) {
    DisplayState& s = State();
    const bool wantsPortrait = IsPortrait(orientation);
    const bool wantsLandscape = IsLandscape(orientation);
    // Swaps only when the size contradicts the wanted orientation: 1920 x 1080 set to Portrait
    // becomes 1080 x 1920, and PortraitUpsideDown after that changes nothing. AutoRotation is
    // neither kind, so it keeps the size.
    if ((wantsPortrait && s.width > s.height) || (wantsLandscape && s.height > s.width)) std::swap(s.width, s.height);
    s.orientation = orientation;
}

const std::vector<Resolution>& Screen::resolutions() { return State().resolutions; }
void Screen::SetResolutions(std::vector<Resolution> list) { State().resolutions = std::move(list); }

// Built from the size in use, which need not be an entry of resolutions().
Resolution Screen::currentResolution() {
    const DisplayState& s = State();
    return {s.width, s.height, s.refreshRate};
}

void Screen::SetResolution(int width, int height, FullScreenMode mode, int refreshRate) {
    DisplayState& s = State();
    // Checked before anything is written, so a refused call leaves the mode and refresh rate as
    // they were too.
    if (width <= 0 || height <= 0) {
        Debug::LogWarning(Format("Screen.SetResolution: invalid size {0} x {1} ignored.", width, height));
        return;
    }
    s.width = width;
    s.height = height;
    s.fullScreenMode = mode;
    // Zero, the default argument, keeps the present rate.
    if (refreshRate > 0) s.refreshRate = refreshRate;
}

FullScreenMode Screen::fullScreenMode() { return State().fullScreenMode; }
void Screen::SetFullScreenMode(FullScreenMode mode) { State().fullScreenMode = mode; }
int Screen::sleepTimeout() { return State().sleepTimeout; }
void Screen::SetSleepTimeout(int value) { State().sleepTimeout = value; }

const std::vector<std::string>& QualitySettings::names() { return State().qualityNames; }
int QualitySettings::GetQualityLevel() { return State().qualityLevel; }
void QualitySettings::SetQualityLevel(int level, bool /*applyExpensiveChanges*/) {
    DisplayState& s = State();
    // The cast comes before the subtraction: an empty list gives -1 instead of a wrapped unsigned
    // number.
    const int last = static_cast<int>(s.qualityNames.size()) - 1;
    // With six names, 9 becomes 5 and -1 becomes 0. The inner max keeps the upper bound at 0 for
    // an empty list, because std::clamp needs bounds in order.
    s.qualityLevel = std::clamp(level, 0, std::max(last, 0));
}
int QualitySettings::vSyncCount() { return State().vSyncCount; }
void QualitySettings::SetVSyncCount(int count) { State().vSyncCount = std::clamp(count, 0, 4); }
AnisotropicFiltering QualitySettings::anisotropicFiltering() { return State().anisotropicFiltering; }
void QualitySettings::SetAnisotropicFiltering(AnisotropicFiltering mode) {
    State().anisotropicFiltering = static_cast<AnisotropicFiltering>(std::clamp(static_cast<int>(mode), 0, 2));
}
int QualitySettings::antiAliasing() { return State().antiAliasing; }
void QualitySettings::SetAntiAliasing(int samples) {
    // For example 3 becomes 4, and both 5 and 16 become 8.
    State().antiAliasing = samples <= 0 ? 0 : samples <= 2 ? 2 : samples <= 4 ? 4 : 8;
}

CursorLockMode Cursor::lockState() { return State().cursorLock; }
void Cursor::SetLockState(CursorLockMode mode) { State().cursorLock = mode; }
bool Cursor::visible() { return State().cursorVisible; }
void Cursor::SetVisible(bool visible) { State().cursorVisible = visible; }
void Cursor::SetCursor(std::shared_ptr<Texture2D> texture, Vector2 hotSpot, CursorMode mode) {
    DisplayState& s = State();
    s.cursorTexture = std::move(texture);
    // Tests the stored pointer, since the parameter is empty after the move. Without a picture the
    // hot spot and mode return to their defaults.
    s.cursorHotSpot = s.cursorTexture ? hotSpot : Vector2();
    s.cursorMode = s.cursorTexture ? mode : CursorMode::Auto;
    // Counts each call, even one that sets the same picture again.
    ++s.cursorChanges;
}
const std::shared_ptr<Texture2D>& Cursor::texture() { return State().cursorTexture; }
Vector2 Cursor::hotSpot() { return State().cursorHotSpot; }
CursorMode Cursor::mode() { return State().cursorMode; }
int Cursor::changes() { return State().cursorChanges; }
bool Cursor::softwareCursorShown() {
    const DisplayState& s = State();
    // Confined still shows the picture; of the lock modes only Locked hides it.
    return s.cursorTexture && s.cursorVisible && s.cursorLock != CursorLockMode::Locked;
}

}  // namespace engine
