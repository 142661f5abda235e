#pragma once
// The offline match screen's run state.

namespace Vantor {

class zt_OfflineModeManager {
public:
    class OfflineModeRoomInfo {
    public:
        // True while the current match was started from the offline match screen.
        static thread_local bool IsOfflineMode;
    };
};

}  // namespace Vantor
