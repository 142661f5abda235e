/*
 * Recognises the two tutorial switches, checks that they fit the other options and supplies their
 * help text.
 */
#include "RunnerOptions.h"

namespace vantor {

// The longest a --tutorial run plays when --seconds is not given.
inline constexpr double kTutorialSecondsCap = 900;

// False means the argument is not one of these and leaves the options unchanged.
bool ParseTutorialOption(const std::string& arg, RunnerOptions& o) {
    if (arg == "--tutorial") {
        o.tutorial = true;
        return true;
    }
    if (arg == "--tutorial-done") {
        // Set here as well because CheckTutorialOptions looks at tutorial alone.
        o.tutorial = true;
        o.tutorialDone = true;
        return true;
    }
    return false;
}

// An empty string means success; anything else is the message for a conflict. The options are
// changed only after the conflict test has passed.
std::string CheckTutorialOptions(RunnerOptions& o) {
    if (!o.tutorial) return {};
    if (o.offlineMatch || o.training || OnlineMatch(o) || !o.scene.empty() || !o.signIn.empty())
        return "--tutorial starts in the lobby; it does not go with --offline-match, --training, an online match, "
               "--scene or --sign-in";
    // Zero stands for no limit given and becomes 900; a limit of 120 stays 120.
    if (!o.seconds) o.seconds = kTutorialSecondsCap;
    // The pilot plays with keys and mouse.
    o.desktop = true;
    return {};
}

const char* TutorialUsage() {
    // The 900 s in this text is written out by hand and has to follow kTutorialSecondsCap.
    return "  --tutorial       the tutorial from the lobby's \"TUTORIAL\" button (the stored \"TutorialOver\" is\n"
           "                   cleared first): a pilot with the desktop controls walks into each step's zone,\n"
           "                   gives each touch step its control's input and shoots the targets; after the countdown the test match plays (with\n"
           "                   --autoplay its pilot fights); the run ends once \"TUTORIAL COMPLETED\" was shown and\n"
           "                   the scene is left (or after 900 s), printing \"Tutorial: steps N, targets T, test\n"
           "                   match rTs1 A rTs2 B, completed\"\n"
           "  --tutorial-done  the same with the stored \"TutorialOver\" kept (1: straight into the test match)\n";
}

}  // namespace vantor
