#pragma once
// Inside the drawing layer only: what a canvas draws through, so that other
// targets (PDF pages) can hand a canvas their own surface.

#include <cairo.h>

#include <vector>

#include "platform/gfx/paint/Canvas.h"

namespace morvo::gfx {

struct Canvas::Impl {
    cairo_surface_t* surface = nullptr;  // one reference held
    cairo_t* cr = nullptr;
    std::vector<double> layerOpacity;
};

}  // namespace morvo::gfx
