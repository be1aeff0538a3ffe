#pragma once
// Puts a window's drawn UI layer on screen through OpenGL ES 3: the layer's
// premultiplied pixels live in a texture that is blended over the window's
// drawable. Works in whatever context is current; it never makes one.

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/geom/Geometry.h"
#include "platform/gfx/image/Image.h"
#include "platform/ui/draw/ViewportHost.h"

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
    // A frame: clear the drawable to `background`, draw each viewport inside
    // enter/leave (viewport and scissor set to its area), then blend the
    // layer over everything.
    void begin(int drawableWidth, int drawableHeight, gfx::Color background);
    void enterViewport(const ViewportArea& area);
    void leaveViewport();
    void drawLayer(int drawableWidth, int drawableHeight);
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

// Where two layers of the same size differ, as rectangles of device pixels:
// bands of rows, each as wide as its changes, widened by a pixel.
std::vector<gfx::Rect> changedRectangles(const gfx::Image& before, const gfx::Image& after);

}  // namespace morvo::ui
