/*
 * Runs the launcher calls that finish later: each is recorded at once, and lastFailed_ is updated
 * on delivery, just before the caller hears the result.
 */
#include "platform/sdk/FakeGamesLauncher.h"

namespace engine {

void FakeGamesLauncher::Complete(std::string call, bool ok, Done done) {
    Record(std::move(call));
    Deliver([this, ok, done = std::move(done)] {
        lastFailed_ = !ok;
        if (done) done(ok);
    });
}

void FakeGamesLauncher::FetchUser(Done done) {
    Record("FetchUser");
    Deliver([this, done = std::move(done)] {
        const bool ok = user.has_value();
        // A failed fetch leaves the earlier current user in place.
        if (ok) current_ = user;
        lastFailed_ = !ok;
        if (done) done(ok);
    });
}

void FakeGamesLauncher::FetchCollections(std::function<void(bool, const std::vector<LauncherCollection>&)> done) {
    Record("FetchCollections");
    Deliver([this, done = std::move(done)] {
        // Needs a user made current by FetchUser or SetCurrentUser, even when collectionsSucceed
        // is true.
        const bool ok = collectionsSucceed && current_.has_value();
        lastFailed_ = !ok;
        static const std::vector<LauncherCollection> kNone;
        if (done) done(ok, ok ? collections : kNone);
    });
}

}  // namespace engine
