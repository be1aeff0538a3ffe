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
