#include <gtest/gtest.h>

#include <cmath>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/PlacementGeometry.h"
#include "model/document/tests/PrivateSupportFolder.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"

using namespace morvo;
using test::Corners;

namespace {

// The flat face whose outward normal is +z at that height.
std::string topFace(const Document& doc, double z) {
    for (const std::string& name : doc.shape()->faceNamesById()) {
        if (name.empty()) continue;
        auto face = doc.shape()->planeForFaceNamed(name);
        if (face && face->plane().normalZ > 0.99 && std::abs(face->plane().originZ - z) < 1e-6) return name;
    }
    return {};
}

// A 60 × 40 plate of the thickness, its top at z = thickness.
std::shared_ptr<Document> plate(double thickness, std::shared_ptr<Document> doc = test::syncDocument()) {
    test::addBlock(*doc, thickness, {Corners{0, 0, 60, 40}});
    EXPECT_TRUE(doc->shape());
    return doc;
}

int countKind(const Document& doc, Feature::Kind kind) {
    const auto& features = doc.part().features.get();
    return int(std::count_if(features.begin(), features.end(), [kind](const Feature& f) { return f.kind == kind; }));
}

const Feature* lastOfKind(const Document& doc, Feature::Kind kind) {
    const Feature* found = nullptr;
    for (const Feature& f : doc.part().features.get())
        if (f.kind == kind) found = &f;
    return found;
}

FastenerSize customSize(std::string name, double thread) {
    return {std::move(name), thread, 3.9, 3.7, 3.0, 0.6, 7, 3.5, 7, {}, {}, {}};
}

}  // namespace

TEST(ArmedHole, ArmingClearsTheGhostAndAnUnknownSizeIsIgnored) {
    auto doc = test::syncDocument();
    doc->tools.holeGhost.set({{0, 0, 0}, {1, 0, 0}});
    doc->tools.holeGhostTarget.set(HoleGhostTarget{"F2|end", {1, 2, 3}});
    doc->tools.holeGhostAngle.set(60.0);
    doc->armHole("M3", HoleStyle::clearance);
    EXPECT_EQ(doc->tools.armedHole.get(), (ArmedHole{"M3", HoleStyle::clearance}));
    EXPECT_TRUE(doc->tools.holeGhost->empty());
    EXPECT_FALSE(doc->tools.holeGhostTarget.get());
    EXPECT_FALSE(doc->tools.holeGhostAngle.get());
    EXPECT_TRUE(doc->hasArmedPlacement());

    doc->tools.holeGhost.set({{0, 0, 0}, {1, 0, 0}});
    doc->armHole("NoSuchSize", HoleStyle::tapped);
    EXPECT_EQ(doc->tools.armedHole.get(), (ArmedHole{"M3", HoleStyle::clearance}));
    EXPECT_EQ(doc->tools.holeGhost->size(), 2u);

    doc->disarmHole();
    EXPECT_FALSE(doc->hasArmedPlacement());
}

