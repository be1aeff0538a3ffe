#pragma once
// A workspace tab of a document window and the fixed tab list of each side.
// The tab strip and the rail list them; which tab is current and which may
// be chosen for a document are decided beside them.

#include <optional>
#include <string>
#include <vector>

#include "model/document/Document.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

struct ShellTab {
    std::string name;    // the title; tabs are told apart by it
    std::string symbol;  // a symbol name
    MorvoTheme::Hue hue = MorvoTheme::Hue::blue;
    std::optional<Document::Mode> mode;  // none: a placeholder that opens nothing
    std::optional<std::string> coming;   // a placeholder's note, shown as its help

    // The side's tabs, in the order the rail and the tab strip show them.
    static const std::vector<ShellTab>& tabs(MorvoTheme::Side side);
};

}  // namespace morvo
