/*
 * Answers the game's account requests over HTTP and decides what each one may change in the store.
 * The HTTP callbacks copy a request into a plain struct and pass it to Handle, which checks the
 * request rate, takes the lock, reads and decrypts the form, and lets Dispatch pick a handler by
 * script name. Handlers that change an account check a signature and the bearer session, compare
 * the request with the stored row, and only then write. The reply travels back through Handle,
 * which may encrypt it under the request's "sid". The store, the rate limiters and the key are
 * shared by the HTTP worker threads.
 */
#include "server/accounts/AccountServer.h"
#include "server/accounts/AccountServerContext.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <iostream>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/SecureBytes.h"
#include "platform/data/Base64.h"
#include "platform/data/Hex.h"
#include "platform/data/Json.h"
#include "platform/text/NumberParse.h"
#include "server/accounts/AccountServerContext.h"
#include "server/accounts/PasswordHash.h"

namespace vantor::accounts {


namespace {

AccountResponse Refused(const char* why) { return Reply(403, why); }
AccountResponse BadRequest(const char* why) { return Reply(400, why); }
AccountResponse NotFound() { return Reply(404, "not found"); }

// Wall-clock time, because session expiries are built from it and handed to the store, so they
// have to keep their meaning after a restart.
std::int64_t NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool ParseInt(const std::string& text, int& value) { return engine::TryParseInt(text, value); }

// A value of a reply line: no "|" and no line breaks.
std::string LineValue(std::string text) {
    // Dropping the separators keeps a value inside its own field: "a|b" becomes "ab", so a reader
    // that splits the reply at bars and line breaks still finds the fields in place.
    std::string out;
    for (char c : text)
        if (c != '|' && c != '\n' && c != '\r') out.push_back(c);
    return out;
}

// JSON text for a reply line: "|" inside strings written as an escape (the only place it can
// stand in JSON), and line breaks, which compact JSON never holds raw, dropped.
std::string JsonLineValue(const std::string& json) {
    std::string out;
    for (char c : json) {
        if (c == '|') out += "\\u007c";
        else if (c != '\n' && c != '\r') out.push_back(c);
    }
    return out;
}

// The position in the list is the coin's index: "10&5" gives coin 0 the value 10 and coin 1 the
// value 5. Empty text still gives one entry, so the result is never an empty list.
std::vector<int> ReadCoins(const std::string& text) {
    std::vector<int> coins;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('&', start);
        int value = 0;
        engine::TryParseInt(text.substr(start, end == std::string::npos ? std::string::npos : end - start), value);
        coins.push_back(value);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return coins;
}

// The inverse of ReadCoins: {10, 5, 0} becomes "10&5&0". Zero balances are written too, since
// leaving one out would shift the index of each coin after it.
std::string WriteCoins(const std::vector<int>& coins) {
    std::string text;
    for (std::size_t i = 0; i < coins.size(); ++i) text += (i ? "&" : "") + std::to_string(coins[i]);
    return text;
}

// Empty parts are kept, so n bars give n + 1 parts: "a||b" gives "a", "" and "b". Typ 1 of
// DataBase relies on this to pair keys with values by position.
std::vector<std::string> SplitBar(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('|', start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// "1,25-2,7-" passes, while "1,25" fails because each entry must end in "-". Empty text passes as
// a list with no entries.
bool IsPurchaseList(const std::string& text) {
    // ("{type},{id}-")*
    std::size_t i = 0;
    while (i < text.size()) {
        // Counted so that an empty number is refused: ",5-" stops here with no digits. The casts
        // to unsigned char matter because std::isdigit is undefined for negative char values.
        std::size_t digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
        if (!digits || i >= text.size() || text[i] != ',') return false;
        ++i;
        digits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
        if (!digits || i >= text.size() || text[i] != '-') return false;
        ++i;
    }
    return true;
}

// Fields that arrive RSA-encrypted under encryption, per script; "data" may come either way.
const std::vector<std::string>& SecureFields(const std::string& script) {
    // The lists are static because the function returns a reference. A script without a list gets
    // the empty one, and DecryptSecureFields then leaves its whole form as it was sent.
    static const std::vector<std::string> none;
    static const std::vector<std::string> login = {"name", "password", "appAuth"};
    static const std::vector<std::string> database = {"name", "hash", "typ", "id", "key", "values", "param"};
    static const std::vector<std::string> account = {"hash", "id", "type", "email", "password"};
    static const std::vector<std::string> admin = {"name", "type", "data", "hash", "userId", "ip", "author"};
    static const std::vector<std::string> signUp = {"name", "nick", "password", "coins", "email", "multiemail",
                                                    "emailVerification", "uIP", "hash", "referral", "auth"};
    if (script == "kx_Register") return signUp;
    if (script == "kx_Login") return login;
    if (script == "kx_DataBase") return database;
    if (script == "kx_Account") return account;
    if (script == "kx_Admin") return admin;
    return none;
}

// The address's query as a form body, for the pages that take their values there.
std::string QueryText(const httplib::Params& params) {
    // The library has already decoded the parameters, so they are encoded again here. Without
    // that, a value holding "&" or "=" would split into extra fields when the text is read as a
    // form.
    std::string text;
    for (const auto& [key, value] : params)
        text += (text.empty() ? "" : "&") + httplib::detail::encode_query_param(key) + "=" +
                httplib::detail::encode_query_param(value);
    return text;
}

}  // namespace

// The limiters read the member settings_, not the parameter, which has been moved from by then.
// This depends on the declaration order in the class: settings_ stands before the limiters, and
// oauth_ before verifiers_.
AccountServer::AccountServer(AccountStore& store, AccountServerSettings settings)
    : store_(store),
      settings_(std::move(settings)),
      requests_(settings_.ratePerMinute, std::chrono::seconds(60)),
      failedSignIns_(settings_.maxFailedSignIns, std::chrono::seconds(600)),
      signUps_(settings_.signUpsPerHour, std::chrono::seconds(3600)),
      verifiers_(MakeProofVerifiers(oauth_, settings_.oauthTestProvider)) {
    if (!settings_.rsaKeyPem.empty()) {
        engine::RsaPrivateKeyResult loaded = engine::RsaPrivateKey::FromPem(settings_.rsaKeyPem);
        if (loaded) key_ = loaded.key;
        else std::cerr << "vantor-accountd: the RSA key is not a PEM private key; a new one is used\n";
    }
    // Covers both an empty setting and a PEM that failed to load. A generated key lives only as
    // long as this object, so after a restart clients must fetch the public key again before their
    // encrypted fields can be read.
    if (!key_.valid()) key_ = engine::RsaPrivateKey::Generate(2048).key;
}

// The serving thread must be joined before the members go: destroying a joinable std::thread ends
// the process, and the request callbacks use this object.
AccountServer::~AccountServer() { Stop(); }

// Stops any earlier run first, so it can be called again to change the address. Binding happens on
// the calling thread, which lets a failure be returned and the real port be known before serving
// begins.
bool AccountServer::Start(const std::string& host, int port) {
    Stop();
    http_ = std::make_unique<httplib::Server>();
    // Bodies up to twice the bound reach the handler, which refuses them with 400 and a log line.
    http_->set_payload_max_length(2 * kMaxBody);
    http_->set_read_timeout(10, 0);
    http_->set_write_timeout(10, 0);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        AccountRequest request{req.method, req.path, req.body, req.remote_addr, req.get_header_value("Authorization"),
                               req.get_header_value("apikey"), QueryText(req.params)};
        AccountResponse response = Handle(request);
        res.status = response.status;
        if (!response.location.empty()) res.set_header("Location", response.location);
        res.set_content(response.body, "text/plain; charset=utf-8");
    };
    // One pattern takes every path, because routing is done by Handle and Dispatch and not by the
    // HTTP library.
    http_->Get(R"(/.*)", handler);
    // Posts take their body through a reader, so that the form is read here, within this
    // server's bounds, and not by the HTTP library (which refuses forms over 8 KiB).
    http_->Post(R"(/.*)", [this](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& reader) {
        std::string body;
        bool over = false;
        reader([&body, &over](const char* data, std::size_t length) {
            // Tested before the append, so the buffer never grows past the bound. Returning false
            // tells the library to stop reading the body.
            if (body.size() + length > 2 * kMaxBody) {
                over = true;
                return false;
            }
            body.append(data, length);
            return true;
        });
        // An oversized body is replaced by blanks one byte over the bound. Handle then sees a
        // length that is too great, and not a cut-off form that might still parse.
        AccountRequest request{req.method, req.path, over ? std::string(2 * kMaxBody + 1, ' ') : std::move(body),
                               req.remote_addr, req.get_header_value("Authorization"), req.get_header_value("apikey"),
                               QueryText(req.params)};
        AccountResponse response = Handle(request);
        res.status = response.status;
        res.set_content(response.body, "text/plain; charset=utf-8");
    });
    host_ = host;
    // Both ways of binding are brought to one result: the port in use, or -1 on failure. With port
    // 0 the system chooses, so the bound number must be kept and not the requested one.
    const int bound = port == 0 ? http_->bind_to_any_port(host) : (http_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) {
        std::cerr << "vantor-accountd: cannot listen on " << host << ":" << port << "\n";
        http_.reset();
        return false;
    }
    port_ = bound;
    // listen_after_bind blocks until the server is stopped, so it needs a thread of its own.
    thread_ = std::thread([this] { http_->listen_after_bind(); });
    return true;
}

// The order matters: stop() makes the listening call return, join() waits for the thread to leave
// it, and only then may the server object be destroyed. The checks allow repeated calls and a call
// before any Start.
void AccountServer::Stop() {
    if (http_) http_->stop();
    if (thread_.joinable()) thread_.join();
    http_.reset();
}

// Useful only after a successful Start. The host is stored before binding and the port after it,
// so a failed Start leaves the new host beside the earlier port.
std::string AccountServer::baseUrl() const { return "http://" + host_ + ":" + std::to_string(port_) + "/"; }

std::string AccountServer::SigningHash(const std::string& subject) const {
    std::string ascii;
    for (unsigned char c : subject) ascii.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return engine::Md5Hex(ascii + settings_.secretKey);
}

// SHA-256 turns a request id of any length into the 32 bytes that AES-256 needs. The client sent
// the id, so it can derive the same key without a further exchange.
std::string AccountServer::EncryptReply(const std::string& text, const std::string& sid) const {
    const engine::Bytes key = engine::Sha256(sid);
    std::optional<engine::Bytes> iv = engine::Base64Decode(settings_.replyIV);
    engine::CryptoResult encrypted = engine::AesCbcEncrypt(key, iv ? *iv : engine::Bytes(16, 0), text);
    return "encrypt" + engine::Base64Encode(encrypted.data);
}

void AccountServer::Log(const Context& context, int status) const {
    if (!settings_.verbose) return;
    std::cerr << context.request.method << " " << context.script << " op=" << (context.operation.empty() ? "-" : context.operation)
              << " status=" << status << " from " << context.request.remoteAddress << "\n";
}

AccountResponse AccountServer::Handle(const AccountRequest& request) {
    Context context{request, {}, {}, {}};
    std::string path = request.path;
    if (!path.empty() && path.front() == '/') path.erase(0, 1);
    // "kx_Login.php" becomes "kx_Login", and a path without the ending, such as "realtime/auth",
    // passes unchanged. The size test leaves a bare ".php" as it is.
    context.script = path.size() > 4 && path.compare(path.size() - 4, 4, ".php") == 0 ? path.substr(0, path.size() - 4) : path;

    // Runs before the lock, so a caller over the limit is answered without waiting for the request
    // in progress. It also means that several worker threads can reach this limiter at once.
    if (!requests_.Allow(request.remoteAddress)) {
        Log(context, 429);
        return Reply(429, "too many requests");
    }
    // Held until the reply is ready, so a handler can read a row, check it and write it back with
    // no other request in between. The mutex is not recursive: a handler that called Handle would
    // deadlock.
    std::lock_guard lock(handling_);
    if (context.script == "realtime/auth" && request.method == "POST") {
        AccountResponse response = RealtimeAuth(request);
        Log(context, response.status);
        return response;
    }
    // rfind with position 0 is a prefix test, and the prefix is 8 characters long, so
    // "rest/v1/items" leaves "items". These requests, like the realtime one above, skip form
    // reading, field decryption and reply encryption.
    if (context.script.rfind("rest/v1/", 0) == 0) {
        AccountResponse response = Rest(request, context.script.substr(8));
        Log(context, response.status);
        return response;
    }
    if (request.method == "POST") {
        std::string error;
        // The account script's forms carry the form builder's "hash" and the request's own.
        std::optional<FormFields> form =
            ReadForm(request.body, &error, context.script == "kx_Account" ? std::vector<std::string>{"hash"}
                                                                          : std::vector<std::string>{});
        if (!form) {
            std::cerr << "vantor-accountd: refused a malformed form to " << context.script << ": " << error << "\n";
            Log(context, 400);
            return BadRequest("malformed form");
        }
        context.form = std::move(*form);
        if (settings_.encrypt && !DecryptSecureFields(context, &error)) {
            std::cerr << "vantor-accountd: refused a form to " << context.script << ": " << error << "\n";
            Log(context, 400);
            return BadRequest("secure field not readable");
        }
        // Read only after decryption, because several scripts list "typ" or "type" among their
        // secure fields. Where a form has both, "typ" is taken.
        context.operation = context.form.Has("typ") ? context.form.Get("typ") : context.form.Get("type");
        // The operation is client text that goes into the log, so anything longer than 8
        // characters is shown as "?".
        if (context.operation.size() > 8) context.operation = "?";
    }
    AccountResponse response = Dispatch(context);
    Log(context, response.status);
    // Error replies stay in plain text even when encryption is on, and so does an empty body. A
    // client must therefore look at the status, or at the "encrypt" prefix, before it decrypts.
    const std::string* sid = context.form.Find("sid");
    if (settings_.encrypt && sid && !sid->empty() && !response.body.empty() && response.status < 400)
        response.body = EncryptReply(response.body, *sid);
    return response;
}

// Replaces values in place, so the handlers read plain text whether or not encryption is on. Only
// fields that are present are looked at; noticing a missing one is left to the handler.
bool AccountServer::DecryptSecureFields(Context& context, std::string* error) {
    const std::vector<std::string>& secure = SecureFields(context.script);
    for (auto& [name, value] : context.form.fields) {
        const bool required = std::find(secure.begin(), secure.end(), name) != secure.end();
        // An optional field that does not decrypt keeps its value as sent. For kx_Admin "data" is
        // also on the required list, and there a failure refuses the form.
        const bool optional = (name == "data" || name == "proof") && !SecureFields(context.script).empty();
        if (!required && !optional) continue;
        std::optional<engine::Bytes> cipher = engine::Base64Decode(value);
        engine::CryptoResult plain = cipher ? key_.Decrypt(*cipher) : engine::CryptoResult::Failure("not Base64");
        if (plain) {
            value.assign(plain.data.begin(), plain.data.end());
        } else if (required) {
            if (error) *error = "the secure field '" + name + "' is not encrypted with the server's key";
            return false;
        }
    }
    return true;
}

AccountResponse AccountServer::Dispatch(Context& context) {
    const std::string& method = context.request.method;
    if (context.script == "kx_Init" && method == "GET") return Init(context);
    // The host path itself answers, so that a client can check that the backend is reachable.
    if (context.script.empty() && method == "GET") return Reply(200, "ok");
    // Stands before the POST test, so these pages are reached by any method. Handlers after that
    // test can count on a form that has been read.
    if (IsOAuthPage(context.script)) return OAuthPage(context);
    if (context.script == "kx_Verify" && method == "GET") return VerifyPage(context);
    if (method != "POST") return NotFound();
    if (context.script == "kx_Register") return Register(context);
    if (context.script == "kx_OAuth") return OAuth(context);
    if (context.script == "kx_Security") return Security(context);
    if (context.script == "kx_Login") return Login(context);
    if (context.script == "kx_DataBase") return DataBase(context);
    if (context.script == "kx_Account") return Account(context);
    if (context.script == "kx_BanList") return BanList(context);
    if (context.script == "kx_Admin") return Admin(context);
    if (context.script == "kx_Clan") return Clans(context);
    if (context.script == "zt_SpinWheel") return SpinWheel(context);
    if (context.script == "kx_Support") return Support(context);
    if (context.script == "kx_DatabaseCreator") return Creator(context);
    return NotFound();
}

// Four fields joined by bars: address, server version, version rule, maintenance flag. Cleaning
// the values keeps the count fixed, so a bar in a setting cannot shift the flag.
AccountResponse AccountServer::Init(Context& context) {
    return Reply(200, LineValue(context.request.remoteAddress) + "|" + LineValue(settings_.serverVersion) + "|" +
                          LineValue(settings_.versionRule) + "|" + (settings_.maintenance ? "true" : "false"));
}

// Gives out the key that secure fields must be encrypted with. The script has no secure fields of
// its own, so a client can ask before it holds the key. The XML follows "success" with no
// separator.
AccountResponse AccountServer::Security(Context& context) {
    if (context.form.Get("keygen") != "1") return BadRequest("unknown operation");
    return Reply(200, "success" + key_.PublicKeyXml());
}

std::string AccountServer::LoginReply(const AccountRow& a, const std::string& session, const std::string& remember,
                                      const std::string& address) const {
    std::string reply = "success\n";
    // Writes one "key|value" line and does no cleaning itself. Free text therefore goes through
    // LineValue and JSON through JsonLineValue, while the two tokens are written as given and must
    // hold neither bars nor line breaks.
    auto line = [&reply](const char* key, const std::string& value) { reply += std::string(key) + "|" + value + "\n"; };
    line("id", std::to_string(a.id));
    line("name", LineValue(a.name));
    line("nick", LineValue(a.nick));
    line("email", LineValue(a.email));
    line("kills", std::to_string(a.kills));
    line("deaths", std::to_string(a.deaths));
    line("score", std::to_string(a.score));
    line("playtime", std::to_string(a.playtime));
    line("status", std::to_string(a.status));
    line("verify", LineValue(a.verify));
    line("auth", LineValue(a.auth));
    line("friends", LineValue(a.friends));
    line("coins", LineValue(a.coins));
    // At a first sign-in the row was read before Login stored the address, so the current one
    // fills the gap.
    line("ip", LineValue(a.ip.empty() ? address : a.ip));
    line("meta", JsonLineValue(a.meta));
    line("referral_code", LineValue(a.referralCode));
    line("referral_meta", JsonLineValue(a.referralMeta));
    line("purchases", LineValue(a.purchases));
    line("clan", std::to_string(a.clan));
    line("clan_invitations", LineValue(a.clanInvitations));
    line("session", session);
    line("remember", remember);
    return reply;
}

AccountResponse AccountServer::Login(Context& context) {
    const FormFields& f = context.form;
    if (!f.Has("name") || !f.Has("password") || !f.Has("appAuth")) return BadRequest("missing fields");
    const std::string name = f.Get("name");
    // Failures are counted by name and by address. The prefixes keep the two kinds apart in one
    // limiter, and the name counts as typed, whether or not such an account exists. Provider
    // sign-ins pass the same test, as it comes before they branch off.
    const std::string accountKey = "account:" + name;
    const std::string addressKey = "address:" + context.request.remoteAddress;
    if (failedSignIns_.Exceeded(accountKey) || failedSignIns_.Exceeded(addressKey))
        return Reply(429, "too many failed sign-ins");
    if (f.Get("appAuth") != "signwell") return ProviderLogin(context);
    std::optional<AccountRow> account = store_.FindForSignIn(name);
    // The password, or once a remembered-session token of that account (taken by this sign-in).
    const std::string password = f.Get("password");
    // The order of the tests matters: a remembered token is taken from the store only when the
    // text is not the password. The length is bounded before hashing, and the lookup uses the hash
    // because tokens are stored that way.
    const bool signedIn = account && (VerifyPassword(account->passwordHash, password) ||
                                      (!password.empty() && password.size() <= 256 &&
                                       store_.TakeRememberToken(engine::Sha256Hex(password), account->id, NowSeconds())));
    // An unknown name and a wrong password end in the same reply, and both counters rise in either
    // case.
    if (!signedIn) {
        failedSignIns_.Add(accountKey);
        failedSignIns_.Add(addressKey);
        return Reply(401, "wrong name or password");
    }
    // Reached only with valid credentials. The client gets status 200 with the body "7" and no
    // session, so it must read the body to tell this from a success.
    if (account->verify != "done") return Reply(200, "7");
    // 32 random bytes make 64 hex characters. The client receives this text and the store only its
    // SHA-256, so the token cannot be read back from the store.
    const std::string token = engine::HexEncode(engine::SecureRandomBytes(32));
    store_.AddSession(engine::Sha256Hex(token), account->id, NowSeconds() + settings_.sessionSeconds);
    // A new remembered-session token at every sign-in: the client keeps it instead of the password.
    const std::string remember = engine::HexEncode(engine::SecureRandomBytes(32));
    store_.AddRememberToken(engine::Sha256Hex(remember), account->id, NowSeconds() + settings_.sessionSeconds);
    // Written only while the column is empty, so the first address stays when the player later
    // signs in from elsewhere.
    if (account->ip.empty()) store_.Update(account->id, {{"ip", context.request.remoteAddress}});
    return Reply(200, LoginReply(*account, token, remember, context.request.remoteAddress));
}

std::optional<AccountRow> AccountServer::SessionAccount(const Context& context) {
    const std::string& header = context.request.authorization;
    constexpr std::string_view kBearer = "Bearer ";
    // The "<=" also refuses a header that is just "Bearer " with no token after it.
    if (header.size() <= kBearer.size() || header.compare(0, kBearer.size(), kBearer) != 0) return std::nullopt;
    const std::string token = header.substr(kBearer.size());
    if (token.size() > 256) return std::nullopt;
    std::optional<std::int64_t> id = store_.SessionAccount(engine::Sha256Hex(token), NowSeconds());
    if (!id) return std::nullopt;
    // The row is read anew for each request, so a changed name, role or balance counts from the
    // next one. Callers must expect nothing here even when the session was found.
    return store_.FindById(*id);
}

// Tests the stored account name, not the one in the form, together with the connection's address
// and the device id that the client states.
bool AccountServer::IsBanned(const AccountRow& account, const Context& context) {
    return store_.FindBan(account.name, context.request.remoteAddress, context.form.Get("deviceId")).has_value();
}

AccountResponse AccountServer::DataBase(Context& context) {
    const FormFields& f = context.form;
    int typ = 0;
    if (!ParseInt(f.Get("typ"), typ)) return BadRequest("unknown operation");
    if (typ != 1 && typ != 3 && typ != 4 && typ != 6 && typ != 7 && typ != 8) return NotFound();
    // Every operation is signed by the login name.
    const std::string name = f.Get("name");
    if (!f.Has("name") || f.Get("hash") != SigningHash(name)) return Refused("bad signature");
    // Answered before any session is looked up, so a client can ask whether a name or address is
    // taken without being signed in. The column is checked against three fixed names before it
    // reaches the store.
    if (typ == 4) {
        const std::string column = f.Get("key");
        if (column != "name" && column != "nick" && column != "email") return Refused("column not searchable");
        return store_.ValueExists(column, f.Get("values")) ? Reply(200, "success") : Reply(409, "absent");
    }
    std::optional<AccountRow> account = SessionAccount(context);
    // Has to branch off before the checks below, which refuse an id other than the caller's own. A
    // typ 6 request without an id, or with the caller's own, carries on as a player's coin change.
    if (typ == 6 && account && f.Has("id") && f.Get("id") != std::to_string(account->id)) return StaffCoins(context, *account);
    if (!account || account->name != name) return Refused("not signed in as this account");
    if (f.Has("id") && f.Get("id") != std::to_string(account->id)) return Refused("another account's id");
    if (IsBanned(*account, context)) return Refused("banned");

    if (typ == 1) {
        // Two parallel lists: key "kills|deaths" with values "10|4" sets kills to 10 and deaths to
        // 4. The values are new totals, not increments.
        const std::vector<std::string> keys = SplitBar(f.Get("key"));
        const std::vector<std::string> values = SplitBar(f.Get("values"));
        if (keys.size() != values.size() || keys.empty()) return BadRequest("keys and values differ");
        std::map<std::string, std::string> columns;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            // -1 marks a column outside the three counters and is refused below.
            const int stored = keys[i] == "kills" ? account->kills : keys[i] == "deaths" ? account->deaths
                               : keys[i] == "score" ? account->score : -1;
            int value = 0;
            if (stored < 0) return Refused("column not writable");
            if (!ParseInt(values[i], value)) return BadRequest("not a number");
            // Counters may only stay or rise, by a bounded step. With 100 stored and a step of 50,
            // values from 100 to 150 pass, while 99 and 151 are refused. The subtraction is done
            // in long long so that it cannot overflow int.
            if (value < stored || static_cast<long long>(value) - stored > settings_.maxKdsStep) return Refused("refused");
            columns[keys[i]] = std::to_string(value);
        }
        // One write after all pairs have passed, so a bad pair leaves the row untouched. If a key
        // is repeated, each value is checked against the stored one and the last is kept.
        store_.Update(account->id, columns);
        return Reply(200, "success");
    }
    if (typ == 3) {
        int minutes = 0;
        // Here the value is an increment of 1 to 1440 minutes: a stored 90 and a sent 30 give 120.
        if (!ParseInt(f.Get("values"), minutes) || minutes < 1 || minutes > 24 * 60) return Refused("refused");
        store_.Update(account->id, {{"playtime", std::to_string(account->playtime + minutes)}});
        return Reply(200, "success");
    }
    if (typ == 6) {
        // "values" holds the amount, "param" the coin's index and "key" the direction: 1 adds, 2
        // takes away.
        int amount = 0, coin = 0, op = 0;
        if (!ParseInt(f.Get("values"), amount) || !ParseInt(f.Get("param"), coin) || !ParseInt(f.Get("key"), op))
            return BadRequest("not a number");
        std::vector<int> coins = ReadCoins(account->coins);
        if (coin < 0 || coin >= 16 || amount < 0 || (op != 1 && op != 2)) return Refused("refused");
        // Grows the list with zeros up to the coin asked for: "10&5" with coin 3 becomes 10, 5, 0,
        // 0. The reference below must be taken after this, since resizing can move the elements.
        if (static_cast<std::size_t>(coin) >= coins.size()) coins.resize(static_cast<std::size_t>(coin) + 1, 0);
        int& balance = coins[static_cast<std::size_t>(coin)];
        if (op == 1) {
            if (amount > settings_.maxCoinAdd) return Refused("refused");
            balance += amount;
        } else {
            // Spending more than the balance is refused as a whole, so a balance is not driven
            // below zero here.
            if (amount > balance) return Refused("refused");
            balance -= amount;
        }
        store_.Update(account->id, {{"coins", WriteCoins(coins)}});
        return Reply(200, "success" + std::to_string(balance));
    }
    if (typ == 7) {
        engine::JsonParseResult data = engine::JsonParse(f.Get("data"));
        if (!data || !data.value.is_object()) return BadRequest("not a purchase");
        std::string product, receipt;
        std::int64_t coin = 0;
        engine::JsonToString(data.value.value("productID", engine::Json()), product);
        engine::JsonToString(data.value.value("receipt", engine::Json()), receipt);
        engine::JsonToInt64(data.value.value("coinID", engine::Json(0)), coin);
        // The number of coins comes from the server's product list, and the client names only the
        // product. A missing "coinID" falls back to coin 0.
        auto it = settings_.products.find(product);
        if (it == settings_.products.end() || receipt.empty() || receipt.size() > 16 * 1024 || coin < 0 || coin >= 16)
            return Refused("refused");
        // The receipt is recorded before any coins are added, so when the store does not accept it
        // the request ends here with the balance unchanged.
        if (!store_.AddReceipt(receipt, account->id, product, it->second)) return Reply(409, "receipt used");
        std::vector<int> coins = ReadCoins(account->coins);
        if (static_cast<std::size_t>(coin) >= coins.size()) coins.resize(static_cast<std::size_t>(coin) + 1, 0);
        coins[static_cast<std::size_t>(coin)] += it->second;
        store_.Update(account->id, {{"coins", WriteCoins(coins)}});
        return Reply(200, "success" + std::to_string(coins[static_cast<std::size_t>(coin)]));
    }
    // typ 8: one of the columns a player may store whole.
    const std::string column = f.Get("key");
    const std::string data = f.Get("data");
    if (column == "meta") {
        engine::JsonParseResult meta = engine::JsonParse(data);
        if (!meta || !meta.value.is_object()) return BadRequest("meta is not a JSON object");
        // Stores the parsed value written out again, not the client's text. The column then holds
        // compact JSON, the form JsonLineValue expects when LoginReply sends it.
        store_.Update(account->id, {{"meta", engine::JsonDump(meta.value)}});
    } else if (column == "friends") {
        // Refused, not stripped: LineValue would drop these characters at the next sign-in, and
        // the player would get back a different list from the one saved.
        if (data.find_first_of("|\r\n") != std::string::npos) return BadRequest("friends hold a separator");
        store_.Update(account->id, {{"friends", data}});
    } else if (column == "purchases") {
        if (!IsPurchaseList(data)) return BadRequest("not a purchase list");
        store_.Update(account->id, {{"purchases", data}});
    } else {
        return Refused("column not writable");
    }
    return Reply(200, "success");
}

AccountResponse AccountServer::Account(Context& context) {
    const FormFields& f = context.form;
    if (f.Get("type") == "4") return Rename(context);
    if (f.Get("type") != "6") return AccountMail(context);
    const std::string id = f.Get("id");
    std::optional<AccountRow> account = SessionAccount(context);
    // The signature covers the id here, not the login name as in DataBase.
    if (f.Get("hash") != SigningHash(id) || !account) return Refused("not signed in");
    // Only the session's own account can be deleted, and the form must also repeat its current
    // name in "data".
    if (std::to_string(account->id) != id || f.Get("data") != account->name) return Reply(405, "wrong account");
    store_.Delete(account->id);
    return Reply(202, "deleted");
}

AccountResponse AccountServer::BanList(Context& context) {
    const FormFields& f = context.form;
    const std::string typ = f.Get("typ");
    if (typ != "2" && typ != "3" && typ != "4") return NotFound();
    // Clients send "none" when they have no device id. It is turned into empty text so that the
    // word itself is not looked up as a device.
    const std::string device = f.Get("deviceId") == "none" ? std::string() : f.Get("deviceId");
    const std::string name = typ == "2" ? std::string() : f.Get("name");
    std::optional<BanRow> ban = store_.FindBan(name, context.request.remoteAddress, device);
    // No session is needed, so the check also works before sign-in. Status 200 with an empty body
    // means no ban, and 202 carries the ban record as JSON.
    if (!ban) return Reply(200, "");
    engine::Json record = {{"id", std::to_string(ban->id)}, {"name", ban->name}, {"reason", ban->reason},
                           {"ip", ban->ip},                 {"by", ban->by}};
    return Reply(202, JsonLineValue(engine::JsonDump(record)));
}

AccountResponse AccountServer::Admin(Context& context) {
    const FormFields& f = context.form;
    if (f.Get("type") != "8") return StaffAdmin(context);
    // Despite its key, this field holds the target's numeric account id, and the signature covers
    // that same text.
    const std::string target = f.Get("name");
    std::optional<AccountRow> actor = SessionAccount(context);
    if (f.Get("hash") != SigningHash(target) || !actor) return Refused("not signed in");
    // Status 0 is the admin role, so moderators (1) are turned away. The role set below must lie
    // between -1 and 1.
    if (actor->status != 0) return Refused("only an admin sets roles");
    std::int64_t targetId = 0;
    int role = 0;
    if (!engine::TryParseInt64(target, targetId) || !ParseInt(f.Get("data"), role) || role < -1 || role > 1)
        return BadRequest("not a role");
    if (!store_.FindById(targetId)) return Reply(409, "absent");
    store_.Update(targetId, {{"status", std::to_string(role)}});
    return Reply(200, "success");
}

AccountResponse AccountServer::Clans(Context& context) {
    const FormFields& f = context.form;
    if (f.Get("type") != "99") return NotFound();
    std::optional<AccountRow> account = SessionAccount(context);
    // Signed with the secret alone, with no subject in front, unlike the other signed operations.
    if (f.Get("hash") != engine::Md5Hex(settings_.secretKey) || !account) return Refused("not signed in");
    int clan = 0, score = 0;
    if (!ParseInt(f.Get("clanID"), clan) || !ParseInt(f.Get("settings"), score)) return BadRequest("not a number");
    // The score, sent in the field "settings", is an increment for the caller's own clan. It
    // shares its upper bound with the step for kills, deaths and score.
    if (clan < 0 || account->clan != clan || score < 0 || score > settings_.maxKdsStep) return Refused("refused");
    if (IsBanned(*account, context)) return Refused("banned");
    store_.AddClanScore(clan, score);
    return Reply(200, "done");
}

AccountResponse AccountServer::SpinWheel(Context& context) {
    if (context.form.Get("type") != "1") return NotFound();
    // A fixed reply. "metadata" is a string that contains JSON, not an array, so a client has to
    // parse it a second time.
    return Reply(200, R"({"metadata":"[]","version":1})");
}

}  // namespace vantor::accounts
