// The command table, and the commands that start a document, sketch on a
// datum plane and turn sketches into solids.
#include <algorithm>
#include <cmath>
#include <set>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/script/ScriptFileCommands.h"
#include "model/script/ScriptMakingCommands.h"
#include "model/script/ScriptRunner.h"
#include "model/script/ScriptSolidCommands.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/LengthText.h"
#include "platform/text/NumberText.h"

namespace morvo::ScriptRunner {

namespace {

using Answer = std::optional<std::string>;

// Infinity and not-a-number read as numbers, but no command can draw or build
// with them.
void requireFinite(const Words& words, const std::vector<double>& values, std::string_view command) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!std::isfinite(values[i])) throw Message{std::string(command) + ": " + words[i] + " is not a number"};
    }
}

std::vector<double> finiteNumbers(const Words& words, std::size_t count, std::string_view command) {
    auto values = numbers(words, count, command);
    requireFinite(words, values, command);
    return values;
}

// The operation of a solid feature, chosen by the last "cut" or "join" word;
// none keeps the default (join with a body, a new body without).
enum class Operation { newBody = 0, join = 1, cut = 2 };

// The boolean a solid command uses: the last "cut" or "join" word, else
// join onto a body that exists and a new body without one.
MKBooleanOp booleanFor(const Document& document, std::optional<Operation> operation) {
    if (!operation) operation = document.shape() ? Operation::join : Operation::newBody;
    return static_cast<MKBooleanOp>(static_cast<int>(*operation));
}

// The sketch the drawing commands draw into: the one the controller holds.
// The controller's empty start sketch belongs to no part, and what was drawn
// into it would be lost, so only a sketch of the part is drawn into.
Sketch& drawingSketch(Document& document) {
    const auto& sketch = document.controller().sketch.get();
    const auto& ofPart = document.part().sketches.get();
    if (!sketch || std::find(ofPart.begin(), ofPart.end(), sketch) == ofPart.end())
        throw Message{"No sketch to draw in — start one with sketch xy, xz or yz"};
    return *sketch;
}

void solveHeldSketch(Document& document) {
    if (const auto& sketch = document.controller().sketch.get()) sketch->solve();
}

// A whole number as such, anything else with up to three decimals.
std::string trimmedNumberText(double value) {
    if (std::fabs(value - std::round(value)) < 5e-5) return cformat("%.0f", value);
    std::string text = cformat("%.3f", value);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

Answer cmdPart(Document* document, const Words&) {
    needDocument(document, "part");
    document->newDocument();
    return std::nullopt;
}

Answer cmdPlan(Document* document, const Words&) { failNotBuilt("plan"); }

Answer cmdSketch(Document* document, const Words& words) {
    if (words.empty() || (words[0] != "xy" && words[0] != "xz" && words[0] != "yz"))
        throw Message{"sketch needs a plane: xy, xz or yz"};
    double offset = finite(optionalNumber(words, 1, 0), words, 1);
    needDocument(document, "sketch");
    auto base = SketchPlane::baseNamed(words[0]);
    document->messages.errorMessage.set(std::nullopt);
    if (!document->addSketch(SketchPlane::datum(*base, offset)))
        throw Message{document->messages.errorMessage->value_or("")};
    return std::nullopt;
}

Answer cmdLine(Document* document, const Words& words) {
    auto values = finiteNumbers(words, 4, "line");
    needDocument(document, "line");
    Sketch& sketch = drawingSketch(*document);
    std::int64_t start = sketch.addPoint(values[0], values[1]);
    sketch.addLine(start, sketch.addPoint(values[2], values[3]));
    return std::nullopt;
}

Answer cmdPolyline(Document* document, const Words& words) {
    if (words.size() < 4 || words.size() % 2 != 0) throw Message{"polyline needs at least two points, as x y pairs"};
    auto values = finiteNumbers(words, words.size(), "polyline");
    needDocument(document, "polyline");
    Sketch& sketch = drawingSketch(*document);
    std::optional<std::int64_t> previous;
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        std::int64_t point = sketch.addPoint(values[i], values[i + 1]);
        if (previous) sketch.addLine(*previous, point);
        previous = point;
    }
    return std::nullopt;
}

