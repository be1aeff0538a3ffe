// The sizes drawn on the model, measured on real solids and read back the
// way the overlay reads them: through the document.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/FaceDimensionBuilders.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

using Item = FaceDimensions::Item;

void expectAt(const MKVec3& got, MKVec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-6) << what;
    EXPECT_NEAR(got.y, want.y, 1e-6) << what;
    EXPECT_NEAR(got.z, want.z, 1e-6) << what;
}

std::vector<std::string> textsOf(const std::vector<Item>& items) {
    std::vector<std::string> texts;
    for (const Item& item : items) texts.push_back(item.text);
    return texts;
}

// A 60 × 40 plate 10 thick from the origin, with a 12 mm hole through it at
// (30, 20) when asked.
std::shared_ptr<Document> plate(bool withHole) {
    auto doc = test::syncDocument();
    auto sketch = test::rectangleSketch(*doc, {test::Corners{0, 0, 60, 40}});
    if (withHole) sketch->addCircle(sketch->addPoint(30, 20), 6);
    sketch->solve();
    EXPECT_TRUE(doc->addExtrude(10, MKBooleanOp::none));
    doc->exitSketch();
    EXPECT_TRUE(doc->shape());
    doc->view.showsFaceDimensions.set(true);
    return doc;
}

// The first face whose centre lies at `centre`; 0 when none does.
std::int64_t faceAt(const MKShape& shape, MKVec3 centre) {
    for (std::int64_t id = 1; id <= shape.faceCount(); ++id) {
        MKVec3 c;
        if (shape.centerOfFaceId(id, &c.x, &c.y, &c.z) && std::hypot(c.x - centre.x, c.y - centre.y) < 1e-6 &&
            std::fabs(c.z - centre.z) < 1e-6)
            return id;
    }
    return 0;
}

TEST(FaceDimensions, TheBodyWithNothingPickedReadsItsThreeExtentsFromOneCorner) {
    auto doc = plate(false);
    auto dims = doc->faceDimensions();
    ASSERT_TRUE(dims);
    ASSERT_EQ(textsOf(dims->items), (std::vector<std::string>{"60 mm", "40 mm", "10 mm"}));
    // Width, depth and height meet at the corner of largest X, smallest Y and Z.
    const MKVec3 corner{60, 0, 0};
    expectAt(dims->items[0].a, {0, 0, 0}, "width");
    expectAt(dims->items[0].b, corner, "width");
    expectAt(dims->items[1].a, corner, "depth");
    expectAt(dims->items[1].b, {60, 40, 0}, "depth");
    expectAt(dims->items[2].a, corner, "height");
    expectAt(dims->items[2].b, {60, 0, 10}, "height");
    expectAt(dims->centre, {30, 20, 5}, "centre");
    for (const Item& item : dims->items) {
        EXPECT_FALSE(item.isDiameter);
        expectAt(item.away, {30, 20, 5}, "away");
    }

    // Off, or outside modelling, nothing is measured.
    doc->view.showsFaceDimensions.set(false);
    EXPECT_FALSE(doc->faceDimensions());
}

TEST(FaceDimensions, APickedFaceReadsOneSidePerParallelPairAndEachHoleOnce) {
    auto doc = plate(true);
    const std::int64_t top = faceAt(*doc->shape(), {30, 20, 10});
    ASSERT_GT(top, 0);

    auto face = FaceDimensionBuilders::face(doc->shape(), top, LengthTextUnit::millimetres);
    ASSERT_TRUE(face);
    auto texts = textsOf(face->items);
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"40 mm", "60 mm", "\u2300 12 mm"}));
    expectAt(face->centre, {30, 20, 10}, "face centre");
    for (const Item& item : face->items) {
        if (!item.isDiameter) continue;
        expectAt(item.a, {30, 20, 10}, "hole");
        EXPECT_EQ(item.a, item.b);
    }

    // Through the document the body's own sizes come first, and the face's
    // sides that repeat them are left out.
    doc->selectFace(top, false);
    auto dims = doc->faceDimensions();
    ASSERT_TRUE(dims);
    EXPECT_EQ(textsOf(dims->items), (std::vector<std::string>{"60 mm", "40 mm", "10 mm", "\u2300 12 mm"}));
    expectAt(dims->centre, {30, 20, 10}, "one picked face is the centre");

    // The hole's wall meets two rims, each labelled once at its own centre.
    bool sawWall = false;
    for (std::int64_t id = 1; id <= doc->shape()->faceCount(); ++id) {
        auto measured = FaceDimensionBuilders::face(doc->shape(), id, LengthTextUnit::millimetres);
        std::vector<Item> diameters;
        for (const Item& item : measured ? measured->items : std::vector<Item>{})
            if (item.isDiameter) diameters.push_back(item);
        if (diameters.size() < 2) continue;
        sawWall = true;
        ASSERT_EQ(textsOf(diameters), (std::vector<std::string>{"\u2300 12 mm", "\u2300 12 mm"}));
        EXPECT_NEAR(std::fabs(diameters[0].a.z - diameters[1].a.z), 10, 1e-6);
    }
    EXPECT_TRUE(sawWall);
}

