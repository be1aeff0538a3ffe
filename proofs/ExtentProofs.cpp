// Where an extrusion starts and stops: at an offset off its sketch plane, on
// a named face, up to a named face and up to whatever surface lies next.
#include "proofs/ModellingProofsB.h"

#include "proofs/ProofSteps.h"
#include "ui/sheets/ExtrudeSheetPicks.h"

#include <array>

namespace morvo {

using namespace proofsteps;

namespace {

using End = Feature::EndCondition;

// Where one rectangle extrude starts and stops; the rest stays at its default.
struct Extent {
    double depth = 0;
    MKBooleanOp op = MKBooleanOp::none;
    End end = End::blind;
    std::optional<double> startOffset;
    std::optional<std::string> startFace;
    std::optional<std::string> stopFace;
};

// A rectangle on Top (XY) at the height, extruded as the extent says.
void rectangleExtrude(Document& document, Point2D a, Point2D b, const Extent& extent, double height = 0) {
    rectangleSketch(document, a, b, datum(SketchPlane::Base::xy, height));
    document.addExtrude(extent.depth, extent.op, false, extent.end, false, extent.stopFace, std::nullopt, std::nullopt,
                        extent.startOffset, extent.startFace);
}

Extent blind(double depth, MKBooleanOp op = MKBooleanOp::none) {
    Extent extent;
    extent.depth = depth;
    extent.op = op;
    return extent;
}
Extent offsetBy(Extent extent, double offset) {
    extent.startOffset = offset;
    return extent;
}
Extent ending(double depth, MKBooleanOp op, End end) {
    Extent extent = blind(depth, op);
    extent.end = end;
    return extent;
}
Extent betweenFaces(const std::string& start, const std::string& stop) {
    Extent extent = ending(1, MKBooleanOp::join, End::upToFace);
    extent.startFace = start;
    extent.stopFace = stop;
    return extent;
}


std::string topFace(const Feature& feature) { return "F" + std::to_string(feature.id) + "|end"; }

bool faceAnswers(const Document& document, const std::string& name) {
    return document.shape() && document.shape()->faceIdForName(name) > 0;
}

std::optional<std::string> errorOf(const Document& document) { return document.messages.errorMessage.get(); }

bool errorContains(const Document& document, const std::string& part) {
    const auto error = errorOf(document);
    return error && error->find(part) != std::string::npos;
}

void setDepth(Document& document, int featureId, double depth) {
    document.updateFeature(featureId, [depth](Feature& f) { f.value = depth; });
}
void suppress(Document& document, int featureId) {
    document.updateFeature(featureId, [](Feature& f) { f.suppressed = true; });
}

// Adds a line from corner to corner, reusing a point already there.
void addLineThrough(Sketch& sketch, Point2D from, Point2D to) {
    const auto pointAt = [&sketch](Point2D at) {
        if (const auto found = sketch.nearestPointId(at, 1e-6)) return *found;
        return sketch.addPoint(at.x, at.y);
    };
    const auto start = pointAt(from);
    const auto end = pointAt(to);
    SketchLine line;
    line.id = sketch.allocateId();
    line.start = start;
    line.end = end;
    sketch.lines.edit([&line](std::vector<SketchLine>& lines) { lines.push_back(line); });
}

}  // namespace

void startProof(const DocumentServices& services) {
    auto a = syncDocument(services);
    rectangleExtrude(*a, {0, 0}, {40, 40}, offsetBy(blind(20), 5));
    if (!a->shape()) {
        check(false, "start: a boss with a start offset builds — " + errorOrNone(*a));
        return;
    }
    const Box raised = boxOf(*a);
    check(raised.given, "start: and has a bounding box");
    checkNear(raised.min[2], 5, 1e-6,
              "start: it begins 5 mm off the sketch plane, which is the whole point — no offset plane, no second "
              "sketch");
    checkNear(raised.max[2], 25, 1e-6, "start: and runs its 20 mm FROM there, finishing at 25");
    checkNear(volume(*a), 32000, 1e-6,
              "start: so it is 20 mm of solid — a blind depth is measured from the start, not stretched to cover the "
              "offset too");

    {
        auto b = syncDocument(services);
        rectangleExtrude(*b, {0, 0}, {40, 40}, blind(20));
        checkNear(boxOf(*b).min[2], 0, 1e-6,
                  "start: with no offset it still begins on the plane — every file written before this decodes to "
                  "exactly this");
    }

    {
        auto c = syncDocument(services);
        rectangleExtrude(*c, {0, 0}, {40, 40}, blind(30));
        rectangleExtrude(*c, {10, 10}, {20, 20}, offsetBy(ending(1, MKBooleanOp::cut, End::throughAll), 20));
        if (!c->shape()) {
            check(false, "start: a through-all cut from an offset builds — " + errorOrNone(*c));
            return;
        }
        checkNear(volume(*c), 47000, 1e-6,
                  "start: the cut removes only the 10 mm ABOVE where it starts — it travels toward the material, not "
                  "away from it, and the 20 mm it was told to skip is still there");
        checkNear(boxOf(*c).min[2], 0, 1e-6, "start: and the bottom of the block is untouched");
    }

    {
        auto d = syncDocument(services);
        rectangleExtrude(*d, {0, 0}, {40, 40}, offsetBy(blind(30), 10));
        rectangleExtrude(*d, {10, 10}, {20, 20}, offsetBy(ending(1, MKBooleanOp::join, End::upToNext), 5));
        if (d->shape())
            checkNear(volume(*d), 48500, 1e-6,
                      "start: up-to-next still stops at the surface above — the offset moved where it began, not "
                      "where it ends, so it is 5 mm long rather than 10");
        else
            check(false, "start: an up-to-next boss from an offset builds — " + errorOrNone(*d));
    }

    {
        auto e = syncDocument(services);
        rectangleExtrude(*e, {0, 0}, {40, 40}, offsetBy(blind(30), 10));
        const double V1 = volume(*e);
        rectangleExtrude(*e, {10, 10}, {20, 20}, offsetBy(ending(1, MKBooleanOp::join, End::upToNext), 10));
        const double V2 = volume(*e);
        checkNear(V2, V1, 1e-6,
                  "start: an offset that lands exactly on the finish adds nothing rather than a zero-height sliver");
        check(errorContains(*e, "no depth to build"),
              "start: and says THAT is what happened — it used to report a lost face, which blamed a reference that "
              "had been found perfectly well. Got: " +
                  errorOf(*e).value_or("nothing"));
    }

    if (const auto first = firstOfKind(*a, Feature::Kind::extrude)) {
        editFeatureInPlace(*a, first->id, [](Feature& f) { f.startOffset = 15; });
        a->rebuild(true);
        if (a->shape()) {
            const Box moved = boxOf(*a);
            checkNear(moved.min[2], 15, 1e-6,
                      "start: editing the offset actually rebuilds — it is in the replay digest, so the cache cannot "
                      "hand back the shape from where it used to be");
            checkNear(moved.max[2], 35, 1e-6, "start: and the whole prism moved with it");
        } else {
            check(false, "start: the edited part rebuilds");
        }
        editFeatureInPlace(*a, first->id, [](Feature& f) { f.startOffset = 5; });
        a->rebuild(true);
    }

    Feature loose;
    loose.id = 1;
    loose.kind = Feature::Kind::extrude;
    loose.startOffset = 7;
    checkNear(loose.duplicated(2).startOffset.value_or(0), 7, 1e-4,
              "start: a duplicated feature keeps where it starts — that copy names its fields by hand, and has "
              "dropped one before");

    const auto file = freshTemporaryFile("start.morvo");
    a->save(file);
    auto f = syncDocument(services);
    f->open(file);
    const auto reopened = firstOfKind(*f, Feature::Kind::extrude);
    checkNear(reopened ? reopened->startOffset.value_or(0) : 0, 5, 1e-9, "start: and survives a save and reopen");
    if (f->shape()) checkNear(boxOf(*f).min[2], 5, 1e-6, "start: and the reopened part stands where it stood");
}

void startFaceProof(const DocumentServices& services) {
    auto s = syncDocument(services);
    rectangleExtrude(*s, {0, 0}, {40, 40}, blind(10));
    const auto plate = lastOfKind(*s, Feature::Kind::extrude);
    if (!plate) {
        check(false, "startface: the plate exists");
        return;
    }
    const std::string T = topFace(*plate);
    check(faceAnswers(*s, T), "startface: the plate's top face answers to its name");

    Extent boss = blind(5, MKBooleanOp::join);
    boss.startFace = T;
    rectangleExtrude(*s, {10, 10}, {20, 20}, boss);
    s->rebuild(true);
    if (!s->shape()) {
        check(false, "startface: the boss builds — " + errorOrNone(*s));
        return;
    }
    checkNear(boxOf(*s).max[2], 15, 1e-6,
              "startface: the boss begins on the plate's top at 10 and runs its own 5 from there, finishing at 15");
    checkNear(volume(*s), 16500, 1e-6,
              "startface: and it sits ON the plate rather than inside it — a start that stayed at z = 0 would be "
              "swallowed whole by the join and add no volume at all");

    setDepth(*s, plate->id, 15);
    s->rebuild(true);
    if (!s->shape()) {
        check(false, "startface: the grown plate rebuilds");
        return;
    }
    checkNear(boxOf(*s).max[2], 20, 1e-6,
              "startface: the plate grew to 15 and the boss FOLLOWED, now finishing at 20 — this is the check a "
              "frozen offset fails");
    checkNear(volume(*s), 24500, 1e-6,
              "startface: and the boss is still standing proud of the plate, not buried in it");

    {
        const auto file = freshTemporaryFile("startface.morvo");
        s->save(file);
        auto r = syncDocument(services);
        r->open(file);
        r->rebuild(true);
        const auto kept = lastOfKind(*r, Feature::Kind::extrude);
        check(kept && kept->startFaceName == T, "startface: the saved file remembers which face it starts on");
        checkNear(volume(*r), 24500, 1e-6, "startface: and the dependency replays from disk");
    }

    Feature loose;
    loose.id = 1;
    loose.kind = Feature::Kind::extrude;
    loose.startFaceName = "F1|end";
    check(loose.duplicated(2).startFaceName == std::optional<std::string>("F1|end"),
          "startface: a duplicated feature keeps the face it starts on");

    {
        auto u = syncDocument(services);
        rectangleExtrude(*u, {0, 0}, {40, 40}, blind(10));
        if (const auto base = lastOfKind(*u, Feature::Kind::extrude)) {
            const std::string T2 = topFace(*base);
            rectangleExtrude(*u, {10, 10}, {20, 20}, betweenFaces(T2, T2));
            u->rebuild(true);
            check(errorContains(*u, "10"),
                  "startface: starting and finishing at the same face names the 10 mm that caused it, not the typed "
                  "0 that a face start always has — got " +
                      errorOf(*u).value_or("no error at all"));
        }
    }

    suppress(*s, plate->id);
    s->rebuild(true);
    check(hasError(*s),
          "startface: losing the face the extrude starts on explains itself instead of quietly falling back to the "
          "plane");
}

void bothFacesProof(const DocumentServices& services) {
    auto p = syncDocument(services);
    rectangleExtrude(*p, {0, 0}, {40, 40}, blind(10));
    const auto plate = lastOfKind(*p, Feature::Kind::extrude);
    if (!plate) {
        check(false, "both faces: the plate builds");
        return;
    }
    rectangleExtrude(*p, {100, 0}, {140, 40}, blind(25, MKBooleanOp::join));
    // A refused post leaves the plate as the newest extrude.
    const auto post = lastOfKind(*p, Feature::Kind::extrude);
    if (!post || post->id == plate->id) {
        check(false, "both faces: the post builds");
        return;
    }
    const std::string TA = topFace(*plate), TB = topFace(*post);

    const double V0 = volume(*p);
    checkNear(V0, 56000, 1e-6, "both faces: plate and post are there and separate");

    rectangleExtrude(*p, {200, 0}, {210, 10}, betweenFaces(TA, TB));
    p->rebuild(true);
    if (!p->shape()) {
        check(false, "both faces: it builds — " + errorOrNone(*p));
        return;
    }
    checkNear(volume(*p) - V0, 1500, 1e-6,
              "both faces: the column runs from the plate's top at 10 to the post's top at 25 — 15 mm of it, taken "
              "from two different faces at once");
    checkNear(boxOf(*p).max[2], 25, 1e-6, "both faces: and nothing rises above the post it stops at");

    setDepth(*p, plate->id, 4);
    p->rebuild(true);
    checkNear(volume(*p) - 46400, 2100, 1e-6,
              "both faces: thinning the plate to 4 lets the column start lower and it grows to 21 — the START "
              "followed, on its own");
    setDepth(*p, post->id, 30);
    p->rebuild(true);
    checkNear(volume(*p) - 54400, 2600, 1e-6,
              "both faces: raising the post to 30 takes the column with it, to 26 — the END followed, and the start "
              "stayed put");

    const std::vector<std::string> one{"F1|end"}, two{"F1|end", "F2|end"};
    const auto endOnly = splitFacePicks(one, false, true);
    check(endOnly.end == one[0],
          "both faces: an end on its own still takes the first pick, exactly as it did before any of this");
    check(!endOnly.start, "both faces: and claims no start");
    check(splitFacePicks(one, true, false).start == one[0], "both faces: a start on its own takes the first pick too");
    const auto both = splitFacePicks(two, true, true);
    check(both.start == two[0] && both.end == two[1],
          "both faces: with two picked, the FIRST is where it starts and the second where it stops — got " +
              both.start.value_or("nil") + " and " + both.end.value_or("nil"));
    const auto single = splitFacePicks(one, true, true);
    check(single.start == one[0] && !single.end,
          "both faces: one pick when two are wanted gives the start and leaves the end empty, rather than handing "
          "the same face to both and quietly building nothing");

    auto q = syncDocument(services);
    rectangleExtrude(*q, {0, 0}, {40, 40}, blind(10));
    if (const auto base = lastOfKind(*q, Feature::Kind::extrude)) {
        const std::string TS = topFace(*base);
        rectangleExtrude(*q, {10, 10}, {20, 20}, betweenFaces(TS, TS));
        q->rebuild(true);
        check(hasError(*q), "both faces: starting and stopping at the same face has no prism in it, and says so");
    }
}

void upToFaceProof(const DocumentServices& services) {
    auto d = syncDocument(services);
    rectangleExtrude(*d, {0, 0}, {40, 40}, blind(10));
    const auto box = lastOfKind(*d, Feature::Kind::extrude);
    if (!d->shape()) {
        check(false, "uptoface: the box exists");
        return;
    }
    if (!box) {
        check(false, "uptoface: the box is an extrude whose top face can be named");
        return;
    }
    const std::string T = topFace(*box);
    check(faceAnswers(*d, T), "the box top answers");

    Extent column = ending(1, MKBooleanOp::join, End::upToFace);
    column.stopFace = T;
    rectangleExtrude(*d, {10, 10}, {20, 20}, column, -8);
    checkNear(volume(*d), 16800, 1, "the column rises exactly to the top face");

    d->setFeatureValue(box->id, true, 14);
    d->rebuild(true);
    checkNear(volume(*d), 23200, 1, "and follows when the box grows");

    const auto file = freshTemporaryFile("uptoface.morvo");
    d->save(file);
    auto reopened = syncDocument(services);
    reopened->open(file);
    reopened->rebuild(true);
    checkNear(volume(*reopened), 23200, 1, "the dependency replays from disk");

    suppress(*d, box->id);
    d->rebuild(true);
    check(hasError(*d), "losing the target face explains itself");
}

void upToNextProof(const DocumentServices& services) {
    {
        auto d1 = syncDocument(services);
        rectangleExtrude(*d1, {0, 0}, {40, 40}, blind(10), 20);
        checkNear(volume(*d1), 16000, 1, "the plate to reach is 40x40x10");
        rectangleExtrude(*d1, {10, 10}, {20, 20}, ending(5, MKBooleanOp::join, End::upToNext));
        check(!hasError(*d1), "up to next found something to stop at — got " + errorOf(*d1).value_or(""));
        checkNear(volume(*d1), 18000, 1, "the column stops dead on the first surface above it");
    }

    {
        auto d2 = syncDocument(services);
        rectangleExtrude(*d2, {0, 0}, {40, 40}, blind(6));
        const auto block = lastOfKind(*d2, Feature::Kind::extrude);
        rectangleExtrude(*d2, {10, 10}, {20, 20}, ending(-5, MKBooleanOp::join, End::upToNext), 30);
        checkNear(volume(*d2), 12000, 1, "pulled downward, it stops on the block below");
        if (!block) {
            check(false, "the block below is an extrude that can grow");
            return;
        }
        d2->setFeatureValue(block->id, true, 10);
        d2->rebuild(true);
        checkNear(volume(*d2), 18000, 1, "and shortens when the block it lands on grows");
    }

    {
        auto d3 = syncDocument(services);
        rectangleExtrude(*d3, {-10, -10}, {60, 0}, blind(4), 10);
        rectangleExtrude(*d3, {-10, -10}, {60, 60}, blind(4, MKBooleanOp::join), 40);
        auto sketch = d3->addSketch(datum(SketchPlane::Base::xy, 0));
        const std::array<Point2D, 6> corners{{{0, -8}, {40, -8}, {40, -2}, {8, -2}, {8, 44}, {0, 44}}};
        for (std::size_t i = 0; i < corners.size(); ++i)
            addLineThrough(*sketch, corners[i], corners[(i + 1) % corners.size()]);
        const double Ve = volume(*d3);
        d3->addExtrude(5, MKBooleanOp::join, false, End::upToNext);
        const double Vf = volume(*d3);
        checkNear(Vf - Ve, 6080, 1,
                  "a C-shaped profile stops at the surface its ARMS meet, not at whatever its centroid is under");
    }

    auto d4 = syncDocument(services);
    rectangleExtrude(*d4, {0, 0}, {10, 10}, ending(5, MKBooleanOp::none, End::upToNext));
    check(!d4->shape() || hasError(*d4), "up to next with nothing ahead reports rather than guesses");
}

void upToFaceSuite(Document*, const DocumentServices& services) { upToFaceProof(services); }
void upToNextSuite(Document*, const DocumentServices& services) { upToNextProof(services); }
void startSuite(Document*, const DocumentServices& services) { startProof(services); }
void startFaceSuite(Document*, const DocumentServices& services) { startFaceProof(services); }
void bothFacesSuite(Document*, const DocumentServices& services) { bothFacesProof(services); }

}  // namespace morvo
