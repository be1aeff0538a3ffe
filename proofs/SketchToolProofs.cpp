// The sketch solver's speed on rows of boxes, sketch patterns, the polygon and
// slot tools driven click by click and by typed values, and sketches that
// start on a face with its edges brought in as guides.
#include "proofs/SketchToolProofs.h"

#include "model/sketch/SketchController.h"
#include "proofs/FixedFacts.h"
#include "proofs/ProofSteps.h"
#include "ui/ribbon/RibbonSketchGroups.h"
#include "ui/sketch/SketchOverlayBuilder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace morvo {

using namespace proofsteps;

namespace {

constexpr double kPixel = 0.1;

// One solve, timed on the monotonic clock so a clock change cannot pass or
// fail a bound.
double solveMilliseconds(Sketch& sketch) {
    const auto start = std::chrono::steady_clock::now();
    sketch.solve();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double distance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

// The distance between each arc's centre and start point, in list order;
// an arc missing either point adds nothing.
std::vector<double> arcRadii(const Sketch& sketch, bool constructionOnly = false) {
    std::vector<double> radii;
    for (const SketchArc& arc : sketch.arcs.get()) {
        if (constructionOnly && !arc.isConstruction) continue;
        const auto centre = sketch.point(arc.center);
        const auto start = sketch.point(arc.start);
        if (centre && start) radii.push_back(distance({centre->x, centre->y}, {start->x, start->y}));
    }
    return radii;
}

// "[5.0, 5.0]"
std::string listText(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) text += (i ? ", " : "") + shortestText(values[i]);
    return text + "]";
}

std::int64_t constraintsOfKind(const Sketch& sketch, MKConstraintKind kind) {
    const auto& all = sketch.constraints.get();
    return std::count_if(all.begin(), all.end(), [kind](const SketchConstraint& c) { return c.kind == kind; });
}

bool hasConstraint(const Sketch& sketch, MKConstraintKind kind, std::optional<double> value = std::nullopt) {
    for (const SketchConstraint& c : sketch.constraints.get())
        if (c.kind == kind && (!value || std::fabs(c.value - *value) < 1e-9)) return true;
    return false;
}

std::vector<std::string> fieldLabels(const std::optional<SketchLiveInput>& input) {
    std::vector<std::string> labels;
    if (input)
        for (const auto& field : input->fields) labels.push_back(field.label);
    return labels;
}

std::int64_t constructionLines(const Sketch& sketch) {
    const auto& lines = sketch.lines.get();
    return std::count_if(lines.begin(), lines.end(), [](const SketchLine& line) { return line.isConstruction; });
}

std::int64_t constructionArcs(const Sketch& sketch) {
    const auto& arcs = sketch.arcs.get();
    return std::count_if(arcs.begin(), arcs.end(), [](const SketchArc& arc) { return arc.isConstruction; });
}

std::string snapLabelOf(const std::optional<SketchSnap>& snap) {
    if (!snap) return "";
    if (snap->kind == SketchSnap::Kind::polar && snap->polarAngle) return cformat("%.0f°", *snap->polarAngle);
    return std::string(SketchSnap::label(snap->kind));
}

}  // namespace

void proofSolverTiming() {
    const SketchPlane top = datum(SketchPlane::Base::xy);
    Sketch small(700, top);
    small.addRectangle({0, 0}, {100, 60});
    small.addRectangle({120, 0}, {220, 60});
    small.addRectangle({240, 0}, {340, 60});
    const double t3 = solveMilliseconds(small);
    check(t3 < 40, cformat("a 3-box sketch solves in %.1f ms", t3));

    Sketch large(700, top);
    for (int i = 0; i < 20; ++i) large.addRectangle({120.0 * i, 0}, {120.0 * i + 100, 60});
    const double t20 = solveMilliseconds(large);
    std::printf("%s\n", cformat("TIMING solver: 3 boxes %.1f ms, 20 boxes %.1f ms", t3, t20).c_str());
    std::fflush(stdout);
    check(t20 < 900, cformat("and a 20-box one in %.1f ms — cubic, so this is the number to watch", t20));
    check(large.solveSucceeded.get(), "the large sketch still solves");
    check(small.solveSucceeded.get(), "and so does the small one");
}

