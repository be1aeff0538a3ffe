#include <gtest/gtest.h>

#include <filesystem>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/testing/Builders.h"
#include "platform/paths/Paths.h"
#include "platform/text/LengthText.h"
#include "platform/text/NumberText.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

// The names of the faces of a shape whose area is `area`, in id order.
std::vector<std::string> facesOfArea(const MKShape& shape, double area) {
    std::vector<std::string> names;
    const auto all = shape.faceNamesById();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (std::abs(shape.areaOfFaceId(static_cast<std::int64_t>(i + 1)) - area) < 1e-6) names.push_back(all[i]);
    return names;
}

std::string edgeOfLength(const MKShape& shape, double length) {
    const auto all = shape.edgeNamesById();
    for (std::size_t i = 0; i < all.size(); ++i)
        if (std::abs(shape.lengthOfEdgeId(static_cast<std::int64_t>(i + 1)) - length) < 1e-6) return all[i];
    return {};
}

}  // namespace

TEST(MeasureReading, ReadsTheSelectionOfABlock) {
    auto doc = test::blockDocument(10, {test::Corners{0, 0, 40, 30}});
    const MKShape& shape = *doc->shape();
    const auto big = facesOfArea(shape, 1200), wide = facesOfArea(shape, 400);
    ASSERT_EQ(big.size(), 2u);
    ASSERT_EQ(wide.size(), 2u);
    const std::string edge = edgeOfLength(shape, 40);
    ASSERT_FALSE(edge.empty());

    using Pick = MeasureReading::Pick;
    using Row = MeasureReading::Row;
    const auto face = MeasureReading::PickKind::face;
    struct Case {
        const char* name;
        std::vector<std::string> faces, edges;
        const char* unit;
        std::optional<MeasureReading> expected;
    };
    const Case cases[] = {
        {"one face",
         {big[0]},
         {},
         "millimetres",
         MeasureReading{{Pick{face, "Face · 1200 mm²"}}, "AREA", "1200", "mm²", std::nullopt, {}}},
        {"one face in inches",
         {big[0]},
         {},
         "inches",
         MeasureReading{{Pick{face, "Face · 1.86 in²"}}, "AREA", "1.86", "in²", std::nullopt, {}}},
        {"three faces: all summed, two shown",
         {big[0], big[1], wide[0]},
         {},
         "millimetres",
         MeasureReading{{Pick{face, "Face · 1200 mm²"}, Pick{face, "Face · 1200 mm²"}},
                        "TOTAL AREA",
                        "2800",
                        "mm²",
                        std::nullopt,
                        {Row{"Faces", "3"}}}},
        {"a lost name counts but adds nothing",
         {"gone", big[0]},
         {},
         "millimetres",
         MeasureReading{{Pick{face, "Face · —"}, Pick{face, "Face · 1200 mm²"}},
                        "TOTAL AREA",
                        "1200",
                        "mm²",
                        std::nullopt,
                        {Row{"Faces", "2"}}}},
        {"one straight edge",
         {},
         {edge},
         "millimetres",
         MeasureReading{
             {Pick{MeasureReading::PickKind::edge, "Edge · 40.0 mm"}}, "LENGTH", "40.0", "mm", std::nullopt, {}}},
        {"a lost edge alone", {}, {"gone"}, "millimetres", std::nullopt},
        {"a face and an edge that cannot be measured", {big[0]}, {"gone"}, "millimetres", std::nullopt},
    };
    for (const Case& c : cases) {
        doc->lengthUnit.set(c.unit);
        doc->selection.selectedFaceNames.set(c.faces);
        doc->selection.selectedEdgeNames.set(c.edges);
        EXPECT_EQ(doc->measureReading(), c.expected) << c.name;
    }
}

TEST(MeasureReading, TwoPicksWithADistanceReadTheMinimumDistanceAndTheAngle) {
    auto doc = test::blockDocument(10, {test::Corners{0, 0, 40, 30}});
    const MKShape& shape = *doc->shape();
    const auto big = facesOfArea(shape, 1200), wide = facesOfArea(shape, 400);
    doc->services().part.selectionDistance = [](Document&) { return std::optional<double>(10); };
    doc->services().part.pickCentre = [](Document&, std::size_t pick) {
        return std::optional<MKVec3>(pick == 0 ? MKVec3{20, 15, 0} : MKVec3{20, 15, 10});
    };
    doc->selection.selectedFaceNames.set({big[0], big[1]});
    auto parallel = doc->measureReading();
    ASSERT_TRUE(parallel);
    EXPECT_EQ(parallel->caption, "MINIMUM DISTANCE");
    EXPECT_EQ(parallel->value, "10.0");
    EXPECT_EQ(parallel->delta, (MKVec3{0, 0, 10}));
    EXPECT_EQ(parallel->rows,
              (std::vector<MeasureReading::Row>{{"Centre to centre", "10.0 mm"}, {"Angle between", "0.00°"}}));

    doc->selection.selectedFaceNames.set({big[0], wide[0]});
    EXPECT_EQ(doc->measureReading()->rows.back(), (MeasureReading::Row{"Angle between", "90.00°"}));

    // A face and an edge have no angle; an unknown centre drops the offset.
    doc->selection.selectedFaceNames.set({big[0]});
    doc->selection.selectedEdgeNames.set({edgeOfLength(shape, 40)});
    doc->services().part.pickCentre = [](Document&, std::size_t) { return std::optional<MKVec3>(); };
    auto mixed = doc->measureReading();
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->caption, "MINIMUM DISTANCE");
    EXPECT_FALSE(mixed->delta);
    EXPECT_TRUE(mixed->rows.empty());
}

