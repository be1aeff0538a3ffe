#pragma once

#include <pango/pango.h>

#include "platform/gfx/text/TextLayout.h"

namespace morvo::gfx {

struct TextLayout::Impl {
    PangoLayout* layout = nullptr;
    ~Impl();
};

}  // namespace morvo::gfx
