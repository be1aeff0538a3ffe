#include "exchange/zip/ZipWriter.h"

#include <limits>

#include "platform/digest/Digest.h"

namespace morvo {
namespace {

constexpr std::uint64_t kMax16 = std::numeric_limits<std::uint16_t>::max();
constexpr std::uint64_t kMax32 = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kLocalHeader = 30;
constexpr std::uint64_t kCentralRecord = 46;
constexpr std::uint64_t kEndRecord = 22;

void put16(std::string& out, std::uint64_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& out, std::uint64_t value) {
    put16(out, value & 0xFFFF);
    put16(out, (value >> 16) & 0xFFFF);
}

}  // namespace

std::uint32_t ZipWriter::crc32(std::string_view data) { return morvo::crc32(data); }

void ZipWriter::add(std::string_view name, std::string_view data) {
    // Every field is checked before anything is appended, so a refused entry
    // leaves an archive that still finishes correctly.
    if (static_cast<std::uint64_t>(entries_) >= kMax16)
        throw ZipLimitError("A zip archive cannot hold more than 65,535 entries");
    if (name.size() > kMax16) throw ZipLimitError("A zip entry name cannot be longer than 65,535 bytes");
    if (data.size() > kMax32) throw ZipLimitError("A zip entry cannot hold 4 GiB or more");
    const std::uint64_t offset = body_.size();
    if (offset + kLocalHeader + name.size() + data.size() > kMax32 ||
        central_.size() + kCentralRecord + name.size() > kMax32)
        throw ZipLimitError("A zip archive cannot grow to 4 GiB or more");

    const std::uint32_t crc = crc32(data);

    put32(body_, 0x04034B50);
    put16(body_, 20);  // version needed
    put16(body_, 0);   // flags
    put16(body_, 0);   // stored
    put16(body_, 0);   // time
    put16(body_, 0);   // date
    put32(body_, crc);
    put32(body_, data.size());
    put32(body_, data.size());
    put16(body_, name.size());
    put16(body_, 0);  // extra
    body_.append(name);
    body_.append(data);

    put32(central_, 0x02014B50);
    put16(central_, 20);  // made by
    put16(central_, 20);  // needed
    put16(central_, 0);   // flags
    put16(central_, 0);   // stored
    put16(central_, 0);   // time
    put16(central_, 0);   // date
    put32(central_, crc);
    put32(central_, data.size());
    put32(central_, data.size());
    put16(central_, name.size());
    put16(central_, 0);  // extra
    put16(central_, 0);  // comment
    put16(central_, 0);  // disk
    put16(central_, 0);  // internal attributes
    put32(central_, 0);  // external attributes
    put32(central_, offset);
    central_.append(name);

    ++entries_;
}

std::string ZipWriter::finish() const {
    std::string out;
    out.reserve(body_.size() + central_.size() + kEndRecord);
    out.append(body_);
    out.append(central_);
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint64_t>(entries_));
    put16(out, static_cast<std::uint64_t>(entries_));
    put32(out, central_.size());
    put32(out, body_.size());
    put16(out, 0);
    return out;
}

}  // namespace morvo
