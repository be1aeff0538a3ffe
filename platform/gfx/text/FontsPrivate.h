#pragma once
// Inside the drawing layer only: the Pango context every layout shares, and
// the private font configuration behind it.

#include <fontconfig/fontconfig.h>
#include <pango/pango.h>

namespace morvo::gfx {

struct FontAccess {
    static PangoContext* context();
    // The private configuration, for a second font map over the same faces.
    static FcConfig* config();
};

}  // namespace morvo::gfx
