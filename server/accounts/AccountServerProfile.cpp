// The Account script's profile change: a new nickname for the session's own account, under the
// sign-up's nickname rules.
#include "server/accounts/AccountServer.h"
#include "server/accounts/AccountServerContext.h"

namespace vantor::accounts {

AccountResponse AccountServer::Rename(Context& context) {
    const FormFields& f = context.form;
    if (!settings_.allowRename) return Reply(403, "nickname changes are off");
    const std::string name = f.Get("id");
    std::optional<AccountRow> account = SessionAccount(context);
    if (!f.Has("id") || f.Get("hash") != SigningHash(name) || !account) return Reply(403, "not signed in");
    // The session decides whose nickname changes: another account's login name is refused.
    if (account->name != name) return Reply(403, "another account");
    if (IsBanned(*account, context)) return Reply(403, "banned");
    const std::string nick = f.Get("data");
    if (!NameAllowed(nick)) return Reply(400, "nickname not allowed");
    if (std::optional<AccountRow> owner = store_.FindByNickCaseless(nick); owner && owner->id != account->id)
        return Reply(200, "11");
    store_.Update(account->id, {{"nick", nick}});
    return Reply(200, "success");
}

}  // namespace vantor::accounts
