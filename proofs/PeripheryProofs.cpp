#include "proofs/PeripheryProofs.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/text/NumberText.h"
#include "proofs/Headless.h"
#include "proofs/ProofSteps.h"
#include "ui/viewport/FeatureCard.h"
#include "ui/viewport/ViewportFrame.h"
#include "ui/viewport/ViewportRenderer.h"

namespace morvo {

namespace {

using namespace proofsteps;

std::string pairText(Point2D p) { return "(" + shortestText(p.x) + ", " + shortestText(p.y) + ")"; }
std::string pairText(const std::optional<Point2D>& p) { return p ? pairText(*p) : std::string("nil"); }
std::string optionalText(const std::optional<std::string>& text) { return text ? *text : std::string("nil"); }

bool near(const std::optional<Point2D>& p, double x, double y) {
    return p && std::fabs(p->x - x) < 1e-9 && std::fabs(p->y - y) < 1e-9;
}

// Lines as a bracketed list of quoted texts.
std::string listText(const std::vector<std::string>& lines) {
    std::string text = "[";
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? ", \"" : "\"") + lines[i] + "\"";
    return text + "]";
}

bool beginsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }
bool anyBegins(const std::vector<std::string>& lines, const std::string& head) {
    for (const auto& line : lines)
        if (beginsWith(line, head)) return true;
    return false;
}
bool anyContains(const std::vector<std::string>& lines, const std::string& part) {
    for (const auto& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

std::int64_t faceCount(const Document& document) { return document.shape() ? document.shape()->faceCount() : 0; }

// A 40 × 20 block 10 deep on Top, left as a new body.
void blockOnTop(Document& document, Point2D far, double depth) {
    rectangleSketch(document, {0, 0}, far);
    extrude(document, depth, MKBooleanOp::none);
    document.exitSketch();
}

// The cross of the sketch cursor: where the snapped cursor stands while the
// snap is free or on the grid (or absent); a snap with a glyph of its own
// draws that glyph in place of the cross.
std::optional<Point2D> cross(const SketchController& controller) {
    const auto& snap = controller.snap.get();
    if (snap && snap->kind != SketchSnap::Kind::free && snap->kind != SketchSnap::Kind::grid) return std::nullopt;
    return controller.snappedCursor();
}

std::optional<std::string> readout(const SketchController& controller) {
    const auto tag = controller.snapTag();
    return tag ? std::optional<std::string>(tag->text) : std::nullopt;
}

bool isOneTwoFive(float g) {
    const float m = g / std::pow(10.0f, std::floor(std::log10(g)));
    return std::fabs(m - 1) < 1e-4f || std::fabs(m - 2) < 1e-4f || std::fabs(m - 5) < 1e-4f;
}

float luminance(const Float4& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

}  // namespace

void crashGuardProof(const DocumentServices& services) {
    check(MKKernel::crashGuardCatchesFault(), "crash guard: a fault inside a guarded build is caught and the call returns");
    check(MKKernel::crashGuardCatchesFault(), "crash guard: and again — the handler stays installed");

    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {40, 40});
    extrude(*document, 10, MKBooleanOp::none);
    document->exitSketch();
    const std::int64_t before = faceCount(*document);
    document->addFillet({}, 2);
    document->rebuild();
    const std::int64_t after = faceCount(*document);
    const auto& error = document->messages.errorMessage.get();
    check(after > before, std::string("crash guard: a fillet that does not fault still builds") + " under it — " +
                              (error ? *error : std::string()));
}

void cardProof(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto sketch = document->addSketch(datum(SketchPlane::Base::xy));
    sketch->addRectangle({0, 0}, {60, 40});
    sketch->solve();
    extrude(*document, 20, MKBooleanOp::none);
    document->exitSketch();

    const auto extrudeRow = firstOfKind(*document, Feature::Kind::extrude);
    const auto sketchRow = firstOfKind(*document, Feature::Kind::sketch);
    if (!extrudeRow || !sketchRow) {
        check(false, "card: the part holds an extrude and its sketch");
        return;
    }

    auto lines = FeatureCard::lines(*extrudeRow, *document, true);
    check(!lines.empty() && lines.front() == "Extrude 20",
          "card: the title is the row's — " + (lines.empty() ? std::string() : lines.front()));
    check(anyBegins(lines, "On: "), "card: it says what the feature is built on — " + listText(lines));
    check(!lines.empty() && beginsWith(lines.back(), "Click arms its number"),
          "card: and what a click will do — " + (lines.empty() ? std::string() : lines.back()));

    lines = FeatureCard::lines(*sketchRow, *document, true);
    check(!lines.empty() && lines.back() == "Click opens the sketch.", "card: a sketch row says the click opens it");
    check(!anyBegins(lines, "On: "),
          "card: and does not repeat its own name as what it is built on — " + listText(lines));

    auto row = [&](int id) -> std::optional<Feature> {
        for (const Feature& feature : document->part().features.get())
            if (feature.id == id) return feature;
        return std::nullopt;
    };
    const int id = extrudeRow->id;
    document->toggleSuppressed(id);
    auto suppressed = row(id);
    if (!suppressed) {
        check(false, "card: the extrude is found again by its id");
        return;
    }
    check(anyContains(FeatureCard::lines(*suppressed, *document, true), "suppressed"),
          "card: a suppressed feature says the build skips it");
    document->toggleSuppressed(id);
    auto restored = row(id);
    if (!restored) {
        check(false, "card: the extrude is found again by its id");
        return;
    }
    check(anyContains(FeatureCard::lines(*restored, *document, false), "history marker"),
          "card: one past the history marker says it is not in the model you see");

    if (!document->shape()) {
        check(false, "card: the part has a solid to pick an edge of");
        return;
    }
    std::vector<std::string> edges;
    for (std::int64_t edge = 1; edge <= document->shape()->edgeCount(); ++edge)
        if (auto name = document->shape()->nameForEdgeId(edge)) edges.push_back(*name);
    if (edges.empty()) return;
    document->addFillet({edges.front()}, 2);
    const auto& features = document->part().features.get();
    // The check is for a fillet the verb added; a refused one is no card.
    if (!features.empty() && features.back().kind == Feature::Kind::fillet)
        check(anyContains(FeatureCard::lines(features.back(), *document, true), "picked on the model"),
              "card: a fillet says it is built on edges picked on the model");
}

void sketchUndoProof(const DocumentServices& services) {
    HeadlessDocument made = makeHeadlessDocument(makeHeadlessRenderer, services);
    Document& document = *made.document;
    ViewportRenderer& renderer = *made.renderer;
    if (!document.rebuildState.rebuildsSynchronously.get()) document.rebuildState.rebuildsSynchronously.set(true);
    blockOnTop(document, {40, 20}, 10);

    renderer.camera.azimuth = 0.7f;
    renderer.cameraDidChange();
    renderer.camera.elevation = 0.5f;
    renderer.cameraDidChange();
    const float a = renderer.camera.azimuth, e = renderer.camera.elevation;

    document.addSketch(datum(SketchPlane::Base::yz));
    check(document.mode() == Document::Mode::sketching && std::fabs(renderer.camera.azimuth - a) > 0.1f,
          "sketch undo: a sketch on Right turns the camera");

    document.undo();
    check(document.mode() == Document::Mode::modeling && std::fabs(renderer.camera.azimuth - a) < 1e-6f &&
              std::fabs(renderer.camera.elevation - e) < 1e-6f,
          "sketch undo: undoing the sketch puts the camera back — " + shortestFloatText(renderer.camera.azimuth) +
              ", " + shortestFloatText(renderer.camera.elevation));

    document.addSketch(datum(SketchPlane::Base::xz));
    const float h = renderer.camera.azimuth;
    if (auto sketch = document.controller().sketch.get()) sketch->addPoint(5, 5);
    document.pushUndoStep();
    if (auto sketch = document.controller().sketch.get()) sketch->addPoint(9, 9);
    document.undo();
    check(document.mode() == Document::Mode::sketching && std::fabs(renderer.camera.azimuth - h) < 1e-6f,
          "sketch undo: an undo inside the sketch keeps the sketch's view");
}

void gridCursorProof(const DocumentServices& services) {
    // The grid step from the zoom.
    auto step = [](float zoom) { return niceGridStep(zoom, 24); };
    check(step(8.6f) == 5, "grid: 8.6 px/mm at 24 px → 5 mm — " + shortestFloatText(step(8.6f)));
    check(step(17.2f) == 2, "grid: 17.2 px/mm → 2 mm — " + shortestFloatText(step(17.2f)));
    check(step(30) == 1, "grid: 30 px/mm → 1 mm");
    check(step(100) == 0.5f, "grid: 100 px/mm → 0.5 mm — " + shortestFloatText(step(100)));
    check(step(0.5f) == 50, "grid: 0.5 px/mm → 50 mm — " + shortestFloatText(step(0.5f)));
    check(step(0) == 5, "grid: a degenerate zoom falls back to 5 mm");
    for (float zoom : {0.3f, 1.0f, 3.0f, 9.0f, 27.0f, 81.0f, 243.0f}) {
        const float g = step(zoom);
        const float t = zoom * g;
        check(t >= 23.999f, "grid: at " + shortestFloatText(zoom) + " px/mm the lines are " + shortestFloatText(t) +
                                " px apart, never under 24");
        check(isOneTwoFive(g), "grid: " + shortestFloatText(g) + " mm is a 1-2-5 number");
    }

    // The cursor's cross on a sketch.
    HeadlessDocument made = makeHeadlessDocument(makeHeadlessRenderer, services);
    Document& document = *made.document;
    ViewportRenderer& renderer = *made.renderer;
    constexpr double kPixel = 0.1;
    document.addSketch(datum(SketchPlane::Base::xy));
    check(renderer.sketchGridPlane.has_value(), "cursor: in a sketch the grid is on the sketch's plane");

    SketchController& controller = document.controller();
    controller.gridSnapPreference.set(true);
    controller.refreshSnapping();
    controller.gridSpacing.set(5);

    controller.setTool(SketchTool::line);
    controller.drag({10.4, 3.9}, kPixel);
    const auto first = cross(controller);
    if (!first) {
        check(false, "cursor: the cross is drawn");
        return;
    }
    check(near(first, 10, 5), "cursor: with grid snap on the cross sits on the grid point — " + pairText(*first));

    controller.setTool(SketchTool::rectangle);
    controller.click(false, {0, 0}, kPixel);
    controller.drag({7.2, 7.4}, kPixel);
    if (const auto corner = controller.snappedCursor(); !corner) {
        check(false, "cursor: the corner is offered");
    } else {
        check(near(corner, 5, 5) || near(corner, 10, 10),
              "cursor: a 45° lock with the grid on sits on a grid point — " + pairText(*corner));
    }

    controller.drag({10.2, 0.3}, kPixel);
    const auto locked = controller.snappedCursor();
    check(near(locked, 10, 0),
          "cursor: a horizontal lock a hair off the axis still holds, on the grid — " + pairText(locked));
    const auto lockReadout = readout(controller);
    check(lockReadout.has_value(), "cursor: and still reads as a lock — " + optionalText(lockReadout));

    if (!controller.pendingPoints->empty()) controller.discardPendingPoints(controller.tool.get());
    controller.setTool(SketchTool::point);
    controller.drag({3, 3}, kPixel);
    controller.applyLiveInput({35.3, 0.7});
    std::string points = "[";
    bool typedLanded = false;
    if (auto sketch = controller.sketch.get()) {
        for (const SketchPoint& point : sketch->points.get()) {
            points += (points.size() > 1 ? ", " : "") + pairText(point.position());
            if (std::fabs(point.x - 35.3) < 1e-9 && std::fabs(point.y - 0.7) < 1e-9) typedLanded = true;
        }
    }
    check(typedLanded, "cursor: a typed 35.3 lands at 35.3 with the grid on — " + points + "]");

    controller.setTool(SketchTool::line);
    controller.gridSnapPreference.set(false);
    controller.refreshSnapping();
    controller.drag({10.4, 3.9}, kPixel);
    const auto free = cross(controller);
    check(near(free, 10.4, 3.9), "cursor: with it off the cross follows the pointer — " + pairText(free));

    controller.click(false, {0, 0}, kPixel);
    controller.click(false, {40, 0}, kPixel);
    controller.finishSpline(false);
    controller.drag({40.2, 0.1}, kPixel);
    const auto endReadout = readout(controller);
    check(endReadout.has_value(), "cursor: the endpoint catches — " + optionalText(endReadout));
    check(!cross(controller), "cursor: and the cross gives way to its glyph");

    document.exitSketch();
    check(!renderer.sketchGridPlane.has_value(), "cursor: out of the sketch the grid is the ground again");
}

void dayCanvasProof() {
    const Float4 nearWhite{0.93f, 0.94f, 0.96f, 1}, blue{0.42f, 0.66f, 0.98f, 1}, red{1.0f, 0.42f, 0.40f, 1},
        amber{0.98f, 0.80f, 0.42f, 1};
    const Float4 a = dayAdjusted(true, nearWhite);
    check(luminance(a) < 0.3f && a.w == nearWhite.w,
          "day canvas: the fully constrained near-white draws dark on white — " +
              shortestFloatText(luminance(nearWhite)) + " → " + shortestFloatText(luminance(a)));
    const Float4 b = dayAdjusted(true, amber);
    check(b.z < b.x && luminance(b) < 0.81083196f, "day canvas: the sketch amber deepens, still amber");
    const Float4 c = dayAdjusted(true, red);
    check(c.x == red.x && c.y == red.y && c.z == red.z && c.w == red.w,
          "day canvas: a colour that already reads on white is left as it is");
    const Float4 d = dayAdjusted(true, blue);
    check(d.x < d.z && d.z > d.y && luminance(d) < luminance(blue),
          "day canvas: the under-constrained blue (1.5 : 1 on white) darkens and stays blue");
    const Float4 night = dayAdjusted(false, nearWhite);
    check(night.x == nearWhite.x && night.y == nearWhite.y && night.z == nearWhite.z && night.w == nearWhite.w,
          "day canvas: by night nothing changes");
}

void crashGuardSuite(Document*, const DocumentServices& services) { crashGuardProof(services); }
void cardSuite(Document*, const DocumentServices& services) { cardProof(services); }
void sketchUndoSuite(Document*, const DocumentServices& services) { sketchUndoProof(services); }
void gridCursorSuite(Document*, const DocumentServices& services) { gridCursorProof(services); }
void dayCanvasSuite(Document*, const DocumentServices&) { dayCanvasProof(); }

}  // namespace morvo
