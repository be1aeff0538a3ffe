// Lofts between sketches and through sections, sweeps along a path, and the
// refusals of both that must leave the undo history as it was.
#include "proofs/ModellingProofsB.h"

#include "proofs/FixedFacts.h"
#include "proofs/ProofSteps.h"

#include <array>

namespace morvo {

using namespace proofsteps;

namespace {

constexpr double kFrustum = 28000;                      // 30/3 × (1600 + 400 + √(1600 × 400))
constexpr double kQuarterTurnSweep = 4712.38898038469;  // 10 × 10 × 15π

int squareSketch(Document& document, double height, double half) {
    return static_cast<int>(
        rectangleSketch(document, {-half, -half}, {half, half}, datum(SketchPlane::Base::xy, height))->id);
}

int circleSketch(Document& document, double height, double radius) {
    auto sketch = document.addSketch(datum(SketchPlane::Base::xy, height));
    sketch->addCircle(sketch->addPoint(0, 0), radius);
    return static_cast<int>(sketch->id);
}

void loft(Document& document, int first, int last, const std::vector<int>& sections, bool ruled) {
    document.addLoft(first, last, MKBooleanOp::join, sections, ruled);
}

bool errorContains(const Document& document, const std::string& part) {
    const auto& error = document.messages.errorMessage.get();
    return error && error->find(part) != std::string::npos;
}

std::int64_t faceCount(const Document& document) { return document.shape() ? document.shape()->faceCount() : -1; }

bool faceAnswers(const Document& document, const std::string& name) {
    return document.shape() && document.shape()->faceIdForName(name) > 0;
}

std::string tag(const Feature& feature) { return "F" + std::to_string(feature.id); }

// The height the shape spans, and whether the kernel gave a box at all.
std::pair<double, bool> heightSpanned(const Document& document) {
    std::array<double, 3> min{0, 0, 0}, max{0, 0, 0};
    const bool given = document.shape() && MKKernel::boundingBoxOf(document.shape(), min.data(), max.data());
    return {max[2] - min[2], given};
}

std::string quotedList(const std::vector<std::string>& items) {
    std::string text = "[";
    for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", \"" : "\"") + items[i] + "\"";
    return text + "]";
}

// The drawing of the part on a sheet, exported as PDF, with the standard
// views laid out first: an export of sheets that hold no view would prove
// nothing.
void projectsOntoSheet(Document& document, const std::string& fileName, bool remember, const std::string& label) {
    const auto file = freshTemporaryFile(fileName);
    layOutStandardViews(document);
    check(document.exportSheetsPDF(file, remember).starts_with("Exported"), label);
}

}  // namespace

WaistedLoft makeWaistedLoftDocument(const DocumentServices& services) {
    WaistedLoft made;
    made.document = syncDocument(services);
    made.a = squareSketch(*made.document, 0, 20);
    made.b = squareSketch(*made.document, 30, 10);
    made.c = squareSketch(*made.document, 60, 20);
    return made;
}

void addSquareFromCorner(Sketch& sketch, int startCorner, double side) {
    const double h = side / 2;
    const std::array<Point2D, 4> corners{{{-h, -h}, {h, -h}, {h, h}, {-h, h}}};
    std::array<std::int64_t, 4> ids{};
    for (int i = 0; i < 4; ++i) {
        const Point2D& corner = corners[static_cast<std::size_t>((startCorner + i) % 4)];
        ids[static_cast<std::size_t>(i)] = sketch.addPoint(corner.x, corner.y);
    }
    for (std::size_t i = 0; i < 4; ++i) sketch.addLine(ids[i], ids[(i + 1) % 4]);
}

void loftProof(const DocumentServices& services) {
    auto a = syncDocument(services);
    const int s1 = squareSketch(*a, 0, 20);
    const int s2 = squareSketch(*a, 30, 10);
    loft(*a, s1, s2, {}, true);
    check(!hasError(*a), "the loft builds without complaint");
    if (!a->shape()) {
        check(false, "loft: a solid exists");
        return;
    }
    checkNear(volume(*a), kFrustum, 1, "the frustum has its prismatoid volume");
    checkEqual(faceCount(*a), 6, "two caps and four ruled sides");

    const auto built = lastOfKind(*a, Feature::Kind::loft);
    check(built.has_value(), "the loft is a feature like any other");
    if (built) {
        check(faceAnswers(*a, tag(*built) + "|end"), "the top cap answers to |end");
        check(faceAnswers(*a, tag(*built) + "|start"), "the bottom cap answers to |start");
    }

    loft(*a, s1, s1, {}, true);
    check(errorContains(*a, "two different"), "lofting a sketch to itself explains itself");

    const auto file = freshTemporaryFile("loft.morvo");
    a->save(file);
    auto b = syncDocument(services);
    b->open(file);
    b->rebuild(true);
    checkNear(volume(*b), kFrustum, 1, "the loft survives the file");

    projectsOntoSheet(*a, "loftsheet.pdf", false, "the loft projects onto a sheet");
}

