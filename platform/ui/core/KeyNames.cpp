#include "platform/ui/core/KeyNames.h"

namespace morvo::ui {

std::string platformKeyText(std::string_view text) {
    // Modifier glyphs in the order this platform writes them.
    struct Mod {
        std::string_view glyph;
        const char* name;
        int rank;
    };
    static const Mod mods[] = {{"⌘", "Ctrl", 0}, {"⌃", "Ctrl", 0}, {"⌥", "Alt", 1}, {"⇧", "Shift", 2}};
    auto modAt = [&](size_t i) -> const Mod* {
        for (const auto& m : mods)
            if (text.substr(i, m.glyph.size()) == m.glyph) return &m;
        return nullptr;
    };
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (!modAt(i)) {
            out += text[i++];
            continue;
        }
        bool seen[3] = {false, false, false};
        while (i < text.size()) {
            const Mod* m = modAt(i);
            if (!m) break;
            seen[m->rank] = true;
            i += m->glyph.size();
        }
        const char* names[] = {"Ctrl", "Alt", "Shift"};
        for (int r = 0; r < 3; ++r)
            if (seen[r]) {
                out += names[r];
                out += '+';
            }
        // The key itself: one character (a UTF-8 sequence), if one follows;
        // "⌥-click" or a bare glyph names only the modifiers.
        if (i < text.size() && text[i] != ' ' && text[i] != '-' && text[i] != ')') {
            size_t len = 1;
            unsigned char c = static_cast<unsigned char>(text[i]);
            if (c >= 0xF0)
                len = 4;
            else if (c >= 0xE0)
                len = 3;
            else if (c >= 0xC0)
                len = 2;
            out.append(text.substr(i, len));
            i += len;
        } else {
            out.pop_back();  // a bare modifier: no trailing '+'
        }
    }
    return out;
}

}  // namespace morvo::ui