TEST(ArmedHole, TheGhostSnapsToTheGridUnlessAltIsHeldAndAClickReArms) {
    auto doc = plate(10);
    const std::string top = topFace(*doc, 10);
    ASSERT_FALSE(top.empty());
    doc->noteGridStep(5);
    doc->armHole("M3", HoleStyle::clearance);

    doc->updateArmedGhost(top, MKVec3{12.4, 7.6, 10});
    ASSERT_TRUE(doc->tools.holeGhostTarget.get());
    EXPECT_EQ(doc->tools.holeGhostTarget.get()->faceName, top);
    EXPECT_EQ(doc->tools.holeGhostTarget.get()->point, (MKVec3{10, 10, 10}));
    EXPECT_EQ(doc->tools.holeGhost->size(), 96u);  // one ring of 48 segments
    // The ring is centred on the snapped point.
    const auto& first = doc->tools.holeGhost->front();
    EXPECT_NEAR(std::hypot(first[0] - 10, first[1] - 10), FastenerSize::shippedSize("M3")->clearanceNormal / 2, 1e-5);

    doc->controller().setSnapOverride(true);
    doc->updateArmedGhost(top, MKVec3{12.4, 7.6, 10});
    EXPECT_EQ(doc->tools.holeGhostTarget.get()->point, (MKVec3{12.4, 7.6, 10}));
    doc->controller().setSnapOverride(false);

    // Nothing under the pointer: no ghost and no target.
    doc->updateArmedGhost(std::nullopt, std::nullopt);
    EXPECT_TRUE(doc->tools.holeGhost->empty());
    EXPECT_FALSE(doc->placeArmed());

    doc->updateArmedGhost(top, MKVec3{12.4, 7.6, 10});
    const double before = MKKernel::volumeOf(doc->shape());
    EXPECT_TRUE(doc->placeArmed());
    EXPECT_EQ(doc->tools.armedHole.get(), (ArmedHole{"M3", HoleStyle::clearance}));
    EXPECT_TRUE(doc->tools.holeGhost->empty());
    EXPECT_FALSE(doc->tools.holeGhostTarget.get());
    const Feature* hole = lastOfKind(*doc, Feature::Kind::hole);
    ASSERT_TRUE(hole);
    EXPECT_FALSE(hole->holeTeardrop);
    EXPECT_EQ(hole->holeSize, "M3");
    // The hole went through the plate at the snapped point.
    auto sketch = doc->sketchWithId(hole->sketchId);
    ASSERT_TRUE(sketch);
    ASSERT_EQ(sketch->standalonePoints().size(), 1u);
    const SketchPoint p = sketch->standalonePoints().front();
    EXPECT_EQ(sketch->plane->worldPoint(p.x, p.y), (MKVec3{10, 10, 10}));
    EXPECT_LT(MKKernel::volumeOf(doc->shape()), before - 50);
}

TEST(ArmedHole, EachStyleDrawsTheRingsOfItsHole) {
    auto doc = plate(10);
    const std::string top = topFace(*doc, 10);
    struct Case {
        HoleStyle style;
        std::size_t rings;
    };
    for (const Case& c : {Case{HoleStyle::clearance, 1}, Case{HoleStyle::counterbore, 2},
                          Case{HoleStyle::countersink, 2}, Case{HoleStyle::heatSet, 2}}) {
        doc->armHole("M3", c.style);
        doc->updateArmedGhost(top, MKVec3{30, 20, 10});
        EXPECT_EQ(doc->tools.holeGhost->size(), c.rings * 96) << holeStyleTitle(c.style);
    }
}

TEST(ArmedHole, ClickingWithoutATargetPlacesNothing) {
    auto doc = plate(10);
    doc->tools.armedLattice.set(ArmedLattice{});
    EXPECT_FALSE(doc->placeArmed());
    EXPECT_EQ(countKind(*doc, Feature::Kind::lattice), 0);
}

TEST(SketchHole, ClicksOfOneSizeAndStyleShareAFeature) {
    auto doc = plate(10);
    test::rectangleSketch(*doc, {}, 10);
    doc->armHole("M3", HoleStyle::clearance);
    doc->updateSketchHoleGhost(Point2D{5, 5});
    EXPECT_EQ(doc->tools.holeGhost->size(), 96u);
    EXPECT_FALSE(doc->tools.holeGhostTarget.get());

    const std::size_t steps = doc->undoDepth();
    EXPECT_TRUE(doc->placeSketchHole({5, 5}));
    EXPECT_TRUE(doc->placeSketchHole({15, 5}));
    EXPECT_EQ(doc->undoDepth(), steps + 2);
    EXPECT_EQ(countKind(*doc, Feature::Kind::hole), 1);
    EXPECT_EQ(doc->controller().sketch.get()->standalonePoints().size(), 2u);

    doc->armHole("M3", HoleStyle::counterbore);
    EXPECT_TRUE(doc->placeSketchHole({25, 5}));
    EXPECT_EQ(countKind(*doc, Feature::Kind::hole), 2);

    doc->setMode(Document::Mode::modeling);
    EXPECT_FALSE(doc->placeSketchHole({35, 5}));
}

