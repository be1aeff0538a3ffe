#include "platform/digest/Digest.h"

#include <gtest/gtest.h>

using namespace morvo;

TEST(Digest, Sha256KnownValuesAndPiecewiseFeeding) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
    Sha256 sha;
    sha.update(text.substr(0, 7));
    sha.update(text.substr(7));
    EXPECT_EQ(hexText(sha.finish()), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    sha.update("abc");  // starts afresh after finish
    EXPECT_EQ(hexText(sha.finish()), sha256Hex("abc"));
}

TEST(Digest, Crc32KnownValueAndContinuation) {
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32(""), 0u);
    EXPECT_EQ(crc32("56789", crc32("1234")), 0xCBF43926u);
}

namespace morvo {

TEST(Digest, Md5KnownValues) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("The quick brown fox jumps over the lazy dog"), "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(Digest, RandomUuidsAreVersionFourUpperCaseAndFresh) {
    const std::string a = randomUuidText(), b = randomUuidText();
    ASSERT_EQ(a.size(), 36u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a[8], '-');
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89AB").find(a[19]), std::string::npos);
    for (char c : a) EXPECT_TRUE(c == '-' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << a;
}

}  // namespace morvo