void proofSketchPatterns(const DocumentServices& services) {
    auto plate = syncDocument(services);
    auto sketch = rectangleSketch(*plate, {0, 0}, {80, 20});
    const auto bore = sketch->addCircle(sketch->addPoint(10, 10), 3);
    try {
        sketch->linearRepeat({SketchSelection::circle(bore)}, 4, {20, 0});
    } catch (const Sketch::EditFailure&) {
        // A refused pattern leaves one bore, and the count says so.
    }
    checkEqual(static_cast<std::int64_t>(sketch->circles->size()), 4, "one bore becomes four");
    extrude(*plate, 10, MKBooleanOp::none);
    checkNear(volume(*plate), 14869.026644707674, 1, "and all four drill the plate");

    auto ring = syncDocument(services);
    auto arcs = ring->addSketch(datum(SketchPlane::Base::xy));
    const auto centre = arcs->addPoint(0, 30);
    const auto start = arcs->addPoint(-5, 30);
    const auto end = arcs->addPoint(5, 30);
    const std::unordered_set<SketchSelection> selection{SketchSelection::arc(arcs->addArc(centre, start, end))};
    for (int i = 1; i <= 5; ++i) {
        const double angle = 360.0 / 6 * i * std::numbers::pi / 180;
        arcs->addRotatedCopy(selection, {0, 0}, std::cos(angle), std::sin(angle));
    }
    arcs->solve();
    checkEqual(static_cast<std::int64_t>(arcs->arcs->size()), 6, "six arcs stand round the hub");
    bool onRing = true;
    for (const SketchArc& arc : arcs->arcs.get())
        if (const auto c = arcs->point(arc.center)) onRing = onRing && std::fabs(std::hypot(c->x, c->y) - 30) < 1e-6;
    check(onRing, "each centre sits on the 30 ring");
}

void proofPolygonTool(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->addSketch(datum(SketchPlane::Base::xy));
    SketchController& controller = document->controller();
    controller.setTool(SketchTool::polygon);
    controller.setSnappingEnabled(false);
    controller.click(false, {0, 0}, kPixel);
    controller.click(false, {10, 0}, kPixel);
    checkEqual(static_cast<std::int64_t>(controller.sketch.get()->lines->size()), 6, "two clicks land a hexagon");
    extrude(*document, 4, MKBooleanOp::none);
    checkNear(volume(*document), 1039.2304845413264, 0.5, "and carries the true inscribed area");
}

void proofSlotTool(const DocumentServices& services) { proofSlotTool(services, sketchDrawTools()); }

void proofSlotTool(const DocumentServices& services, const std::vector<SketchTool>& drawGroup) {
    auto document = syncDocument(services);
    document->addSketch(datum(SketchPlane::Base::xy));
    SketchController& controller = document->controller();
    controller.setTool(SketchTool::slot);
    check(SketchTool::init("u") == SketchTool::slot, "slot: U arms the tool");
    check(std::find(drawGroup.begin(), drawGroup.end(), SketchTool::slot) != drawGroup.end(),
          "slot: on the draw band");

    controller.drag({0, 0}, kPixel);
    controller.click(false, {0, 0}, kPixel);
    controller.drag({30, 0}, kPixel);
    check(fieldLabels(controller.liveInput()) == std::vector<std::string>{"Length", "Angle"},
          "slot: the second click's fields are length and heading");
    controller.click(false, {30, 0}, kPixel);
    controller.drag({15, 5}, kPixel);
    check(fieldLabels(controller.liveInput()) == std::vector<std::string>{"Width"}, "slot: then the width");
    const auto input = controller.liveInput();
    const double off = input && !input->fields.empty() ? input->fields.front().value - 10 : -10;
    check(std::fabs(off) < 1e-9, "slot: twice the cursor's distance from the centreline");
    check(!makeOverlay(controller).preview.empty(), "slot: the outline previews before the third click");
    controller.click(false, {15, 5}, kPixel);

    const Sketch& drawn = *controller.sketch.get();
    checkEqual(static_cast<std::int64_t>(drawn.lines->size()), 2, "slot: two sides");
    checkEqual(static_cast<std::int64_t>(drawn.arcs->size()), 2, "slot: two ends");
    checkEqual(constraintsOfKind(drawn, MKConstraintKind::lineTangent), 4, "slot: tangent at every join");
    checkEqual(constraintsOfKind(drawn, MKConstraintKind::equalRadius), 1, "slot: the ends share a radius");
    check(hasConstraint(drawn, MKConstraintKind::horizontal), "slot: drawn along X it is held horizontal");
    const auto profile = drawn.profileLoops();
    const auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    checkEqual(loops ? static_cast<std::int64_t>(loops->size()) : 0, 1, "slot: one closed profile");
    extrude(*document, 4, MKBooleanOp::none);
    const double slotVolume = volume(*document);
    check(std::fabs(slotVolume - 1514.1592653589794) <= 0.001, "slot: extruded, it is a 30 × 10 slot's volume — got " +
                                                                   shortestText(slotVolume) +
                                                                   gotExpected(slotVolume, 1514.1592653589794));

    auto typed = syncDocument(services);
    typed->addSketch(datum(SketchPlane::Base::xy));
    SketchController& typing = typed->controller();
    typing.setTool(SketchTool::slot);
    typing.drag({0, 0}, kPixel);
    typing.click(false, {0, 0}, kPixel);
    typing.drag({1, 1}, kPixel);
    check(!typing.applyLiveInput({20, 90}), "slot: typed length and angle set the far end");
    checkEqual(static_cast<std::int64_t>(typing.pendingPoints->size()), 2, "slot: and wait for the width");
    check(typing.applyLiveInput({6}), "slot: a typed width makes the slot");
    Sketch& made = *typing.sketch.get();
    check(made.arcs->size() == 2 && made.lines->size() == 2, "slot: typed, it is whole");
    check(hasConstraint(made, MKConstraintKind::diameter, 6), "slot: the typed width is a driving dimension");
    check(hasConstraint(made, MKConstraintKind::distance, 20), "slot: and so is the length between the centres");
    check(hasConstraint(made, MKConstraintKind::vertical), "slot: drawn straight up it is held vertical");

    if (made.arcs->empty()) return;
    const auto centre = made.point(made.arcs->front().center);
    if (!centre) return;
    made.setPoint(centre->id, {centre->x, centre->y - 3});
    made.solve();
    const auto radii = arcRadii(made);
    check(radii.size() == 2 && std::fabs(radii[0] - radii[1]) < 0.001,
          "slot: dragged, the ends keep one radius — " + listText(radii));
}

