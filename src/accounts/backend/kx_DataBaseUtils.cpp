/*
 * Builds the signed forms that the account saves post, and holds the hashing and text helpers
 * around them. A form starts in CreateWWWForm, which hashes the account's ID or login name
 * together with the shared secret and passes the result through AddSecureField. That method
 * decides for each value whether it goes out plain or RSA-encrypted, and a value it cannot encrypt
 * marks the whole form. Settings and account are read from their singletons at the moment of the
 * call, so a form reflects whoever is signed in then.
 */
#include "accounts/backend/kx_DataBaseUtils.h"

#include "accounts/backend/kx_DataBase.h"
#include "accounts/backend/kx_RSA.h"
#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/SecureBytes.h"
#include "platform/scene/SceneManager.h"
#include "platform/text/NumberParse.h"
#include "platform/web/WebRequest.h"

#include <cctype>
#include <cmath>
#include <cstdio>

namespace Vantor {

bool kx_DataBaseUtils::IsNetworkError(const engine::WebRequest& request) {
    // A request still in progress is not an error, so false does not mean that it has finished.
    return request.result() != engine::WebResult::Success && request.result() != engine::WebResult::InProgress;
}

std::string kx_DataBaseUtils::GetAnalyticsSessionID() { return std::to_string(engine::Application::analyticsSessionId()); }

SignwellForm kx_DataBaseUtils::CreateWWWForm(FormHashParm hashParamenter, bool addSID) {
    SignwellForm form;
    kx_DataBase* db = kx_DataBase::Instance();
    if (hashParamenter != FormHashParm::None) {
        std::string subject = "0";
        if (db && db->LocalUser)
            subject = hashParamenter == FormHashParm::ID ? std::to_string(db->LocalUser->ID) : db->LocalUser->LoginName;
        // In ID mode just the hash is added, so the caller has to send the ID itself, as a field
        // of its own.
        if (hashParamenter == FormHashParm::Name) AddSecureField(form, "name", subject);
        AddSecureField(form, "hash", CreateSecretHash(subject));
    }
    if (addSID && db) form.AddField("sid", GetAnalyticsSessionID());
    return form;
}

// A bool picks this overload because a scoped enum does not convert from bool. It can ask for the
// ID hash or none, never for the Name mode.
SignwellForm kx_DataBaseUtils::CreateWWWForm(bool addBasicHash, bool addSID) {
    return CreateWWWForm(addBasicHash ? FormHashParm::ID : FormHashParm::None, addSID);
}

void kx_DataBaseUtils::AddSecureField(SignwellForm& form, const std::string& key, const std::string& value) {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!settings || !settings->PeerToPeerEncryption) {
        form.AddField(key, value);
        return;
    }
    kx_DataBase* db = kx_DataBase::Instance();
    std::string encrypted;
    // Encrypter answers "" for each of its failures, so the one emptiness test below covers a
    // missing key, a bad key and a value that is too long.
    if (db && !db->RSAPublicKey.empty()) encrypted = kx_RSA::Encrypter(value, db->RSAPublicKey);
    if (encrypted.empty()) form.secureFieldRefused = true;
    form.AddField(key, encrypted);
}

void kx_DataBaseUtils::AddSecureField(SignwellForm& form, const std::string& key, int value) {
    AddSecureField(form, key, std::to_string(value));
}

std::string kx_DataBaseUtils::AsciiBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        // One "?" per UTF-8 character (a stray byte counts as one).
        std::size_t length = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        std::size_t taken = 1;
        // Stops at the first byte that is not a continuation byte, so a broken sequence does not
        // swallow the text after it: the bytes C3 41 give "?A", while a whole "é" (C3 A9) gives
        // one "?".
        while (taken < length && i + taken < text.size() && (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80)
            ++taken;
        out.push_back('?');
        i += taken;
    }
    return out;
}

std::string kx_DataBaseUtils::Md5Sum(const std::string& text) {
    std::string hex = engine::Md5Hex(AsciiBytes(text));
    for (char& c : hex) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return hex;
}

std::string kx_DataBaseUtils::CreateSecretHash(const std::string& text) {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    // The secret goes after the text; another order, or upper-case output as in Md5Sum, would
    // change each signature.
    return engine::Md5Hex(AsciiBytes(text + (settings ? settings->SecretKey : std::string())));
}

int kx_DataBaseUtils::ToInt(const std::string& text) {
    int value = 0;
    if (!engine::TryParseInt(text, value)) {
        engine::Debug::LogWarning("Can't parse this string: " + text);
        // A failed parse and a real "0" both give 0; the log line is the one difference.
        return 0;
    }
    return value;
}

std::string kx_DataBaseUtils::TimeFormat(float minutes) {
    const long long total = static_cast<long long>(std::floor(static_cast<double>(minutes)));
    // 1505 minutes are 25 hours and 5 minutes, shown as "01h:05m". Adding 24 and taking the
    // remainder again keeps a negative span within 0 to 23.
    const long long hours = ((total / 60) % 24 + 24) % 24;
    const long long mins = ((total % 60) + 60) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02lldh:%02lldm", hours, mins);
    return text;
}

std::string kx_DataBaseUtils::GenerateKey(int length) {
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcdefghijklmnopqrstuvwxyz";
    std::string key;
    if (length <= 0) return key;
    key.reserve(static_cast<std::size_t>(length));
    // Skipped bytes can leave a round short, so drawing repeats until the key is full. Byte 247 is
    // the highest one used: 247 % 62 = 61, the final "z".
    while (static_cast<int>(key.size()) < length) {
        for (std::uint8_t byte : engine::SecureRandomBytes(static_cast<std::size_t>(length) * 2)) {
            if (byte >= 248) continue;  // 248 = 4 * 62: keeps the draw uniform
            key.push_back(kAlphabet[byte % 62]);
            if (static_cast<int>(key.size()) == length) break;
        }
    }
    return key;
}

bool kx_DataBaseUtils::IsUsername(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != ' ') return false;
    return true;
}

std::string kx_DataBaseUtils::SanitazeString(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '|') out.push_back(c);
    // Runs after "|" is gone, since "&|&" only then turns into "&&". Pairs are removed until none
    // is left, so "a&&&b" ends as "a&b".
    for (std::size_t at = out.find("&&"); at != std::string::npos; at = out.find("&&")) out.erase(at, 2);
    return out;
}

std::string kx_DataBaseUtils::DeviceIdentifier() { return engine::SystemInfo::deviceUniqueIdentifier(); }

void kx_DataBaseUtils::LoadLevel(int sceneIndex) { engine::SceneManager::LoadScene(sceneIndex); }
void kx_DataBaseUtils::LoadLevel(const std::string& sceneName) { engine::SceneManager::LoadScene(sceneName); }

std::string kx_DataBaseUtils::ReverseChars(const std::string& text) {
    // By character, so that a name outside ASCII stays valid UTF-8.
    std::vector<std::string> characters;
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
        // A sequence cut off at the end of the text is taken as the bytes that are left.
        if (i + length > text.size()) length = text.size() - i;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    std::string out;
    for (auto it = characters.rbegin(); it != characters.rend(); ++it) out += *it;
    return out;
}

}  // namespace Vantor
