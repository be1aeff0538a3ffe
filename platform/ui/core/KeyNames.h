#pragma once
// Key glyphs as written on a Mac turned into this platform's key names:
// "⌘K" → "Ctrl+K", "⇧⌘S" → "Ctrl+Shift+S". Every text that shows a key
// (key caps, tooltips, prompts, status lines) goes through this one function;
// the rest of the text is left as it is.

#include <string>
#include <string_view>

namespace morvo::ui {

std::string platformKeyText(std::string_view text);

}  // namespace morvo::ui