TEST(HoleVerbs, HolesFromThePendingSketchDrillEveryFreePointInOneStep) {
    auto doc = test::syncDocument();
    doc->holesFromPendingSketch("M3", HoleStyle::clearance);
    EXPECT_EQ(doc->messages.errorMessage.get(), "No sketch to place holes from");
    EXPECT_TRUE(doc->part().features->empty());

    plate(10, doc);
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    sketch->addPoint(10, 10);
    sketch->addPoint(50, 30);
    doc->exitSketch();
    const double before = MKKernel::volumeOf(doc->shape());
    const std::size_t steps = doc->undoDepth();
    doc->messages.errorMessage.set(std::nullopt);

    doc->holesFromPendingSketch("M3", HoleStyle::clearance);
    EXPECT_FALSE(doc->messages.errorMessage.get());
    EXPECT_EQ(doc->undoDepth(), steps + 1);
    ASSERT_EQ(countKind(*doc, Feature::Kind::hole), 1);
    const Feature* hole = lastOfKind(*doc, Feature::Kind::hole);
    EXPECT_EQ(hole->sketchId, static_cast<int>(sketch->id));
    EXPECT_EQ(hole->op, MKBooleanOp::cut);
    EXPECT_EQ(hole->value, 0);
    const double r = FastenerSize::shippedSize("M3")->clearanceNormal / 2;
    EXPECT_NEAR(before - MKKernel::volumeOf(doc->shape()), 2 * M_PI * r * r * 10, 1.0);
}

TEST(HoleVerbs, ALibrarySizeIsCopiedInTheSameUndoStep) {
    auto doc = plate(10);
    auto library = std::make_shared<FastenerLibrary>();
    ASSERT_FALSE(library->add(customSize("M3.5 shop", 3.5)));
    doc->fastenerLibrary.set(library);
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    sketch->addPoint(10, 10);
    doc->exitSketch();

    doc->addHoles(sketch, "M3.5 shop", HoleStyle::clearance);
    EXPECT_EQ(countKind(*doc, Feature::Kind::hole), 1);
    ASSERT_EQ(doc->customFastenerSizes->size(), 1u);
    doc->undo();
    EXPECT_EQ(countKind(*doc, Feature::Kind::hole), 0);
    EXPECT_TRUE(doc->customFastenerSizes->empty());

    // The same size as a heat-set hole: no insert on record, refused.
    const std::size_t steps = doc->undoDepth();
    doc->addHoles(sketch, "M3.5 shop", HoleStyle::heatSet);
    EXPECT_EQ(doc->messages.errorMessage.get(),
              "M3.5 shop has no heat-set insert size on record — add one under Custom Fastener Sizes, or pick a "
              "metric size");
    EXPECT_EQ(doc->undoDepth(), steps);
    EXPECT_EQ(countKind(*doc, Feature::Kind::hole), 0);
}

TEST(HoleVerbs, HeatSetDepthTeardropDefaultAndRefusals) {
    auto doc = plate(10);
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 10));
    doc->holesFromActiveSketch("M3", HoleStyle::clearance);
    EXPECT_EQ(doc->messages.errorMessage.get(), "Place points where the holes should go — press P");
    EXPECT_EQ(doc->mode(), Document::Mode::sketching);
    doc->addHoles(sketch, "M3", HoleStyle::clearance);
    EXPECT_EQ(doc->messages.errorMessage.get(), "Place points in the sketch where the holes should go");
    EXPECT_EQ(countKind(*doc, Feature::Kind::hole), 0);

    sketch->addPoint(10, 10);
    UserDefaults& defaults = standardUserDefaults();
    defaults.set("teardropNewHoles", true);
    doc->holesFromActiveSketch("M3", HoleStyle::heatSet);
    defaults.remove("teardropNewHoles");
    EXPECT_EQ(doc->mode(), Document::Mode::modeling);
    const Feature* hole = lastOfKind(*doc, Feature::Kind::hole);
    ASSERT_TRUE(hole);
    EXPECT_TRUE(hole->holeTeardrop);
    EXPECT_DOUBLE_EQ(hole->value, FastenerSize::shippedSize("M3")->insertDimensions()->length + 1);

    // A hole placed on a face is never a teardrop.
    defaults.set("teardropNewHoles", true);
    doc->placeHolesOnFace(topFace(*doc, 10), "M3", HoleStyle::clearance, {40, 20, 10});
    defaults.remove("teardropNewHoles");
    EXPECT_FALSE(lastOfKind(*doc, Feature::Kind::hole)->holeTeardrop);
}

