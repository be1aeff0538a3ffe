#pragma once
// The title row every command card and parameter sheet opens with. Light:
// the title, the illustration made for it when there is one, and a rule
// that runs past the card's padding. Dark: one monospaced caption.

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/View.h"

namespace morvo {

// Answers the animated illustration made for a header title, or none. The
// illustrations install theirs; until then every title has none.
using HeaderArt = std::function<std::optional<ui::View>(const std::string& title)>;
void installHeaderArt(HeaderArt art);
std::optional<ui::View> headerArt(const std::string& title);

inline constexpr double kHeaderArtHeight = 110;
// How far the rule reaches past the header's sides.
inline constexpr double kHeaderRuleOverhang = 14;

struct CommandHeader {
    std::string title;  // drawn exactly as passed (callers pass capitals)
    // The appearance comes from the environment.
    ui::View view() const;
};

}  // namespace morvo
