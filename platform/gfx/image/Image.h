#pragma once
// A bitmap of device pixels at a point scale: ARGB32, premultiplied alpha,
// rows top-down, each pixel one native-endian 32-bit word.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geom/Color.h"

namespace morvo::gfx {

class Image {
public:
    // No image when the size is not positive or too large to hold.
    static std::optional<Image> make(int pixelWidth, int pixelHeight, double scale = 1);
    static std::optional<Image> readPng(const std::string& path, double scale = 1);
    // The same from PNG bytes already read, so callers can read the file
    // through the guarded reader first; none for bytes that are no PNG.
    static std::optional<Image> decodePng(std::string_view bytes, double scale = 1);
    // From pixels read back from a graphics device: RGBA bytes, already
    // premultiplied, rows bottom-up as the device stores them. None when the
    // byte count does not match the size.
    static std::optional<Image> fromReadback(const std::vector<uint8_t>& rgba, int pixelWidth, int pixelHeight,
                                             double scale = 1);

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    int bytesPerRow() const { return width_ * 4; }
    static constexpr int bytesPerPixel = 4;
    uint32_t* data() { return pixels_.data(); }
    const uint32_t* data() const { return pixels_.data(); }

    // The colour at a pixel with the premultiplication undone (alpha rounded to 1/255).
    Color pixel(int x, int y) const;
    void clear(Color c = {0, 0, 0, 0});

    // PNG bytes of the image.
    std::vector<uint8_t> encodePng() const;
    // Written to a temporary beside `path` and renamed over it, so a failed
    // write never leaves half a file. On failure returns false and sets `error`.
    bool writePng(const std::string& path, std::string* error = nullptr) const;

private:
    Image(int w, int h, double s) : width_(w), height_(h), scale_(s), pixels_(size_t(w) * h) {}
    int width_, height_;
    double scale_;
    std::vector<uint32_t> pixels_;
};

}  // namespace morvo::gfx