TEST(HoleVerbs, PlacingOnAFaceMakesItsOwnSketchAtThePoint) {
    auto doc = plate(10);
    const std::string top = topFace(*doc, 10);
    const MKPlane frame = doc->shape()->planeForFaceNamed(top)->plane();
    const MKVec3 u = placement::unitVector({frame.uX, frame.uY, frame.uZ});
    const MKVec3 at{frame.originX + 10 * u.x, frame.originY + 10 * u.y, frame.originZ + 10 * u.z};
    const std::size_t steps = doc->undoDepth();
    doc->placeHolesOnFace(top, "M4", HoleStyle::counterbore, at);
    EXPECT_EQ(doc->undoDepth(), steps + 1);
    const auto& features = doc->part().features.get();
    ASSERT_GE(features.size(), 2u);
    EXPECT_EQ(features[features.size() - 2].kind, Feature::Kind::sketch);
    EXPECT_EQ(features.back().kind, Feature::Kind::hole);
    auto sketch = doc->sketchWithId(features.back().sketchId);
    ASSERT_TRUE(sketch);
    EXPECT_EQ(sketch->planeRef->faceName, top);
    ASSERT_EQ(sketch->standalonePoints().size(), 1u);
    EXPECT_NEAR(sketch->standalonePoints().front().x, 10, 1e-9);
    EXPECT_NEAR(sketch->standalonePoints().front().y, 0, 1e-9);

    doc->placeHolesOnFace("F99|end", "M4", HoleStyle::clearance, at);
    EXPECT_EQ(doc->messages.errorMessage.get(), "Holes need a flat face");
    EXPECT_EQ(doc->undoDepth(), steps + 1);
}

TEST(Lattice, HoneycombDepthFollowsTheWall) {
    struct Case {
        std::optional<double> wall;
        double depth;
    };
    for (const Case& c : {Case{3, 2}, Case{0.7, 0.2}, Case{12, 6}, Case{std::nullopt, 2}})
        EXPECT_DOUBLE_EQ(placement::honeycombDepth(c.wall), c.depth) << c.wall.value_or(-1);
}

TEST(Lattice, AHoneycombOnAThreeMillimetrePlateIsTwoDeep) {
    auto doc = plate(3);
    doc->tools.armedLattice.set(ArmedLattice{LatticeStyle::honeycomb, {}, {}, 2, {}});
    auto numbers = doc->latticeNumbers(topFace(*doc, 3));
    ASSERT_TRUE(numbers);
    ASSERT_TRUE(numbers->thickness);
    EXPECT_NEAR(*numbers->thickness, 3, 1e-6);
    EXPECT_DOUBLE_EQ(numbers->depth, 2);
    EXPECT_EQ(numbers->style, LatticeStyle::honeycomb);
}

TEST(Lattice, AnAutomaticLatticeThatCannotOpenFallsBackToDimplesWithItsNote) {
    // A small face on a thick wall: the balls that fit cannot reach through.
    auto doc = test::blockDocument(10, {Corners{0, 0, 14, 14}});
    const std::string top = topFace(*doc, 10);
    doc->tools.armedLattice.set(ArmedLattice{LatticeStyle::lattice, {}, {}, 2, {}});
    doc->updateArmedGhost(top, MKVec3{7, 7, 10});
    ASSERT_FALSE(doc->tools.holeGhost->empty());
    EXPECT_TRUE(doc->placeArmed());
    EXPECT_FALSE(doc->tools.armedLattice.get());
    const Feature* lattice = lastOfKind(*doc, Feature::Kind::lattice);
    ASSERT_TRUE(lattice);
    EXPECT_EQ(lattice->latticeStyle, LatticeStyle::dimples);
    EXPECT_EQ(lattice->faceNames, std::vector<std::string>{top});
    EXPECT_EQ(doc->messages.noteMessage.get(),
              lattice->displayName() +
                  " — the 10 wall is too thick to open through, so dimples · click the row to change it");

    // A pitch set by hand keeps the style.
    doc->tools.armedLattice.set(ArmedLattice{LatticeStyle::lattice, 6.0, {}, 2, {}});
    auto numbers = doc->latticeNumbers(top);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->style, LatticeStyle::lattice);
}

