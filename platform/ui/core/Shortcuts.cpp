#include "platform/ui/core/Shortcuts.h"

#include <vector>

namespace morvo::ui {

namespace {
char32_t lowered(char32_t c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; }

// The code point at `i` of UTF-8 text, and its length.
char32_t decode(std::string_view s, size_t i, size_t& len) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (i + len > s.size()) return 0;
    if (len == 1) return c;
    char32_t v = c & (0x3F >> (len - 1));
    for (size_t k = 1; k < len; ++k) v = (v << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    return v;
}
}  // namespace

std::optional<KeyChord> parseKeyChord(std::string_view text) {
    KeyChord chord;
    // Mac glyphs first: ⌘ and ⌃ are Ctrl here, ⌥ Alt, ⇧ Shift.
    static const std::pair<std::string_view, int> glyphs[] = {{"⌘", 0}, {"⌃", 0}, {"⌥", 1}, {"⇧", 2}};
    static const std::pair<std::string_view, int> words[] = {{"Ctrl+", 0}, {"Alt+", 1}, {"Shift+", 2}, {"Super+", 3}};
    auto setMod = [&](int m) {
        if (m == 0) chord.modifiers.ctrl = true;
        if (m == 1) chord.modifiers.alt = true;
        if (m == 2) chord.modifiers.shift = true;
        if (m == 3) chord.modifiers.super = true;
    };
    bool more = true;
    while (more && !text.empty()) {
        more = false;
        for (const auto& [g, m] : glyphs)
            if (text.substr(0, g.size()) == g) {
                setMod(m);
                text.remove_prefix(g.size());
                more = true;
            }
        for (const auto& [w, m] : words)
            if (text.size() > w.size() && text.substr(0, w.size()) == w) {
                setMod(m);
                text.remove_prefix(w.size());
                more = true;
            }
    }
    if (text.empty()) return std::nullopt;
    for (Key k = Key::returnKey; k <= Key::menu; k = Key(int(k) + 1))
        if (text == keyName(k)) {
            chord.key = k;
            return chord;
        }
    if (text == "Return") {
        chord.key = Key::returnKey;
        return chord;
    }
    if (text == "Space") {
        chord.character = ' ';
        return chord;
    }
    size_t len = 0;
    char32_t c = decode(text, 0, len);
    if (c == 0 || len != text.size()) return std::nullopt;
    chord.character = lowered(c);
    return chord;
}

bool matches(const KeyChord& chord, const KeyEvent& e) {
    const Modifiers& a = chord.modifiers;
    const Modifiers& b = e.modifiers;
    if (a.ctrl != b.ctrl || a.alt != b.alt || a.shift != b.shift || a.super != b.super) return false;
    if (chord.key != e.key) return false;
    if (chord.key != Key::character) return true;
    char32_t c = e.character;
    if (c == 0 && e.characters.size() == 1) c = char32_t(static_cast<unsigned char>(e.characters[0]));
    return lowered(c) == chord.character;
}

int ShortcutTable::add(KeyChord chord, std::function<bool()> action) {
    entries_[++next_] = {chord, std::move(action)};
    return next_;
}

void ShortcutTable::remove(int entry) { entries_.erase(entry); }

bool ShortcutTable::handle(const KeyEvent& e) const {
    // An action may change the table while it runs.
    std::vector<std::function<bool()>> hits;
    for (const auto& [id, entry] : entries_)
        if (matches(entry.first, e)) hits.push_back(entry.second);
    for (auto& action : hits)
        if (action && action()) return true;
    return false;
}

ApplicationKeyHandler& applicationKeyHandler() {
    static ApplicationKeyHandler handler;
    return handler;
}

}  // namespace morvo::ui
