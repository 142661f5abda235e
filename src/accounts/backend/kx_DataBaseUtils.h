#pragma once
// Wire helpers of the account web client: signed forms, secure fields,
// hashes, the request id and small text utilities.

#include <optional>
#include <string>

#include "accounts/backend/SignwellForm.h"

namespace engine {
class DateTime;
class WebRequest;
}

namespace Vantor {

// How a backend form is signed.
enum class FormHashParm : int { ID = 0, Name = 1, None = 2 };

class kx_DataBaseUtils {
public:
    static bool IsNetworkError(const engine::WebRequest& request);
    // The request id ("sid"): this run's analytics id as decimal text.
    static std::string GetAnalyticsSessionID();

    // "name" (mode Name), "hash" of the subject (the signed-in ID or login name, else "0"),
    // then "sid" when asked and the account client exists.
    static SignwellForm CreateWWWForm(FormHashParm hashParamenter, bool addSID);
    static SignwellForm CreateWWWForm(bool addBasicHash, bool addSID);
    // With request encryption on, the value is encrypted with the server's key; without a usable
    // key the field is added empty and the form is marked so that it is never posted.
    static void AddSecureField(SignwellForm& form, const std::string& key, const std::string& value);
    static void AddSecureField(SignwellForm& form, const std::string& key, int value);

    // MD5 of the ASCII bytes (other characters count as "?"), upper-case hexadecimal.
    static std::string Md5Sum(const std::string& text);
    // Lower-case MD5 of text + SecretKey.
    static std::string CreateSecretHash(const std::string& text);
    // The text as ASCII bytes: each character outside ASCII becomes "?".
    static std::string AsciiBytes(const std::string& text);

    static int ToInt(const std::string& text);
    // "{hours:D2}h:{minutes:D2}m" of a span of minutes, whole days left out.
    static std::string TimeFormat(float minutes);
    // length characters drawn uniformly from A-Z, 0-9, a-z by the OS random source.
    static std::string GenerateKey(int length);
    static bool IsUsername(const std::string& text);
    // Without "|" and then without "&&".
    static std::string SanitazeString(const std::string& text);
    static std::string DeviceIdentifier();
    static void LoadLevel(int sceneIndex);
    static void LoadLevel(const std::string& sceneName);
    static std::string ReverseChars(const std::string& text);

    // The device-side store of small records: Base64 of AES-256-CBC over the text's UTF-16LE bytes,
    // key and IV from PBKDF2-SHA1 (1000 rounds) of SecretKey and the 13-byte LocalStoreSalt.
    // Equal texts give equal ciphertexts. "" for "" and for anything that cannot be used (logged).
    static std::string Encrypt(const std::string& encryptString);
    // Blanks count as "+"; "" (logged) for a text that is not Base64 or does not decrypt.
    static std::string Decrypt(const std::string& cipherText);
    // The preference key of the sign-in lock-out, Encrypt("wrsn.ll.time").
    static std::string LoginLockoutKey();
    // A stored lock-out whose end (UTC, en-US "M/d/yyyy h:mm:ss tt") is still whole seconds ahead.
    // No record, an unreadable one or one without a date: not blocked. The record is kept.
    static bool IsLoginBlocked();
    // The seconds left of a stored lock-out (negative once it has passed); nothing without a
    // readable record.
    static std::optional<double> LoginBlockedSeconds();
    static void ClearLoginBlock();
    // Stores the lock-out's end, as the sign-in does after too many wrong passwords.
    static void SetLoginBlockedUntil(const engine::DateTime& utcEnd);
};

}  // namespace Vantor
