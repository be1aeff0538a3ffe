#pragma once
// What the palette's section builders share while one list is made: the
// document, the window's renderer and closures, and the one way a row is
// added (its action wrapped to close the palette first).
#include <functional>
#include <string>
#include <vector>

#include "ui/commands/PaletteCommands.h"

namespace morvo {

struct PaletteBuild {
    Document& document;
    ViewportRenderer& renderer;
    const PaletteHost& host;
    std::vector<PaletteCommand>& list;

    // Appends the row with `work` as its action, run after the dismiss.
    void add(std::string id, std::string title, std::optional<std::string> subtitle, std::string symbol,
             std::string keywords, std::function<void()> work) const;
    // Shows the text: the host's toast, else the document's note line.
    std::function<void(const std::string&)> toaster() const;
};

// Sections the main builder calls, in their own files.
void appendPartModellingCommands(const PaletteBuild& build);
void appendGeneratorCommands(const PaletteBuild& build);
void appendSheetCommands(const PaletteBuild& build);

}  // namespace morvo