TEST(FaceDimensions, EdgesReadTheirLengthOrTheirDiameter) {
    auto doc = plate(true);
    const MKShapeRef shape = doc->shape();
    bool sawCircle = false, sawStraight = false;
    for (std::int64_t edge = 1; edge <= shape->edgeCount(); ++edge) {
        auto item = FaceDimensionBuilders::edgeItem(shape, edge, LengthTextUnit::millimetres);
        ASSERT_TRUE(item) << edge;
        if (item->isDiameter) {
            sawCircle = true;
            EXPECT_EQ(item->text, "\u2300 12 mm");
            EXPECT_EQ(item->away, item->a);
        } else {
            sawStraight = true;
            const double run = std::hypot(item->b.x - item->a.x, item->b.y - item->a.y, item->b.z - item->a.z);
            EXPECT_EQ(item->text, FaceDimensionBuilders::lengthText(LengthTextUnit::millimetres, run));
            expectAt(item->away, {30, 20, 5}, "the body's middle");
        }
    }
    EXPECT_TRUE(sawCircle);
    EXPECT_TRUE(sawStraight);
    EXPECT_FALSE(FaceDimensionBuilders::edgeItem(shape, 0, LengthTextUnit::millimetres));
    EXPECT_FALSE(FaceDimensionBuilders::face(shape, 0, LengthTextUnit::millimetres));
    EXPECT_FALSE(FaceDimensionBuilders::face(shape, shape->faceCount() + 1, LengthTextUnit::millimetres));
    EXPECT_FALSE(FaceDimensionBuilders::boundingBox(nullptr, LengthTextUnit::millimetres));
}

TEST(FaceDimensions, LengthsAreWrittenInTheDocumentsUnit) {
    const std::tuple<LengthTextUnit, double, const char*> cases[] = {
        {LengthTextUnit::millimetres, 12.5, "12.5 mm"},
        {LengthTextUnit::millimetres, 60, "60 mm"},
        {LengthTextUnit::centimetres, 12.5, "1.25 cm"},
        {LengthTextUnit::inches, 25.4, "1\""},
    };
    for (const auto& [unit, mm, text] : cases) EXPECT_EQ(FaceDimensionBuilders::lengthText(unit, mm), text) << mm;

    // A run whose ends meet (within 1e-6) is no item; just past it is.
    EXPECT_FALSE(FaceDimensionBuilders::lengthItem(LengthTextUnit::millimetres, {0, 0, 0}, {1e-6, 0, 0}, {}));
    EXPECT_TRUE(FaceDimensionBuilders::lengthItem(LengthTextUnit::millimetres, {0, 0, 0}, {2e-6, 0, 0}, {}));

    // A 25 × 40 plate 12.5 thick with a 12.5 mm hole, in a centimetre document.
    auto doc = test::syncDocument();
    auto sketch = test::rectangleSketch(*doc, {test::Corners{0, 0, 25, 40}});
    sketch->addCircle(sketch->addPoint(12.5, 20), 6.25);
    sketch->solve();
    ASSERT_TRUE(doc->addExtrude(12.5, MKBooleanOp::none));
    doc->exitSketch();
    doc->view.showsFaceDimensions.set(true);
    doc->lengthUnit.set("centimetres");
    const std::int64_t top = faceAt(*doc->shape(), {12.5, 20, 12.5});
    ASSERT_GT(top, 0);
    doc->selectFace(top, false);
    auto dims = doc->faceDimensions();
    ASSERT_TRUE(dims);
    EXPECT_EQ(textsOf(dims->items), (std::vector<std::string>{"2.5 cm", "4 cm", "1.25 cm", "\u2300 1.25 cm"}));
}

}  // namespace
}  // namespace morvo
