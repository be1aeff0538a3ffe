#pragma once
// The menus the ribbon's strips share with the rest of the program: Export
// (the files it writes and the settings those files use) and the help the
// pattern and block-values sheets take from the ribbon. Menus are plain data
// built afresh at each draw, so ticks and enabling follow the settings and
// the document, and each can be read and chosen without a window.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "model/part/Feature.h"
#include "platform/ui/present/Menu.h"

namespace morvo {

class Document;
struct Ribbon;

// ---- Export
// STEP, the package archive (for a saved package only), STL, 3MF, the cut
// files of the one selected face, the kerf, mesh quality and print clearance.
ui::Menu ribbonExportMenu(Ribbon& ribbon);
// "Kerf — none", else "Kerf 0.15 mm".
std::string kerfMenuTitle(double kerf);

// Asks for a file through the save panel and writes it with `write`, toasting
// the answer. A cancelled panel writes and shows nothing; without a panel the
// toast says choosing a file is not there.
void saveThroughPanel(Ribbon& ribbon, const std::string& proposedName, const std::string& extension,
                      const std::function<std::string(const std::filesystem::path&)>& write);
// The outline of the one selected face, or a sheet of every selected face,
// 5 mm apart, each offset by the stored kerf.
void saveCutProfile(Ribbon& ribbon, const std::string& proposedName, const std::string& extension);
void saveCutSheet(Ribbon& ribbon, const std::string& proposedName, const std::string& extension);
// Zips the saved package into `destination`, written whole or not at all.
std::string archivePackage(const std::filesystem::path& package, const std::filesystem::path& destination);

// ---- the pattern sheet's starting state
struct PatternSheetStart {
    enum class Mode { linear, circular, mirror };
    Mode mode = Mode::linear;
    bool mirrorVertical = true;
    std::int64_t count = 4;
    double dx = 15, dy = 0, cx = 0, cy = 0;
};
inline constexpr PatternSheetStart kPatternSheetStart{};
// The pattern the sheet edits: the first feature with the document's
// pattern-to-edit id that is a pattern; none otherwise.
std::optional<Feature> editedPattern(const Document& document);

// ---- the block-values sheet
// The entries that hold a value; an empty value is left out, spaces are not.
std::map<std::string, std::string> filledValues(const std::map<std::string, std::string>& values);

}  // namespace morvo
