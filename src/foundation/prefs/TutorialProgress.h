#pragma once
// The device's tutorial progress: the preference "TutorialOver" (a plain key),
// 1 once the guided part is done, 0 or missing before. Any other stored value
// is read as 0 (and said once per read), so a damaged store replays the guide
// instead of skipping it.

namespace Vantor {

class TutorialProgress {
public:
    static constexpr const char* kKey = "TutorialOver";

    // 1 when the guided part is done, else 0.
    static int Get();
    static bool IsOver() { return Get() == 1; }
    static void Set(int value);
};

}  // namespace Vantor