TEST(MeasureReading, NothingWithoutAShapeAndUnitsSplitTheirMarks) {
    auto doc = test::syncDocument();
    EXPECT_FALSE(doc->measureReading());
    using Texts = std::pair<std::string, std::string>;
    EXPECT_EQ(MeasureReading::valueAndUnit(LengthTextUnit::millimetres, 12.34), Texts("12.3", "mm"));
    EXPECT_EQ(MeasureReading::valueAndUnit(LengthTextUnit::feetInches, 1676.4).second, "");
}

TEST(StrengthCheckOnTheDocument, MeasuresTheSolidOrSaysWhyNot) {
    auto doc = test::blockDocument(20, {test::Corners{0, 0, 100, 10}});
    StrengthCheck::Load load;
    load.newtons = 50;
    auto check = doc->strengthCheck(load, 100);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->stations.size(), 100u);
    EXPECT_NEAR(check->span.first, 0, 1e-6);
    EXPECT_NEAR(check->span.second, 100, 1e-6);
    EXPECT_NEAR(check->stations.front().area, 200, 1e-6);

    EXPECT_FALSE(doc->strengthCheck(load, 1));
    EXPECT_EQ(doc->messages.errorMessage.get(), "Between 2 and 2000 stations");
    load.axis = 3;
    EXPECT_FALSE(doc->strengthCheck(load, 100));
    EXPECT_EQ(doc->messages.errorMessage.get(), "The axis is X, Y or Z");

    auto empty = test::syncDocument();
    EXPECT_FALSE(empty->strengthCheck({}, 100));
    EXPECT_EQ(empty->messages.errorMessage.get(), "There is no solid to load");
}

namespace {

class AssemblyChecksTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    std::shared_ptr<Document> doc;

    void SetUp() override {
        setApplicationSupportOverride(scratch / "support");
        doc = Document::make(std::make_shared<HeadlessRenderer>());
        doc->newAssembly();
    }
    void TearDown() override {
        doc.reset();
        setApplicationSupportOverride({});
    }

    fs::path saveComponent(const std::string& name, double height, test::Corners corners,
                           std::optional<std::string> material = std::nullopt) {
        auto part = test::blockDocument(height, {corners});
        if (material) part->setPartMaterial(material);
        const fs::path path = scratch / (name + ".morvo");
        EXPECT_EQ(part->save(path), "Saved " + path.filename().string());
        return path;
    }
    void place(const fs::path& path, MKVec3 at) {
        EXPECT_EQ(doc->placePart(path, Placement({0, 0, 0, 1}, at)).rfind("Placed ", 0), 0u);
    }
};

}  // namespace

TEST_F(AssemblyChecksTest, CrossingBlocksInterfereAndTouchingOnesDoNot) {
    const fs::path block = saveComponent("Block", 10, {0, 0, 20, 20});
    place(block, {0, 0, 0});
    place(block, {10, 0, 0});
    EXPECT_EQ(doc->checkInterference(), "1 interference, 2000.0 mm³: Block:1 × Block:2 2000.0 mm³");
    ASSERT_TRUE(doc->assemblies.lastInterference.get());
    EXPECT_EQ(doc->assemblies.lastInterference.get()->pairsChecked, 1);

    // Any assembly verb clears the stored answer; apart they no longer meet.
    EXPECT_EQ(doc->moveOccurrence(2, Placement({0, 0, 0, 1}, {0, 0, 10})), "Moved Block:2");
    EXPECT_FALSE(doc->assemblies.lastInterference.get());
    EXPECT_EQ(doc->checkInterference(), "No interference");
    EXPECT_EQ(doc->assemblies.lastInterference.get()->pairsChecked, 1) << "touching boxes meet";

    // A hidden occurrence is left out; a far one's pairs are never handed over.
    place(block, {200, 0, 0});
    EXPECT_EQ(doc->interferenceReport().pairsChecked, 1);
    doc->hideOccurrence(2);
    EXPECT_EQ(doc->interferenceReport().pairsChecked, 0);

    auto part = test::syncDocument();
    EXPECT_EQ(part->checkInterference(), "Only an assembly has parts to interfere");
}

