#include <gtest/gtest.h>

#include <cmath>

#include "model/document/DimensionText.h"
#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"

using namespace morvo;

namespace {

// An open sketch with a line from (0, 0) to (30, 0) held by a distance of 30.
struct DimensionedLine {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    std::shared_ptr<Sketch> sketch;
    std::int64_t start = 0, end = 0, dimension = 0;

    explicit DimensionedLine(const std::string& unit = "millimetres") {
        doc->lengthUnit.set(unit);
        sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
        start = sketch->addPoint(0, 0);
        end = sketch->addPoint(30, 0);
        sketch->addLine(start, end);
        dimension = add(MKConstraintKind::distance, 30, start, end);
        EXPECT_TRUE(sketch->solve());
    }
    std::int64_t add(MKConstraintKind kind, double value, std::int64_t a = -1, std::int64_t b = -1,
                     std::int64_t entityA = -1, std::int64_t entityB = -1) {
        SketchConstraint c;
        c.id = sketch->allocateId();
        c.kind = kind;
        c.value = value;
        c.pointA = a;
        c.pointB = b;
        c.entityA = entityA;
        c.entityB = entityB;
        sketch->constraints.edit([&](std::vector<SketchConstraint>& all) { all.push_back(c); });
        return c.id;
    }
    double value(std::int64_t id) const {
        for (const auto& c : sketch->constraints.get())
            if (c.id == id) return c.value;
        return NAN;
    }
    double length() const {
        const auto a = sketch->point(start), b = sketch->point(end);
        return std::hypot(b->x - a->x, b->y - a->y);
    }
};

TEST(DimensionText, ATypedLengthIsReadInTheDocumentsUnitAndIsOneUndoStep) {
    struct Case {
        const char* unit;
        const char* text;
        double millimetres;
    };
    const Case cases[] = {
        {"inches", "2", 50.8},    {"inches", " 25mm\t", 25},    {"feetInches", "1' 6\"", 457.2},
        {"centimetres", "4", 40}, {"millimetres", "w/2", 30.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.unit) + " " + c.text);
        DimensionedLine fixture(c.unit);
        fixture.doc->setVariable("w", 61);
        const auto depth = fixture.doc->undoDepth();
        EXPECT_TRUE(setDimensionText(*fixture.doc, fixture.dimension, c.text));
        EXPECT_NEAR(fixture.value(fixture.dimension), c.millimetres, 1e-9);
        EXPECT_NEAR(fixture.length(), c.millimetres, 1e-6);
        EXPECT_EQ(fixture.doc->undoDepth(), depth + 1);
    }
}

TEST(DimensionText, TextThatIsNoUsableLengthIsRefusedAndChangesNothing) {
    for (const char* text : {"wibble", "-5", "0", "", "inf"}) {
        SCOPED_TRACE(text);
        DimensionedLine fixture;
        const auto depth = fixture.doc->undoDepth();
        EXPECT_FALSE(setDimensionText(*fixture.doc, fixture.dimension, text));
        EXPECT_EQ(fixture.doc->messages.errorMessage.get(), "\u201C" + std::string(text) + "\u201D is not a length");
        EXPECT_EQ(fixture.value(fixture.dimension), 30);
        EXPECT_EQ(fixture.doc->undoDepth(), depth);
    }
}

TEST(DimensionText, TheSameValueOrOneTheSketchCannotTakeLeavesNoStep) {
    DimensionedLine fixture;
    const auto depth = fixture.doc->undoDepth();
    EXPECT_FALSE(setDimensionText(*fixture.doc, fixture.dimension, "30"));
    EXPECT_FALSE(setDimensionText(*fixture.doc, 12345, "40"));
    EXPECT_EQ(fixture.doc->undoDepth(), depth);

    // A second distance between the same ends holds them at 30.
    fixture.add(MKConstraintKind::distance, 30, fixture.start, fixture.end);
    ASSERT_TRUE(fixture.sketch->solve());
    EXPECT_FALSE(setDimensionText(*fixture.doc, fixture.dimension, "50"));
    EXPECT_EQ(fixture.value(fixture.dimension), 30);
    EXPECT_NEAR(fixture.length(), 30, 1e-6);
    EXPECT_EQ(fixture.doc->undoDepth(), depth);
    EXPECT_FALSE(fixture.doc->messages.errorMessage.get().has_value());
}

TEST(DimensionText, ADiameterTakesTheTypedRadiusTwiceAndAnAngleMayGoNegative) {
    DimensionedLine fixture;
    const auto centre = fixture.sketch->addPoint(100, 0);
    const auto circle = fixture.sketch->addCircle(centre, 5);
    const auto diameter = fixture.add(MKConstraintKind::diameter, 10, -1, -1, circle);
    ASSERT_TRUE(fixture.sketch->solve());
    EXPECT_TRUE(setDimensionText(*fixture.doc, diameter, "6"));
    EXPECT_NEAR(fixture.value(diameter), 12, 1e-9);
    EXPECT_NEAR(fixture.sketch->circle(circle)->radius, 6, 1e-6);

    const auto a = fixture.sketch->addPoint(0, 10), b = fixture.sketch->addPoint(20, 20);
    const auto slanted = fixture.sketch->addLine(a, b);
    const auto first = fixture.sketch->lines->front().id;
    const auto angle = fixture.add(MKConstraintKind::angle, 30, -1, -1, first, slanted);
    ASSERT_TRUE(fixture.sketch->solve());
    EXPECT_TRUE(setDimensionText(*fixture.doc, angle, " -30° "));
    EXPECT_EQ(fixture.value(angle), -30);
}

}  // namespace