Answer cmdRect(Document* document, const Words& words) {
    auto values = finiteNumbers(words, 4, "rect");
    needDocument(document, "rect");
    drawingSketch(*document).addRectangle({values[0], values[1]}, {values[2], values[3]});
    return std::nullopt;
}

Answer cmdCircle(Document* document, const Words& words) {
    auto values = numbers(words, 3, "circle");
    if (!(values[2] > 0)) throw Message{"circle needs a radius above zero"};
    requireFinite(words, values, "circle");
    needDocument(document, "circle");
    Sketch& sketch = drawingSketch(*document);
    sketch.addCircle(sketch.addPoint(values[0], values[1]), values[2]);
    return std::nullopt;
}

Answer cmdPresspull(Document* document, const Words&) {
    needDocument(document, "presspull");
    document->messages.errorMessage.set(std::nullopt);
    // The sketch band's Extrude button.
    document->pressPull();
    if (const auto& error = document->messages.errorMessage.get()) throw Message{"presspull: " + *error};
    const auto& features = document->part().features.get();
    const auto extrudes = std::count_if(features.begin(), features.end(),
                                        [](const Feature& f) { return f.kind == Feature::Kind::extrude; });
    std::string answer = "pressed · " + std::to_string(extrudes) + " extrude" + (extrudes == 1 ? "" : "s") +
                         " · mode " + std::string(storedName(document->mode())) + " · " +
                         (document->shape() ? cformat("%.1f mm³", MKKernel::volumeOf(document->shape())) : "no solid");
    // The value the press leaves in hand, as the grip shows it.
    const auto& active = document->selection.activeParameter.get();
    if (!active) return answer + " · no grip";
    return answer + " · grip " + active->label + " " + trimmedNumberText(active->value);
}

Answer cmdExtrude(Document* document, const Words& words) {
    double depth = finite(requiredNumber(words, 0, "extrude needs a depth"), words, 0);
    std::optional<Operation> operation;
    bool through = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "cut")
            operation = Operation::cut;
        else if (words[i] == "join")
            operation = Operation::join;
        else if (words[i] == "through")
            through = true;
        else
            throw Message{"extrude: " + words[i] + " is not cut, join or through"};
    }
    needDocument(document, "extrude");
    solveHeldSketch(*document);
    document->messages.errorMessage.set(std::nullopt);
    document->addExtrude(depth, booleanFor(*document, operation), false,
                         through ? Feature::EndCondition::throughAll : Feature::EndCondition::blind);
    if (const auto& error = document->messages.errorMessage.get()) throw Message{*error};
    if (!document->shape()) throw Message{"extrude built nothing"};
    return "extruded: " + std::to_string(document->shape()->faceCount()) + " faces";
}

Answer cmdRevolve(Document* document, const Words& words) {
    double angle = 360;
    bool aboutV = true;
    std::optional<Operation> operation;
    for (const std::string& word : words) {
        if (word == "u")
            aboutV = false;
        else if (word == "v")
            aboutV = true;
        else if (word == "cut")
            operation = Operation::cut;
        else if (word == "join")
            operation = Operation::join;
        else if (auto value = readNumber(word); value && *value > 0 && *value <= 360)
            angle = *value;
        else
            throw Message{"revolve: " + word + " is not an angle (0–360], u, v, cut or join"};
    }
    needDocument(document, "revolve");
    solveHeldSketch(*document);
    document->messages.errorMessage.set(std::nullopt);
    document->addRevolve(booleanFor(*document, operation), aboutV, angle);
    if (const auto& error = document->messages.errorMessage.get()) throw Message{"revolve: " + *error};
    if (!document->shape()) throw Message{"revolve built nothing"};
    return "revolved " + trimmedNumberText(angle) + "°: " + std::to_string(document->shape()->faceCount()) + " faces";
}