void proofFaceGuides(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto block = rectangleSketch(*document, {0, 0}, {30, 30});
    block->addCircle(block->addPoint(15, 15), 5);
    extrude(*document, 12, MKBooleanOp::none);
    if (!document->shape()) return check(false, "project: the boss exists");

    const auto boss = firstOfKind(*document, Feature::Kind::extrude);
    if (!boss) return check(false, "project: the boss has its extrude");
    auto face = document->sketchOnFace("F" + std::to_string(boss->id) + "|end", false);
    const std::int64_t guides = face ? constructionLines(*face) : 0;
    check(guides > 3,
          "faceguide: a sketch on a face arrives with the face's own edges as construction geometry — got " +
              std::to_string(guides));

    SketchController& controller = document->controller();
    controller.setTool(SketchTool::line);
    controller.drag({15.4, 0.3}, kPixel);
    const std::string snapped = snapLabelOf(controller.snap.get());
    checkEqualText(snapped, "midpoint",
                   "faceguide: so the midpoint of a face EDGE is caught like any other midpoint — got " + snapped);
    const auto cursor = controller.snappedCursor();
    check(cursor && distance(*cursor, {15, 0}) < 1e-6,
          cursor ? "faceguide: exactly, at the middle of the edge" : "faceguide: (there is a cursor)");
    controller.discardPendingPoints(controller.tool.get());

    document->addSketch(datum(SketchPlane::Base::xy, 12));
    checkEqual(document->projectEdgesIntoSketch(true, false), 6,
               "the top face projects its four sides and both rim halves");
    const Sketch& onTop = *controller.sketch.get();
    checkEqual(constructionLines(onTop), 4, "four construction lines");
    checkEqual(constructionArcs(onTop), 2, "the seam-split rim arrives as two construction arcs");
    const auto radii = arcRadii(onTop, true);
    check(std::all_of(radii.begin(), radii.end(), [](double r) { return std::fabs(r - 5) < 0.05; }),
          "at the bore's true radius — got " + listText(radii));
    const auto profile = onTop.profileLoops();
    const auto* refusal = std::get_if<Sketch::ProfileError>(&profile);
    check(!refusal || *refusal == Sketch::ProfileError::noClosedProfile,
          "projection alone leaves no accidental profile");

    document->addSketch(datum(SketchPlane::Base::xy, 40));
    checkEqual(document->projectEdgesIntoSketch(true, false), 0, "a plane through empty air projects nothing");
}

void solverTimingSuite(Document*, const DocumentServices&) { proofSolverTiming(); }
void sketchPatternsSuite(Document*, const DocumentServices& services) { proofSketchPatterns(services); }
void polygonToolSuite(Document*, const DocumentServices& services) { proofPolygonTool(services); }
void slotToolSuite(Document*, const DocumentServices& services) { proofSlotTool(services); }
void faceGuidesSuite(Document*, const DocumentServices& services) { proofFaceGuides(services); }

}  // namespace morvo