void loftSectionsProof(const DocumentServices& services) {
    auto ruled = makeWaistedLoftDocument(services);
    Document& d1 = *ruled.document;
    loft(d1, ruled.a, ruled.c, {ruled.b}, true);
    check(!hasError(d1), "a loft through three sections builds without complaint");
    if (!d1.shape()) {
        check(false, "loft sections: a solid exists");
        return;
    }
    const double V1 = volume(d1);
    checkNear(V1, 2 * kFrustum, 1,
              "the waisted shape is two prismatoids — the sections reach the kernel in the order they sit on the "
              "part");
    {
        const auto [dz, given] = heightSpanned(d1);
        check(given, "the waisted loft has a bounding box");
        checkNear(dz, 60, 0.01, "and it spans all three sections");
    }
    checkEqual(faceCount(d1), 10, "the middle section is a real edge of the ruled shape");

    auto smooth = makeWaistedLoftDocument(services);
    Document& d2 = *smooth.document;
    loft(d2, smooth.a, smooth.c, {smooth.b}, false);
    check(!hasError(d2), "a smooth loft through three sections builds");
    if (!d2.shape()) {
        check(false, "smooth loft: a solid exists");
        return;
    }
    const double V2 = volume(d2);
    checkEqual(faceCount(d2), 6, "smooth has no crease at the middle section — one skin runs from end to end");
    check(std::fabs(V2 - V1) > 500,
          "and it is a different solid from the ruled one — the flag reaches the kernel rather than being stored and "
          "ignored");
    check(V2 > 1000, "and a real solid, not a collapsed one");

    {
        auto two = makeWaistedLoftDocument(services);
        const auto before = static_cast<std::int64_t>(two.document->part().features.get().size());
        loft(*two.document, two.a, two.c, {}, false);
        check(errorContains(*two.document, "section in between"),
              "a smooth loft with only two profiles explains itself");
        checkEqual(static_cast<std::int64_t>(two.document->part().features.get().size()), before, "and adds nothing");
    }

    {
        auto twice = makeWaistedLoftDocument(services);
        loft(*twice.document, twice.a, twice.b, {twice.b}, true);
        check(errorContains(*twice.document, "listed twice"), "the same sketch twice in one loft explains itself");
    }

    {
        auto d5 = syncDocument(services);
        auto p = d5->addSketch(datum(SketchPlane::Base::xy, 0));
        addSquareFromCorner(*p, 0, 40);
        auto q = d5->addSketch(datum(SketchPlane::Base::xy, 30));
        addSquareFromCorner(*q, 2, 20);
        loft(*d5, static_cast<int>(p->id), static_cast<int>(q->id), {}, true);
        check(!hasError(*d5), "sections starting at opposite corners still loft");
        checkNear(volume(*d5), kFrustum, 1,
                  "and the loft does not twist — the kernel lines the sections up, so a sketch drawn from any corner "
                  "behaves the same");
    }

    {
        auto d6 = syncDocument(services);
        const int round = circleSketch(*d6, 0, 20);
        const int square = squareSketch(*d6, 30, 10);
        loft(*d6, round, square, {}, true);
        check(!hasError(*d6), "a circle lofts to a square — the sections need not have the same number of segments");
        const double V = volume(*d6);
        check(V > 12000 && V < 37699, "and it lands between the two sections' own prisms");
    }

    {
        auto d7 = syncDocument(services);
        const int bottom = squareSketch(*d7, 0, 20);
        const int waist = circleSketch(*d7, 30, 15);
        const int top = squareSketch(*d7, 60, 20);
        loft(*d7, bottom, top, {waist}, false);
        check(!hasError(*d7),
              "a smooth loft through a round waist between flat ends builds — the sections need not have matching "
              "segment counts");
        if (d7->shape()) {
            const double V = volume(*d7);
            check(V > 42412 && V < 96000, "and it lands between the waist's prism and the ends'");
            const auto [dz, given] = heightSpanned(*d7);
            check(given, "the barrel has a bounding box");
            checkNear(dz, 60, 0.01, "and it spans all three sections");
        } else {
            check(false, "smooth loft through mismatched sections: a solid");
        }
    }

    if (const auto built = lastOfKind(d1, Feature::Kind::loft)) {
        const double Vr = V1;
        d1.setLoftRuled(false, built->id);
        d1.rebuild(true);
        check(std::fabs(volume(d1) - Vr) > 500,
              "switching a built loft to smooth rebuilds it — the digest carries the flag, so the cache cannot hand "
              "back the creased shape");
        d1.undo();
        d1.rebuild(true);
        checkNear(volume(d1), Vr, 1, "and undo puts the creases back");
    } else {
        check(false, "the three-section loft is a feature");
    }

    const auto file = freshTemporaryFile("loftsections.morvo");
    d2.save(file);
    auto d8 = syncDocument(services);
    d8->open(file);
    d8->rebuild(true);
    checkNear(volume(*d8), V2, 1, "a smooth three-section loft survives the file");
    const auto reloaded = lastOfKind(*d8, Feature::Kind::loft);
    if (!reloaded) {
        check(false, "the reloaded document still has its loft");
        return;
    }
    checkEqual(static_cast<std::int64_t>(reloaded->loftSectionIds.size()), 1, "the middle section came back with it");
    check(!reloaded->loftIsRuled, "and so did the smooth setting");
    const Feature copy = reloaded->duplicated(9999);
    check(copy.loftSectionIds == reloaded->loftSectionIds, "duplicating a loft carries its sections");
    check(copy.loftIsRuled == reloaded->loftIsRuled, "duplicating a loft carries whether it is smooth");
}