Answer cmdLoft(Document* document, const Words& words) {
    bool ruled = true;
    std::optional<Operation> operation;
    for (const std::string& word : words) {
        if (word == "smooth")
            ruled = false;
        else if (word == "ruled")
            ruled = true;
        else if (word == "cut")
            operation = Operation::cut;
        else if (word == "join")
            operation = Operation::join;
        else
            throw Message{"loft: " + word + " is not smooth, ruled, cut or join"};
    }
    needDocument(document, "loft");
    // Every sketch some feature already consumed.
    std::set<std::int64_t> used;
    for (const Feature& feature : document->part().features.get()) {
        if (feature.kind == Feature::Kind::sketch) continue;
        if (feature.sketchId) used.insert(*feature.sketchId);
        if (feature.secondSketchId) used.insert(*feature.secondSketchId);
        used.insert(feature.loftSectionIds.begin(), feature.loftSectionIds.end());
    }
    std::vector<std::shared_ptr<Sketch>> sections;
    for (const auto& sketch : document->activeFeatureSketches()) {
        if (!used.count(sketch->id)) sections.push_back(sketch);
    }
    if (sections.size() < 2)
        throw Message{"loft needs two or more sketches no feature has used — got " + std::to_string(sections.size())};
    for (const auto& sketch : sections) sketch->solve();
    document->exitSketch();
    document->messages.errorMessage.set(std::nullopt);
    std::vector<int> between;
    for (std::size_t i = 1; i + 1 < sections.size(); ++i) between.push_back(static_cast<int>(sections[i]->id));
    document->addLoft(static_cast<int>(sections.front()->id), static_cast<int>(sections.back()->id),
                      booleanFor(*document, operation), between, ruled);
    if (const auto& error = document->messages.errorMessage.get()) throw Message{"loft: " + *error};
    if (!document->shape()) throw Message{"loft built nothing"};
    return "lofted " + std::to_string(sections.size()) + " sections" + (ruled ? "" : ", smooth") + ": " +
           std::to_string(document->shape()->faceCount()) + " faces";
}

// Lays the standard view set out unless the sheet holds it, then lists the
// sheet's views as the projection cache gives them now.
Answer cmdDrawing(Document* document, const Words& words) {
    Document& doc = needDocument(document, "drawing");
    if (!doc.shape()) throw Message{"drawing: no solid to draw"};
    if (!words.empty() && words[0] == "auto") failNotBuilt("drawing auto");
    if (!doc.hasStandardViewSet()) doc.addStandardViewSet();
    const auto views = doc.projectedViews();
    const auto& set = doc.sheets.sheetSet.get();
    const auto sheet = set ? set->activeSheet() : std::nullopt;
    std::string answer = "sheet " + (sheet ? shortName(sheet->size) : std::string("?")) + " \u00B7 " +
                         std::to_string(views.size()) + " views";
    for (const auto& view : views)
        answer += "\n  view " + std::to_string(view.view.id) + " " + writeCompactJson(view.view.kind.toJson()) +
                  " centre " + cformat("(%.2f, %.2f)", view.view.centre.x, view.view.centre.y);
    return answer;
}

Answer cmdHelp(Document*, const Words&) { return helpText(); }

}  // namespace

