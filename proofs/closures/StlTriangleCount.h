#pragma once
// The triangle count a binary STL file states: the little-endian 32-bit
// number at bytes 80 to 83, after the 80-byte header. A file that cannot be
// read, or has 83 bytes or fewer, counts 0.
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace morvo {

inline std::int64_t stlTriangleCount(const std::filesystem::path& url) {
    std::ifstream in(url, std::ios::binary);
    if (!in) return 0;
    unsigned char bytes[84];
    if (!in.read(reinterpret_cast<char*>(bytes), sizeof bytes)) return 0;
    // Exactly 84 bytes is a header and a count with no triangles after it,
    // which still states its count.
    return static_cast<std::int64_t>(bytes[80]) | static_cast<std::int64_t>(bytes[81]) << 8 |
           static_cast<std::int64_t>(bytes[82]) << 16 | static_cast<std::int64_t>(bytes[83]) << 24;
}

}  // namespace morvo
