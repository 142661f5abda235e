/*
 * Checks AES-CBC and PBKDF2 against published test vectors and then at the edges of what they
 * accept. Inputs and expected outputs are written in hex and converted on the way in or out. The
 * cipher reports failure through an ok flag with an error text, whereas the key derivation answers
 * bad arguments with an empty result.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Aes.h"
#include "platform/crypto/Pbkdf2.h"
#include "platform/data/Hex.h"

namespace engine {
namespace {

Bytes H(std::string_view hex) { return HexDecode(hex).value(); }

// Four blocks of 16 bytes, shared by both key sizes, as is the IV below.
const char* const kPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const kIv = "000102030405060708090a0b0c0d0e0f";

TEST(AesCbc, NistSp80038aVectors) {
    struct Case {
        const char* key;
        const char* cipher;
    };
    const Case cases[] = {
        // F.2.1 CBC-AES128
        {"2b7e151628aed2a6abf7158809cf4f3c",
         "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
         "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
        // F.2.5 CBC-AES256
        {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
         "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
         "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
    };
    for (const Case& c : cases) {
        const CryptoResult enc = AesCbcEncrypt(H(c.key), H(kIv), H(kPlain));
        ASSERT_TRUE(enc.ok) << enc.error;
        // Whole blocks of plaintext get one more block of padding.
        ASSERT_EQ(enc.data.size(), 80u);
        // The published vectors have no padding, so only the first 64 of the 80 bytes can be
        // compared.
        EXPECT_EQ(HexEncode(ByteView(enc.data).first(64)), c.cipher);
        const CryptoResult dec = AesCbcDecrypt(H(c.key), H(kIv), enc.data);
        ASSERT_TRUE(dec.ok) << dec.error;
        EXPECT_EQ(HexEncode(dec.data), kPlain);
        // The published ciphertext alone ends in no valid padding.
        const CryptoResult raw = AesCbcDecrypt(H(c.key), H(kIv), H(c.cipher));
        EXPECT_FALSE(raw.ok);
        EXPECT_EQ(raw.error, "AES-CBC padding is not valid");
    }
}

TEST(AesCbc, PaddingAndKeySizes) {
    const Bytes iv(16, 7);
    for (const std::size_t keySize : {16u, 24u, 32u}) {
        const Bytes key(keySize, 0x42);
        // Lengths on both sides of a block boundary, where the amount of padding changes.
        for (const std::size_t length : {0u, 1u, 15u, 16u, 17u}) {
            const Bytes plain(length, 0xA5);
            const CryptoResult enc = AesCbcEncrypt(key, iv, plain);
            ASSERT_TRUE(enc.ok);
            // Padding is added even to whole blocks: 0 and 15 bytes give 16, while 16 and 17 give
            // 32.
            EXPECT_EQ(enc.data.size(), (length / 16 + 1) * 16);
            const CryptoResult dec = AesCbcDecrypt(key, iv, enc.data);
            ASSERT_TRUE(dec.ok);
            EXPECT_EQ(dec.data, plain);
        }
    }
    // One wrong size at a time: a 15-byte key, an 8-byte IV, a ciphertext that is no multiple of
    // 16, and an empty one, which cannot hold any padding.
    EXPECT_FALSE(AesCbcEncrypt(Bytes(15, 1), iv, Bytes{1}).ok);
    EXPECT_FALSE(AesCbcEncrypt(Bytes(16, 1), Bytes(8, 0), Bytes{1}).ok);
    EXPECT_FALSE(AesCbcDecrypt(Bytes(16, 1), iv, Bytes(17, 0)).ok);
    EXPECT_FALSE(AesCbcDecrypt(Bytes(16, 1), iv, Bytes{}).ok);
    // The wrong key reads as bad padding (or, rarely, garbage): never the plaintext.
    const CryptoResult enc = AesCbcEncrypt(Bytes(32, 1), iv, "secret text");
    const CryptoResult wrong = AesCbcDecrypt(Bytes(32, 2), iv, enc.data);
    // The text is looked at only if decryption reported success; either outcome passes.
    EXPECT_TRUE(!wrong.ok || ToText(wrong.data) != "secret text");
}

TEST(Pbkdf2, Rfc6070Sha1Vectors) {
    struct Case {
        // A std::string and not a char pointer, because one case has a zero byte inside its
        // password and salt, which would cut a C string short.
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
        const char* expected;
    };
    // The lengths matter too: 25 bytes need a second 20-byte SHA-1 block, of which 5 bytes are
    // used, and 16 bytes cut the first block short.
    const Case cases[] = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
    };
    for (const Case& c : cases) {
        // No hash is named, so these SHA-1 results also fix the default.
        EXPECT_EQ(HexEncode(Pbkdf2(c.password, AsBytes(c.salt), c.iterations, c.length)), c.expected);
    }
}

TEST(Pbkdf2, Sha256VectorAndBadArguments) {
    // RFC 7914, section 11.
    EXPECT_EQ(HexEncode(Pbkdf2("passwd", "salt", 1, 64, Pbkdf2Hash::Sha256)),
              "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
              "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783");
    // Zero iterations or zero length yield an empty result and no exception, so callers have to
    // check for it.
    EXPECT_TRUE(Pbkdf2("p", AsBytes("s"), 0, 16).empty());
    EXPECT_TRUE(Pbkdf2("p", AsBytes("s"), 1, 0).empty());
    // An empty password and salt are valid input. The 48 bytes take three SHA-1 blocks: 20 + 20 +
    // 8.
    EXPECT_EQ(Pbkdf2("", ByteView(), 1, 48).size(), 48u);
}

}  // namespace
}  // namespace engine
