#include "platform/gfx/geom/Color.h"

#include <cstdio>

namespace morvo::gfx {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
int pairAt(std::string_view s, size_t offset) {
    if (offset + 2 > s.size()) return 0;
    int hi = hexDigit(s[offset]), lo = hexDigit(s[offset + 1]);
    return hi < 0 || lo < 0 ? 0 : hi * 16 + lo;
}
}  // namespace

Color Color::fromHex(std::string_view hex, double alpha) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    return {pairAt(hex, 0), pairAt(hex, 2), pairAt(hex, 4), alpha};
}

std::string Color::hex() const {
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", red & 255, green & 255, blue & 255);
    return buf;
}

}  // namespace morvo::gfx
