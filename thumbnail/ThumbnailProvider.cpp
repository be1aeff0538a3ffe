#include "thumbnail/ThumbnailProvider.h"

#include <cairo.h>
#include <glib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace morvo {

namespace {

struct SurfaceFree {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextFree {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceFree>;
using Context = std::unique_ptr<cairo_t, ContextFree>;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    int release() {
        int fd = fd_;
        fd_ = -1;
        return fd;
    }

private:
    int fd_;
};

// The desktop hands either a plain path or a file:// URI; any other scheme,
// or a URI naming another host, has no local package behind it.
std::optional<std::string> localPath(const std::string& input) {
    if (input.rfind("file://", 0) != 0) return input;
    gchar* host = nullptr;
    gchar* path = g_filename_from_uri(input.c_str(), &host, nullptr);
    bool local = path != nullptr && (host == nullptr || std::strcmp(host, "localhost") == 0);
    std::optional<std::string> result;
    if (local) result = std::string(path);
    g_free(host);
    g_free(path);
    return result;
}

std::optional<std::string> resolved(const std::string& path) {
    if (path.empty()) return std::nullopt;
    char buffer[PATH_MAX];
    if (::realpath(path.c_str(), buffer) == nullptr) return std::nullopt;
    return std::string(buffer);
}

// Reads the package's picture file, but only when it is a regular file that
// really lies inside the package: a downloaded package must not make the
// thumbnailer read through a symlink elsewhere, or block on a FIFO or device.
std::optional<std::vector<unsigned char>> readPictureFile(const std::string& packagePath) {
    auto package = resolved(packagePath);
    if (!package) return std::nullopt;
    struct stat packageInfo {};
    if (::stat(package->c_str(), &packageInfo) != 0 || !S_ISDIR(packageInfo.st_mode)) return std::nullopt;

    std::string inside = package->back() == '/' ? *package : *package + "/";
    auto picture = resolved(inside + "thumbnail.png");
    if (!picture || picture->rfind(inside, 0) != 0 || picture->size() == inside.size()) return std::nullopt;

    FileDescriptor fd(::open(picture->c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0) return std::nullopt;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (info.st_size <= 0 || info.st_size > maximumThumbnailFileBytes) return std::nullopt;

    // Room for one byte more than the file claims, so a file that grows while
    // it is read is refused instead of read without end.
    std::vector<unsigned char> bytes(static_cast<size_t>(info.st_size) + 1);
    size_t filled = 0;
    while (filled < bytes.size()) {
        ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled == 0 || filled > static_cast<size_t>(info.st_size)) return std::nullopt;
    bytes.resize(filled);
    return bytes;
}

uint32_t bigEndian32(const unsigned char* bytes) {
    return (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) | uint32_t{bytes[3]};
}

// The size a PNG declares in its header, read before decoding so that a small
// file cannot make the decoder allocate a huge picture.
std::optional<ThumbnailSize> declaredPictureSize(const std::vector<unsigned char>& bytes) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0) return std::nullopt;
    if (bigEndian32(bytes.data() + 8) != 13 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    uint32_t width = bigEndian32(bytes.data() + 16);
    uint32_t height = bigEndian32(bytes.data() + 20);
    if (width == 0 || height == 0) return std::nullopt;
    if (width > uint32_t(maximumThumbnailPictureSide) || height > uint32_t(maximumThumbnailPictureSide))
        return std::nullopt;
    return ThumbnailSize{int(width), int(height)};
}

struct ByteReader {
    const std::vector<unsigned char>* bytes;
    size_t offset = 0;
};

cairo_status_t readBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->bytes->size() - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reader->bytes->data() + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeBytes(void* closure, const unsigned char* data, unsigned int length) {
    int fd = *static_cast<int*>(closure);
    while (length > 0) {
        ssize_t put = ::write(fd, data, length);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return CAIRO_STATUS_WRITE_ERROR;
        data += put;
        length -= static_cast<unsigned int>(put);
    }
    return CAIRO_STATUS_SUCCESS;
}

Surface decodePicture(const std::vector<unsigned char>& bytes, ThumbnailSize declared) {
    ByteReader reader{&bytes};
    Surface picture(cairo_image_surface_create_from_png_stream(readBytes, &reader));
    if (cairo_surface_status(picture.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    if (cairo_image_surface_get_width(picture.get()) != declared.width ||
        cairo_image_surface_get_height(picture.get()) != declared.height)
        return nullptr;
    return picture;
}

Surface drawScaled(cairo_surface_t* picture, ThumbnailSize size) {
    Surface thumbnail(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height));
    if (cairo_surface_status(thumbnail.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    Context context(cairo_create(thumbnail.get()));
    // Each axis gets its own factor so the picture fills the thumbnail exactly
    // even though one side was rounded down.
    cairo_scale(context.get(), double(size.width) / cairo_image_surface_get_width(picture),
                double(size.height) / cairo_image_surface_get_height(picture));
    cairo_set_source_surface(context.get(), picture, 0, 0);
    cairo_pattern_t* source = cairo_get_source(context.get());
    cairo_pattern_set_filter(source, CAIRO_FILTER_GOOD);
    // Without padding the filter would blend the edge pixels with the
    // transparent outside and leave a faint border.
    cairo_pattern_set_extend(source, CAIRO_EXTEND_PAD);
    cairo_set_operator(context.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(context.get());
    if (cairo_status(context.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
    cairo_surface_flush(thumbnail.get());
    return thumbnail;
}

// Writes beside the target and renames over it, so a reader never sees half
// a PNG and a failure leaves whatever was there.
bool writePngAtomically(cairo_surface_t* thumbnail, const std::string& output) {
    if (output.empty()) return false;
    std::string temporary = output + ".XXXXXX";
    FileDescriptor fd(::mkostemp(temporary.data(), O_CLOEXEC));
    if (fd.get() < 0) return false;
    mode_t mask = ::umask(0);
    ::umask(mask);
    int raw = fd.get();
    bool written = ::fchmod(raw, 0666 & ~mask) == 0 &&
                   cairo_surface_write_to_png_stream(thumbnail, writeBytes, &raw) == CAIRO_STATUS_SUCCESS &&
                   ::close(fd.release()) == 0 && ::rename(temporary.c_str(), output.c_str()) == 0;
    if (!written) ::unlink(temporary.c_str());
    return written;
}

// SIZE as the desktop writes it: plain decimal digits, nothing else.
std::optional<int> requestedSize(const char* text) {
    if (text == nullptr || *text == '\0') return std::nullopt;
    long long value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') return std::nullopt;
        value = value * 10 + (*c - '0');
        if (value > maximumThumbnailRequest) return std::nullopt;
    }
    if (value <= 0) return std::nullopt;
    return int(value);
}

}  // namespace

std::optional<ThumbnailSize> thumbnailSize(int width, int height, int size) {
    if (width <= 0 || height <= 0 || size <= 0) return std::nullopt;
    // The scale is size/height for a tall picture and size/width otherwise.
    // Worked in integers so the long side lands on `size` exactly, where
    // floor(w * (size / w)) in floating point can come out one short.
    long long w = width, h = height, s = size;
    ThumbnailSize result = h > w ? ThumbnailSize{int(w * s / h), size} : ThumbnailSize{size, int(h * s / w)};
    if (result.width <= 0 || result.height <= 0) return std::nullopt;
    return result;
}

bool provideThumbnail(const std::string& input, int size, const std::string& output) {
    if (size <= 0 || size > maximumThumbnailRequest) return false;
    auto package = localPath(input);
    if (!package) return false;
    auto bytes = readPictureFile(*package);
    if (!bytes) return false;
    auto declared = declaredPictureSize(*bytes);
    if (!declared) return false;
    auto target = thumbnailSize(declared->width, declared->height, size);
    if (!target) return false;
    Surface picture = decodePicture(*bytes, *declared);
    if (!picture) return false;
    bytes.reset();
    Surface thumbnail = drawScaled(picture.get(), *target);
    if (!thumbnail) return false;
    return writePngAtomically(thumbnail.get(), output);
}

int thumbnailerMain(int argc, const char* const* argv) {
    if (argc != 5 || std::strcmp(argv[1], "-s") != 0) return 1;
    auto size = requestedSize(argv[2]);
    if (!size) return 1;
    return provideThumbnail(argv[3], *size, argv[4]) ? 0 : 1;
}

}  // namespace morvo
