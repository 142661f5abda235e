#pragma once
// The runner's staff tools: once a --sign-in reached the account summary it presses the summary's
// admin button, then works the admin panel by its controls and dialogs (search, ban, restore,
// role, coins, reset, statistics, diagnostic), logging "admin: " and each admin log line, and
// ends the run with 0. With --purchase-record it writes the record and reads the player's
// purchases back instead. An account without moderation rights stops with
// "sign-in: stopped: not staff" and exit 5.

#include <deque>
#include <functional>
#include <string>

#include "StaffOptions.h"
#include "platform/core/Engine.h"

namespace vantor {

class AdminDriver : public engine::Behaviour {
public:
    static AdminDriver* Create(StaffOptions options);
    // Called on the account summary.
    void Begin();

    void Update() override;

private:
    using Step = std::function<void()>;
    void Say(const std::string& line);
    void Queue();
    void Finish(int code);
    // Presses the control at this path under the admin panel; false when it is not there or hidden.
    bool Press(const std::string& path);
    // A dialog open, a request running: the step has not ended.
    bool Busy();
    void Purchase();

    StaffOptions options_;
    bool begun_ = false;
    bool inPanel_ = false;
    bool done_ = false;
    std::string reason_;  // the ban reason the input dialog takes
    std::deque<Step> steps_;
    std::function<bool()> waitFor_;  // the running step's end besides Busy()
    int settle_ = 0;
};

}  // namespace vantor
