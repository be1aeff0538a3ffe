#pragma once
// The rows that edit the solid (shell, taper, dome, fillet, chamfer, rib,
// mirror, split, channel) and the rows that read the part back (measure,
// faces, edges, bodies, colour, strength, printcheck, tree), for the command
// table, plus the interfaces other workspaces install for them.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/MKTypes.h"
#include "model/script/ScriptRunner.h"

namespace morvo {
struct MKTypedProjection;
}

namespace morvo::ScriptRunner {

using SolidAnswer = std::optional<std::string>;

// A whole number in decimal: an optional "+" or "-" sign, then digits only;
// none for anything else or a number too large to hold.
std::optional<std::int64_t> wholeNumber(std::string_view word);

namespace solid {
SolidAnswer shell(Document* document, const Words& words);
SolidAnswer taper(Document* document, const Words& words);
SolidAnswer measure(Document* document, const Words& words);
SolidAnswer faces(Document* document, const Words& words);
SolidAnswer channel(Document* document, const Words& words);
SolidAnswer strength(Document* document, const Words& words);
SolidAnswer bodies(Document* document, const Words& words);
SolidAnswer hidebody(Document* document, const Words& words);
SolidAnswer showbody(Document* document, const Words& words);
SolidAnswer namebody(Document* document, const Words& words);
SolidAnswer colour(Document* document, const Words& words);
SolidAnswer dome(Document* document, const Words& words);
SolidAnswer edges(Document* document, const Words& words);
SolidAnswer fillet(Document* document, const Words& words);
SolidAnswer chamfer(Document* document, const Words& words);
// The sheet's typed projection; no script line reaches it, because the
// lookup stops at the earlier row of the same name.
SolidAnswer projectionEdges(Document* document, const Words& words);
SolidAnswer printcheck(Document* document, const Words& words);
SolidAnswer rib(Document* document, const Words& words);
SolidAnswer mirror(Document* document, const Words& words);
SolidAnswer split(Document* document, const Words& words);
SolidAnswer tree(Document* document, const Words& words);
}  // namespace solid

// ---- interfaces installed by other workspaces; each may stay empty

// The plane a drawing view looks onto, for "front", "back", "left", "right",
// "top", "bottom" or "isometric": the drawing sheets' named view planes
// unless another source is installed.
using ViewPlaneOf = std::function<std::optional<MKPlane>(std::string_view direction)>;
void setViewPlaneOf(ViewPlaneOf planeOf);
// The projection rows with the plane source handed in; an empty source
// answers with the not-available sentence.
SolidAnswer projectionEdges(Document* document, const Words& words, const ViewPlaneOf& planeOf);
// One line per projected edge, joined with line feeds.
std::string projectionEdgeLines(const MKTypedProjection& projection);

}  // namespace morvo::ScriptRunner
