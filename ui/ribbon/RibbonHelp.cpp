#include "ui/ribbon/RibbonHelp.h"

#include "platform/ui/core/KeyNames.h"

namespace morvo {

namespace {

struct GlossaryRow {
    const char* title;
    const char* does;
    const char* extra;  // nullptr: none
};

struct DetailRow {
    const char* title;
    const char* needs;  // nullptr: none
    const char* then;
};

constexpr const char* kWall = "a wall to click";

// One row per ribbon title, in the order the ribbons meet them: modelling,
// generators, view, sketching, CAM, drawing sheets, plan, electrical, board,
// printing.
const GlossaryRow kGlossary[] = {
    {"Extrude", "pull the sketch into a solid, or push/pull a face", "E"},
    {"Revolve", "turn the sketch about an axis into a solid", nullptr},
    {"Loft", "skin a solid between two or more sketches", nullptr},
    {"Sweep", "run a profile sketch along a path sketch", nullptr},
    {"Shaft", "a stepped shaft from a list of diameters and lengths", nullptr},
    {"Generate",
     "a part from a few numbers — a shaft, a spacer, a spur gear, an enclosure with its lid, a Gridfinity bin, or clips, "
     "a hook and a fit coupon for the Skådis pegboard",
     nullptr},
    {"Hole", "drill a fastener-sized hole at each sketch point", nullptr},
    {"Fillet", "round the selected edges", nullptr},
    {"Chamfer", "bevel the selected edges", nullptr},
    {"Shell", "hollow the body, removing the selected faces", nullptr},
    {"Draft", "tilt the selected faces by an angle for moulding", nullptr},
    {"Move Body", "pick a body and drag it on the grid, as a feature", nullptr},
    {"Mirror Body", "reflect the body in a plane and join it to itself — half a symmetric part becomes the whole", nullptr},
    {"Rib", "a thin wall from a sketched line out to the body, to stiffen it", nullptr},
    {"Channel", "a groove cut along a sketched line, at the width and depth you give", nullptr},
    {"Cable Clip Coupon", "a strip of cable clips in stepped widths — print it and keep the one that grips", nullptr},
    {"Snap-Fit Hook", "a cantilever hook for the Skådis pegboard, sized to snap in and hold", nullptr},
    {"Fit Coupon", "pegs and holes at stepped clearances — print it to learn your printer's fits", nullptr},
    {"Box with Lid", "an enclosure from its inside size, with a lid that fits it", nullptr},
    {"Cable Clip", "a clip for the Skådis pegboard that holds a cable of the diameter you give", nullptr},
    {"Knob", "a knurled knob for a round or D-shaft, with a grub-screw hole", nullptr},
    {"Print-in-Place Hinge", "a hinge that prints assembled, its clearance built in", nullptr},
    {"Gridfinity Baseplate", "a Gridfinity baseplate of as many cells as you ask", nullptr},
    {"Artwork", "engrave or emboss an SVG's outlines on a face, like text", nullptr},
    {"Print Check", "light the faces a printer will struggle with — overhangs past 45° red, walls under 0.8 orange",
     nullptr},
    {"Split Body", "cut the body with a plane; keep one side, or both as two lumps", nullptr},
    {"Separate", "give each lump of one extrude its own height", nullptr},
    {"Pattern", "repeat a feature or sketch geometry in a row or a ring", nullptr},
    {"Lattice",
     "a hex field on a face — dimples, a Mac Pro-style lattice, a perforated panel, or a honeycomb of pockets", nullptr},
    {"Mirror", "reflect the selection about a line", nullptr},
    {"Variables", "named numbers that dimensions and features can use", nullptr},
    {"Vary", "a fillet whose radius runs from a start to an end along the selected edges", nullptr},
    {"Material", "what the part is made of, for mass and drawings", nullptr},
    {"Measure",
     "the part's overall size from every side, and the lengths, diameters and gaps of whatever is picked, on the "
     "model; on a plan, two points for a distance",
     "I"},
    {"Set Distance", "move a face so two faces sit a stated distance apart", nullptr},
    {"Section", "cut the view open along a plane, without cutting the part", nullptr},
    {"History", "roll the model back to an earlier feature", nullptr},
    {"Samples", "open an example part", nullptr},
    {"New", "a new sketch on a datum plane or a face", nullptr},
    {"Export", "STEP, STL, DXF or PDF of the model", nullptr},
    {"Camera", "standard views and framing", nullptr},
    {"Units", "what this part is read and typed in — millimetres, inches, feet and inches — saved with the part",
     nullptr},
    {"Style", "how the model is drawn — shaded, shaded with edges, or wireframe", nullptr},
    {"Split", "cut a wall in two where you click — openings keep their place", nullptr},
    {"Duplicate", "a copy of the selection beside it, ready to move", nullptr},
    {"Select", "pick, box-select and drag geometry", "S"},
    {"Line", "chain straight lines point to point", "L"},
    {"Rectangle", "a rectangle from two corners", "R"},
    {"Circle", "a circle from its centre and a point on the rim", "C"},
    {"Ellipse", "an ellipse from its centre and two axes", "O"},
    {"Arc", "an arc from centre, start and end", "A"},
    {"Point", "a free point, for holes and construction", "P"},
    {"Polygon", "a regular polygon from centre and a corner", "G"},
    {"Slot", "a slot from the centres of its ends and a width", "U"},
    {"Spline", "a smooth curve through the points you click", "N"},
    {"Constrain", "relationships the solver keeps true", nullptr},
    {"Dimension", "a driving measurement on the geometry", "D"},
    {"Modify", "offset, join, divide, fillet or chamfer sketch geometry", nullptr},
    {"Snap", "what the cursor catches — grid, polar, each object snap; hold ⌥ for the opposite", nullptr},
    {"Trim", "cut away the piece of a line you click", "T"},
    {"Project", "bring model edges into the sketch as construction lines", nullptr},
    {"Mirror mode", "everything drawn from now on is reflected about the selected line", nullptr},
    {"Repeat mode", "everything drawn from now on is repeated in a row or a ring", nullptr},
    {"Polar", "lines lean to round angles from the last point — polar tracking on or off", nullptr},
    {"Text", "a word in the sketch, embossed or engraved on extrude", "X"},
    {"Cut", "extrude the sketch as a cut through the body", nullptr},
    {"Fill", "fill the sketch's regions with material or hatch", nullptr},
    {"Offset", "a parallel copy of the selected lines at a distance", nullptr},
    {"Square Up", "level or plumb every wall that is within 4° of square", nullptr},
    {"Setup", "the stock around the part and where the machine's zero is", nullptr},
    {"Tools", "the tool library — endmills, drills, feeds and speeds", nullptr},
    {"Cut Profile",
     "the selected flat face's outline as DXF or SVG, kerf-compensated; or a cut sheet of every selected face", nullptr},
    {"Face", "a raster over the selected flat face, from the stock's top down to it", nullptr},
    {"Contour", "the tool round the selected face's outline, down to a depth", nullptr},
    {"Pocket", "clear everything the selected floor bounds, from the stock's top down", nullptr},
    {"Drill", "every Hole feature as a drill cycle, each to its own size — or one size, tapped, or bored", nullptr},
    {"Edge Chamfer", "a chamfer along the selected face's edges with a chamfer tool", nullptr},
    {"Manual NC", "a comment, a stop, a dwell or a raw block in the program, where it sits in the tree", nullptr},
    {"Simulate", "the stock with every operation's cuts taken out; again for the part", nullptr},
    {"Post", "G-code for your machine — GRBL, LinuxCNC, or a post you edited", nullptr},
    {"Sheets", "the drawing's sheets — pick one, add one, remove one, and set its paper", nullptr},
    {"Auto", "dimension the selected views at once — the front views when none is selected", nullptr},
    {"Chain", "dimensions end to end along an edge", nullptr},
    {"Baseline", "dimensions that all run from one datum point", nullptr},
    {"Centre", "centre marks and centre lines on the views' holes and axes", nullptr},
    {"Balloons", "number the parts in a view to match the parts list", nullptr},
    {"Parts List", "a table of the parts with their quantities and materials", nullptr},
    {"Hole Table", "a table of a view's holes — each hole's position and size from one origin", nullptr},
    {"Note", "a leader note pointing at a feature", nullptr},
    {"Title Block", "select the sheet's title block to fill in its fields", nullptr},
    {"Standard Set", "front, top, right and isometric views at the largest scale that fits the sheet", nullptr},
    {"Add View", "one view of the part, from the direction you pick", nullptr},
    {"Detail", "an enlarged view of what lies inside a circle", nullptr},
    {"Smart", "a dimension from what you click — a line's length, a circle's diameter, two points' distance", nullptr},
    {"Horizontal", "a horizontal distance between two points or edges", nullptr},
    {"Vertical", "a vertical distance between two points or edges", nullptr},
    {"Aligned", "a distance measured along the line between two points", nullptr},
    {"Diameter", "the diameter of a circle or a round edge", nullptr},
    {"Radius", "the radius of an arc or a rounded edge", nullptr},
    {"Angle", "the angle between two lines", nullptr},
    {"GD&T", "a feature control frame — the tolerance of form, orientation or position", nullptr},
    {"Datum", "a datum feature symbol that tolerance frames refer to", nullptr},
    {"Balloon", "an item number pointing at one part", nullptr},
    {"Ordinate", "distances from one zero point, read along an axis", nullptr},
    {"Polyline", "a chain of straight drafting lines on the sheet", nullptr},
    {"Plan View", "the storey's plan on the sheet, at 1:50", nullptr},
    {"Notes", "general notes on the sheet", nullptr},
    {"Table", "a hole table, a parts list, a free table or a revision row", nullptr},
    {"Clear", "remove every dimension from the view", nullptr},
    {"Ext Dims", "overall extent dimensions of the view", nullptr},
    {"Room Dims", "dimension each room's clear size", nullptr},
    {"Scale Bar", "a graphic scale on the sheet", nullptr},
    {"North", "a north arrow on the plan sheet", nullptr},
    {"Pin", "keep a dimension where you put it through re-layout", nullptr},
    {"DXF", "the current sheet as DXF, for other CAD and the laser", nullptr},
    {"PDF", "every sheet as one PDF, ready to print or send", nullptr},
    {"Plot", "draw the sheet with a pen plotter", nullptr},
    {"3D", "rough or finish the whole part in 3D", nullptr},
    {"Stamp", "the title block and revision stamp", nullptr},
    {"Wipeout", "a blank that hides what is under it", nullptr},
    {"Hatch", "hatch a closed region with a material's pattern", nullptr},
    {"Cloud", "a revision cloud round a change", nullptr},
    {"Keynote", "a numbered note keyed to a legend", nullptr},
    {"Underlay", "an image of an old plan or a scan under the drawing, to trace over", nullptr},
    {"Wall", "draw walls, corner to corner", nullptr},
    {"Stretch", "move the wall ends inside a window — the walls across its edge stretch to follow", nullptr},
    {"Arc Wall", "a curved wall through three points", nullptr},
    {"Door", "a door in a wall, at catalogue widths", nullptr},
    {"Window", "a window in a wall, at catalogue widths", nullptr},
    {"Room", "name a room by clicking inside its walls; its area follows the walls", nullptr},
    {"Curve", "bend a straight wall into an arc — how far off it you click is the rise", nullptr},
    {"Fixture", "kitchen, bath and furniture pieces from the catalogue, placed on the plan", nullptr},
    {"Block", "a saved group of plan items, placed again as one", nullptr},
    {"Thickness", "the thickness new walls are drawn at", nullptr},
    {"Type", "the construction type new walls take", nullptr},
    {"Building", "the building's storeys, heights and roof", nullptr},
    {"Elevation", "an elevation view of the building", nullptr},
    {"Site", "the lot round the building — its boundary, setbacks and ground", nullptr},
    {"Survey", "bring in a survey or a room scan to draw over", nullptr},
    {"Schedule", "a door and window schedule", nullptr},
    {"Receptacle", "a duplex receptacle on a wall — 180 VA on its circuit", kWall},
    {"GFCI", "a ground-fault receptacle for kitchens, baths and outdoors — 180 VA on its circuit", kWall},
    {"Switch", "a single-pole switch for the lights of its circuit", kWall},
    {"3-Way", "one of a pair of switches that work the same lights from two places", kWall},
    {"Light", "a ceiling light at the point you click", nullptr},
    {"Recessed", "a recessed downlight in the ceiling", nullptr},
    {"Smoke", "a smoke alarm, interconnected with the others", nullptr},
    {"New Circuit", "a new branch circuit on the panel; devices placed next join it", nullptr},
    {"Outlets", "more receptacles and appliance outlets — quad, 240 V, range, dryer, furnace", nullptr},
    {"Controls", "more switches — dimmers, 4-way, occupancy sensors and timers", nullptr},
    {"Lights", "more luminaires — pendants, fans, wall and outdoor lights", nullptr},
    {"Signals", "thermostats, doorbells, data and phone jacks", nullptr},
    {"Equipment", "panels, disconnects, motors, meters and generator inlets", nullptr},
    {"Wire", "join the selected devices on one circuit, with a home run to the panel", "devices selected on the plan"},
    {"Panel", "the panel schedule — every circuit with its load, breaker, wire and poles, computed from the devices on it",
     nullptr},
    {"Legend",
     "the electrical legend — every symbol the plan uses, drawn beside its name; a symbol the drawing does not carry "
     "cannot appear",
     nullptr},
    {"Takeoff", "the electrical take-off as a file — the panel schedule, a count of each device and the service load",
     nullptr},
    {"Assembled",
     "the Model tab's view of the board: assembled — every part as a body at its height, the copper on both faces, "
     "each in its colour — or the bare slab for the enclosure's STEP and the printer's STL",
     nullptr},
    {"Bare",
     "the Model tab's view of the board: the bare slab with its holes, for the enclosure's STEP and the printer's STL — "
     "or assembled, with every part and the copper",
     nullptr},
    {"AR",
     "the assembled board as a USDZ — every part and the copper in its colour — which Quick Look shows in 3D here and "
     "stands in the room on an iPhone or iPad",
     nullptr},
    {"Netlist", "read a netlist and place its parts and nets on the board", nullptr},
    {"Enclosure",
     "a box for this board, into a new part — the inside is the board plus clearance, a tapped boss under every "
     "mounting hole, a lid that screws down beside it; the part remembers the board",
     nullptr},
    {"Panelboard", "the panelboard's schedule on the sheet — every breaker with its circuit and load", nullptr},
    {"Directory", "the circuit directory for the inside of the panel door", nullptr},
    {"Panel Face", "the faces of the panels, each breaker drawn in its slot", nullptr},
    {"One-Line", "the one-line diagram — from the service through every panel to its circuits", nullptr},
    {"Load",
     "the service load by NEC 220.82 — floor area, small-appliance and laundry circuits, nameplates — and the service "
     "size it wants, with the working",
     nullptr},
    {"Outline", "the board's outline — a rectangle, rounded corners, or drawn corner to corner", nullptr},
    {"Holes", "mounting holes on the board, at a screw size", nullptr},
    {"Front", "the side of the board that placing and routing work on — front or back", nullptr},
    {"Back", "the side of the board that placing and routing work on — back or front", nullptr},
    {"Resistors", "resistors by package — click the board to place one", nullptr},
    {"Capacitors", "capacitors by package — click the board to place one", nullptr},
    {"Diodes & LEDs", "diodes and LEDs by package — click the board to place one", nullptr},
    {"Transistors", "transistors and regulators by package — click the board to place one", nullptr},
    {"ICs", "integrated circuits by package and pin count — click the board to place one", nullptr},
    {"Connectors", "headers, terminal blocks and jacks — click the board to place one", nullptr},
    {"Hardware", "mounting holes, standoffs and test points — click the board to place one", nullptr},
    {"Rotate", "turn the selected parts a quarter turn", "R"},
    {"Flip", "move the selected parts to the other side of the board", "F"},
    {"Connect", "join the pads you click into one net", nullptr},
    {"Floor", "the storey you draw on — pick another, or add one above", nullptr},
    {"New Net", "a new net; the pads connected next join it", nullptr},
    {"Fit", "the whole board in the window", nullptr},
    {"Pour", "a copper pour over the board, tied to a net and cleared round the others", nullptr},
    {"Print Run",
     "the part sliced on paper: how many layers, how long, how much filament, and every area that hangs over nothing",
     nullptr},
    {"Strength", "the weakest cross-section for a load you name, the stress it carries and the safety factor", nullptr},
    {"Thread", "an ISO thread on the selected round face — outside a rod, inside a hole — cut as a helical groove",
     nullptr},
    {"Overhangs",
     "light the faces that lean past what the printer manages (red) and walls under two beads (orange), on the part",
     nullptr},
    {"Best Way Up",
     "slice the part lying each of six ways square and rank them — least over air, most on the bed, lowest — and lay it "
     "the best",
     nullptr},
    {"Split to Bed", "cut a part too big for the printer into pieces that fit, dowelled at every seam and drawn apart",
     nullptr},
    {"Mouse Ears",
     "a thin disc on each sharp corner the part stands on, so the corners hold the bed as it cools — trim them off "
     "after",
     nullptr},
    {"Bed Chamfer", "0.4 mm off every edge the part stands on, against elephant's foot", nullptr},
    {"Teardrop", "the selected hole, lying on its side, gets a 45° pointed roof so it prints without support", nullptr},
    {"Bridge", "the selected counterbore, opening downward, gets two sacrificial layers so its seat prints as bridges",
     nullptr},
    {"Colour Body", "paint the body the selected face is on — on screen, and as its own filament in the 3MF", nullptr},
    {"Test Prints", "small prints that measure your printer: fit coupons, a snap-fit hook, a print-in-place hinge",
     nullptr},
    {"Export 3MF", "the part as a 3MF — a body per object in its colour, with the pauses and filament changes", nullptr},
    {"Captive Pocket",
     "a pocket for a nut or a magnet sealed inside the part, and a pause in the print to drop it in before the layer "
     "that closes it",
     nullptr},
    {"Dome", "bulge the selected face out into a spherical cap — drag the grip for its rise, or type it", nullptr},
    {"Dish", "sink the selected face into a spherical hollow — the same cap, taken away", nullptr},
    {"Net", "light one net — every pad, track and via on it", "a pad picked on the board"},
    {"Track", "a copper track from pad to pad, on the side shown", nullptr},
    {"Via", "a plated hole that carries a track to the other side", nullptr},
    {"Grid", "the placing grid's step, from 0.1 mm to 2.54 mm", nullptr},
    {"Silk", "text and marks on the silkscreen", nullptr},
    {"Gerbers", "the fab pack as one zip — seven Gerber X2 layers, plated and non-plated drills, BOM and centroid",
     nullptr},
    {"BOM", "the bill of materials as CSV, one row per value and footprint with the designators listed", nullptr},
    {"Centroid", "the pick-and-place file as CSV — every part's centre, rotation and side", nullptr},
    {"Add", "a storey, a sheet or a schedule added to the plan", nullptr},
};

const DetailRow kDetails[] = {
    {"New", "nothing — pick Top, Front or Right, or select a flat face first for On Selected Face",
     "you are in the sketch, with the draw tools; Done (or Esc) returns to the model"},
    {"Extrude", "a sketch with a closed outline, or a selected flat face",
     "the sheet asks the height and Join or Cut; Return builds it, and the number stays editable in the tree"},
    {"Cut", "a sketch with a closed outline over a built body",
     "the outline is extruded through the body and taken away; the depth stays editable in the tree"},
    {"Revolve", "a sketch of half the part's section, drawn to one side of the axis",
     "the sheet asks the angle and which sketch axis (X or Y) to turn about"},
    {"Loft", "two or more sketches on different planes, each with one closed profile",
     "a solid is skinned from one profile to the next, in the sketches' order"},
    {"Sweep", "two sketches — a closed profile, and a separate path of lines or arcs",
     "the profile stands at the path's START and is run along it — draw it about the sketch's origin, not where the "
     "part is; tick Cut to bore a tunnel instead of adding a rail"},
    {"Shaft", nullptr, "the sheet takes a list of diameters and lengths; each step is a segment"},
    {"Generate", "a flat face selected, for clips on it; nothing for a shaft, a spacer, a hook or a coupon",
     "what it makes is ordinary sketches and extrudes in the tree, editable like anything drawn by hand"},
    {"Hole", "a built body to drill into",
     "pick the fastener size and the style — plain, counterbore or countersink — then click a face; Esc cancels"},
    {"Fillet", "edges selected on the model — click one, ⇧-click for more",
     "the sheet asks the radius; a radius larger than the neighbouring faces allow is refused"},
    {"Chamfer", "edges selected on the model — click one, ⇧-click for more",
     "the sheet asks the distance; a distance larger than the neighbouring faces allow is refused"},
    {"Shell", "the faces to open selected on the model",
     "the sheet asks the wall thickness; the body is hollowed and the selected faces are left open"},
    {"Draft", "the faces to tilt selected on the model",
     "the sheet asks the angle; the faces tilt about their edge on the base so the part leaves its mould"},
    {"Print Run", "a built model",
     "the part is sliced with your printer's profile; the card lists layers, time, filament and each overhang"},
    {"Strength", "a solid that is longer than it is thick",
     "the panel takes it as a beam held at one end and loaded at the other, checks every cross-section, and reports "
     "the weakest — with what the number does not cover: stress concentrations, and a printed part being weaker "
     "across its layers"},
    {"Captive Pocket", "ONE face selected — an upright hole, or a level flat face",
     "round a hole the pocket sits halfway up it; under a face, three layers in. Sized with your printer's slide fit, "
     "its roof on a layer line, and a pause written into the 3MF before the layer that seals it"},
    {"Thread", "ONE round face selected — a rod at the bolt's size, or a hole at the tap-drill size",
     "the panel offers the ISO coarse pitch for that size and your printer's clearance, and cuts the thread as a "
     "helical groove, 60° flanks"},
    {"Dome", "ONE flat face selected on the model",
     "drag the grip to raise the cap, or type its rise; the dome stays editable in the tree"},
    {"Dish", "ONE flat face selected on the model",
     "drag the grip to sink the hollow, or type its depth; the dish stays editable in the tree"},
    {"Move Body", "a built model with more than one body, or one to move as a whole",
     "click a body, then drag it — it moves on the grid, and the move is a feature you can edit or delete"},
    {"Print Check", "a built model",
     "overhangs past 45° light red and walls under 0.8 mm orange; click again to turn it off"},
    {"Artwork", "a solid, and an SVG whose lettering is already outlines",
     "the sheet asks the file, a height and a depth; then click the face and the artwork lands centred and upright"},
    {"Rib", "a solid, and a sketch with an open line that runs to it",
     "the sheet asks the thickness; the line is thickened and extended until it meets the body"},
    {"Channel", "a solid, and a sketch with the line to follow",
     "the sheet asks the width and depth; the groove is cut along the line and follows it when the sketch changes"},
    {"Mirror Body", "a built model",
     "the sheet asks the plane — XY, XZ or YZ through the origin; the reflection is joined to the body"},
    {"Split Body", "a built model",
     "the sheet asks the plane and its offset, and which side to keep — or both, as two lumps"},
    {"Separate", "an extrude whose sketch has more than one closed region",
     "each region becomes its own extrude, with a height you can change on its own"},
    {"Pattern", "a feature to repeat, or sketch geometry selected",
     "the sheet asks the count and the spacing in a row, or the count and the angle in a ring"},
    {"Mirror", "geometry selected, and a line to reflect it about",
     "the reflected copy is added and kept symmetric by the solver"},
    {"Lattice", "a solid, and a flat face selected",
     "the sheet asks the cell size, the wall and the depth; the field is laid out to fit inside the face"},
    {"Variables", nullptr,
     "the sheet lists the part's named numbers; type a name and a value, then use the name in any dimension or "
     "feature"},
    {"Vary", "edges selected on the body",
     "the fillet sheet asks the start and the end radius; the round changes smoothly between them"},
    {"Material", nullptr, "pick from the list; the mass and the drawings' material field follow"},
    {"Measure", "a built model, or edges and faces picked on it",
     "the sizes show on the model; pick two things for the gap between them, and Pin keeps a dimension in place"},
    {"Set Distance", "two flat faces selected that face each other",
     "type the gap you want; the face moves and the change goes into the feature that drives it"},
    {"Section", nullptr, "a plane cuts the view open; drag the slider to move it — the part itself is untouched"},
    {"History", nullptr,
     "drag the marker up the tree to see the model as it was; features below it are suspended"},
    {"Export", "a built model", "STEP for other CAD, STL for printing, DXF or PDF of a drawing sheet"},
    {"Camera", nullptr, "Top, Front, Right, Isometric, or fit the part in the window"},
    {"Units", nullptr,
     "every readout and field follows; the model stays millimetres inside and nothing moves. In a project, the menu "
     "also sets what new parts there start in"},
    {"Duplicate", "something selected",
     "the copy lands beside the original; click it again to move it"},
    {"Select", nullptr,
     "click to pick, ⇧-click for more, drag a box to pick what it touches; drag a point or a line to move it"},
    {"Line", nullptr,
     "click each corner; close on the first point or press F to finish; type a length and Tab to an angle"},
    {"Rectangle", nullptr, "click one corner, then the opposite one; M draws it from its centre instead"},
    {"Circle", nullptr, "click the centre, then a point on the rim; type the diameter to fix it"},
    {"Arc", nullptr, "click the centre, the start and the end; M draws it through three points instead"},
    {"Point", nullptr, "click to drop a point; Hole drills at each free point"},
    {"Polygon", nullptr, "click the centre, then a corner; type the number of sides first to change it"},
    {"Slot", nullptr, "click the centre of one end, then the other, then drag out the width"},
    {"Spline", nullptr, "click each point the curve passes through; Return or a click on the last point ends it"},
    {"Dimension", "lines, points or circles in the sketch",
     "click what to measure, then where the value sits; type the value and the sketch moves to it"},
    {"Constrain", "geometry selected in the sketch",
     "horizontal, vertical, equal, tangent and the rest; the solver keeps them true"},
    {"Snap", nullptr,
     "with grid snap on the cursor lands on grid points; the cursor's glyph names each object snap it catches"},
    {"Trim", nullptr, "click the piece of a line to cut away; it goes back to the nearest crossings"},
    {"Project", "a built model behind the sketch",
     "the model's edges land in the sketch as construction lines that follow the model"},
    {"Text", "a flat face under the sketch", "type the word; Extrude embosses it, Cut engraves it"},
    {"Offset", "lines selected — in the sketch, or drafting lines on a sheet",
     "type the distance; the parallel copy lands on the side the distance's sign gives"},
    {"Setup", "a built model",
     "the sheet asks the stock margin round the part and which corner or centre is the machine's zero"},
    {"Tools", nullptr, "the library of endmills and drills with their feeds and speeds; operations pick from it"},
    {"Face", "a flat face selected on the model, and a Setup",
     "a raster clears the stock down to that face; the sheet asks the tool and stepover"},
    {"Contour", "a flat face selected on the model, and a Setup",
     "the tool runs round the face's outline to the depth you give, with lead-in and ramps"},
    {"Pocket", "a flat floor selected on the model, and a Setup",
     "everything the floor's walls bound is cleared from the stock top down, in steps"},
    {"Drill", "Hole features in the model, and a Setup",
     "each hole becomes a drill cycle at its own size; the sheet can tap or bore instead"},
    {"Simulate", "operations in the tree",
     "the stock is shown with every cut taken out; run it again to compare with the part"},
    {"Post", "operations in the tree", "G-code is written for the chosen machine; GRBL and LinuxCNC are built in"},
    {"Sheets", nullptr, "the sheet you pick becomes current; Add Sheet starts one on the same paper"},
    {"Auto", "a view selected on the sheet, or a front view on it",
     "the view's sizes are dimensioned at once; drag any dimension to move it"},
    {"Hole Table", "a view with holes selected on the sheet",
     "a table of the view's holes lands on the sheet, each hole tagged in the view"},
    {"Balloons", "a view of the part on the sheet, and a parts list",
     "each part gets a numbered balloon that matches its row in the parts list"},
    {"Note", nullptr, "click the feature, then where the note sits; type the text"},
    {"Stamp", nullptr, "the title block's fields — part name, material, revision — are edited here"},
    {"PDF", "a sheet with something on it", "the save panel asks where; every sheet becomes one page of the PDF"},
    {"DXF", "a sheet with something on it", "the save panel asks where; the current sheet is written at full size"},
    {"Plot", "a sheet with something on it",
     "the plot sheet shows the pen paths; send them to the plotter or save them"},
};

template <class Row, class Value, class Make>
struct Table {
    std::unordered_map<std::string, Value> byTitle;
    std::vector<std::string> titles;
    template <size_t N>
    Table(const Row (&rows)[N], Make make) {
        for (const Row& row : rows) {
            titles.emplace_back(row.title);
            byTitle.emplace(row.title, make(row));
        }
    }
};

std::optional<std::string> text(const char* s) { return s ? std::optional<std::string>(s) : std::nullopt; }

using GlossaryTable = Table<GlossaryRow, RibbonHelp::Entry, RibbonHelp::Entry (*)(const GlossaryRow&)>;
using DetailTable = Table<DetailRow, RibbonHelp::Flow, RibbonHelp::Flow (*)(const DetailRow&)>;

// Function-local statics: the first caller builds each table once, and any
// other thread asking meanwhile waits for it.
const GlossaryTable& glossaryTable() {
    static const GlossaryTable table(kGlossary, +[](const GlossaryRow& r) {
        return RibbonHelp::Entry{r.does, text(r.extra)};
    });
    return table;
}

const DetailTable& detailTable() {
    static const DetailTable table(kDetails, +[](const DetailRow& r) {
        return RibbonHelp::Flow{text(r.needs), text(r.then)};
    });
    return table;
}

}  // namespace

const std::unordered_map<std::string, RibbonHelp::Entry>& RibbonHelp::glossary() { return glossaryTable().byTitle; }
const std::unordered_map<std::string, RibbonHelp::Flow>& RibbonHelp::details() { return detailTable().byTitle; }
const std::vector<std::string>& RibbonHelp::glossaryTitles() { return glossaryTable().titles; }
const std::vector<std::string>& RibbonHelp::detailTitles() { return detailTable().titles; }

std::string RibbonHelp::tooltip(std::string_view title) {
    const auto& table = glossary();
    auto it = table.find(std::string(title));
    if (it == table.end()) return std::string(title);
    std::string line = std::string(title) + " — " + ui::platformKeyText(it->second.does);
    if (it->second.extra) line += " · " + ui::platformKeyText(*it->second.extra);
    return line;
}

std::string RibbonHelp::fullText(std::string_view title) {
    std::string full = tooltip(title);
    const auto& table = details();
    auto it = table.find(std::string(title));
    if (it == table.end()) return full;
    if (it->second.needs) full += "\nNeeds: " + ui::platformKeyText(*it->second.needs) + ".";
    if (it->second.then) full += "\nThen: " + ui::platformKeyText(*it->second.then) + ".";
    return full;
}

}  // namespace morvo
