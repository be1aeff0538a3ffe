#include "proofs/ModellingProofsB.h"

#include "model/persistence/DocumentFile.h"
#include "proofs/ProofSteps.h"

#include <array>

namespace morvo {

using namespace proofsteps;

namespace {

constexpr double kSlantedLength = 28.284271247461902;  // 20√2
constexpr double kLeaningPrism = 11313.70849898476;    // 1600 × 10 × √½

// A right-triangle prism on the Front plane: 20 × 20, 10 deep.
void buildWedge(Document& document) {
    auto sketch = document.addSketch(datum(SketchPlane::Base::xz));
    const auto a = sketch->addPoint(0, 0);
    const auto b = sketch->addPoint(20, 0);
    const auto c = sketch->addPoint(0, 20);
    sketch->addLine(a, b);
    sketch->addLine(b, c);
    sketch->addLine(c, a);
    extrude(document, 10, MKBooleanOp::none);
}

// The name of the first edge of the length, or none when there is no such
// edge or it has no name.
std::optional<std::string> firstEdgeOfLength(const MKShapeRef& shape, double length) {
    if (!shape) return std::nullopt;
    for (std::int64_t id = 1; id <= shape->edgeCount(); ++id)
        if (std::fabs(shape->lengthOfEdgeId(id) - length) < 1e-6) return shape->nameForEdgeId(id);
    return std::nullopt;
}


void setSuppressed(Document& document, int featureId, bool suppressed) {
    document.updateFeature(featureId, [&](Feature& f) { f.suppressed = suppressed; });
}

}  // namespace

void extrudeAlongEdgeProof(const DocumentServices& services) {
    auto first = syncDocument(services);
    buildWedge(*first);
    if (!first->shape()) {
        check(false, "along: the wedge builds — " + errorOrNone(*first));
        return;
    }
    const double V1 = volume(*first);
    checkNear(V1, 2000, 1e-6, "along: the wedge is a 20 × 20 triangle 10 deep");
    const MKShapeRef wedge = first->shape();

    const auto slanted = firstEdgeOfLength(wedge, kSlantedLength);
    if (!slanted) {
        check(false, "along: the wedge has a nameable slanted edge");
        return;
    }
    const std::string N = *slanted;
    double dx = 0, dy = 0, dz = 0;
    check(wedge->directionOfEdgeNamed(N, &dx, &dy, &dz), "along: and that edge has a direction — it is a line");
    checkNear(std::fabs(std::fabs(dz) - 0.7071067811865476), 0, 1e-9,
              "along: leaning at 45° to the sketch normal, which is the whole reason this fixture is a wedge and not "
              "a block");

    rectangleSketch(*first, {100, 0}, {140, 40});
    extrude(*first, 10, MKBooleanOp::join, alongEdge(N));
    first->rebuild(true);
    if (!first->shape()) {
        check(false, "along: the slanted prism builds — " + errorOrNone(*first));
        return;
    }
    const double Vp = volume(*first);
    checkNear(Vp - V1, kLeaningPrism, 1e-6,
              "along: the prism holds 1600 × 10/√2 — depth is measured along the edge, and neither sweeping along the "
              "normal nor rescaling to a 10 mm rise would give this");
    const Box leaning = boxOf(*first);
    checkNear(leaning.min[2], 0, 1e-6,
              "along: nothing dropped below the sketch plane — OCCT's sign for a line is its own parametrisation and "
              "is opposite for the two twins of an edge, so the direction is oriented toward the sketch normal rather "
              "than trusted; a flipped sign would put the prism's far end at z = -7.071");
    checkNear(leaning.max[0], 140, 1e-6,
              "along: and it leaned back toward -x as the hypotenuse does, rather than forward to 147");

    // The reversed prism, in a document of its own.
    [&] {
        auto second = syncDocument(services);
        buildWedge(*second);
        second->rebuild(true);
        const auto edge = firstEdgeOfLength(second->shape(), kSlantedLength);
        if (!second->shape() || !edge) {
            check(false, "along: the second wedge offers its slanted edge");
            return;
        }
        rectangleSketch(*second, {100, 0}, {140, 40});
        extrude(*second, -10, MKBooleanOp::join, alongEdge(*edge));
        second->rebuild(true);
        if (!second->shape()) {
            check(false, "along: the reversed prism builds");
            return;
        }
        const Box hanging = boxOf(*second);
        checkNear(volume(*second) - V1, kLeaningPrism, 1e-6, "along: reversed holds the same prism");
        checkNear(hanging.min[2], -7.0710678118654755, 1e-6,
                  "along: and it hangs BELOW the plane — the direction is oriented once, and the sign of the depth is "
                  "applied to that rather than to OCCT's own");
    }();

    // An edge lying in the plane of an XY sketch.
    [&] {
        std::optional<std::string> flat;
        for (std::int64_t id = 1; id <= wedge->edgeCount() && !flat; ++id) {
            if (std::fabs(wedge->lengthOfEdgeId(id) - 10) >= 1e-6) continue;
            const auto name = wedge->nameForEdgeId(id);
            double x = 0, y = 0, z = 0;
            if (name && wedge->directionOfEdgeNamed(*name, &x, &y, &z) && std::fabs(z) < 1e-9) flat = name;
        }
        if (!flat) {
            check(false, "along: the wedge has an edge flat to an XY sketch");
            return;
        }
        auto third = syncDocument(services);
        rectangleSketch(*third, {0, 0}, {10, 10});
        extrude(*third, 10, MKBooleanOp::none);
        rectangleSketch(*third, {2, 2}, {4, 4});
        extrude(*third, 5, MKBooleanOp::join, alongEdge(*flat));
        third->rebuild(true);
        check(hasError(*third),
              "along: an edge that lies in the sketch plane is refused — the profile would sweep along itself and "
              "OCCT is entitled to return anything at all");
    }();

    if (const auto wedgeFeature = firstOfKind(*first, Feature::Kind::extrude)) {
        setSuppressed(*first, wedgeFeature->id, true);
        first->rebuild(true);
        check(hasError(*first),
              "along: losing the edge explains itself instead of silently sweeping along the sketch normal");
        setSuppressed(*first, wedgeFeature->id, false);
        first->rebuild(true);
    }

    const auto file = freshTemporaryFile("along.morvo");
    first->save(file);
    auto fourth = syncDocument(services);
    fourth->open(file);
    fourth->rebuild(true);
    const auto reopened = lastOfKind(*fourth, Feature::Kind::extrude);
    check(reopened && reopened->directionEdgeName == N, "along: the saved file remembers the edge it runs along");
    checkNear(volume(*fourth), Vp, 1e-6, "along: and the dependency replays from disk");

    Feature loose;
    loose.id = 1;
    loose.kind = Feature::Kind::extrude;
    loose.directionEdgeName = "E1";
    check(loose.duplicated(2).directionEdgeName == std::optional<std::string>("E1"),
          "along: a duplicated feature keeps the edge it runs along");

    if (const auto prism = lastOfKind(*first, Feature::Kind::extrude)) {
        editFeatureInPlace(*first, prism->id, [](Feature& f) { f.directionEdgeName.reset(); });
        first->rebuild(true);
        checkNear(volume(*first) - V1, 16000, 1e-6,
                  "along: clearing the edge rebuilds straight up, 1600 × 10 — the digest carries the name, so the "
                  "cache cannot hand back the leaning prism");
    }
}

std::shared_ptr<Document> twoSidedPlateFixture(const DocumentServices& services) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {40, 40});
    extrude(*document, 20, MKBooleanOp::none);
    rectangleSketch(*document, {10, 10}, {20, 20}, datum(SketchPlane::Base::xy, 10));
    return document;
}