void refusalUndoProof(const DocumentServices& services) {
    {
        auto d1 = syncDocument(services);
        const int s1 = squareSketch(*d1, 0, 20);
        extrude(*d1, 10, MKBooleanOp::none);
        d1->rebuild(true);
        check(d1->shape() && volume(*d1) > 0, "there is a solid to undo away from");
        loft(*d1, s1, s1, {}, true);
        check(hasError(*d1), "the loft refuses");
        d1->undo();
        d1->rebuild(true);
        checkNear(volume(*d1), 0, 0.001,
                  "and Undo goes back past the extrude — the refused loft banked no step of its own");
    }

    {
        auto d2 = syncDocument(services);
        const int s2 = squareSketch(*d2, 0, 20);
        extrude(*d2, 10, MKBooleanOp::none);
        d2->rebuild(true);
        check(d2->shape() && volume(*d2) > 0, "the sweep document has a solid too");
        d2->addSweep(s2, s2, MKBooleanOp::join);
        check(hasError(*d2), "the sweep refuses");
        d2->undo();
        d2->rebuild(true);
        checkNear(volume(*d2), 0, 0.001,
                  "and Undo goes back past the extrude — the refused sweep banked no step of its own");
    }

    auto d3 = syncDocument(services);
    rectangleSketch(*d3, {5, 5}, {25, 25});
    const auto sketchFeature = firstOfKind(*d3, Feature::Kind::sketch);
    check(sketchFeature.has_value(), "the sketch is a feature");
    if (!sketchFeature) return;
    d3->deleteFeature(sketchFeature->id);
    check(d3->part().sketches.get().empty(), "removing the sketch feature leaves no sketch to revolve");
    d3->addRevolve(MKBooleanOp::join, true, 360);
    check(hasError(*d3), "the revolve refuses");
    d3->undo();
    checkEqual(static_cast<std::int64_t>(d3->part().sketches.get().size()), 1,
               "and one Undo brings the sketch back — the refused revolve banked no step of its own");
}

void sweepProof(const DocumentServices& services) {
    auto d = syncDocument(services);
    const int profile = squareSketch(*d, 0, 5);
    auto path = d->addSketch(datum(SketchPlane::Base::xy));
    {
        const auto start = path->addPoint(0, 0);
        const auto end = path->addPoint(30, 30);
        const auto centre = path->addPoint(0, 30);
        path->addArc(centre, start, end);
    }
    d->addSweep(profile, static_cast<int>(path->id), MKBooleanOp::join);
    check(!hasError(*d), "the sweep builds");
    if (!d->shape()) {
        check(false, "sweep: a solid exists");
        return;
    }
    checkNear(volume(*d), kQuarterTurnSweep, 2, "Pappus holds — area times path length");
    const auto& shape = d->shape();
    checkEqual(shape->faceCount(), 6, "two caps and four swept sides");
    std::vector<std::string> names;
    for (std::int64_t id = 1; id <= shape->faceCount(); ++id)
        if (const auto name = shape->nameForFaceId(id)) names.push_back(*name);
    std::int64_t sides = 0;
    bool fallback = false;
    for (const auto& name : names) {
        if (name.find("|s|L0S") != std::string::npos) ++sides;
        if (name.find("|?") != std::string::npos) fallback = true;
    }
    check(sides == 4, "sweep: every side wall is named for its profile segment — " + quotedList(names));
    check(!fallback, "sweep: and none is left with the fallback name");
    if (const auto swept = lastOfKind(*d, Feature::Kind::sweep)) {
        check(faceAnswers(*d, tag(*swept) + "|start"), "the near cap answers to |start");
        check(faceAnswers(*d, tag(*swept) + "|end"), "the far cap answers to |end");
    }

    const int loop = static_cast<int>(rectangleSketch(*d, {0, 0}, {10, 10})->id);
    d->addSweep(profile, loop, MKBooleanOp::join);
    check(errorContains(*d, "open run"), "sweeping along a closed loop explains itself");

    const auto file = freshTemporaryFile("sweep.morvo");
    d->save(file);
    auto d2 = syncDocument(services);
    d2->open(file);
    d2->rebuild(true);
    checkNear(volume(*d2), kQuarterTurnSweep, 2, "the sweep survives the file");

    projectsOntoSheet(*d2, "sweep.pdf", true, "the sweep projects onto a sheet");
}

void loftSuite(Document*, const DocumentServices& services) { loftProof(services); }
void loftSectionsSuite(Document*, const DocumentServices& services) { loftSectionsProof(services); }
void refusalUndoSuite(Document*, const DocumentServices& services) { refusalUndoProof(services); }
void sweepSuite(Document*, const DocumentServices& services) { sweepProof(services); }

}  // namespace morvo
