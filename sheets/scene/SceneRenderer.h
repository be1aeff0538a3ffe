#pragma once
// Draws the display list of one drawing sheet: onto a canvas (the sheet
// editor on screen, bitmaps), into PDF pages, and as the text of a DXF file.
// Stateless; the only tables are built once on first use. Sheet millimetres,
// origin at the lower left of the paper, y up: a caller maps them onto its
// device with the transform it passes in.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/geom/Color.h"
#include "platform/gfx/geom/Geometry.h"
#include "platform/gfx/geom/Path.h"
#include "platform/gfx/image/Image.h"
#include "sheets/model/SheetSettings.h"
#include "sheets/scene/SheetDisplayList.h"

namespace morvo::gfx {
class Canvas;
class TextLayout;
}  // namespace morvo::gfx

namespace morvo {

// The colours a sheet is drawn in, and how.
struct ScenePalette {
    gfx::Color paper;             // the page and paper fills
    gfx::Color ink;               // visible lines and all text
    gfx::Color faint;             // hidden, centre, phantom, extension and zone lines
    gfx::Color accent;            // screen-only items, overridden items, halos
    gfx::Color medium;            // hatch lines
    double minimumLineWidth = 0;  // device pixels; 0 for none
    bool forPrint = false;        // leaves out screen-only items and halos, ignores the minimum
    bool operator==(const ScenePalette&) const = default;
};

namespace SceneRenderer {

// ---- sheet text

// One laid-out piece of a text: consecutive ordinary characters set as one
// line, or a single drafting symbol drawn as an outline.
struct TextRun {
    enum class Kind { text, symbol };
    Kind kind = Kind::text;
    double x = 0;  // from the start of the text
    double width = 0;
    std::string characters;
    std::shared_ptr<const gfx::TextLayout> line;  // text runs only
};

// The drafting symbols drawn as outlines, with their widths as a factor of
// the text height; none for any other character.
std::optional<double> symbolWidth(std::string_view character);
// The runs of a text in reading order. Ordinary text is set in the sheet
// face (the Helvetica stand-in, bold when asked) at height / 0.72; each
// symbol keeps 0.12 × height free on both sides.
std::vector<TextRun> textRuns(const SceneText& text);
// Where the last run ends; 0 for a text without runs.
double textWidth(const SceneText& text);
// The outline of one drafting symbol of text height `size` with its lower
// left at `origin`, y up; empty for any other character.
gfx::Path symbolPath(std::string_view character, double size, gfx::Point origin);

// ---- drawing

// The palette a list is drawn in: the caller's, recoloured by the paper
// style; the width minimum and the print flag stay the caller's.
ScenePalette paperPalette(const ScenePalette& given, PaperStyle style);
// White paper, black ink, for paper.
const ScenePalette& printPalette();

// Draws the list onto the canvas. `transform` maps sheet millimetres onto
// the canvas's user space; `pixelScale` is device pixels per millimetre (for
// the width minimum and the halos). Leaves the canvas's state as it found it.
void draw(const SheetDisplayList& list, gfx::Canvas& canvas, const SheetStyle& style, const gfx::Affine& transform,
          const ScenePalette& palette, const std::set<SceneOwner>& selection, const std::optional<SceneOwner>& hover,
          double pixelScale, bool fillPaper);

// One page per list, each the list's paper size in points, in the print
// palette. False when there are no pages or the file could not be written;
// a failed write leaves an older file whole.
bool writePDF(const std::vector<std::pair<SheetDisplayList, SheetStyle>>& pages, const std::filesystem::path& url);

// The list at `scale` pixels per millimetre, its first row the top of the
// page; none when a side comes to less than one pixel or is too large.
std::optional<gfx::Image> image(const SheetDisplayList& list, const SheetStyle& style, const ScenePalette& palette,
                                double scale);

// ---- DXF

// The whole text of an AutoCAD 2000 ASCII DXF file of the sheet, 1:1 in
// millimetres. Plain ASCII: text is written in the format's escapes.
std::string dxfText(const SheetDisplayList& list, const SheetStyle& style);
// The layer a pen's lines go on.
std::string dxfLayer(PenClass pen);
// The entities of one item, owned by `owner`; handles count on from `handle`.
void dxfItem(const SceneItem& item, const std::string& owner, std::string& out, std::int64_t& handle,
             const SheetStyle& style);
// The one entity of a path of the item.
void dxfPath(const ScenePath& path, const SceneItem& item, const std::string& layer, const std::string& lineType,
             const std::string& owner, std::string& out, std::int64_t& handle);
// A text value as DXF writes it: ⌀, ± and ° as %%c, %%p and %%d, control
// characters in caret form, other non-ASCII characters as \U+XXXX.
std::string dxfString(std::string_view text);

// Relative luminance, 0.2126 R + 0.7152 G + 0.0722 B, channels 0 to 1.
double luminance(gfx::Color colour);

}  // namespace SceneRenderer

}  // namespace morvo
