// The device-side encryption of the account's small records (remembered session, sign-in
// lock-out): AES-256-CBC over UTF-16LE text, key and IV from PBKDF2 of the shared secret.
#include "accounts/backend/kx_DataBaseUtils.h"

#include "accounts/backend/kx_SignwellDataBase.h"
#include "platform/core/Log.h"
#include "platform/crypto/Aes.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/data/Base64.h"
#include "platform/data/TextEncoding.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/text/DateTime.h"

namespace Vantor {

namespace {

// Salt size, round count and the key and IV split below belong to the stored format: changing one
// makes the records already on a device unreadable.
constexpr std::size_t kSaltSize = 13;
constexpr int kIterations = 1000;

struct KeyMaterial {
    engine::Bytes key;
    engine::Bytes iv;
};

// 32 bytes of key, then 16 of IV, from one PBKDF2 stream; nothing when the settings give no salt.
std::optional<KeyMaterial> DeriveKeyMaterial() {
    const kx_SignwellDataBase* settings = kx_SignwellDataBase::Instance();
    if (!settings) {
        engine::Debug::LogWarning("Local store: no account settings, nothing is encrypted or decrypted.");
        return std::nullopt;
    }
    std::optional<engine::Bytes> salt = engine::Base64Decode(settings->LocalStoreSalt);
    // A salt of the wrong length is refused and not padded, because it would yield a different key
    // and records that other runs cannot read.
    if (!salt || salt->size() != kSaltSize) {
        engine::Debug::LogWarning("Local store: the account settings' LocalStoreSalt is not 13 bytes of Base64.");
        return std::nullopt;
    }
    // 48 is 32 bytes for AES-256 and 16 for one AES block. The same settings give the same stream
    // each time, so nothing besides the ciphertext has to be stored.
    engine::Bytes stream = engine::Pbkdf2(settings->SecretKey, *salt, kIterations, 48, engine::Pbkdf2Hash::Sha1);
    if (stream.size() != 48) return std::nullopt;
    KeyMaterial material;
    material.key.assign(stream.begin(), stream.begin() + 32);
    material.iv.assign(stream.begin() + 32, stream.end());
    return material;
}

}  // namespace

std::string kx_DataBaseUtils::Encrypt(const std::string& encryptString) {
    // Empty input and failure both give "", so a caller cannot tell them apart by the result.
    if (encryptString.empty()) return {};
    std::optional<KeyMaterial> material = DeriveKeyMaterial();
    if (!material) return {};
    engine::CryptoResult cipher =
        engine::AesCbcEncrypt(material->key, material->iv, engine::Utf8ToUtf16Le(encryptString));
    if (!cipher) {
        engine::Debug::LogWarning("Local store: encryption failed: " + cipher.error);
        return {};
    }
    return engine::Base64Encode(cipher.data);
}

std::string kx_DataBaseUtils::Decrypt(const std::string& cipherText) {
    if (cipherText.empty()) return {};
    // A Base64 text that went through a form or an address may have lost its plus signs.
    std::string base64 = cipherText;
    // A blank is no Base64 character, so an intact text passes through unchanged.
    for (char& c : base64)
        if (c == ' ') c = '+';
    // Decoding comes before the key derivation, so a malformed record does not cost the PBKDF2
    // rounds.
    std::optional<engine::Bytes> data = engine::Base64Decode(base64);
    if (!data) {
        engine::Debug::LogWarning("Local store: a stored record is not Base64; it counts as none.");
        return {};
    }
    std::optional<KeyMaterial> material = DeriveKeyMaterial();
    if (!material) return {};
    engine::CryptoResult plain = engine::AesCbcDecrypt(material->key, material->iv, *data);
    if (!plain) {
        engine::Debug::LogWarning("Local store: a stored record does not decrypt with this build's key; it counts as none.");
        return {};
    }
    return engine::Utf16LeToUtf8(plain.data);
}

// The preference is found again only because Encrypt gives the same text each time; a random IV
// would lose the record. The result is "" when encryption is not possible, and the callers below
// then do nothing.
std::string kx_DataBaseUtils::LoginLockoutKey() { return Encrypt("wrsn.ll.time"); }

std::optional<double> kx_DataBaseUtils::LoginBlockedSeconds() {
    const std::string key = LoginLockoutKey();
    if (key.empty()) return std::nullopt;
    const std::string stored = engine::PlayerPrefs::GetString(key);
    if (stored.empty()) return std::nullopt;
    const std::string text = Decrypt(stored);
    engine::DateTime end;
    if (text.empty() || !engine::DateTime::TryParse(text, end, engine::DateCulture::EnUs)) {
        if (!text.empty()) engine::Debug::LogWarning("Sign-in lock-out record holds no date; sign-in is not blocked.");
        return std::nullopt;
    }
    // The stored time is UTC whatever kind the text parses to.
    const engine::TimeSpan remaining = end.SpecifyKind(engine::DateTimeKind::Utc) - engine::DateTime::UtcNow();
    // The sign is kept: an end 90 seconds ahead gives 90.0, one that passed 5 seconds ago gives
    // -5.0.
    return static_cast<double>(remaining.Ticks()) / static_cast<double>(engine::TimeSpan::TicksPerSecond);
}

bool kx_DataBaseUtils::IsLoginBlocked() {
    const std::optional<double> remaining = LoginBlockedSeconds();
    // The cast drops the fraction, so 1.2 seconds left still block and 0.8 do not.
    return remaining && static_cast<long long>(*remaining) > 0;
}

void kx_DataBaseUtils::ClearLoginBlock() {
    const std::string key = LoginLockoutKey();
    // Nothing is written to disk when there is no record to delete.
    if (key.empty() || !engine::PlayerPrefs::HasKey(key)) return;
    engine::PlayerPrefs::DeleteKey(key);
    engine::PlayerPrefs::Save();
}

void kx_DataBaseUtils::SetLoginBlockedUntil(const engine::DateTime& utcEnd) {
    const std::string key = LoginLockoutKey();
    if (key.empty()) return;
    // The text carries no time zone and the reader takes it as UTC, so utcEnd must already be UTC.
    // Format and culture have to match the TryParse in LoginBlockedSeconds. "G" has no fractions,
    // so the end is stored in whole seconds.
    engine::PlayerPrefs::SetString(key, Encrypt(utcEnd.ToString("G", engine::DateCulture::EnUs)));
}

}  // namespace Vantor
