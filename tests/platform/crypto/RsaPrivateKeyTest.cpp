// RSA private keys: generated, written and read as PEM, their public half in
// the XML form, and PKCS#1 v1.5 decryption of what the public key encrypts.

#include <gtest/gtest.h>

#include "platform/crypto/RsaPrivateKey.h"

using namespace engine;

TEST(RsaPrivateKey, DecryptsWhatItsPublicKeyEncryptsAcrossPemAndXml) {
    RsaPrivateKeyResult made = RsaPrivateKey::Generate(1024);
    ASSERT_TRUE(made) << made.error;
    EXPECT_EQ(made.key.bits(), 1024);
    const std::string pem = made.key.ToPem();
    EXPECT_EQ(pem.rfind("-----BEGIN PRIVATE KEY-----", 0), 0u);
    RsaPrivateKeyResult read = RsaPrivateKey::FromPem(pem);
    ASSERT_TRUE(read) << read.error;

    const std::string xml = made.key.PublicKeyXml();
    EXPECT_EQ(xml.rfind("<RSAKeyValue><Modulus>", 0), 0u);
    RsaKeyResult publicKey = RsaPublicKey::FromXml(xml);
    ASSERT_TRUE(publicKey) << publicKey.error;
    CryptoResult sealed = publicKey.key.Encrypt(std::string_view("secure field \xC3\xA9"));
    ASSERT_TRUE(sealed);
    CryptoResult opened = read.key.Decrypt(sealed.data);
    ASSERT_TRUE(opened) << opened.error;
    EXPECT_EQ(std::string(opened.data.begin(), opened.data.end()), "secure field \xC3\xA9");

    // A block whose padding cannot be PKCS#1 v1.5 (it opens to 1, or is no number below the
    // modulus) and a short one: refused.
    Bytes one(sealed.data.size(), 0);
    one.back() = 1;
    EXPECT_FALSE(read.key.Decrypt(one));
    EXPECT_FALSE(read.key.Decrypt(Bytes(sealed.data.size(), 0xFF)));
    EXPECT_FALSE(read.key.Decrypt(Bytes(5, 1)));
    // Damaged, OAEP-padded or another key's ciphertext opens to noise, which passes for v1.5
    // padding about once in 700 blocks: refused then or not, never the text that was sealed.
    const auto neverOpensTo = [](const CryptoResult& r, std::string_view text) {
        return !r || std::string(r.data.begin(), r.data.end()) != text;
    };
    Bytes damaged = sealed.data;
    damaged[10] ^= 0x5A;
    EXPECT_TRUE(neverOpensTo(read.key.Decrypt(damaged), "secure field \xC3\xA9"));
    EXPECT_TRUE(
        neverOpensTo(read.key.Decrypt(publicKey.key.Encrypt(std::string_view("x"), RsaPadding::OaepSha1).data), "x"));
    RsaPrivateKey other = RsaPrivateKey::Generate(1024).key;
    EXPECT_TRUE(neverOpensTo(other.Decrypt(sealed.data), "secure field \xC3\xA9"));

    EXPECT_FALSE(RsaPrivateKey::FromPem("-----BEGIN PRIVATE KEY-----\nAAAA\n-----END PRIVATE KEY-----\n"));
    EXPECT_FALSE(RsaPrivateKey::FromPem(publicKey.key.ToPem())) << "a public key is not a private key";
    EXPECT_FALSE(RsaPrivateKey::Generate(512));
    EXPECT_FALSE(RsaPrivateKey().Decrypt(sealed.data));
    EXPECT_EQ(RsaPrivateKey().PublicKeyXml(), "");
}
