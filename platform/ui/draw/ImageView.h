#pragma once
// Raster images as views. An image of scale S is S device pixels to a point;
// unless resizable it takes that size. Resizable, it takes the size it is
// offered and draws the picture to fit inside it (bars left over) or to fill
// it (cropped at the frame, equally on both sides).

#include <memory>
#include <string>

#include "platform/gfx/image/Image.h"
#include "platform/gfx/paint/Canvas.h"
#include "platform/ui/core/View.h"

namespace morvo::ui {

enum class ContentMode { fit, fill };

struct ImageOptions {
    bool resizable = false;
    ContentMode mode = ContentMode::fit;
    gfx::Interpolation interpolation = gfx::Interpolation::high;
    // Decorative images are not read out; others read `label`.
    bool decorative = false;
    std::string label = {};
};

// A null image draws nothing: the caller shows its placeholder instead.
View Image(std::shared_ptr<const gfx::Image> image, ImageOptions options = {});

// Where a picture of `size` (points) is drawn in `frame` by `mode`, centred.
Rect placedImageRect(Size size, Rect frame, ContentMode mode);

}  // namespace morvo::ui
