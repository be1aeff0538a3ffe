// Extrusions that stop at an offset from a picked face, grow both ways from
// their sketch plane, or thicken an open path into a thin wall; the last two
// also come back whole from a saved file.
#include "proofs/SketchToolProofs.h"

#include "proofs/ProofSteps.h"

#include <cmath>

namespace morvo {

using namespace proofsteps;

double offsetFromSurfaceVolume(double endOffset, const DocumentServices& services) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {40, 40});
    extrude(*document, 10, MKBooleanOp::none);
    // The block's extrude always exists unless the verb refused; then the
    // column has no face to stop at and the volume says so.
    const auto block = lastOfKind(*document, Feature::Kind::extrude);
    if (!block) return 0;
    rectangleSketch(*document, {10, 10}, {20, 20}, datum(SketchPlane::Base::xy, -8));
    const std::string top = "F" + std::to_string(block->id) + "|end";
    document->addExtrude(1, MKBooleanOp::join, false, Feature::EndCondition::offsetFromSurface, false, top,
                         std::nullopt, endOffset);
    return volume(*document);
}

void proofOffsetFromSurface(const DocumentServices& services) {
    struct Case {
        double offset;
        const char* label;
        double expected;
    };
    static constexpr Case cases[] = {
        {0, "a zero offset lands flush, as up to face does", 16800},
        {3, "3 mm proud adds exactly its 3 mm of column", 17100},
        {-3, "and 3 mm shy stops short by exactly that much", 16800},
    };
    for (const Case& c : cases) checkNear(offsetFromSurfaceVolume(c.offset, services), c.expected, 1, c.label);
}

void proofTwoDirectionExtrude(const DocumentServices& services) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {10, 10});
    extrude(*document, 12, MKBooleanOp::none, backDepth(4));
    checkNear(volume(*document), 1600, 0.5, "12 mm up and 4 mm down is one 16 mm prism");
    if (!document->shape()) return check(false, "two-direction extrude produced a solid");

    const Box box = boxOf(*document);
    checkNear(box.min[2], -4, 0.01, "reaching 4 mm below the sketch plane");
    checkNear(box.max[2], 12, 0.01, "and 12 mm above it");
    checkEqual(document->shape()->faceCount(), 6, "as a single prism, not two stacked boxes");

    const auto file = freshTemporaryFile("twoway.morvo");
    document->save(file);
    auto reopened = syncDocument(services);
    reopened->open(file);
    reopened->rebuild(true);
    checkNear(volume(*reopened), 1600, 0.5, "and reopens at its full 16 mm");
}

void proofThinExtrude(const DocumentServices& services) {
    MKProfileSeg first, second;
    first.x2 = 50;
    second.x1 = 50;
    second.x2 = 50;
    second.y2 = 30;
    const auto outline = Sketch::thickenPath({first, second}, 6);
    if (!outline) return check(false, "thin: the outline builds");
    double twiceArea = 0;
    for (const MKProfileSeg& seg : *outline) twiceArea += seg.x1 * seg.y2 - seg.y1 * seg.x2;
    checkNear(std::fabs(twiceArea) / 2, 480, 1e-6, "the mitred L outline closes at its true area");

    auto document = syncDocument(services);
    auto sketch = document->addSketch(datum(SketchPlane::Base::xy));
    const auto a = sketch->addPoint(0, 0);
    const auto b = sketch->addPoint(50, 0);
    const auto c = sketch->addPoint(50, 30);
    sketch->addLine(a, b);
    sketch->addLine(b, c);
    extrude(*document, 10, MKBooleanOp::none, thinWall(6));
    checkNear(volume(*document), 4800, 1, "the rib rises at exactly outline × height");

    const auto file = freshTemporaryFile("thin.morvo");
    document->save(file);
    auto reopened = syncDocument(services);
    reopened->open(file);
    reopened->rebuild(true);
    checkNear(volume(*reopened), 4800, 1, "the thin wall replays from disk");

    auto closed = syncDocument(services);
    auto loop = rectangleSketch(*closed, {0, 0}, {10, 10});
    check(!loop->openPath(), "a closed loop offers no open chain to thicken");
}

void faceOffsetSuite(Document*, const DocumentServices& services) { proofOffsetFromSurface(services); }
void twoDirectionsSuite(Document*, const DocumentServices& services) { proofTwoDirectionExtrude(services); }
void thinWallSuite(Document*, const DocumentServices& services) { proofThinExtrude(services); }

}  // namespace morvo