void twoSidedExtrudeProof(const DocumentServices& services) {
    {
        auto plate = twoSidedPlateFixture(services);
        const Box box = boxOf(*plate);
        check(plate->shape() && box.given, "two-sided: the test plate builds");
        checkNear(box.min[2], 0, 1e-6,
                  "two-sided: it runs 0…20, so the cut's plane at 10 has material on both sides — the back end has "
                  "somewhere to go");
        checkNear(box.max[2], 20, 1e-6,
                  "two-sided: and 10 mm of it lies below that plane, which is what the through-all back has to clear");
    }

    auto blind = twoSidedPlateFixture(services);
    extrude(*blind, 5, MKBooleanOp::cut, backDepth(3));
    if (!blind->shape()) {
        check(false, "two-sided: a blind two-sided cut builds — " + errorOrNone(*blind));
        return;
    }
    checkNear(volume(*blind), 31200, 1e-6,
              "two-sided: blind both ways removes 5 + 3, exactly as it did before the back end could be anything "
              "else");

    auto through = twoSidedPlateFixture(services);
    extrude(*through, 5, MKBooleanOp::cut, backThroughAll());
    if (!through->shape()) {
        check(false, "two-sided: a through-all back builds — " + errorOrNone(*through));
        return;
    }
    const double W = volume(*through);
    checkNear(W, 30500, 1e-6,
              "two-sided: blind 5 forward and through-all back removes 15 mm of column — one feature saying two "
              "different things");
    check(std::fabs(W - 31000) > 0.001,
          "two-sided: and the back went DOWN, not up — a back end that followed the forward direction would leave "
          "31000 here");

    std::optional<DocumentFile> decoded;
    try {
        decoded = DocumentFile::decode(through->makeDocumentFile().encoded());
    } catch (const std::exception&) {
        decoded.reset();
    }
    if (!decoded) {
        check(false, "two-sided: the document encodes and decodes");
        return;
    }
    auto reopened = syncDocument(services);
    try {
        reopened->applyDocumentFile(*decoded);
    } catch (const std::exception&) {
        // Refused content leaves the document empty; the checks below say so.
    }
    const auto& features = reopened->part().features.get();
    check(!features.empty() && features.back().secondThroughAll,
          "two-sided: a saved file remembers the back is through-all");
    if (reopened->shape())
        checkNear(volume(*reopened), 30500, 1e-6, "two-sided: and rebuilds to the same solid on reopening");
    else
        check(false, "two-sided: the reopened document rebuilds");

    if (const auto cut = lastOfKind(*through, Feature::Kind::extrude)) {
        editFeatureInPlace(*through, cut->id, [](Feature& f) { f.secondThroughAll = false; });
        through->rebuild(true);
        if (!through->shape())
            check(false, "two-sided: the edited part rebuilds");
        else
            checkNear(volume(*through), 31500, 1e-6,
                      "two-sided: clearing the flag rebuilds to the blind 5 — the digest carries it, so the cache "
                      "cannot hand back the shape from when it was through-all");
    }

    Feature loose;
    loose.id = 1;
    loose.kind = Feature::Kind::extrude;
    loose.secondThroughAll = true;
    check(loose.duplicated(2).secondThroughAll, "two-sided: a duplicated feature keeps its back condition");
}