TEST_F(AssemblyChecksTest, TheBillListsEachFileOnceWithItsCountMaterialAndMass) {
    const fs::path bracket = saveComponent("Bracket", 10, {0, 0, 20, 20}, "al6061");
    const fs::path bolt = saveComponent("Bolt", 5, {0, 0, 10, 10});
    place(bracket, {0, 0, 0});
    place(bolt, {50, 0, 0});
    place(bracket, {100, 0, 0});
    doc->hideOccurrence(3);
    place(bracket, {150, 0, 0});

    auto rows = doc->billOfMaterials();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].item, 1);
    EXPECT_EQ(rows[0].name, "Bracket");
    EXPECT_EQ(rows[0].quantity, 3);
    EXPECT_EQ(rows[0].occurrenceIds, (std::vector<std::int64_t>{1, 3, 4}));
    EXPECT_EQ(rows[0].material, "Aluminium 6061");
    ASSERT_TRUE(rows[0].massEach);
    EXPECT_NEAR(*rows[0].massEach, 2.70 * 4000 / 1000, 1e-6);
    EXPECT_EQ(rows[1].quantity, 1);
    EXPECT_FALSE(rows[1].material);
    EXPECT_FALSE(rows[1].massEach);
    EXPECT_EQ(doc->bomItem(4), 1);
    EXPECT_EQ(doc->bomItem(2), 2);
    EXPECT_FALSE(doc->bomItem(99));
    EXPECT_FALSE(doc->assemblyMass()) << "a row without a mass leaves the total unknown";

    // A component file that cannot be opened keeps its row under its file's name.
    AssemblyModel model = *doc->assembly.get();
    model.occurrences.erase(model.occurrences.begin() + 1);
    Occurrence gone;
    gone.id = 9;
    gone.name = "Gone:1";
    gone.path = (scratch / "Gone.morvo").string();
    model.occurrences.push_back(gone);
    doc->assembly.set(model);
    rows = doc->billOfMaterials();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[1].missing);
    EXPECT_EQ(rows[1].name, "Gone");

    model.occurrences.pop_back();
    doc->assembly.set(model);
    EXPECT_NEAR(*doc->assemblyMass(), 3 * *rows[0].massEach, 1e-9);
    EXPECT_TRUE(test::syncDocument()->billOfMaterials().empty());
    EXPECT_FALSE(test::syncDocument()->assemblyMass());
}

