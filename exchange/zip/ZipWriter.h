#pragma once
// A zip archive built in memory, every entry stored without compression: the
// 3MF package, the board fabrication pack and the document archive.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvo {

// An archive the plain zip format cannot describe (too many entries, a name
// or data too long for its fields). Nothing is added then.
struct ZipLimitError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class ZipWriter {
public:
    // Appends one stored entry. The name is written as its UTF-8 bytes; the
    // caller gives "/" separators and never repeats a name. Throws
    // ZipLimitError, leaving the writer as it was, when the entry would not
    // fit the format's 16- and 32-bit fields.
    void add(std::string_view name, std::string_view data);

    // The entries, the central directory and the end record. The writer is
    // left as it is, so a second call gives the same bytes.
    std::string finish() const;

    std::int64_t entries() const { return entries_; }

    static std::uint32_t crc32(std::string_view data);

private:
    std::string body_;
    std::string central_;
    std::int64_t entries_ = 0;
};

}  // namespace morvo
