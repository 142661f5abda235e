#pragma once
// The runner's profile changes after a --sign-in NAME:PASSWORD-FILE: in "MainMenu" it opens the
// lobby's profile window by its buttons, types the current password (the sign-in's) and the new
// nickname or password, presses save and logs "profile: " with the outcome: the window's success
// line, or its status line. The run exits with 0 on success, else with 5.

#include <functional>
#include <string>

#include "platform/core/Engine.h"

namespace vantor {

struct ProfileOptions {
    std::string rename;        // --profile-rename NICK
    std::string passwordFile;  // --profile-password NEWPASSWORD-FILE
    bool any() const { return !rename.empty() || !passwordFile.empty(); }
};

// Takes one profile option; false when `arg` is none of them. A bad value sets `error`.
bool ParseProfileOption(const std::string& arg, const std::function<bool(std::string&)>& value, ProfileOptions& options,
                        std::string& error);
// What the options need of the rest of the command line; "" when they are fine.
std::string CheckProfileOptions(const ProfileOptions& options, const std::string& signIn);
const char* ProfileUsage();

class ProfileDriver : public engine::Behaviour {
public:
    struct Plan {
        std::string currentPassword;
        std::string rename;
        std::string newPassword;
    };

    static ProfileDriver* Create(Plan plan);
    void Update() override;

private:
    enum class Step { WaitMenu, Open, Typed, Done };
    void Finish(bool success, const std::string& text);
    bool PressIn(engine::GameObject* root, const std::string& path);

    Plan plan_;
    Step step_ = Step::WaitMenu;
    int menuFrames_ = 0;
    bool sent_ = false;
    int exitCode_ = 0;
    float quitAt_ = -1;
};

}  // namespace vantor