TEST(Lattice, TheVerbRefusesAndClampsAndThePreviewFallsBack) {
    auto doc = plate(10);
    const std::string top = topFace(*doc, 10);
    EXPECT_FALSE(doc->addLattice({}, LatticeStyle::dimples, 6, 4, 2, 0));
    EXPECT_EQ(doc->messages.errorMessage.get(), "Select the face to lattice");
    EXPECT_FALSE(doc->addLattice({top}, LatticeStyle::dimples, 4, 4, 2, 0));
    EXPECT_EQ(doc->messages.errorMessage.get(), "A lattice needs a ball smaller than its pitch");
    EXPECT_EQ(countKind(*doc, Feature::Kind::lattice), 0);

    // A feature whose step is not cached previews on the current shape.
    doc->previewLattice({top}, LatticeStyle::dimples, 999, 6, 4, 2, 0);
    const auto plain = doc->tools.holeGhost.get();
    EXPECT_FALSE(plain.empty());
    doc->previewLattice({top}, LatticeStyle::dimples, std::nullopt, 4, 6, 2, 0);
    EXPECT_TRUE(doc->tools.holeGhost->empty());

    auto id = doc->addLattice({top}, LatticeStyle::dimples, 6, 4, -1, -2);
    ASSERT_TRUE(id);
    const Feature* lattice = lastOfKind(*doc, Feature::Kind::lattice);
    EXPECT_EQ(lattice->latticeMargin, 0);
    EXPECT_EQ(lattice->latticeDepth, 0);
    EXPECT_EQ(lattice->value, 6);
    // Editing the lattice previews it on the plate before it.
    doc->previewLattice({top}, LatticeStyle::dimples, *id, 6, 4, 2, 0);
    EXPECT_EQ(doc->tools.holeGhost.get(), plain);
}

TEST(Lattice, NoRoomKeepsTheToolInHand) {
    auto doc = plate(10);
    const std::string top = topFace(*doc, 10);
    // Balls far bigger than the face fit nowhere.
    doc->tools.armedLattice.set(ArmedLattice{LatticeStyle::dimples, 200.0, 150.0, 2, {}});
    doc->updateArmedGhost(top, MKVec3{30, 20, 10});
    ASSERT_TRUE(doc->tools.holeGhostTarget.get());
    EXPECT_TRUE(doc->tools.holeGhost->empty());
    EXPECT_TRUE(doc->placeArmed());
    EXPECT_EQ(doc->messages.errorMessage.get(),
              "No room for a ⌀150 ball on this face at a 200 pitch — a bigger face, or Alt-click Lattice for smaller "
              "numbers");
    EXPECT_TRUE(doc->tools.armedLattice.get());
    EXPECT_EQ(countKind(*doc, Feature::Kind::lattice), 0);
}

TEST(TextPlacement, TextIsCutOrJoinedOnItsOwnSketch) {
    auto doc = plate(10);
    const std::string top = topFace(*doc, 10);
    struct Case {
        bool emboss;
        std::optional<std::string> inlay;
        MKBooleanOp op;
    };
    int sketches = countKind(*doc, Feature::Kind::sketch);
    for (const Case& c : {Case{true, "#FF0000", MKBooleanOp::cut}, Case{true, {}, MKBooleanOp::join},
                          Case{false, {}, MKBooleanOp::cut}}) {
        doc->tools.armedText.set(ArmedText{"ABC", 6, 1, c.emboss, {}, c.inlay, {}, {}});
        doc->updateArmedGhost(top, MKVec3{30, 20, 10});
        EXPECT_FALSE(doc->tools.holeGhost->empty());
        EXPECT_TRUE(doc->placeArmed());
        EXPECT_FALSE(doc->tools.armedText.get());
        EXPECT_EQ(countKind(*doc, Feature::Kind::sketch), ++sketches);
        const Feature* text = lastOfKind(*doc, Feature::Kind::text);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->op, c.op);
        EXPECT_EQ(text->textString, "ABC");
        EXPECT_EQ(text->textInlayColour, c.inlay);
        EXPECT_EQ(doc->sketchWithId(text->sketchId)->planeRef->faceName, top);
    }

    doc->tools.armedText.set(ArmedText{"", 6, 1, false, {}, {}, {}, {}});
    doc->updateArmedGhost(top, MKVec3{30, 20, 10});
    EXPECT_TRUE(doc->placeArmed());
    EXPECT_EQ(doc->messages.errorMessage.get(), "Type something to engrave");
    EXPECT_FALSE(doc->tools.armedText.get());
    EXPECT_EQ(countKind(*doc, Feature::Kind::sketch), sketches);
}

