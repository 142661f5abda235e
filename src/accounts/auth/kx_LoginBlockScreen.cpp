/*
 * Runs the countdown of a login block from the stored time left. Initialize either frees the
 * continue button at once or starts Tick once a second, and the tick that reaches zero clears the
 * stored block. Enabling the screen and returning from a pause both go through Initialize, so the
 * local counter is taken afresh from the stored time.
 */
#include "accounts/auth/kx_LoginBlockScreen.h"

#include <cmath>
#include <cstdio>

#include "accounts/auth/kx_Signwell.h"
#include "accounts/backend/kx_DataBaseUtils.h"

namespace Vantor {

namespace {
constexpr const char* kTick = "Tick";
}

std::string kx_LoginBlockScreen::CountText(double seconds) {
    // Negative spans count as 0 and fractions are dropped: 125.9 becomes 125 and reads 02m:05s.
    const long long whole = seconds > 0 ? static_cast<long long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lldm:%02llds", whole / 60, whole % 60);
    return text;
}

void kx_LoginBlockScreen::OnEnable() {
    if (continueButton) continueButton->SetInteractable(false);
    Initialize();
}

void kx_LoginBlockScreen::OnApplicationPause(bool paused) {
    if (paused) return;
    // Back in front: the countdown catches up with the real clock.
    CancelInvoke(kTick);
    Initialize();
}

void kx_LoginBlockScreen::Initialize() {
    const std::optional<double> remaining = kx_DataBaseUtils::LoginBlockedSeconds();
    if (!remaining) {
        if (continueButton) continueButton->SetInteractable(true);
        return;
    }
    remainingSeconds = *remaining;
    if (remainingSeconds > 1) {
        // Initialize runs again on each enable and resume, so the method is registered only the
        // first time.
        if (!HasMethod(kTick)) RegisterMethod(kTick, [this] { Tick(); });
        InvokeRepeating(kTick, 0, 1);
    } else {
        kx_DataBaseUtils::ClearLoginBlock();
        if (continueButton) continueButton->SetInteractable(true);
    }
}

void kx_LoginBlockScreen::Tick() {
    remainingSeconds -= 1;
    if (countText) countText->SetText(CountText(remainingSeconds));
    // Cut to whole seconds like the text, so the block ends when 00m:00s is shown: 0.4 left counts
    // as 0.
    if (static_cast<long long>(remainingSeconds) <= 0) {
        CancelInvoke(kTick);
        kx_DataBaseUtils::ClearLoginBlock();
        if (continueButton) continueButton->SetInteractable(true);
        if (kx_Signwell* login = kx_Signwell::Instance()) login->SetPlayAsGuestButtonActive(true);
    }
}

}  // namespace Vantor
