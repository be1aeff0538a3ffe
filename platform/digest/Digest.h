#pragma once
// Checksums: SHA-256 for documents and imported models, MD5 for HTTP digest
// logins, CRC-32 for zip entries; and random identifiers from the crypto
// library's generator.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace morvo {

// SHA-256 fed in pieces, for files too large to hold at once.
class Sha256 {
public:
    using Digest = std::array<uint8_t, 32>;

    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void update(std::string_view bytes);
    // Ends the digest; feeding more afterwards starts a new one.
    Digest finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Lower-case hexadecimal of SHA-256 of all the bytes.
std::string sha256Hex(std::string_view bytes);
std::string hexText(const Sha256::Digest& digest);

// Lower-case hexadecimal of MD5 of all the bytes (RFC 1321).
std::string md5Hex(std::string_view bytes);

// A fresh version 4 UUID in its upper-case text form with hyphens, from the
// crypto library's random generator (throws when it has no entropy).
std::string randomUuidText();

// CRC-32 as zip and PNG use it; pass the previous result to continue.
uint32_t crc32(std::string_view bytes, uint32_t previous = 0);

}  // namespace morvo
