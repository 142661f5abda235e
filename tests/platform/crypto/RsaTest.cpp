#include <gtest/gtest.h>

#include <memory>

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/encoder.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include "platform/crypto/Rsa.h"
#include "platform/data/Base64.h"

namespace engine {
namespace {

using PkeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;

// One key pair for the suite: generating RSA keys is slow.
class RsaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { Pair() = EVP_RSA_gen(2048); }
    static void TearDownTestSuite() {
        EVP_PKEY_free(Pair());
        Pair() = nullptr;
    }
    static EVP_PKEY*& Pair() {
        thread_local EVP_PKEY* pair = nullptr;
        return pair;
    }

    static Bytes Param(const char* name) {
        BIGNUM* bn = nullptr;
        EXPECT_EQ(EVP_PKEY_get_bn_param(Pair(), name, &bn), 1);
        Bytes out(static_cast<std::size_t>(BN_num_bytes(bn)));
        BN_bn2bin(bn, out.data());
        BN_free(bn);
        return out;
    }

    static std::string PublicPem(const char* structure) {
        OSSL_ENCODER_CTX* ctx = OSSL_ENCODER_CTX_new_for_pkey(Pair(), EVP_PKEY_PUBLIC_KEY, "PEM", structure, nullptr);
        unsigned char* data = nullptr;
        std::size_t length = 0;
        EXPECT_EQ(OSSL_ENCODER_to_data(ctx, &data, &length), 1);
        OSSL_ENCODER_CTX_free(ctx);
        std::string pem(reinterpret_cast<char*>(data), length);
        OPENSSL_free(data);
        return pem;
    }

    static std::string Decrypt(const Bytes& cipher, int padding) {
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, Pair(), nullptr);
        EXPECT_EQ(EVP_PKEY_decrypt_init(ctx), 1);
        EVP_PKEY_CTX_set_rsa_padding(ctx, padding);
        if (padding == RSA_PKCS1_OAEP_PADDING) {
            EVP_PKEY_CTX_set_rsa_oaep_md(ctx, EVP_sha1());
            EVP_PKEY_CTX_set_rsa_mgf1_md(ctx, EVP_sha1());
        }
        std::size_t length = 0;
        EVP_PKEY_decrypt(ctx, nullptr, &length, cipher.data(), cipher.size());
        std::string out(length, '\0');
        const int ok = EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(out.data()), &length, cipher.data(),
                                        cipher.size());
        EVP_PKEY_CTX_free(ctx);
        if (ok != 1) return "<decrypt failed>";
        out.resize(length);
        return out;
    }

    static std::string Xml() {
        return "<RSAKeyValue><Modulus>" + Base64Encode(Param(OSSL_PKEY_PARAM_RSA_N)) + "</Modulus><Exponent>" +
               Base64Encode(Param(OSSL_PKEY_PARAM_RSA_E)) + "</Exponent></RSAKeyValue>";
    }
};

TEST_F(RsaTest, EncryptsWithKeysFromEveryForm) {
    ASSERT_NE(Pair(), nullptr);
    const std::string message = "secure field \xC3\xA9";
    std::vector<RsaKeyResult> keys;
    keys.push_back(RsaPublicKey::FromPem(PublicPem("SubjectPublicKeyInfo")));
    keys.push_back(RsaPublicKey::FromPem(PublicPem("type-specific")));  // "RSA PUBLIC KEY"
    keys.push_back(RsaPublicKey::FromModulusExponent(Param(OSSL_PKEY_PARAM_RSA_N), Param(OSSL_PKEY_PARAM_RSA_E)));
    keys.push_back(RsaPublicKey::FromBase64ModulusExponent(Base64Encode(Param(OSSL_PKEY_PARAM_RSA_N)),
                                                           Base64Encode(Param(OSSL_PKEY_PARAM_RSA_E))));
    keys.push_back(RsaPublicKey::FromXml("<?xml version=\"1.0\"?>\n  " + Xml() + "\n"));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(keys[i].ok) << keys[i].error;
        EXPECT_EQ(keys[i].key.bits(), 2048);
        const CryptoResult pkcs1 = keys[i].key.Encrypt(message);
        ASSERT_TRUE(pkcs1.ok) << pkcs1.error;
        EXPECT_EQ(pkcs1.data.size(), 256u);
        EXPECT_EQ(Decrypt(pkcs1.data, RSA_PKCS1_PADDING), message);
        const CryptoResult oaep = keys[i].key.Encrypt(message, RsaPadding::OaepSha1);
        ASSERT_TRUE(oaep.ok) << oaep.error;
        EXPECT_EQ(Decrypt(oaep.data, RSA_PKCS1_OAEP_PADDING), message);
    }
    // Padding is randomised.
    EXPECT_NE(keys[0].key.Encrypt(message).data, keys[0].key.Encrypt(message).data);
    EXPECT_EQ(RsaPublicKey::FromPem(keys[2].key.ToPem()).key.bits(), 2048);
}

TEST_F(RsaTest, LengthLimitsOfThePaddings) {
    const RsaKeyResult key = RsaPublicKey::FromXml(Xml());
    ASSERT_TRUE(key.ok);
    EXPECT_TRUE(key.key.Encrypt(std::string(245, 'x')).ok);
    EXPECT_FALSE(key.key.Encrypt(std::string(246, 'x')).ok);
    EXPECT_TRUE(key.key.Encrypt(std::string(214, 'x'), RsaPadding::OaepSha1).ok);
    EXPECT_FALSE(key.key.Encrypt(std::string(215, 'x'), RsaPadding::OaepSha1).ok);
    const CryptoResult empty = key.key.Encrypt(std::string_view());
    ASSERT_TRUE(empty.ok);
    EXPECT_EQ(Decrypt(empty.data, RSA_PKCS1_PADDING), "");
}

TEST(RsaKeys, BadKeysAreRefusedWithAReason) {
    const char* bad[] = {
        "",
        "not xml at all",
        "<RSAKeyValue><Modulus>AQAB</Modulus></RSAKeyValue>",
        "<RSAKeyValue><Modulus>AQAB</RSAKeyValue>",
        "<RSAKeyValue><Modulus>!!</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",
        "<RSAKeyValue><Modulus>AQAB</Modulus><Exponent>AQAB</Exponent></RSAKeyValue>",  // far too short
        "<Other><Modulus>AQAB</Modulus><Exponent>AQAB</Exponent></Other>",
        "<RSAKeyValue></RSAKeyValue> trailing",
    };
    for (const char* xml : bad) {
        const RsaKeyResult r = RsaPublicKey::FromXml(xml);
        EXPECT_FALSE(r.ok) << xml;
        EXPECT_FALSE(r.error.empty()) << xml;
        EXPECT_FALSE(r.key.valid());
    }
    EXPECT_FALSE(RsaPublicKey::FromPem("-----BEGIN PUBLIC KEY-----\nAAAA\n-----END PUBLIC KEY-----\n").ok);
    EXPECT_FALSE(RsaPublicKey::FromBase64ModulusExponent("AQAB", "").ok);
    EXPECT_FALSE(RsaPublicKey().Encrypt(std::string_view("x")).ok);
    EXPECT_EQ(RsaPublicKey().ToPem(), "");
}

}  // namespace
}  // namespace engine