void thinExtrudeProof(const DocumentServices& services) {
    {
        auto box = syncDocument(services);
        rectangleSketch(*box, {0, 0}, {40, 40});
        extrude(*box, 10, MKBooleanOp::none, thinWall(5));
        if (!box->shape()) {
            check(false, "thin: a closed rectangle takes a wall thickness — " + errorOrNone(*box));
            return;
        }
        checkNear(volume(*box), 7000, 1e-6,
                  "thin: box section is the ring between 40 and 30, not a solid block and not a 45×45 one grown "
                  "outward — the profile drawn is the OUTSIDE");
    }
    {
        auto tube = syncDocument(services);
        auto sketch = tube->addSketch(datum(SketchPlane::Base::xy));
        sketch->addCircle(sketch->addPoint(0, 0), 20);
        sketch->solve();
        extrude(*tube, 10, MKBooleanOp::none, thinWall(4));
        if (tube->shape()) {
            const double V = volume(*tube);
            check(std::fabs(V - 4523.893421169302) < 226.19467105846513,
                  "thin: a circle makes a TUBE of the annulus between 20 and 16 — got " + shortestText(V) +
                      ", annulus is " + shortestText(4523.893421169302));
        } else {
            check(false, "thin: a circle takes a wall thickness — " + errorOrNone(*tube));
        }
    }
    {
        auto washer = syncDocument(services);
        auto sketch = washer->addSketch(datum(SketchPlane::Base::xy));
        const auto outer = sketch->addPoint(0, 0);
        const auto inner = sketch->addPoint(0, 0);
        sketch->addCircle(outer, 20);
        sketch->addCircle(inner, 8);
        sketch->solve();
        extrude(*washer, 5, MKBooleanOp::none);
        checkNear(volume(*washer), 5277.875658030853, 1,
                  "thin: and a washer drawn as two circles is a washer — the bigger circle is the boundary and the "
                  "smaller one the hole, which is only decidable once an arc's area counts");
    }
    {
        auto thick = syncDocument(services);
        rectangleSketch(*thick, {0, 0}, {40, 40});
        extrude(*thick, 10, MKBooleanOp::none, thinWall(25));
        check(!thick->shape(),
              "thin: a 25 mm wall on a 40 mm square is refused — the inner boundary would fold through itself, and a "
              "solid nobody can explain is worse than a feature that declines");
    }
    {
        auto rib = syncDocument(services);
        auto sketch = rib->addSketch(datum(SketchPlane::Base::xy));
        sketch->addLine(sketch->addPoint(0, 0), sketch->addPoint(60, 0));
        sketch->solve();
        extrude(*rib, 10, MKBooleanOp::none, thinWall(4));
        checkNear(volume(*rib), 2400, 1e-6,
                  "thin: and an OPEN run is still swept as a rib, unchanged — the closed case is a new branch, not a "
                  "replacement");
    }
}

