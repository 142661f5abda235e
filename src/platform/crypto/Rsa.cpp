/*
 * Builds RSA public keys from PEM or from modulus and exponent, encrypts short data with them and
 * writes them back as PEM. Each loader ends in RsaKeyAccess::Wrap, which hands the raw OpenSSL key
 * to a shared pointer, or in Failure, which leaves the result without a key. Encrypt and ToPem use
 * that shared key and give a failed result or empty text when there is none.
 */
#include "platform/crypto/Rsa.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/decoder.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "platform/data/Base64.h"

namespace engine {

// As a friend of RsaPublicKey, this reaches the private constructor and key_. Wrap takes
// ownership, so its caller must not free the key; copies of the resulting RsaPublicKey share it
// and the last one frees it. Get only lends the pointer, which is valid while some owner remains.
struct RsaKeyAccess {
    static RsaKeyResult Wrap(EVP_PKEY* key) {
        RsaKeyResult result;
        result.ok = true;
        result.key = RsaPublicKey(std::shared_ptr<evp_pkey_st>(key, EVP_PKEY_free));
        return result;
    }
    static EVP_PKEY* Get(const RsaPublicKey& key) { return key.key_.get(); }
};

namespace {

// Clears the OpenSSL error queue for every loader failure, so the loaders need no cleanup of their
// own before returning.
RsaKeyResult Failure(std::string message) {
    ERR_clear_error();
    RsaKeyResult result;
    result.error = std::move(message);
    return result;
}

// These deleters let unique_ptr release each OpenSSL object on every return path, including the
// early failures.
struct BnFree {
    void operator()(BIGNUM* bn) const { BN_free(bn); }
};
struct ParamBuildFree {
    void operator()(OSSL_PARAM_BLD* bld) const { OSSL_PARAM_BLD_free(bld); }
};
struct ParamFree {
    void operator()(OSSL_PARAM* params) const { OSSL_PARAM_free(params); }
};
struct PkeyCtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
struct DecoderFree {
    void operator()(OSSL_DECODER_CTX* ctx) const { OSSL_DECODER_CTX_free(ctx); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};

}  // namespace

RsaKeyResult RsaPublicKey::FromPem(std::string_view pem) {
    // The decoder keeps the address of this variable and fills it during decoding, so it is
    // declared first and outlives the decoder.
    EVP_PKEY* key = nullptr;
    std::unique_ptr<OSSL_DECODER_CTX, DecoderFree> decoder(OSSL_DECODER_CTX_new_for_pkey(
        &key, "PEM", nullptr, "RSA", EVP_PKEY_PUBLIC_KEY, nullptr, nullptr));
    if (!decoder) return Failure("no PEM decoder for RSA public keys");
    // Decoding advances the pointer and reduces the length, so it works on local copies. The
    // length is explicit, so the text needs no terminating zero.
    const auto* data = reinterpret_cast<const unsigned char*>(pem.data());
    std::size_t length = pem.size();
    if (OSSL_DECODER_from_data(decoder.get(), &data, &length) != 1 || !key)
        return Failure("text is not a PEM RSA public key");
    // Even a successful decode can leave entries in the error queue from formats it tried on the
    // way.
    ERR_clear_error();
    return RsaKeyAccess::Wrap(key);
}

RsaKeyResult RsaPublicKey::FromModulusExponent(ByteView modulus, ByteView exponent) {
    if (modulus.empty() || exponent.empty()) return Failure("RSA modulus and exponent must not be empty");
    std::unique_ptr<BIGNUM, BnFree> n(BN_bin2bn(modulus.data(), static_cast<int>(modulus.size()), nullptr));
    std::unique_ptr<BIGNUM, BnFree> e(BN_bin2bn(exponent.data(), static_cast<int>(exponent.size()), nullptr));
    if (!n || !e) return Failure("out of memory");
    // Counts significant bits, so leading zero bytes do not help: 64 bytes starting with 0x80 make
    // 512 bits and pass, while 64 bytes starting with 0x7F make 511 and are refused.
    if (BN_num_bits(n.get()) < 512) return Failure("RSA modulus is shorter than 512 bits");
    // An even exponent, zero included, has no matching private exponent, and an exponent of 1
    // would leave the padded data unchanged. The common bytes 01 00 01, which are 65537, pass.
    if (!BN_is_odd(e.get()) || BN_is_one(e.get())) return Failure("RSA exponent is not valid");
    // The builder keeps pointers to the numbers rather than copies, so n and e must stay alive
    // until OSSL_PARAM_BLD_to_param has run.
    std::unique_ptr<OSSL_PARAM_BLD, ParamBuildFree> build(OSSL_PARAM_BLD_new());
    if (!build || OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
        OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
        return Failure("RSA key parameters could not be built");
    std::unique_ptr<OSSL_PARAM, ParamFree> params(OSSL_PARAM_BLD_to_param(build.get()));
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* key = nullptr;
    if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
        EVP_PKEY_fromdata(ctx.get(), &key, EVP_PKEY_PUBLIC_KEY, params.get()) != 1 || !key)
        return Failure("RSA key could not be made from modulus and exponent");
    ERR_clear_error();
    return RsaKeyAccess::Wrap(key);
}

// Decodes each part separately so that the error names the bad one; size and value checks are left
// to FromModulusExponent.
RsaKeyResult RsaPublicKey::FromBase64ModulusExponent(std::string_view modulus, std::string_view exponent) {
    const auto n = Base64Decode(modulus);
    if (!n) return Failure("RSA modulus is not valid Base64");
    const auto e = Base64Decode(exponent);
    if (!e) return Failure("RSA exponent is not valid Base64");
    return FromModulusExponent(*n, *e);
}

int RsaPublicKey::bits() const { return key_ ? EVP_PKEY_get_bits(key_.get()) : 0; }

// Both paddings contain random bytes, so encrypting the same data twice gives different output.
// The data must fit in a single RSA block, as nothing here splits longer input.
CryptoResult RsaPublicKey::Encrypt(ByteView data, RsaPadding padding) const {
    if (!key_) return CryptoResult::Failure("no RSA key");
    std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key_.get(), nullptr));
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure("RSA encryption could not start");
    }
    const bool oaep = padding == RsaPadding::OaepSha1;
    // OAEP needs its label hash and its mask function set as well; the decrypting side must use
    // SHA-1 for both.
    if (EVP_PKEY_CTX_set_rsa_padding(ctx.get(), oaep ? RSA_PKCS1_OAEP_PADDING : RSA_PKCS1_PADDING) != 1 ||
        (oaep && (EVP_PKEY_CTX_set_rsa_oaep_md(ctx.get(), EVP_sha1()) != 1 ||
                  EVP_PKEY_CTX_set_rsa_mgf1_md(ctx.get(), EVP_sha1()) != 1))) {
        ERR_clear_error();
        return CryptoResult::Failure("RSA padding could not be set");
    }
    const std::size_t keyBytes = static_cast<std::size_t>(EVP_PKEY_get_size(key_.get()));
    // OAEP spends two 20-byte SHA-1 hashes plus 2 bytes; PKCS#1 v1.5 spends 3 fixed bytes plus at
    // least 8 random ones. A 2048-bit key has 256 bytes, leaving 214 or 245 for data.
    const std::size_t overhead = oaep ? 42 : 11;
    // Adding the overhead, rather than subtracting it from keyBytes, avoids unsigned wrap-around
    // for a very small key.
    if (data.size() + overhead > keyBytes)
        return CryptoResult::Failure("data is too long for the RSA key (" + std::to_string(data.size()) + " bytes, at most " +
                                     std::to_string(keyBytes > overhead ? keyBytes - overhead : 0) + ")");
    static const unsigned char kEmpty = 0;
    const unsigned char* input = data.empty() ? &kEmpty : data.data();
    std::size_t length = 0;
    // With a null output this call only reports the buffer size needed. The second call encrypts
    // and sets length to the bytes written.
    if (EVP_PKEY_encrypt(ctx.get(), nullptr, &length, input, data.size()) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure("RSA encryption failed");
    }
    Bytes out(length);
    if (EVP_PKEY_encrypt(ctx.get(), out.data(), &length, input, data.size()) != 1) {
        ERR_clear_error();
        return CryptoResult::Failure("RSA encryption failed");
    }
    out.resize(length);
    return CryptoResult::Success(std::move(out));
}

std::string RsaPublicKey::ToPem() const {
    if (!key_) return {};
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_PUBKEY(bio.get(), key_.get()) != 1) {
        ERR_clear_error();
        return {};
    }
    char* data = nullptr;
    // The pointer refers to memory owned by the BIO, so the text is copied into the string before
    // the BIO is freed on return.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

}  // namespace engine
