#pragma once
// Inside the drawing layer only: the Pango context every layout shares.

#include <pango/pango.h>

namespace morvo::gfx {

struct FontAccess {
    static PangoContext* context();
};

}  // namespace morvo::gfx
