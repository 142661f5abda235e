/*
 * Both public functions feed one routine that checks sizes, runs an OpenSSL cipher context through
 * init, update and final, and trims the output to the bytes written. Bad input and OpenSSL errors
 * come back as failed results, with the thread's OpenSSL error queue cleared so that later calls
 * do not see stale entries.
 */
#include "platform/crypto/Aes.h"

#include <memory>

#include <openssl/err.h>
#include <openssl/evp.h>

namespace engine {
namespace {

constexpr std::size_t kBlock = 16;

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Null marks an unsupported key size, which Run turns into a failure. The returned objects belong
// to OpenSSL and are not freed here.
const EVP_CIPHER* CipherForKey(std::size_t keySize) {
    switch (keySize) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: return nullptr;
    }
}

CryptoResult Run(ByteView key, ByteView iv, ByteView input, bool encrypt) {
    const EVP_CIPHER* cipher = CipherForKey(key.size());
    if (!cipher) return CryptoResult::Failure("AES key must be 16, 24 or 32 bytes");
    if (iv.size() != kBlock) return CryptoResult::Failure("AES-CBC initialisation vector must be 16 bytes");
    // Padding adds at least one byte, so even an empty plaintext encrypts to 16 bytes and an empty
    // ciphertext cannot be valid.
    if (!encrypt && (input.empty() || input.size() % kBlock != 0))
        return CryptoResult::Failure("AES-CBC ciphertext is not a whole number of blocks");
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return CryptoResult::Failure("out of memory");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure("AES initialisation failed");
    }
    // One spare block leaves room for the padding. Encrypting 20 bytes allocates 36; update writes
    // 16, final writes 16, and the resize leaves 32.
    Bytes out(input.size() + kBlock);
    int written = 0;
    int total = 0;
    if (!input.empty() &&
        EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure("AES update failed");
    }
    // Saved now because the final call overwrites written. With empty input the update is skipped
    // and this stays 0.
    total = written;
    if (EVP_CipherFinal_ex(ctx.get(), out.data() + total, &written) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure(encrypt ? "AES finalisation failed" : "AES-CBC padding is not valid");
    }
    total += written;
    out.resize(static_cast<std::size_t>(total));
    return CryptoResult::Success(std::move(out));
}

}  // namespace

CryptoResult AesCbcEncrypt(ByteView key, ByteView iv, ByteView plaintext) { return Run(key, iv, plaintext, true); }
CryptoResult AesCbcDecrypt(ByteView key, ByteView iv, ByteView ciphertext) { return Run(key, iv, ciphertext, false); }

}  // namespace engine
