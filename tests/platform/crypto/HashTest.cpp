/*
 * Compares the MD5, SHA and HMAC helpers with published digests, then checks random bytes and the
 * constant-time comparison by their properties, since random output has no expected value.
 */
#include <gtest/gtest.h>

#include "platform/crypto/Hash.h"
#include "platform/crypto/SecureBytes.h"
#include "platform/data/Hex.h"

namespace engine {
namespace {

TEST(Md5, Rfc1321Suite) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The inputs run from 0 to 80 bytes. The 62-byte one leaves no room in its 64-byte block for
    // the end marker and the 8-byte length, so padding spills into a second block.
    for (const auto& [input, digest] : cases) EXPECT_EQ(Md5Hex(std::string_view(input)), digest) << input;
    EXPECT_EQ(Md5("abc").size(), 16u);
}

TEST(Sha, Fips180Vectors) {
    EXPECT_EQ(Sha256Hex(std::string_view("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(std::string_view("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    // At 56 bytes, the marker and length make 65, one more than a block holds, so this message
    // also needs a second block.
    EXPECT_EQ(Sha256Hex(std::string_view("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(HexEncode(Sha1("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(Sha256("abc").size(), 32u);
}

TEST(HmacSha256, Rfc4231Cases1And2) {
    const Bytes key1(20, 0x0b);
    EXPECT_EQ(HmacSha256Hex(key1, AsBytes("Hi There")),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(HmacSha256Hex(std::string_view("Jefe"), std::string_view("what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    // An empty key is a valid key.
    EXPECT_EQ(HmacSha256(std::string_view(""), std::string_view("")).size(), 32u);
}

TEST(SecureBytes, RandomBytesAndConstantTimeCompare) {
    const Bytes a = SecureRandomBytes(32);
    const Bytes b = SecureRandomBytes(32);
    ASSERT_EQ(a.size(), 32u);
    // Two 32-byte draws agree by chance once in 2^256, so equality would mean the generator
    // repeats itself.
    EXPECT_NE(a, b);
    EXPECT_TRUE(SecureRandomBytes(0).empty());
    EXPECT_TRUE(ConstantTimeEquals(a, a));
    EXPECT_FALSE(ConstantTimeEquals(a, b));
    Bytes c = a;
    // Flipping the lowest bit of the last byte catches a comparison that skips the tail.
    c.back() ^= 1;
    EXPECT_FALSE(ConstantTimeEquals(a, c));
    // Different lengths compare unequal even though one text begins with the other.
    EXPECT_FALSE(ConstantTimeEquals(std::string_view("abc"), std::string_view("abcd")));
    EXPECT_TRUE(ConstantTimeEquals(std::string_view(""), std::string_view("")));
}

}  // namespace
}  // namespace engine
