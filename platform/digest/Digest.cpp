#include "platform/digest/Digest.h"

#include <algorithm>
#include <openssl/evp.h>
#include <stdexcept>
#include <zlib.h>

namespace morvo {

struct Sha256::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

namespace {

void start(EVP_MD_CTX* context) {
    if (!context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 is not available from the crypto library.");
}

}  // namespace

Sha256::Sha256() : state_(std::make_unique<State>()) { start(state_->context); }

Sha256::~Sha256() = default;

void Sha256::update(std::string_view bytes) {
    // EVP's own length type is size_t, so no chunking is needed.
    EVP_DigestUpdate(state_->context, bytes.data(), bytes.size());
}

Sha256::Digest Sha256::finish() {
    Digest digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(state_->context, digest.data(), &length);
    start(state_->context);
    return digest;
}

std::string hexText(const Sha256::Digest& digest) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (uint8_t byte : digest) {
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

std::string sha256Hex(std::string_view bytes) {
    Sha256 sha;
    sha.update(bytes);
    return hexText(sha.finish());
}

uint32_t crc32(std::string_view bytes, uint32_t previous) {
    // zlib takes lengths as uInt; feed large buffers in slices.
    uLong crc = previous;
    const auto* data = reinterpret_cast<const Bytef*>(bytes.data());
    size_t left = bytes.size();
    while (left > 0) {
        uInt slice = static_cast<uInt>(std::min<size_t>(left, 1u << 30));
        crc = ::crc32(crc, data, slice);
        data += slice;
        left -= slice;
    }
    return static_cast<uint32_t>(crc);
}

}  // namespace morvo