TEST(MeasureSelection, OneLineReadings) {
    auto doc = test::blockDocument(10, {test::Corners{0, 0, 40, 30}});
    const MKShape& shape = *doc->shape();
    const auto big = facesOfArea(shape, 1200), wide = facesOfArea(shape, 400);
    const std::string long40 = edgeOfLength(shape, 40);
    ASSERT_EQ(big.size(), 2u);
    ASSERT_FALSE(long40.empty());
    MKVec3 a, b;
    shape.centerOfFaceId(shape.faceIdForName(big[0]), &a.x, &a.y, &a.z);
    shape.centerOfFaceId(shape.faceIdForName(big[1]), &b.x, &b.y, &b.z);
    struct Case {
        const char* name;
        std::vector<std::string> faces, edges;
        std::string unit;
        std::optional<std::string> expected;
    };
    const std::vector<Case> cases{
        {"parallel faces",
         {big[0], big[1]},
         {},
         "millimetres",
         cformat("Between faces \u00B7 10 mm  (\u0394 %.3g, %.3g, %.3g)", b.x - a.x, b.y - a.y, b.z - a.z)},
        {"faces at right angles", {big[0], wide[0]}, {}, "millimetres", std::nullopt},
        {"a straight edge",
         {},
         {long40},
         "millimetres",
         "Edge \u00B7 length " + lengthTextWithMark(LengthTextUnit::millimetres, 40)},
        {"one face in inches", {big[0]}, {}, "inches", "Face \u00B7 area " + areaText(LengthTextUnit::inches, 1200)},
        {"three faces, one gone",
         {big[0], wide[0], "F99|gone"},
         {},
         "millimetres",
         "3 faces \u00B7 " + areaText(LengthTextUnit::millimetres, 1600)},
        {"a face that is gone", {"F99|gone"}, {}, "millimetres", std::nullopt},
        {"nothing", {}, {}, "millimetres", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc->lengthUnit.set(c.unit);
        doc->selection.selectedFaceNames.set(c.faces);
        doc->selection.selectedEdgeNames.set(c.edges);
        if (std::string(c.name) == "faces at right angles") {
            const auto text = doc->measurementText();
            ASSERT_TRUE(text);
            EXPECT_TRUE(text->starts_with("Between faces \u00B7 0 mm  (\u0394 ")) << *text;
            EXPECT_TRUE(text->ends_with("  \u2220 90\u00B0")) << *text;
            continue;
        }
        EXPECT_EQ(doc->measurementText(), c.expected);
    }

    // A face and an edge read the same in either order.
    doc->lengthUnit.set("millimetres");
    doc->selection.selectedFaceNames.set({big[0]});
    doc->selection.selectedEdgeNames.set({long40});
    const auto faceEdge = doc->measurementText();
    ASSERT_TRUE(faceEdge);
    EXPECT_TRUE(faceEdge->starts_with("Between face\u2013edge \u00B7 ")) << *faceEdge;
    EXPECT_EQ(doc->selectionDistance().has_value(), true);
}

TEST(MeasureSelection, TheDistanceOfExactlyTwoPicks) {
    auto doc = test::blockDocument(10, {test::Corners{0, 0, 40, 30}});
    const auto big = facesOfArea(*doc->shape(), 1200);
    doc->selection.selectedFaceNames.set({big[0], big[1]});
    ASSERT_TRUE(doc->selectionDistance());
    EXPECT_NEAR(*doc->selectionDistance(), 10, 1e-9);
    doc->selection.selectedFaceNames.set({big[0]});
    EXPECT_FALSE(doc->selectionDistance());
    doc->selection.selectedFaceNames.set({big[0], "F99|gone"});
    EXPECT_FALSE(doc->selectionDistance());
}

TEST(MeasureSelection, TheBottomAndTopOfABlockDriveAndShowTheirGap) {
    auto doc = test::blockDocument(20, {test::Corners{0, 0, 40, 30}});
    doc->selection.selectedFaceNames.set({"F2|start", "F2|end"});
    const auto text = doc->measurementText();
    ASSERT_TRUE(text);
    EXPECT_TRUE(text->starts_with("Between faces \u00B7 20 mm  (\u0394 ")) << *text;
    EXPECT_EQ(text->find("\u2220"), std::string::npos) << *text;
    ASSERT_TRUE(doc->selectionDistance());
    EXPECT_NEAR(*doc->selectionDistance(), 20, 1e-9);
    const auto bottom = doc->pickCentre(0), top = doc->pickCentre(1);
    ASSERT_TRUE(bottom && top);
    EXPECT_NEAR(top->z - bottom->z, 20, 1e-9);
    EXPECT_NEAR(top->x - bottom->x, 0, 1e-9);
    EXPECT_FALSE(doc->pickCentre(2));

    ASSERT_TRUE(doc->pinMeasurement());
    ASSERT_EQ(doc->view.pinnedMeasurements->size(), 1u);
    EXPECT_EQ(doc->view.pinnedMeasurements->front().from, *bottom);
    EXPECT_EQ(doc->view.pinnedMeasurements->front().to, *top);

    EXPECT_EQ(doc->driveDistance(20), "Already that distance");
    doc->view.showsFaceDimensions.set(true);
    const auto dimensions = doc->faceDimensions();
    ASSERT_TRUE(dimensions);
    ASSERT_FALSE(dimensions->items.empty());
    EXPECT_EQ(dimensions->items.back().text, "gap 20 mm");
    EXPECT_EQ(dimensions->items.back().a, *bottom);
}

TEST(MeasureSelection, PinnedMeasurementsKeepTheirTextAndPointsAndCountOn) {
    auto doc = test::blockDocument(10, {test::Corners{0, 0, 40, 30}});
    const MKShape& shape = *doc->shape();
    const auto big = facesOfArea(shape, 1200);
    EXPECT_FALSE(doc->pinMeasurement());
    EXPECT_EQ(doc->view.nextMeasurementId.get(), 1);

    doc->selection.selectedFaceNames.set({big[0]});
    ASSERT_TRUE(doc->pinMeasurement());
    const auto& single = doc->view.pinnedMeasurements.get().back();
    EXPECT_EQ(single.id, 1);
    EXPECT_EQ(single.from, single.to);
    EXPECT_EQ(single.from, doc->pointOfNamedGeometry(big[0]));

    doc->selection.selectedFaceNames.set({big[0], big[1]});
    ASSERT_TRUE(doc->pinMeasurement());
    const auto pair = doc->view.pinnedMeasurements.get().back();
    EXPECT_EQ(pair.text, doc->measurementText());
    EXPECT_EQ(pair.to, doc->pointOfNamedGeometry(big[1]));

    doc->clearPinnedMeasurements();
    EXPECT_TRUE(doc->view.pinnedMeasurements.get().empty());
    ASSERT_TRUE(doc->pinMeasurement());
    EXPECT_EQ(doc->view.pinnedMeasurements.get().back().id, 3);
}
