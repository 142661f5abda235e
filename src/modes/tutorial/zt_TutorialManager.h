#pragma once
// The scripted tutorial's progress.

#include <string>

namespace Vantor {

class zt_TutorialManager {
public:
    // The preference key of the tutorial's progress value.
    static constexpr const char* kProgressKey = "vantor.tutorial.dialog";
    // The progress value; 0 when never written.
    static int GetData();
    static void SetData(int value);
};

}  // namespace Vantor
