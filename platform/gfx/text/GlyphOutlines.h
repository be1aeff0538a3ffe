#pragma once
// Glyph outlines of a text for modelling lettering: the model stores fonts by
// PostScript name, and this table says which of the process's own faces
// stands for each. The text is shaped as one line (runs that the face lacks
// take a fallback face of the private set) and every glyph's outline comes
// back as a path at size 100, y up, placed by the shaping. Safe to call from
// any thread.

#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/geom/Path.h"
#include "platform/gfx/text/Fonts.h"

namespace morvo::gfx {

inline constexpr const char* kDefaultPostScriptName = "Helvetica-Bold";

// One face of the private font set, by family and weight, from its file.
struct PostScriptFace {
    std::string family;
    FontWeight weight = FontWeight::regular;
    std::string file;
};

struct PostScriptEntry {
    std::string name;
    PostScriptFace face;
};

// Every stored name this build knows, with the face that stands for it.
const std::vector<PostScriptEntry>& postScriptFaceTable();
// Whether the name is in the table; a name that is not opens the default.
bool isKnownPostScriptName(std::string_view name);
// The face for a stored name; the default's for a name not in the table.
const PostScriptFace& postScriptFace(std::string_view name);

struct PlacedGlyph {
    Path outline;    // in points at size 100, y up, about the glyph's origin
    Point position;  // the glyph's origin on the line, y up
};

struct GlyphLine {
    std::vector<PlacedGlyph> glyphs;  // in line order; blank glyphs left out
    double capHeight = 0;             // of the named face at size 100
};

// The text shaped in the face of the name at size 100.
GlyphLine glyphOutlines(const std::string& text, std::string_view postScriptName);

}  // namespace morvo::gfx
