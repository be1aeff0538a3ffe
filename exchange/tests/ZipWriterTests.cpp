#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>

#include "exchange/tests/ExchangeTestSupport.h"
#include "exchange/zip/ZipWriter.h"
#include "platform/files/Files.h"

namespace morvo {
namespace {

using testing::quoted;
using testing::runCommand;

std::uint32_t read32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint8_t>(bytes[at + 2]) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
}
std::uint16_t read16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1])
                                                                                 << 8);
}

TEST(ZipWriter, EmptyArchiveIsJustTheEndRecord) {
    ZipWriter zip;
    const std::string bytes = zip.finish();
    ASSERT_EQ(bytes.size(), 22u);
    EXPECT_EQ(read32(bytes, 0), 0x06054B50u);
    for (std::size_t at = 4; at < 22; ++at) EXPECT_EQ(bytes[at], 0) << at;
}

TEST(ZipWriter, LaysOutHeadersCentralDirectoryAndEndRecord) {
    ZipWriter zip;
    zip.add("a", "abc");
    zip.add("b", "");
    const std::string bytes = zip.finish();
    EXPECT_EQ(zip.finish(), bytes) << "finish leaves the writer unchanged";

    // First local header, then the second at 30 + 1 + 3.
    EXPECT_EQ(read32(bytes, 0), 0x04034B50u);
    EXPECT_EQ(read16(bytes, 4), 20);
    EXPECT_EQ(read16(bytes, 8), 0) << "stored";
    EXPECT_EQ(read32(bytes, 14), ZipWriter::crc32("abc"));
    EXPECT_EQ(read32(bytes, 18), 3u);
    EXPECT_EQ(read32(bytes, 22), 3u);
    EXPECT_EQ(bytes.substr(30, 4), "aabc");
    EXPECT_EQ(read32(bytes, 34), 0x04034B50u);
    EXPECT_EQ(read32(bytes, 34 + 14), 0u) << "empty data has CRC 0";
    EXPECT_EQ(read32(bytes, 34 + 18), 0u);

    // Central directory at 65, two records of 47 bytes.
    EXPECT_EQ(read32(bytes, 65), 0x02014B50u);
    EXPECT_EQ(read32(bytes, 65 + 42), 0u);
    EXPECT_EQ(read32(bytes, 65 + 47), 0x02014B50u);
    EXPECT_EQ(read32(bytes, 65 + 47 + 42), 34u);
    const std::size_t end = 65 + 94;
    ASSERT_EQ(bytes.size(), end + 22);
    EXPECT_EQ(read32(bytes, end), 0x06054B50u);
    EXPECT_EQ(read16(bytes, end + 8), 2);
    EXPECT_EQ(read16(bytes, end + 10), 2);
    EXPECT_EQ(read32(bytes, end + 12), 94u);
    EXPECT_EQ(read32(bytes, end + 16), 65u);
    EXPECT_EQ(ZipWriter::crc32("123456789"), 0xCBF43926u);
}

TEST(ZipWriter, NonAsciiNamesAreUtf8BytesWithoutTheFlag) {
    ZipWriter zip;
    const std::string name =
        "Teil \xC3\xBC"
        "ber.txt";  // 13 letters, 14 bytes
    zip.add(name, "x");
    const std::string bytes = zip.finish();
    EXPECT_EQ(read16(bytes, 6), 0) << "no UTF-8 flag";
    EXPECT_EQ(read16(bytes, 26), name.size());
    EXPECT_EQ(bytes.substr(30, name.size()), name);
}

TEST(ZipWriter, UnzipReadsTheArchiveBack) {
    ZipWriter zip;
    zip.add("Bracket.morvodoc/document.json", "{\"version\": 3}\n");
    zip.add("Bracket.morvodoc/.hidden", "");
    std::string big(100000, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 256);
    zip.add("Bracket.morvodoc/imported/big.bin", big);
    const auto folder = testing::scratchFolder("zip");
    const auto file = folder / "archive.zip";
    writeFileAtomically(file, zip.finish());

    auto check = runCommand("unzip -t " + quoted(file));
    EXPECT_EQ(check.status, 0) << check.output;
    EXPECT_NE(check.output.find("No errors detected"), std::string::npos) << check.output;
    auto listing = runCommand("unzip -Z -v " + quoted(file));
    EXPECT_NE(listing.output.find("compression method:                             none (stored)"), std::string::npos)
        << listing.output;
    auto out = folder / "out";
    ASSERT_EQ(runCommand("unzip -q -d " + quoted(out) + " " + quoted(file)).status, 0);
    EXPECT_EQ(readFile(out / "Bracket.morvodoc/imported/big.bin"), big);
    EXPECT_EQ(readFile(out / "Bracket.morvodoc/.hidden"), "");
    std::filesystem::remove_all(folder);
}

TEST(ZipWriter, RefusesWhatTheFieldsCannotHoldAndStaysWhole) {
    ZipWriter zip;
    EXPECT_THROW(zip.add(std::string(65536, 'n'), "x"), ZipLimitError);
    EXPECT_EQ(zip.entries(), 0);
    EXPECT_EQ(zip.finish().size(), 22u);

    for (int i = 0; i < 65535; ++i) zip.add("e", "");
    EXPECT_THROW(zip.add("one too many", ""), ZipLimitError);
    const std::string bytes = zip.finish();
    EXPECT_EQ(read16(bytes, bytes.size() - 22 + 10), 65535);
    EXPECT_EQ(read32(bytes, bytes.size() - 22 + 12), 65535u * 47u);
}

}  // namespace
}  // namespace morvo
