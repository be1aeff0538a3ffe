#include "platform/gfx/text/Graphemes.h"

#include <pango/pango.h>

#include <vector>

namespace morvo {

std::string firstGraphemes(std::string_view utf8, std::size_t count) {
    if (utf8.empty() || count == 0) return "";
    std::string text(utf8);
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        // Pango's breaker wants valid text; fall back to whole code points.
        std::string valid;
        gchar* made = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
        valid = made;
        g_free(made);
        text = valid;
    }
    glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    if (static_cast<std::size_t>(characters) <= count) return text;
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(), attrs.data(),
                        static_cast<int>(attrs.size()));
    std::size_t seen = 0;
    const char* at = text.data();
    for (glong i = 1; i <= characters; ++i) {
        at = g_utf8_next_char(at);
        if (attrs[static_cast<std::size_t>(i)].is_cursor_position && ++seen == count)
            return std::string(text.data(), static_cast<std::size_t>(at - text.data()));
    }
    return text;
}

}  // namespace morvo
