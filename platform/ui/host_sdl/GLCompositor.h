#pragma once
// Puts a window's drawn UI layer on screen through OpenGL ES 3: the layer's
// premultiplied pixels live in a texture that is blended over the window's
// drawable. Works in whatever context is current; it never makes one.

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/geom/Geometry.h"
#include "platform/gfx/image/Image.h"

namespace morvo::ui {

class GLCompositor {
public:
    using Lookup = void* (*)(const char* name);
    // None (and `reason` set to one sentence) when the entry points or the
    // program cannot be had in the current context.
    static std::unique_ptr<GLCompositor> make(Lookup lookup, std::string* reason);
    ~GLCompositor();
    GLCompositor(const GLCompositor&) = delete;
    GLCompositor& operator=(const GLCompositor&) = delete;

    // Copies `layer` into the texture: all of it when the size changed or
    // `dirty` is empty, else only the given device-pixel rectangles. False
    // (and `reason` set) when the texture cannot hold it or the upload fails.
    bool upload(const gfx::Image& layer, const std::vector<gfx::Rect>& dirty, std::string* reason);
    // Clears the drawable to `background` and blends the layer over it.
    void draw(int drawableWidth, int drawableHeight, gfx::Color background);
    // The drawable's pixels, rows bottom-up, RGBA.
    std::vector<uint8_t> readPixels(int width, int height) const;
    // Whether the layer goes up as BGRA, or is swizzled in the shader.
    bool uploadsBGRA() const;

    struct Functions;

private:
    GLCompositor() = default;
    std::unique_ptr<Functions> f_;
    unsigned program_ = 0, vao_ = 0, texture_ = 0;
    int swapLocation_ = -1;
    int textureW_ = 0, textureH_ = 0, maxTexture_ = 0;
    bool bgra_ = false;
};

}  // namespace morvo::ui
