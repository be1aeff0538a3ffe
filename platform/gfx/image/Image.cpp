#include "platform/gfx/image/Image.h"

#include "platform/files/Files.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace morvo::gfx {

std::optional<Image> Image::make(int w, int h, double scale) {
    if (w <= 0 || h <= 0 || w > 32767 || h > 32767 || !(scale > 0)) return std::nullopt;
    try {
        return Image(w, h, scale);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<Image> Image::fromReadback(const std::vector<uint8_t>& rgba, int w, int h, double scale) {
    auto out = make(w, h, scale);
    if (!out || rgba.size() != size_t(w) * h * 4) return std::nullopt;
    for (int y = 0; y < h; ++y) {
        const uint8_t* src = rgba.data() + size_t(h - 1 - y) * w * 4;
        uint32_t* dst = out->data() + size_t(y) * w;
        for (int x = 0; x < w; ++x, src += 4)
            dst[x] = (uint32_t(src[3]) << 24) | (uint32_t(src[0]) << 16) | (uint32_t(src[1]) << 8) | src[2];
    }
    return out;
}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    uint32_t v = pixels_[size_t(y) * width_ + x];
    int a = int(v >> 24), r = int((v >> 16) & 255), g = int((v >> 8) & 255), b = int(v & 255);
    if (a == 0) return {0, 0, 0, 0};
    auto un = [a](int c) { return std::min(255, int(std::lround(c * 255.0 / a))); };
    return {un(r), un(g), un(b), a / 255.0};
}

void Image::clear(Color c) {
    double a = std::clamp(c.alpha, 0.0, 1.0);
    auto pm = [a](int v) { return uint32_t(std::lround(std::clamp(v, 0, 255) * a)); };
    uint32_t word = (uint32_t(std::lround(a * 255)) << 24) | (pm(c.red) << 16) | (pm(c.green) << 8) | pm(c.blue);
    std::fill(pixels_.begin(), pixels_.end(), word);
}

namespace {
cairo_surface_t* wrap(const Image& img) {
    return cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(img.data())),
                                               CAIRO_FORMAT_ARGB32, img.width(), img.height(), img.bytesPerRow());
}
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}
}  // namespace

std::vector<uint8_t> Image::encodePng() const {
    std::vector<uint8_t> out;
    cairo_surface_t* s = wrap(*this);
    if (cairo_surface_write_to_png_stream(s, appendBytes, &out) != CAIRO_STATUS_SUCCESS) out.clear();
    cairo_surface_destroy(s);
    return out;
}

bool Image::writePng(const std::string& path, std::string* error) const {
    std::vector<uint8_t> bytes = encodePng();
    try {
        if (bytes.empty()) throw FileError("Could not encode the image as PNG.");
        writeFileAtomically(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    } catch (const FileError& e) {
        if (error) *error = e.what();
        return false;
    }
    return true;
}

namespace {

// Copies a decoded PNG surface into an image of our own.
std::optional<Image> fromSurface(cairo_surface_t* s, double scale) {
    std::optional<Image> out;
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS) {
        out = Image::make(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s), scale);
        if (out) {
            cairo_surface_t* dst = wrap(*out);
            cairo_t* cr = cairo_create(dst);
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_set_source_surface(cr, s, 0, 0);
            cairo_paint(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(dst);
        }
    }
    cairo_surface_destroy(s);
    return out;
}

struct ByteReader {
    std::string_view rest;
};

cairo_status_t takeBytes(void* closure, unsigned char* data, unsigned int length) {
    auto* reader = static_cast<ByteReader*>(closure);
    if (reader->rest.size() < length) return CAIRO_STATUS_READ_ERROR;
    std::copy_n(reader->rest.data(), length, data);
    reader->rest.remove_prefix(length);
    return CAIRO_STATUS_SUCCESS;
}

}  // namespace

std::optional<Image> Image::readPng(const std::string& path, double scale) {
    return fromSurface(cairo_image_surface_create_from_png(path.c_str()), scale);
}

std::optional<Image> Image::decodePng(std::string_view bytes, double scale) {
    ByteReader reader{bytes};
    return fromSurface(cairo_image_surface_create_from_png_stream(takeBytes, &reader), scale);
}

}  // namespace morvo::gfx
