/*
 * Sends queued saves one at a time: Pump marks a save as posted, and its reply comes back to
 * Answer, which removes it and pumps again. The posted flag is the lock that keeps a second save
 * off the wire.
 */
#include "accounts/backend/AccountOutbox.h"

#include <algorithm>

#include "accounts/backend/kx_DataBase.h"
#include "platform/core/Log.h"

namespace Vantor {

int AccountOutbox::Pending() const {
    int pending = 0;
    // With one save posted, one waiting with a session and one without a session, this gives 2.
    for (const AccountRequest& request : requests_)
        if (request.posted || !request.session.empty()) ++pending;
    return pending;
}

void AccountOutbox::Pump(kx_DataBase& owner) {
    for (const AccountRequest& request : requests_)
        if (request.posted) return;
    if (!owner.isActiveAndEnabled()) return;  // tried again at the next frame
    for (std::size_t i = 0; i < requests_.size();) {
        AccountRequest& request = requests_[i];
        if (request.session.empty()) {
            ++i;
            continue;
        }
        if (!request.onReply) {
            engine::Debug::LogWarning("Account save '" + request.operation + "' has no backend script; it is not sent.");
            // The callback is moved out first because erase destroys the request. The index stays
            // put, since the next save slides into this place.
            std::function<void(bool)> callback = std::move(request.callback);
            requests_.erase(requests_.begin() + static_cast<std::ptrdiff_t>(i));
            if (callback) callback(false);
            continue;
        }
        request.posted = true;
        // The reply finds its save by number, as an index or reference could be stale once the
        // vector has changed.
        const std::uint64_t number = request.number;
        kx_SignwellWebRequest::Headers headers{{"Authorization", "Bearer " + request.session}};
        engine::Ref<kx_DataBase> self(&owner);
        owner.WebRequest().POST(
            owner.GetURL(request.script), request.form,
            [self, number](const SignwellResult& result) {
                if (self) self->Saves().Answer(*self, number, result);
            },
            &headers);
        return;
    }
}

void AccountOutbox::Answer(kx_DataBase& owner, std::uint64_t number, const SignwellResult& result) {
    auto it = std::find_if(requests_.begin(), requests_.end(),
                           [number](const AccountRequest& request) { return request.number == number; });
    if (it == requests_.end()) return;
    // Taken out of the queue before the callbacks run, so they may push new saves without
    // invalidating it, and the following Pump finds nothing posted.
    AccountRequest request = std::move(*it);
    requests_.erase(it);
    const bool ok = request.onReply && request.onReply(result);
    if (request.callback) request.callback(ok);
    Pump(owner);
    owner.Recount();
}

}  // namespace Vantor
