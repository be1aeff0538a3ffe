#include "platform/text/NormalForm.h"

#include <glib.h>

#include <memory>

namespace morvo {

std::string normalFormC(std::string_view text) {
    const std::unique_ptr<gchar, decltype(&g_free)> normal{
        g_utf8_normalize(text.data(), static_cast<gssize>(text.size()), G_NORMALIZE_NFC), &g_free};
    if (!normal) return std::string(text);
    return normal.get();
}

bool canonicallyEqual(std::string_view a, std::string_view b) { return a == b || normalFormC(a) == normalFormC(b); }

}  // namespace morvo
