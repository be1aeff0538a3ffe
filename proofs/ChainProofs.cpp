// A plate whose features rest on one another, the same plate narrowed until
// features miss it, a turned part, inserting at the rollback marker, a round
// whose edge an earlier chamfer took, and single bores that hang off a plate.
#include "proofs/ChainProofs.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "proofs/ChainSteps.h"

namespace morvo {

using namespace chainsteps;

namespace {

// A sketch on the top face holding a 40 × 24 rectangle round (50, 30), cut 8 mm in.
void topPocket(Document& document, const std::string& topFace) {
    document.sketchOnFace(topFace, false);
    auto sketch = editedSketch(document);
    if (!sketch) return;
    const Point2D c = worldToPlane(sketch->plane.get(), {50, 30, 20});
    sketch->addRectangle({c.x - 20, c.y - 12}, {c.x + 20, c.y + 12});
    extrude(document, sketch->plane.get().normal().z > 0 ? -8 : 8, MKBooleanOp::cut);
}

// A second sketch on the top face with the four hole points, drilled M6.
const std::vector<MKVec3> kHolePoints = {{12, 12, 20}, {88, 12, 20}, {12, 48, 20}, {88, 48, 20}};
void topHoles(Document& document, const std::string& topFace) {
    document.sketchOnFace(topFace, false);
    if (auto sketch = editedSketch(document))
        for (const MKVec3& p : kHolePoints) {
            const Point2D at = worldToPlane(sketch->plane.get(), p);
            sketch->addPoint(at.x, at.y);
        }
    placeHoles(document, "M6");
}

std::string pointListText(const std::vector<Point2D>& points) {
    std::string text = "[";
    for (std::size_t i = 0; i < points.size(); ++i) text += (i ? ", " : "") + pointText(points[i]);
    return text + "]";
}

}  // namespace

void chainedPartProof(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto root = dimensionedPlate(*document);
    if (!document->shape()) return check(false, "chain: the plate builds");
    checkVolume(*document, "chain: the plate is 100 x 60 x 20", 120000, 0.5);

    const auto top = flatFaceAt(document->shape(), 20);
    if (!top) return check(false, "chain: the plate's top face has a name");
    topPocket(*document, *top);
    checkNoError(*document, "chain: a pocket cut from a generated face rebuilds cleanly");
    checkVolume(*document, "chain: the pocket removes exactly the box it was drawn as", 112320, 0.5);
    check(document->shape() && document->shape()->planeForFaceNamed(*top).has_value(),
          "chain: the top face keeps its name once a pocket is cut in it");

    topHoles(*document, *top);
    checkNoError(*document, "chain: four holes drill through the plate");
    checkVolume(*document, "chain: four 6.6 mm bores come out of the plate", 109583.04448019258, 0.5);

    if (!document->shape()) return check(false, "chain: the drilled plate has a solid");
    const auto rims = boreRimCentres(document->shape(), 6.6, 20);
    checkEqual(static_cast<std::int64_t>(rims.size()), 4, "chain: four bore rims sit on the top face");
    std::vector<Point2D> asked;
    for (const MKVec3& p : kHolePoints) asked.push_back({p.x, p.y});
    std::sort(asked.begin(), asked.end(), [](const Point2D& a, const Point2D& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    for (std::size_t i = 0; i < 4 && i < rims.size(); ++i)
        check(std::hypot(rims[i].x - asked[i].x, rims[i].y - asked[i].y) < 1e-6,
              "chain: bore " + std::to_string(i) + " is drilled where it was asked for — got " + pointText(rims[i]) +
                  ", wanted " + pointText(asked[i]));

    const auto corners = cornerEdgeIds(document->shape());
    checkEqual(static_cast<std::int64_t>(corners.size()), 4, "chain: the plate has four upright corner edges to round");
    const auto cornerName = corners.empty() ? std::nullopt : document->shape()->nameForEdgeId(corners.front());
    if (!cornerName) return check(false, "chain: a corner edge has a name to hold on to");
    document->addFillet({*cornerName}, 6);
    checkNoError(*document, "chain: a 6 mm round applies to a named corner edge");
    checkVolume(*document, "chain: the round takes the corner prism outside it", 109428.53115783873, 0.5);

    const auto file = freshTemporaryFile("chained-part.morvo");
    const std::string saved = document->save(file);
    check(startsWith(saved, "Saved"), "chain: the part saves — got " + saved);
    auto reopened = syncDocument(services);
    const std::string opened = reopened->open(file);
    check(startsWith(opened, "Opened"), "chain: the part reopens — got " + opened);
    checkNoError(*reopened, "chain: five stacked features replay from disk with no complaint");
    checkVolume(*reopened, "chain: and rebuild to the same solid, name for name", 109428.53115783873, 0.01);

    const auto width = distanceDimension(*root, 100);
    if (!width) return check(false, "chain: the root width is a driving dimension");
    setDimension(*document, root, *width, 140);
    checkNoError(*document, "chain: widening the root rebuilds the whole stack cleanly");
    checkVolume(*document, "chain: every downstream feature survives a root edit", 157428.53115783873, 0.5);
    if (!document->shape()) return;
    const auto moved = boreRimCentres(document->shape(), 6.6, 20);
    checkEqual(static_cast<std::int64_t>(moved.size()), 4, "chain: all four bores are still there after the root moved");
    const bool same = moved.size() == rims.size() &&
                      std::equal(moved.begin(), moved.end(), rims.begin(),
                                 [](const Point2D& a, const Point2D& b) { return a.x == b.x && a.y == b.y; });
    check(same, "chain: and none of them drifted — got " + pointListText(moved));
}

std::optional<StressPlate> stressPlateFixture(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto root = dimensionedPlate(*document);
    if (!document->shape()) return std::nullopt;
    const auto top = flatFaceAt(document->shape(), 20);
    if (!top) return std::nullopt;
    const auto width = distanceDimension(*root, 100);
    if (!width) return std::nullopt;
    topPocket(*document, *top);
    topHoles(*document, *top);
    return StressPlate{document, root, *width};
}

void stressProof(const DocumentServices& services) {
    auto noteEnding = [](const Document& d) { return " — got " + noteOr(d, "silence"); };
    auto narrowed = [&](const char* guard, double width) -> std::shared_ptr<Document> {
        auto plate = stressPlateFixture(services);
        if (!plate) {
            check(false, guard);
            return nullptr;
        }
        setDimension(*plate->document, plate->rootSketch, plate->widthConstraintId, width);
        return plate->document;
    };

    auto one = narrowed("stress: the plate with a pocket and holes builds", 80);
    if (!one) return;
    const double v1 = shapeVolume(*one);
    check(std::fabs(v1 - 86951.52224009628) < 0.5,
          "stress: narrowing the plate leaves the two holes that fit — got " + shortestText(v1) + ", two-hole " +
              shortestText(86951.52224009628) + ", four-hole " + shortestText(85583.04448019258));
    const auto& error = one->messages.errorMessage.get();
    check(!error, "stress: a note leaves the error channel empty — got " + (error ? *error : std::string("nil")));
    check(noteHas(*one, "2 of the 4 holes"), "stress: and SAYS that two of the four holes missed the part" + noteEnding(*one));

    auto two = narrowed("stress: the second plate builds", 20);
    if (!two) return;
    check(!featuresOfKind(*two, Feature::Kind::hole).empty(), "stress: the history still lists the hole feature");
    const double v2 = shapeVolume(*two);
    check(std::fabs(v2 - 22631.522240096285) < 0.5, "stress: the pocket and half the holes miss a 20 mm plate — got " +
                                                        shortestText(v2) + ", expected " + shortestText(22631.522240096285));
    check(noteHas(*two, "does not reach the body") && noteHas(*two, "not over the body"),
          "stress: the app names BOTH the pocket that missed and the bores that did" + noteEnding(*two));

    auto plate = stressPlateFixture(services);
    if (!plate) return check(false, "stress: the third plate builds");
    Document& three = *plate->document;
    for (const Feature& feature : three.part().features.get())
        if (feature.kind == Feature::Kind::extrude && feature.op == MKBooleanOp::cut) {
            three.toggleSuppressed(feature.id);
            break;
        }
    setDimension(three, plate->rootSketch, plate->widthConstraintId, 8);
    const double v3 = shapeVolume(three);
    check(std::fabs(v3 - 9600) < 0.5, "stress: nothing is drilled into an 8 mm plate — got " + shortestText(v3));
    check(noteHas(three, "None of the 4 holes"), "stress: and names every bore that missed, not just some" + noteEnding(three));

    auto four = syncDocument(services);
    plainPlate(*four);
    pointSketch(*four, 20, {{12, 30}});
    placeHoles(*four, "M6");
    const auto holes = featuresOfKind(*four, Feature::Kind::hole);
    if (holes.empty()) return check(false, "stress: the patterned plate has a hole to repeat");
    four->addPattern(holes.front().id, Feature::PatternKind::linear, 5, 25, 0);
    const double v4 = shapeVolume(*four);
    check(std::fabs(v4 - 117263.04448019258) < 0.5, "stress: four of the five patterned bores land — got " +
                                                        shortestText(v4) + ", expected " + shortestText(117263.04448019258));
    check(noteHas(*four, "not over the body"), "stress: and the instance that walked off the end says so" + noteEnding(*four));
}

void turnedPartProof(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto profile = document->addSketch(datum(SketchPlane::Base::xz));
    profile->addRectangle({0, 0}, {25, 40});
    {
        const auto& points = profile->points.get();
        const std::size_t n = points.size();
        auto rule = [&](MKConstraintKind kind, double value, std::int64_t a, std::int64_t b) {
            SketchConstraint constraint;
            constraint.id = profile->allocateId();
            constraint.kind = kind;
            constraint.value = value;
            constraint.pointA = a;
            constraint.pointB = b;
            profile->constraints.edit([&](std::vector<SketchConstraint>& all) { all.push_back(constraint); });
        };
        if (n >= 4) {
            rule(MKConstraintKind::fixed, 0, points[n - 4].id, -1);
            rule(MKConstraintKind::distance, 25, points[n - 4].id, points[n - 3].id);
            rule(MKConstraintKind::distance, 40, points[n - 3].id, points[n - 2].id);
        }
        profile->solve();
    }
    document->addRevolve(MKBooleanOp::none, true, 360);
    checkNoError(*document, "turned: the billet turns cleanly");
    checkVolume(*document, "turned: a 25 x 40 profile sweeps pi r squared h", 78539.81633974484, 1);

    const MKShapeRef billet = document->shape();
    if (!billet) return check(false, "turned: the billet has a solid");
    std::vector<std::int64_t> rims;
    for (std::int64_t id = 1; id <= billet->edgeCount(); ++id) {
        double x = 0, y = 0, z = 0;
        if (billet->edgeIsClosed(id) && std::fabs(billet->circleDiameterOfEdgeId(id) - 50) <= 1e-6 &&
            billet->centerOfEdgeId(id, &x, &y, &z) && std::fabs(z - 40) < 1e-6)
            rims.push_back(id);
    }
    check(!rims.empty(), "turned: the top rim is a nameable circle");
    const auto rim = rims.empty() ? std::nullopt : billet->nameForEdgeId(rims.front());
    if (!rim) return check(false, "turned: the rim edge has a name");
    document->addChamfer({*rim}, 3);
    checkNoError(*document, "turned: the rim chamfers");
    checkVolume(*document, "turned: the chamfer takes the ring Pappus says it does", 77861.23232656944, 1);

    std::vector<Point2D> boltCircle;
    for (int i = 0; i < 3; ++i) {
        const double angle = 2 * std::numbers::pi * i / 3;
        boltCircle.push_back({12 * std::cos(angle), 12 * std::sin(angle)});
    }
    pointSketch(*document, 40, boltCircle);
    placeHoles(*document, "M4");
    checkNoError(*document, "turned: three holes drill down the billet");
    checkVolume(*document, "turned: three 4.5 mm bores come out of it", 75952.71478951364, 1);

    const auto bottom = document->shape() ? flatFaceAt(document->shape(), 0) : std::nullopt;
    if (!bottom) return check(false, "turned: the drilled billet has a bottom face");
    const std::int64_t facesBefore = document->shape()->faceCount();
    document->addShell({*bottom}, 4);
    checkNoError(*document, "turned: it shells from the bottom face");
    const double hollow = shapeVolume(*document);
    check(document->shape() && hollow > 0 && hollow < 75952.71478951364,
          "turned: hollowing removes material (bounds, not a closed form) — got " + shortestText(hollow) + " against " +
              shortestText(75952.71478951364));
    check(facesBefore < (document->shape() ? document->shape()->faceCount() : 0),
          "turned: and the wall it left has faces of its own");
    check(document->shape() && MKKernel::isValid(document->shape()), "turned: the hollow part is a structurally valid solid");

    const double shelled = shapeVolume(*document);
    const auto file = freshTemporaryFile("turned.step");
    const std::string exported = document->exportSTEP(file, true);
    check(startsWith(exported, "Exported"), "turned: the part exports to STEP — got " + exported);
    auto imported = syncDocument(services);
    const std::string read = imported->importSTEP(file);
    check(startsWith(read, "Imported"), "turned: and reads back in — got " + read);
    const double back = shapeVolume(*imported);
    check(std::fabs(back - shelled) <= 1, "turned: the solid that comes back is the one that went out — got " +
                                               shortestText(back) + ", expected " + shortestText(shelled));

    const auto radius = distanceDimension(*profile, 25);
    if (!radius) return check(false, "turned: the radius is a driving dimension");
    setDimension(*document, profile, *radius, 35);
    checkNoError(*document, "turned: re-turning to 35 mm rebuilds the whole part cleanly");
    const double bigger = shapeVolume(*document);
    check(shelled < bigger, "turned: and a bigger billet is a bigger part — got " + shortestText(bigger) + " against " +
                                shortestText(shelled));
    std::int64_t dressUps = 0;
    for (const Feature& feature : document->part().features.get())
        if (feature.kind == Feature::Kind::chamfer || feature.kind == Feature::Kind::shell || feature.kind == Feature::Kind::hole)
            ++dressUps;
    checkEqual(dressUps, 3, "turned: with its chamfer, bores and wall all still on it");

    const MKShapeRef turned = document->shape();
    if (!turned) return;
    int bores = 0;
    for (std::int64_t id = 1; id <= turned->edgeCount(); ++id) {
        double x = 0, y = 0, z = 0;
        if (turned->edgeIsClosed(id) && std::fabs(turned->circleDiameterOfEdgeId(id) - 4.5) <= 1e-6 &&
            turned->centerOfEdgeId(id, &x, &y, &z) && std::fabs(std::hypot(x, y) - 12) < 1e-6)
            ++bores;
    }
    check(bores > 2, "turned: all three bores still sit on their 12 mm circle — found " + std::to_string(bores));
}

void insertProof(const DocumentServices& services) {
    auto document = syncDocument(services);
    plainPlate(*document);
    if (!document->shape()) return check(false, "insert: the plate builds");
    checkVolume(*document, "insert: the plain plate is 100 x 60 x 20", 120000, 0.5);

    const auto a = edgeNameAt(document->shape(), 0, 0);
    const auto b = edgeNameAt(document->shape(), 100, 60);
    if (!a || !b) return check(false, "insert: both corner edges are nameable");
    check(*a != *b, "insert: opposite corners have different names");

    document->addFillet({*a}, 6);
    checkVolume(*document, "insert: the round takes its corner", 119845.48667764616, 0.5);
    auto featureCount = [&] { return static_cast<std::int64_t>(document->part().features.get().size()); };
    checkEqual(featureCount(), 3, "insert: sketch, extrude, fillet");

    document->setRollbackIndex(2);
    checkVolumeTwice(*document, "insert: rolled back, the plate is plain again", 120000, 0.5);
    document->addChamfer({*b}, 4);
    checkVolumeTwice(*document, "insert: the chamfer applies at the point it was inserted", 119840, 0.5);
    checkEqual(featureCount(), 4, "insert: and the history now has four features");
    checkEqualText(filletChamferSignature(document->part()), "..CF", "insert: with the chamfer BEFORE the round, not appended");

    document->setRollbackIndex(std::nullopt);
    checkNoError(*document, "insert: rolling back to the tip replays cleanly");
    checkVolumeTwice(*document,
                     "insert: and BOTH dress-ups are on the part — the round still found its edge past the new chamfer",
                     119685.48667764616, 0.5);

    const auto file = freshTemporaryFile("inserted.morvo");
    const std::string saved = document->save(file);
    check(startsWith(saved, "Saved"), "insert: it saves — got " + saved);
    auto reopened = syncDocument(services);
    reopened->open(file);
    checkNoError(*reopened, "insert: and reopens with no complaint");
    checkVolume(*reopened, "insert: rebuilding from disk gives the same solid", 119685.48667764616, 0.01);
}

void lostRoundProof(const DocumentServices& services) {
    auto document = syncDocument(services);
    plainPlate(*document);
    if (!document->shape()) return check(false, "lost: the plate builds");
    std::optional<std::string> corner;
    const MKShapeRef plate = document->shape();
    for (std::int64_t id = 1; id <= plate->edgeCount(); ++id) {
        double x = 0, y = 0, z = 0;
        if (std::fabs(plate->lengthOfEdgeId(id) - 20) <= 1e-6 && plate->centerOfEdgeId(id, &x, &y, &z) &&
            std::fabs(z - 10) < 1e-6 && std::fabs(x) < 1e-6 && std::fabs(y) < 1e-6) {
            corner = plate->nameForEdgeId(id);
            break;
        }
    }
    if (!corner) return check(false, "lost: the corner edge is nameable");

    document->addFillet({*corner}, 6);
    checkVolume(*document, "lost: the round takes its corner to begin with", 119845.48667764616, 0.5);
    document->setRollbackIndex(2);
    document->addChamfer({*corner}, 4);
    checkVolumeTwice(*document, "lost: the chamfer eats that corner", 119840, 0.5);

    document->setRollbackIndex(std::nullopt);
    const double d = shapeVolume(*document);
    const auto& error = document->messages.errorMessage.get();
    const std::string said = error ? *error : std::string("nothing");
    check(error || std::min(std::fabs(d - 119685.48667764616), std::fabs(d - 119840)) < 0.5,
          "lost: the rebuild reaches a state we can describe — got " + shortestText(d) + ", said " + said);
    check(!(!error && std::fabs(d - 119840) < 0.5),
          "lost: a round that could not be applied SAYS so rather than leaving a part that silently lost a feature — said " +
              said);
    check(d <= 119840.5, "lost: and the part never gains material from a failed round — got " + shortestText(d));
}

std::shared_ptr<Document> hangingPlateFixture(const DocumentServices& services) {
    auto document = syncDocument(services);
    plainPlate(*document);
    return document;
}

void hangingBoreProof(const DocumentServices& services) {
    auto bore = [&](Point2D at, bool pocketFirst) {
        auto document = hangingPlateFixture(services);
        if (pocketFirst) {
            rectangleSketch(*document, {30, 15}, {70, 45}, datum(SketchPlane::Base::xy, 20));
            extrude(*document, -8, MKBooleanOp::cut);
        }
        pointSketch(*document, 20, {at});
        placeHoles(*document, "M6");
        return document;
    };
    // Quiet only counts when a bore was made: a refused hole has no note either.
    auto quiet = [](const Document& d) {
        return !note(d) && !hasError(d) && !featuresOfKind(d, Feature::Kind::hole).empty();
    };

    auto middle = bore({50, 30}, false);
    check(quiet(*middle), "hanging: a bore in the middle of the plate says nothing — got " + noteOr(*middle, "nothing"));

    auto edge = bore({2, 30}, false);
    check(noteHas(*edge, "hangs over the edge"), "hanging: a bore half over the edge now says so — got " + noteOr(*edge, "silence"));
    const auto& error = edge->messages.errorMessage.get();
    check(!error, "hanging: and it is a note, not a failure — got " + (error ? *error : std::string("nil")));

    auto off = bore({140, 30}, false);
    check(noteHas(*off, "not over the body"),
          "hanging: a bore entirely off the plate still says THAT — got " + noteOr(*off, "silence"));

    auto pocket = bore({50, 30}, true);
    check(quiet(*pocket),
          "hanging: a bore over a POCKET is over material and stays quiet — got " + noteOr(*pocket, "nothing"));
}

void chainSuite(Document*, const DocumentServices& services) { chainedPartProof(services); }
void stressSuite(Document*, const DocumentServices& services) { stressProof(services); }
void turnedSuite(Document*, const DocumentServices& services) { turnedPartProof(services); }
void insertSuite(Document*, const DocumentServices& services) { insertProof(services); }
void lostRoundSuite(Document*, const DocumentServices& services) { lostRoundProof(services); }
void hangingSuite(Document*, const DocumentServices& services) { hangingBoreProof(services); }

}  // namespace morvo
