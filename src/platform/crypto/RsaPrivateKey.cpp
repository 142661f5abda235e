/*
 * Creates or loads an RSA private key, exports it, derives its public half and decrypts single
 * blocks. Generate and FromPem pass the raw OpenSSL key to RsaPrivateKeyAccess::Wrap, which gives
 * it shared ownership. The public half travels as XML: PublicKeyXml writes modulus and exponent,
 * and PublicKey parses that text into an RsaPublicKey. Methods called without a key return empty
 * text, zero, an empty key or a failed result.
 */
#include "platform/crypto/RsaPrivateKey.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "platform/data/Base64.h"

namespace engine {

// Wrap takes over the caller's reference; EVP_PKEY_free runs when the last copy of the key object
// goes.
struct RsaPrivateKeyAccess {
    static RsaPrivateKeyResult Wrap(EVP_PKEY* key) {
        RsaPrivateKeyResult result;
        result.ok = true;
        result.key = RsaPrivateKey(std::shared_ptr<evp_pkey_st>(key, EVP_PKEY_free));
        return result;
    }
};

namespace {

// Returns a result whose key is left default-constructed, after dropping any queued OpenSSL
// errors.
RsaPrivateKeyResult Failure(std::string message) {
    ERR_clear_error();
    RsaPrivateKeyResult result;
    result.error = std::move(message);
    return result;
}

struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct DecoderFree {
    void operator()(OSSL_DECODER_CTX* ctx) const { OSSL_DECODER_CTX_free(ctx); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};

// Reads one named number of the key as big-endian bytes without leading zeros. An exponent of
// 65537 becomes 01 00 01 and then "AQAB". Empty text signals failure, which PublicKeyXml checks
// for.
std::string BigNumBase64(EVP_PKEY* key, const char* name) {
    // Starting from null makes OpenSSL allocate the number, so it belongs to this function and
    // goes into a unique_ptr below.
    BIGNUM* raw = nullptr;
    if (EVP_PKEY_get_bn_param(key, name, &raw) != 1 || !raw) {
        ERR_clear_error();
        return {};
    }
    std::unique_ptr<BIGNUM, BnFree> bn(raw);
    Bytes bytes(static_cast<std::size_t>(BN_num_bytes(bn.get())));
    BN_bn2bin(bn.get(), bytes.data());
    return Base64Encode(bytes);
}

}  // namespace

// Runs on the calling thread and returns only when the primes have been found, which takes longer
// as bits grows.
RsaPrivateKeyResult RsaPrivateKey::Generate(int bits) {
    if (bits < 1024) return Failure("RSA keys need at least 1024 bits");
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    // The order matters: the bit count can be set only after keygen has been initialised, and the
    // short-circuit keeps a null context out of the later calls.
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) != 1 || EVP_PKEY_generate(ctx.get(), &key) != 1 || !key)
        return Failure("RSA key generation failed");
    return RsaPrivateKeyAccess::Wrap(key);
}

RsaPrivateKeyResult RsaPrivateKey::FromPem(std::string_view pem) {
    EVP_PKEY* key = nullptr;
    // Asks for a key pair, where RsaPublicKey::FromPem asks only for the public part. The decoder
    // writes through &key, so key must outlive it.
    std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> decoder(
        OSSL_DECODER_CTX_new_for_pkey(&key, "PEM", nullptr, "RSA", EVP_PKEY_KEYPAIR, nullptr, nullptr));
    if (!decoder) return Failure("no PEM decoder for RSA private keys");
    const auto* data = reinterpret_cast<const unsigned char*>(pem.data());
    std::size_t length = pem.size();
    if (OSSL_DECODER_from_data(decoder.get(), &data, &length) != 1 || !key)
        return Failure("text is not a PEM RSA private key");
    ERR_clear_error();
    return RsaPrivateKeyAccess::Wrap(key);
}

int RsaPrivateKey::bits() const { return key_ ? EVP_PKEY_get_bits(key_.get()) : 0; }

std::string RsaPrivateKey::ToPem() const {
    if (!key_) return {};
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    // The null cipher and passphrase arguments write the private key unencrypted, so the returned
    // text must be kept as secret as the key itself.
    if (!bio || PEM_write_bio_PrivateKey(bio.get(), key_.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1) {
        ERR_clear_error();
        return {};
    }
    char* data = nullptr;
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::string RsaPrivateKey::PublicKeyXml() const {
    if (!key_) return {};
    const std::string modulus = BigNumBase64(key_.get(), OSSL_PKEY_PARAM_RSA_N);
    const std::string exponent = BigNumBase64(key_.get(), OSSL_PKEY_PARAM_RSA_E);
    // A missing part gives empty text rather than XML with an empty element.
    if (modulus.empty() || exponent.empty()) return {};
    return "<RSAKeyValue><Modulus>" + modulus + "</Modulus><Exponent>" + exponent + "</Exponent></RSAKeyValue>";
}

RsaPublicKey RsaPrivateKey::PublicKey() const {
    // If the XML does not parse, the caller gets a key whose valid() is false and whose Encrypt
    // fails, so check it before use.
    RsaKeyResult result = RsaPublicKey::FromXml(PublicKeyXml());
    return result.ok ? result.key : RsaPublicKey();
}

// Uses PKCS#1 v1.5 padding, matching the default of RsaPublicKey::Encrypt; there is no choice of
// OAEP here.
CryptoResult RsaPrivateKey::Decrypt(ByteView ciphertext) const {
    if (!key_) return CryptoResult::Failure("no RSA key");
    const std::size_t keyBytes = static_cast<std::size_t>(EVP_PKEY_get_size(key_.get()));
    // RSA output is always as long as the modulus, so a 2048-bit key accepts exactly 256 bytes.
    if (ciphertext.size() != keyBytes) return CryptoResult::Failure("ciphertext is not one block of the RSA key");
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key_.get(), nullptr));
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) != 1 ||
        EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure("RSA decryption could not start");
    }
    std::size_t length = 0;
    // Asks for the buffer size only, which is an upper bound. For a 5-byte message under a
    // 2048-bit key the buffer is 256 bytes, and the second call sets length to 5 for the resize.
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &length, ciphertext.data(), ciphertext.size()) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure("RSA decryption failed");
    }
    Bytes out(length);
    if (EVP_PKEY_decrypt(ctx.get(), out.data(), &length, ciphertext.data(), ciphertext.size()) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure("RSA decryption failed");
    }
    out.resize(length);
    return CryptoResult::Success(std::move(out));
}

}  // namespace engine
