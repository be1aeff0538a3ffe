// How script text becomes lines and words.
#include "model/script/ScriptRunner.h"

#include <cstdint>

namespace morvo::ScriptRunner {

namespace {

// The length of the line break starting at `i`, or 0.
std::size_t breakLength(std::string_view text, std::size_t i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\v' || c == '\f' || c == '\r') return 1;
    auto at = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    if (c == 0xC2 && at(1) == 0x85) return 2;                                      // U+0085
    if (c == 0xE2 && at(1) == 0x80 && (at(2) == 0xA8 || at(2) == 0xA9)) return 3;  // U+2028, U+2029
    return 0;
}

// The length of the tab or Zs space separator starting at `i`, or 0.
std::size_t spaceLength(std::string_view text, std::size_t i) {
    auto at = [&](std::size_t k) { return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u; };
    unsigned char c = at(0);
    if (c == ' ' || c == '\t') return 1;
    if (c == 0xC2 && at(1) == 0xA0) return 2;                                      // U+00A0
    if (c == 0xE1 && at(1) == 0x9A && at(2) == 0x80) return 3;                     // U+1680
    if (c == 0xE2 && at(1) == 0x80 && (at(2) <= 0x8A && at(2) >= 0x80)) return 3;  // U+2000…U+200A
    if (c == 0xE2 && at(1) == 0x80 && at(2) == 0xAF) return 3;                     // U+202F
    if (c == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) return 3;                     // U+205F
    if (c == 0xE3 && at(1) == 0x80 && at(2) == 0x80) return 3;                     // U+3000
    return 0;
}

// The length of the well-formed UTF-8 sequence at `i`, or 0.
std::size_t sequenceLength(std::string_view bytes, std::size_t i) {
    auto at = [&](std::size_t k) { return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u; };
    unsigned char c = at(0);
    auto cont = [&](std::size_t k) { return (at(k) & 0xC0) == 0x80; };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;  // no overlongs, no surrogates
        return at(1) >= lo && at(1) <= hi && cont(2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
        return at(1) >= lo && at(1) <= hi && cont(2) && cont(3) ? 4 : 0;
    }
    return 0;
}

// How many bytes a malformed sequence at `i` spans: the lead byte and the
// continuation bytes that still fit what it began (one U+FFFD for each).
std::size_t malformedLength(std::string_view bytes, std::size_t i) {
    auto at = [&](std::size_t k) { return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0u; };
    unsigned char c = at(0);
    std::size_t expected = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 1;
    std::size_t n = 1;
    if (expected > 1) {
        unsigned char lo = c == 0xE0 ? 0xA0 : c == 0xF0 ? 0x90 : 0x80;
        unsigned char hi = c == 0xED ? 0x9F : c == 0xF4 ? 0x8F : 0xBF;
        if (at(1) >= lo && at(1) <= hi) {
            n = 2;
            while (n < expected && (at(n) & 0xC0) == 0x80) ++n;
        }
    }
    return n;
}

}  // namespace

std::vector<std::string_view> scriptLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0, i = 0;
    while (i < text.size()) {
        if (std::size_t n = breakLength(text, i)) {
            lines.push_back(text.substr(start, i - start));
            i += n;
            start = i;
        } else {
            ++i;
        }
    }
    // Text ending in a break has no further line after it.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::string_view trimmedLine(std::string_view line) {
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t n = spaceLength(line, start);
        if (!n) break;
        start += n;
    }
    std::size_t end = line.size();
    while (end > start) {
        // Separators are at most three bytes long; find one that ends at `end`.
        std::size_t found = 0;
        for (std::size_t len = 1; len <= 3 && len <= end - start; ++len) {
            if (spaceLength(line, end - len) == len) {
                found = len;
                break;
            }
        }
        if (!found) break;
        end -= found;
    }
    return line.substr(start, end - start);
}

Words lineWords(std::string_view line) {
    Words words;
    std::size_t i = 0;
    while (i < line.size()) {
        std::size_t next = line.find(' ', i);
        if (next == std::string_view::npos) next = line.size();
        if (next > i) words.emplace_back(line.substr(i, next - i));
        i = next + 1;
    }
    return words;
}

bool isValidUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        std::size_t n = sequenceLength(bytes, i);
        if (!n) return false;
        i += n;
    }
    return true;
}

std::string decodeUtf8Lossy(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        if (std::size_t n = sequenceLength(bytes, i)) {
            out.append(bytes.substr(i, n));
            i += n;
        } else {
            out.append("\xEF\xBF\xBD");
            i += malformedLength(bytes, i);
        }
    }
    return out;
}

}  // namespace morvo::ScriptRunner
