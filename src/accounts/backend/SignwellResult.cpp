/*
 * Classifies one backend reply and gives access to its text and JSON. The constructor copies the
 * reply and runs Build, which checks the transport first, then decrypts if needed, then looks for
 * the success marker. The readable text is not stored: Text, the print methods and FromJson each
 * derive it again from the raw body, so they depend on the encryption setting and session ID at
 * the time of the call.
 */
#include "accounts/backend/SignwellResult.h"

#include "accounts/backend/AES.h"
#include "accounts/backend/kx_DataBaseUtils.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/core/Log.h"
#include "platform/web/WebRequest.h"

namespace Vantor {

namespace {
constexpr std::string_view kMarker = "success";
constexpr std::string_view kEncrypted = "encrypt";

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// A reply as the log may show it: the values of "session", "password" and "hash" lines hidden.
std::string Redacted(const std::string& text) {
    // Matched only at the start of a line, separator included: "session|abc" is logged as
    // "session|(hidden)". A new secret reply line needs its key here before replies are printed.
    static constexpr std::string_view kSecret[] = {"session|", "remember|", "password|", "hash|"};
    std::string out;
    std::size_t start = 0;
    // The bound includes text.size() so that a trailing newline survives: "a\n" yields the line
    // "a", then an empty last line that ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        for (std::string_view key : kSecret)
            if (StartsWith(line, key)) line = std::string(key) + "(hidden)";
        out += line;
        if (end == text.size()) break;
        out += '\n';
        start = end + 1;
    }
    return out;
}
}  // namespace

SignwellResult::SignwellResult(const engine::WebRequest& request)
    : SignwellResult(Reply{request.result(), request.responseCode(), request.text(), request.error()}) {}

SignwellResult::SignwellResult(Reply reply) : reply_(std::move(reply)) { Build(); }

bool SignwellResult::IsNetworkError(engine::WebResult result) {
    // A request still in progress is not counted as an error, so Build goes on to examine its
    // body.
    return result != engine::WebResult::Success && result != engine::WebResult::InProgress;
}

bool SignwellResult::Encrypted() const {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    // Both the setting and the prefix are required; with the setting off, a body starting with the
    // prefix is read as plain text.
    return settings && settings->PeerToPeerEncryption && StartsWith(reply_.body, kEncrypted);
}

bool SignwellResult::Readable(std::string& out) const {
    if (!Encrypted()) {
        out = reply_.body;
        return true;
    }
    std::optional<std::string> plain = AES::TryDecrypt(reply_.body, kx_DataBaseUtils::GetAnalyticsSessionID());
    if (!plain) {
        // Cleared so that RawTextReadable, which ignores the return value, yields "" instead of
        // unreadable bytes.
        out.clear();
        return false;
    }
    out = std::move(*plain);
    return true;
}

void SignwellResult::Build() {
    resultState = Status::Unknown;
    if (IsNetworkError(reply_.result)) {
        resultState = Status::Error;
        return;
    }
    std::string readable;
    if (!Readable(readable)) {
        engine::Debug::LogError("The backend's encrypted reply could not be decrypted (HTTP " +
                                std::to_string(reply_.code) + ").");
        // The state stays Unknown, not Error: the transport worked, so isError() is false for such
        // a reply.
        return;
    }
    // The substring is as long as the marker, so the search matches only at the very start.
    // "success|5" is Success whatever the HTTP code; a body without the marker is Fail with code
    // 400 and Unknown with 200.
    if (readable.substr(0, 7).find(kMarker) != std::string::npos) resultState = Status::Success;
    else resultState = reply_.code == 400 ? Status::Fail : Status::Unknown;
}

std::string SignwellResult::RawTextReadable() const {
    std::string readable;
    Readable(readable);
    return readable;
}

std::string SignwellResult::Text() const {
    std::string readable = RawTextReadable();
    if (StartsWith(readable, kMarker)) return readable.substr(kMarker.size());
    return readable;
}

void SignwellResult::Print(bool asWarning) const {
    if (IsNetworkError(reply_.result)) {
        engine::Debug::Log(reply_.error);
        return;
    }
    // Redacting Text() instead of the raw body matters: with the marker removed, a "session|"
    // right behind "success" stands at the start of its line and is hidden.
    const std::string line = "(" + std::to_string(reply_.code) + ") " + Redacted(Text());
    if (asWarning) engine::Debug::LogWarning(line);
    else engine::Debug::Log(line);
}

void SignwellResult::PrintError() const {
    std::string line = reply_.error;
    if (const std::string text = Text(); !text.empty()) line += "\nExtra: " + Redacted(text);
    engine::Debug::LogError(line);
}

engine::Json SignwellResult::FromJson(JsonConversion conversion, const std::string& value) const {
    std::string text = Text();
    switch (conversion) {
        case JsonConversion::Default: break;
        // With value "items", a body of [1,2] becomes {"items":[1,2]}. The name is inserted
        // without escaping, so it must be valid inside JSON quotes.
        case JsonConversion::AddRoot: text = "{\"" + value + "\":" + text + "}"; break;
        // Drops the first and last character without looking at them: [{"a":1}] becomes {"a":1}.
        // An array of several elements is no longer valid JSON afterwards and ends in the warning
        // below.
        case JsonConversion::RemoveArray: text = text.size() >= 2 ? text.substr(1, text.size() - 2) : std::string(); break;
    }
    engine::JsonParseResult parsed = engine::JsonParse(text);
    if (!parsed) {
        engine::Debug::LogWarning("The backend's reply is not JSON: " + parsed.error);
        return nullptr;
    }
    return std::move(parsed.value);
}

}  // namespace Vantor
