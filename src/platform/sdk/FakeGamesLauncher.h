/*
 * Stands in for a games launcher with session refresh, mail login, a user and collections. Calls
 * that answer a plain yes or no go through Complete, with the script flag read at the call;
 * FetchUser and FetchCollections read their script on delivery. A login or refresh does not set
 * the current user: that takes FetchUser or SetCurrentUser.
 */
#pragma once

#include "platform/sdk/FakeService.h"
#include "platform/sdk/GamesLauncher.h"

namespace engine {

// Scriptable launcher: the session refresh succeeds when `sessionValid`, the
// mail login when `mailLoginSucceeds`; FetchUser makes `user` current (and
// fails when it is empty); FetchCollections lists `collections`.
class FakeGamesLauncher : public IGamesLauncher, public FakeService {
public:
    using FakeService::FakeService;

    void Prepare(Done done) override { Complete("Prepare", true, std::move(done)); }
    void RefreshSession(Done done) override { Complete("RefreshSession", sessionValid, std::move(done)); }
    void StartMailLogin(const std::string& email, Done done) override {
        Complete("StartMailLogin:" + email, mailLoginSucceeds, std::move(done));
    }
    void ConfirmMailLogin(const std::string& code, Done done) override {
        Complete("ConfirmMailLogin:" + code, mailLoginSucceeds, std::move(done));
    }
    void FetchUser(Done done) override;
    const std::optional<LauncherUser>& currentUser() const override { return current_; }
    // Takes effect at once and is not recorded; nullopt clears the user, after which
    // FetchCollections fails.
    void SetCurrentUser(std::optional<LauncherUser> user) override { current_ = std::move(user); }
    void FetchCollections(std::function<void(bool, const std::vector<LauncherCollection>&)> done) override;
    // Reflects the last delivered operation, not one still waiting.
    bool lastOperationFailed() const override { return lastFailed_; }
    void Log(const std::string& text) override { log_.push_back(text); }

    const std::vector<std::string>& logLines() const { return log_; }

    bool sessionValid = true;
    // Governs both steps, StartMailLogin and ConfirmMailLogin; the email and code are not checked.
    bool mailLoginSucceeds = true;
    std::optional<LauncherUser> user;
    bool collectionsSucceed = true;
    std::vector<LauncherCollection> collections;

private:
    void Complete(std::string call, bool ok, Done done);

    std::optional<LauncherUser> current_;
    bool lastFailed_ = false;
    std::vector<std::string> log_;
};

}  // namespace engine