TEST(TextPlacement, ArtworkWithoutAReaderIsNotAvailable) {
    auto doc = plate(10);
    const std::string top = topFace(*doc, 10);
    doc->tools.armedText.set(ArmedText{"", 20, 1, false, {}, {}, std::string("<svg/>"), {}});
    doc->updateArmedGhost(top, MKVec3{30, 20, 10});
    ASSERT_TRUE(doc->tools.holeGhostTarget.get());
    const std::size_t steps = doc->undoDepth();
    EXPECT_TRUE(doc->placeArmed());
    EXPECT_EQ(doc->messages.errorMessage.get(), "Artwork is not available in this build yet");
    EXPECT_FALSE(doc->tools.armedText.get());
    EXPECT_EQ(doc->undoDepth(), steps);
    EXPECT_EQ(countKind(*doc, Feature::Kind::artwork), 0);
}

TEST(TextPlacement, ArtworkVerbTakesTheReadersAnswer) {
    DocumentServices services;
    services.artwork.outlines = [](const std::string& svg, double) -> std::vector<TextOutline> {
        if (svg == "flat") throw ArtworkRefusal("The artwork has no height");
        if (svg == "junk") throw std::runtime_error("parse error");
        return {{{0, 0}, {1, 0}, {1, 1}}};
    };
    services.artwork.place = [](const std::string&, const SketchPlane&, bool, bool, double, MKVec3) {
        // A lone point draws nothing.
        return TextPlacement{{{{0, 0}, {1, 0}, {1, 1}}, {{5, 5}}}, {3, 4}, 90};
    };
    auto doc = Document::make(nullptr, std::move(services));
    doc->rebuildState.rebuildsSynchronously.set(true);
    plate(10, doc);
    const std::string top = topFace(*doc, 10);

    EXPECT_FALSE(doc->placeArtwork(top, "flat", "logo", false, {30, 20, 10}, 20, 1));
    EXPECT_EQ(doc->messages.errorMessage.get(), "The artwork has no height");
    EXPECT_FALSE(doc->placeArtwork(top, "junk", "logo", false, {30, 20, 10}, 20, 1));
    EXPECT_EQ(doc->messages.errorMessage.get(), "The SVG could not be read");
    EXPECT_FALSE(doc->placeArtwork("F99|end", "<svg/>", "logo", false, {30, 20, 10}, 20, 1));
    EXPECT_EQ(doc->messages.errorMessage.get(), "Artwork needs a flat face");
    EXPECT_EQ(countKind(*doc, Feature::Kind::artwork), 0);

    // Armed without a name, the click names it "artwork".
    doc->tools.armedText.set(ArmedText{"", 20, 1, true, {}, {}, std::string("<svg/>"), {}});
    doc->updateArmedGhost(top, MKVec3{30, 20, 10});
    EXPECT_EQ(doc->tools.holeGhost->size(), 6u);  // one closed triangle
    EXPECT_TRUE(doc->placeArmed());
    const Feature* artwork = lastOfKind(*doc, Feature::Kind::artwork);
    ASSERT_TRUE(artwork);
    EXPECT_EQ(artwork->artworkName, "artwork");
    EXPECT_EQ(artwork->op, MKBooleanOp::join);
    EXPECT_EQ(artwork->textString, "<svg/>");
    EXPECT_EQ(artwork->textX, 3);
    EXPECT_EQ(artwork->textAngle, 90);
}