std::pair<std::shared_ptr<Document>, std::optional<Feature>> drivenPlateFixture(double depth,
                                                                                const DocumentServices& services) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {80, 50});
    extrude(*document, depth, MKBooleanOp::none);
    return {document, lastOfKind(*document, Feature::Kind::extrude)};
}

namespace {

std::string startFace(const Feature& feature) { return "F" + std::to_string(feature.id) + "|start"; }
std::string endFace(const Feature& feature) { return "F" + std::to_string(feature.id) + "|end"; }

void selectFaces(Document& document, std::vector<std::string> names) {
    document.selection.selectedFaceNames.set(std::move(names));
    document.selection.selectedEdgeNames.set({});
    document.pruneSelection();
    document.refreshEditableParameters();
}

// The distance between the two picks; none reads as 0.
double distance(Document& document) { return document.measuredDistance().value_or(0); }

bool says(const std::string& answer, const std::string& part) { return answer.find(part) != std::string::npos; }

}  // namespace

void drivenDistanceProof(const DocumentServices& services) {
    {
        auto [p1, feature] = drivenPlateFixture(17, services);
        if (!feature) {
            check(false, "the 17 mm plate has an extrude to drive");
        } else {
            const std::vector<std::string> pair{startFace(*feature), endFace(*feature)};
            selectFaces(*p1, pair);
            checkNear(distance(*p1), 17, 1e-6, "the plate measures 17 to begin with");

            const std::string r = p1->driveDistance(25.4);
            check(says(r, "25.4"), "driving reports what it set — got " + r);
            selectFaces(*p1, pair);
            checkNear(distance(*p1), 25.4, 1e-6, "and the faces really are 25.4 apart");
            const auto driven = firstOfKind(*p1, Feature::Kind::extrude);
            checkNear(driven ? driven->value : 0, 25.4, 1e-6, "the extrude itself now carries the value");
            p1->rebuild(true);
            selectFaces(*p1, pair);
            checkNear(distance(*p1), 25.4, 1e-6, "and it survives a rebuild");
            const auto file = freshTemporaryFile("driven.morvo");
            p1->save(file);
            auto reopened = syncDocument(services);
            reopened->open(file);
            reopened->rebuild(true);
            const auto kept = firstOfKind(*reopened, Feature::Kind::extrude);
            checkNear(kept ? kept->value : 0, 25.4, 1e-6, "and the file");
        }
    }

    {
        auto [p2, feature] = drivenPlateFixture(12, services);
        if (!feature) {
            check(false, "the 12 mm plate has an extrude to drive");
        } else {
            selectFaces(*p2, {endFace(*feature)});
            const std::string one = p2->driveDistance(20);
            check(says(one, "two faces"), "one face is not a distance to drive");
            selectFaces(*p2, {startFace(*feature), endFace(*feature)});
            check(says(p2->driveDistance(-5), "positive"), "a negative distance is refused");
            const std::string same = p2->driveDistance(12);
            check(says(same, "Already"), "and setting it to what it already is says so");
        }
    }

    {
        auto [p3, feature] = drivenPlateFixture(15, services);
        if (!feature) {
            check(false, "the 15 mm plate has an extrude to drive");
        } else {
            const double a = volume(*p3);
            const std::vector<std::string> pair{startFace(*feature), endFace(*feature)};
            selectFaces(*p3, pair);
            p3->driveDistance(0.0001);
            const double b = volume(*p3);
            check(b > 0, "the part still exists after an extreme request");
            // Valid, and either left as it was or really driven to the request.
            selectFaces(*p3, pair);
            const bool rebuiltTo = std::fabs(distance(*p3) - 0.0001) <= 1e-6;
            const bool valid = p3->shape() && MKKernel::isValid(p3->shape());
            check(valid && (std::fabs(b - a) < 1e-6 || rebuiltTo),
                  "and is either unchanged or validly rebuilt, never broken");
        }
    }
}

void alongSuite(Document*, const DocumentServices& services) { extrudeAlongEdgeProof(services); }
void twoSidedSuite(Document*, const DocumentServices& services) { twoSidedExtrudeProof(services); }
void thinSuite(Document*, const DocumentServices& services) { thinExtrudeProof(services); }
void drivenMeasureSuite(Document*, const DocumentServices& services) { drivenDistanceProof(services); }

}  // namespace morvo
