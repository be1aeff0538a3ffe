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
    // The first tab of the document's side that opens its workspace, else the
    // side's first tab. Derived on every call; nothing is stored.
    static ShellTab current(const Document& document);
    // Whether the tab may be chosen for the document now: a board offers its
    // layout, and its model once the outline closes (3 corners); a plan dims
    // Build without a wall or a solid and House without a wall; a part dims
    // the workspaces that need a solid (Drawing also opens for a sheet that
    // already holds a view).
    bool isAvailable(const Document& document) const;
};

// The side of the application a document belongs to: a board wins over a
// plan; an electrical plan; any other plan; else the parts side.
MorvoTheme::Side side(const Document& document);
// The position of the document's current tab in its side's list: the hue the
// dark accent takes.
int currentTabIndex(const Document& document);
inline int tabPosition(const Document& document) { return currentTabIndex(document); }
// The accent the window writes into its environment for the document.
MorvoTheme::Accent workspaceAccent(const Document& document, MorvoTheme::Appearance appearance);

}  // namespace morvo
