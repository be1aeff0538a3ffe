#include <gtest/gtest.h>

#include "platform/text/Base64.h"

namespace morvo {
namespace {

TEST(Base64, RoundTripsEveryLengthAndByte) {
    std::string bytes;
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 37);
    for (std::size_t n = 0; n <= 8; ++n) EXPECT_EQ(base64Decode(base64Encode(bytes.substr(0, n))), bytes.substr(0, n));
    EXPECT_EQ(base64Decode(base64Encode(bytes)), bytes);
    EXPECT_EQ(base64Encode("Man"), "TWFu");
    EXPECT_EQ(base64Encode("Ma"), "TWE=");
    EXPECT_EQ(base64Encode("M"), "TQ==");
}

TEST(Base64, RefusesWhatIsNotPaddedStandardBase64) {
    for (const char* bad : {"TWF", "TW=u", "T===", "TWFu TWFu", "TQ==TQ==", "TW-u", "TWE=\n"})
        EXPECT_EQ(base64Decode(bad), std::nullopt) << bad;
    EXPECT_EQ(base64Decode(""), std::string());
}

}  // namespace
}  // namespace morvo