const std::array<Command, kCommandCount>& commands() {
    // Rows without a handler belong to command families a script cannot run;
    // they fail with the not-available sentence.
    static const std::array<Command, kCommandCount> table{
        Command{"part", "part — a new part document", cmdPart},                                      // 1
        Command{"plan", "plan — a new floor plan", cmdPlan},                                         // 2
        Command{"sketch", "sketch xy|xz|yz [offset] — start a sketch on a datum plane", cmdSketch},  // 3
        Command{"line", "line x1 y1 x2 y2 — a sketch line", cmdLine},                                // 4
        Command{"polyline",
                "polyline x1 y1 x2 y2 … — sketch lines joined end to end through the points, so a channel or a sweep "
                "can follow them as one run",
                cmdPolyline},                                                                // 5
        Command{"rect", "rect x1 y1 x2 y2 — a sketch rectangle from two corners", cmdRect},  // 6
        Command{"circle", "circle x y r — a sketch circle", cmdCircle},                      // 7
        Command{"presspull",
                "presspull — the sketch band's Extrude button: leave the sketch and extrude it 10, the cap's grip "
                "handed over",
                cmdPresspull},  // 8
        Command{"extrude",
                "extrude depth [cut|join] [through] — the sketch into a solid, along its normal; a cut reaches into "
                "the body with a negative depth",
                cmdExtrude},  // 9
        Command{"revolve",
                "revolve [angle] [u|v] [cut|join] — the sketch spun about its V axis (u: its U axis) through the "
                "sketch origin, 360 unless given",
                cmdRevolve},  // 10
        Command{"loft",
                "loft [smooth] [cut|join] — one skin through every sketch no feature has used yet, in the order they "
                "were made; ruled (straight between sections) unless smooth",
                cmdLoft},                                                                     // 11
        Command{"wall", "wall x1 y1 x2 y2 [thickness] — a plan wall, millimetres", nullptr},  // 12
        Command{"door", "door x y width — a door in the wall at x y", nullptr},               // 13
        Command{"window", "window x y width — a window in the wall at x y", nullptr},         // 14
        Command{"open", "open path — read a .morvo file (a v1 file migrates)", cmdOpen},      // 15
        Command{"survey", "survey path — draw a .tillosurvey or a RoomPlan .usdz room scan as the plan",
                nullptr},  // 16
        Command{"terrain", "terrain path — open a Brenno .brennoterrain as a new part: one surface, four walls, a base",
                nullptr},  // 17
        Command{"load",
                "load base64 — read a .morvo file's contents given inline (a sandboxed app cannot read outside its "
                "container)",
                cmdLoad},  // 18
        Command{"issues",
                "issues — every check the plan fails or warns on, with its citation, and the site in numbers (parking, "
                "runoff, earthworks)",
                nullptr},  // 19
        Command{"save",
                "save path — write the document; a .morvodoc gets its thumbnail, as Save in the app does. A plain name "
                "lands in File ▸ Script Output Folder",
                cmdSave},  // 20
        Command{"draft",
                "draft name… — keep the document as a draft with that name: on Home's Drafts, named, not Untitled",
                cmdDraft},  // 21
        Command{"plot",
                "plot [gcode | send [host=… kind=… key=… start] | path] [tile] [scale=<n>] [turn=upright|quarter] "
                "[pens=2] [preset=<id>] — the sheet drawn by a pen on a 3D printer: what it takes, the program, or the "
                "program written to path",
                nullptr},  // 22
        Command{"export",
                "export step|stl|3mf|dxf|pdf|png|gcode path — 3mf a body per object, in its colour; gcode through the "
                "grbl post, or gcode:<post id>",
                cmdExport},  // 23
        Command{"shell",
                "shell thickness [face…|top bottom front back left right] — hollow the solid to that wall, the faces "
                "named left open (none: closed inside)",
                solid::shell},  // 24
        Command{"taper",
                "taper degrees face…|front back left right [at z] — draft the faces off vertical, pivoting at z "
                "(default the bottom)",
                solid::taper},  // 25
        Command{"setup",
                "setup [margin=mm | margin=x,y,z] [origin=top|centre|bottom] [material=aluminium|…] — the stock: the "
                "part's box grown by the margin (top margin last), where zero is",
                making::setup},  // 26
        Command{
            "surface",
            "surface rough|finish tool [stepover=× diameter] [stepdown=mm] [leave=mm] [cross] [faces=name,…|top,…] — a "
            "3D operation over the whole part: a z-level rough leaving stock, or a raster finish riding the surface",
            making::surface},                                                                   // 27
        Command{"measure", "measure — the solid's volume and extent", solid::measure},  // 28
        Command{"faces",
                "faces — every flat face: name, area, normal, centre, and how deep 'through' reaches once there is a "
                "CAM setup",
                solid::faces},  // 29
        Command{"channel",
                "channel width depth | channel cradle ⌀ [depth] | channel snap ⌀ [grip] — then optionally `bend r`: "
                "cut the sketch's path as a square groove, a U a cable lies in, or a snap-in keyhole it clips into, "
                "the path's corners rounded to r",
                solid::channel},  // 30
        Command{"strength",
                "strength [newtons] [x|y|z] [up|side|end] [material] — the weakest cross-section down an axis, the "
                "stress it carries and the safety factor; held at the low end, loaded at the high one",
                solid::strength},  // 31
        Command{"splitbed",
                "splitbed [x y z] — cut the part into pieces that fit the bed (the printer's, or the one given), "
                "dowelled at every seam and drawn apart",
                making::splitbed},                                                                                       // 32
        Command{"bodies", "bodies — the part's bodies: number, name, volume, shown or hidden", solid::bodies},  // 33
        Command{"hidebody", "hidebody n — leave body n (from `bodies`) out of the viewport; `showbody` puts it back",
                solid::hidebody},                                                                   // 34
        Command{"showbody", "showbody n|all — show body n again, or every body", solid::showbody},  // 35
        Command{"namebody", "namebody n name… — name body n", solid::namebody},                     // 36
        Command{"colour",
                "colour name|#rrggbb|none face|x y z — paint the body a face is on (or the face nearest the point), "
                "for the screen and the 3MF",
                solid::colour},  // 37
        Command{"hinge",
                "hinge [length] [leaf] [thickness] [knuckles] — a print-in-place hinge in a new part, the printer's "
                "loose fit round everything that turns",
                making::hinge},  // 38
        Command{"pocket",
                "pocket nut M3|magnet 6x3 face|x y z — a captive pocket round an upright hole or under a level face, "
                "and the pause to drop the part in before the layer that seals it",
                making::pocket},  // 39
        Command{"colourchange",
                "colourchange height colour | colourchange clear — a filament change: everything over the height "
                "(above the bed) in the colour, for a printer with one extruder; clear takes every change out",
                making::colourchange},  // 40
        Command{"pauses",
                "pauses [layer] — every stop in the print: each pocket's pause and filament change, at the layer it "
                "comes before",
                making::pauses},  // 41
        Command{
            "thread",
            "thread [pitch] [clearance] [face] — an ISO thread cut into a round face: a rod's outside, a hole's "
            "inside; with no face, the first round one, named in the output; pitch 0 or left off is the ISO coarse one",
            making::thread},  // 42
        Command{"snapfit",
                "snapfit [arm] [hook] [width] [material] — a cantilever snap-fit hook, its arm sized so the bend stays "
                "within the material's strain; drawn lying down to print that way",
                making::snapfit},  // 43
        Command{
            "fitcoupon",
            "fitcoupon [peg ⌀] — a strip of six holes 0.1 to 0.6 a side over the peg, labelled, and the peg beside it",
            making::fitcoupon},  // 44
        Command{"slicer",
                "slicer [write] — the slicers on this computer; write puts the part where Send to Slicer would, as a 3MF, "
                "without opening anything",
                making::slicer},  // 45
        Command{"mouseears",
                "mouseears [diameter] [thickness] [angle] — a thin disc joined on each corner the part stands on that "
                "is sharper than the angle (100° unless given), against warping",
                making::mouseears},  // 46
        Command{"bridge",
                "bridge [on|off] [layer] — the last counterbored hole's step bridged for printing where it opens "
                "downward, on the printer's layer (or the one given)",
                making::bridge},  // 47
        Command{"teardrop",
                "teardrop [on|off] — the last hole made a teardrop, so lying on its side it prints without support, or "
                "round again",
                making::teardrop},  // 48
        Command{"orient",
                "orient [apply] — the six ways the part can lie square, best first: least over air, then most on the "
                "bed, then lowest; apply lays it the best way, as a Move Body",
                making::orient},  // 49
        Command{"bedchamfer",
                "bedchamfer [size] — chamfer the edge the part stands on, 0.4 unless given: elephant's foot, taken off "
                "before it is printed",
                making::bedchamfer},  // 50
        Command{"printsim",
                "printsim [layer] [infill] [angle] [layers] — the part run through a printer on paper: layers, time, "
                "filament, what holds it to the bed, and every area past the printer's reach; angle is how far a wall "
                "may lean unsupported, 45 by default, 0 for anything past the layer below; `layers` lists every layer "
                "with an overhang or a thin wall",
                making::printsim},  // 51
        Command{"dome",
                "dome height [radius] [face] — a spherical cap on a flat face: a height above zero raises it out of "
                "the part, below sinks it in. radius 0 (or left off) fits the largest circle the face takes; with no "
                "face it takes the biggest one pointing up, and says which",
                solid::dome},  // 52
        Command{"edges",
                "edges [match] — every edge: name, length, centre, and whether it is a line, an arc or a closed "
                "circle; [match] keeps only the names containing it",
                solid::edges},  // 53
        Command{"fillet",
                "fillet radius [name…|top bottom vertical sharp] — round the named edges (names from `edges`; #id "
                "works too), a group of them — top, bottom, vertical, sharp (not the near-flat seams between a curve's "
                "segments), combined as all of — or every edge when none are named. Tangent neighbours come along, as "
                "they do from the ribbon",
                solid::fillet},  // 54
        Command{"chamfer",
                "chamfer distance [name…] — bevel the named edges (names from `edges`; #id works too), or every edge "
                "when none are named",
                solid::chamfer},  // 55
        Command{
            "drawing",
            "drawing [auto] — a standard set on the sheet (Front, Top, Right, isometric); auto dimensions every view",
            cmdDrawing},  // 56
        Command{"deleteview", "deleteview id — a view off the sheet, and what was projected from it", nullptr},  // 57
        Command{"cam", "cam — the job: every operation with its time and tool, or why it could not compute",
                making::cam},  // 58
        Command{"simulate", "simulate — run the job against the part: gouges, rapids through stock, what is left",
                making::simulate},  // 59
        Command{"recents", "recents — the start screen's recent documents: what is stored, and what still resolves",
                cmdRecents},  // 60
        Command{"text",
                "text face height depth engrave|emboss|inlay[:colour] words… — lettering centred on a flat face, "
                "timed: the ghost's cost per pointer move and the build; an inlay fills its cut with the letters as "
                "bodies of their own in the colour (black by default)",
                nullptr},  // 61
        Command{"lattice",
                "lattice face pitch|auto diameter|auto [dimples|lattice|perforated|honeycomb] [margin] [depth] — a hex "
                "field of balls, holes or cells on a flat face, timed; auto sizes from the wall",
                nullptr},  // 62
        Command{"edges",
                "edges [iso|top|front|right|bottom|back|left] — every edge of the sheet's typed projection of the "
                "model in that direction: kind, class, hidden, sweep, source name, facing; for reading what the kernel "
                "hands the sheet",
                solid::projectionEdges},  // 63
        Command{"render",
                "render name [iso|top|front|right|bottom] — a picture of the model, framed, as name.png in the app's "
                "temp directory for pull-renders.sh",
                cmdRender},  // 64
        Command{"printcheck",
                "printcheck [overhang°] [wall] — overhangs past the angle and walls under the thickness, by face",
                solid::printcheck},  // 65
        Command{"artwork", "artwork face height depth engrave|emboss path — an SVG's outlines centred on a flat face",
                nullptr},  // 66
        Command{"gear",
                "gear module teeth thickness [bore] [pressure] — a spur gear on XY, joined when there is a body",
                nullptr},  // 67
        Command{"enclosure",
                "enclosure box|lid L W H [wall] [floor] [boss] [fastener] — a box from its inside, bosses tapped for "
                "the fastener, or the matching lid",
                nullptr},  // 68
        Command{"gridfinity",
                "gridfinity cellsX cellsY units [wall] [floor] [magnets] — a Gridfinity bin: 42 mm cells, 7 mm units, "
                "a foot under each cell, a stacking lip",
                nullptr},  // 69
        Command{"rib",
                "rib thickness [flip] — the sketch's open run of lines, run in its plane to the body and thickened",
                solid::rib},  // 70
        Command{"mirror",
                "mirror x|y|z [offset] [copy] — the body reflected in the plane square to that axis at the offset, "
                "joined to itself unless copy",
                solid::mirror},  // 71
        Command{"split",
                "split x|y|z offset [+|-|both] — the body cut by the plane square to that axis at the offset, keeping "
                "that side or both",
                solid::split},  // 72
        Command{"sample", "sample bracket — the built-in sample part, for timing the things the proofs time",
                cmdSample},                                                                             // 73
        Command{"tree", "tree — every feature, and every sketch with its entity counts", solid::tree},  // 74
        Command{"help", "help — this list", cmdHelp},                                                   // 75
    };
    return table;
}

}  // namespace morvo::ScriptRunner
