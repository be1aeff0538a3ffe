#include "platform/gfx/text/Graphemes.h"

#include <pango/pango.h>

#include <vector>

namespace morvo {

namespace {

// Pango's breaker wants valid text; invalid bytes become replacement
// characters, each one user-perceived character.
std::string validText(std::string_view utf8) {
    std::string text(utf8);
    if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) return text;
    gchar* made = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string valid = made;
    g_free(made);
    return valid;
}

// Byte offsets where each user-perceived character ends, in order.
std::vector<std::size_t> clusterEnds(const std::string& text) {
    std::vector<std::size_t> ends;
    const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    if (characters <= 0) return ends;
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(), attrs.data(),
                        static_cast<int>(attrs.size()));
    const char* at = text.data();
    for (glong i = 1; i <= characters; ++i) {
        at = g_utf8_next_char(at);
        if (attrs[static_cast<std::size_t>(i)].is_cursor_position)
            ends.push_back(static_cast<std::size_t>(at - text.data()));
    }
    // The end of the text always closes the last cluster.
    if (ends.empty() || ends.back() != text.size()) ends.push_back(text.size());
    return ends;
}

}  // namespace

TextStops textStops(std::string_view utf8) {
    TextStops stops;
    std::string text(utf8);
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        for (std::size_t i = 0; i <= text.size(); ++i) stops.cursor.push_back(i);
        return stops;
    }
    stops.cursor.push_back(0);
    const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    if (characters <= 0) return stops;
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(characters) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_get_default(), attrs.data(),
                        static_cast<int>(attrs.size()));
    const char* at = text.data();
    for (glong i = 0; i <= characters; ++i) {
        const auto offset = static_cast<std::size_t>(at - text.data());
        const PangoLogAttr& a = attrs[static_cast<std::size_t>(i)];
        if (i > 0 && (a.is_cursor_position || i == characters)) stops.cursor.push_back(offset);
        if (a.is_word_start) stops.wordStarts.push_back(offset);
        if (a.is_word_end) stops.wordEnds.push_back(offset);
        if (i < characters) at = g_utf8_next_char(at);
    }
    return stops;
}

std::string firstGraphemes(std::string_view utf8, std::size_t count) {
    if (utf8.empty() || count == 0) return "";
    const std::string text = validText(utf8);
    const glong characters = g_utf8_strlen(text.data(), static_cast<gssize>(text.size()));
    if (static_cast<std::size_t>(characters) <= count) return text;
    const auto ends = clusterEnds(text);
    if (ends.size() <= count) return text;
    return text.substr(0, ends[count - 1]);
}

std::size_t graphemeCount(std::string_view utf8) {
    if (utf8.empty()) return 0;
    return clusterEnds(validText(utf8)).size();
}

std::vector<std::string> splitGraphemes(std::string_view utf8) {
    std::vector<std::string> pieces;
    if (utf8.empty()) return pieces;
    const std::string text = validText(utf8);
    std::size_t start = 0;
    for (std::size_t end : clusterEnds(text)) {
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

}  // namespace morvo
