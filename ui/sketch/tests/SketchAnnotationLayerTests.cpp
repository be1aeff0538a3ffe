#include <gtest/gtest.h>

#include <cmath>

#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Menu.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/sketch/SketchAnnotationLayer.h"

using namespace morvo;

namespace {

// A sketch open in a 200 × 100 point viewport that shows the plane at one
// hundredth of a world millimetre per unit of clip space, so a world point
// (x, y) lands at (100 + x, 50 − y / 2).
struct AnnotatedSketch {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    std::shared_ptr<Sketch> sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    SketchAnnotationLayer layer{doc};

    AnnotatedSketch() {
        doc->rebuildState.rebuildsSynchronously.set(true);
        doc->view.viewportPointSize.set({200, 100});
        doc->view.viewProjection.set({0.01f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    }
    std::int64_t add(MKConstraintKind kind, double value, std::int64_t pointA, std::int64_t entityA = -1) {
        SketchConstraint c;
        c.id = sketch->allocateId();
        c.kind = kind;
        c.value = value;
        c.pointA = pointA;
        c.entityA = entityA;
        sketch->constraints.edit([&](std::vector<SketchConstraint>& all) { all.push_back(c); });
        return c.id;
    }
    std::int64_t fixAt(double x, double y) { return add(MKConstraintKind::fixed, 0, sketch->addPoint(x, y)); }
    double value(std::int64_t id) const {
        for (const auto& c : sketch->constraints.get())
            if (c.id == id) return c.value;
        return NAN;
    }
    std::vector<std::int64_t> placedIds() const {
        std::vector<std::int64_t> ids;
        for (const auto& p : layer.placedAnnotations()) ids.push_back(p.annotation.id);
        return ids;
    }
};

TEST(SketchAnnotationLayer, PlacesAnchorsInViewPointsWithinTheMargins) {
    AnnotatedSketch s;
    const auto centre = s.fixAt(0, 0);
    const auto left50 = s.fixAt(-150, 0), left70 = s.fixAt(-170, 0);
    const auto above30 = s.fixAt(0, 160), above45 = s.fixAt(0, 190);
    const auto placed = s.layer.placedAnnotations();
    ASSERT_EQ(s.placedIds(), (std::vector<std::int64_t>{centre, left50, above30}));
    EXPECT_NEAR(placed[0].point.x, 100, 1e-4);
    EXPECT_NEAR(placed[0].point.y, 50, 1e-4);
    EXPECT_NEAR(placed[1].point.x, -50, 1e-4);
    EXPECT_NEAR(placed[2].point.y, -30, 1e-4);
    (void)left70;
    (void)above45;

    // On the eye plane: the clip w is the anchor's z, here 0.
    s.doc->view.viewProjection.set({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0});
    EXPECT_TRUE(s.placedIds().empty());
    s.doc->view.viewProjection.set({0.01f, 0, 0, 0, 0, 0.01f, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    s.doc->view.viewportPointSize.set({200, 1});
    EXPECT_TRUE(s.placedIds().empty());
    s.doc->view.viewportPointSize.set({200, 100});
    s.doc->exitSketch();
    EXPECT_TRUE(s.placedIds().empty());
}

TEST(SketchAnnotationLayer, EditTextDropsTheRadiusAndDegreeMarks) {
    const auto dimension = [](std::string text) {
        SketchAnnotation a;
        a.kind = SketchAnnotation::Dimension{std::move(text), 0};
        return a;
    };
    EXPECT_EQ(SketchAnnotationLayer::editTextFor(dimension("R12.5")), "12.5");
    EXPECT_EQ(SketchAnnotationLayer::editTextFor(dimension("30\u00B0")), "30");
    EXPECT_EQ(SketchAnnotationLayer::editTextFor(dimension("(25)")), "(25)");
    EXPECT_EQ(SketchAnnotationLayer::editTextFor(dimension("(R4)")), "(4)");
}

TEST(SketchAnnotationLayer, ALabelIsEditedInPlace) {
    AnnotatedSketch s;
    const auto centre = s.sketch->addPoint(0, 0);
    const auto circle = s.sketch->addCircle(centre, 5);
    const auto diameter = s.add(MKConstraintKind::diameter, 10, -1, circle);
    ASSERT_TRUE(s.sketch->solve());
    ui::UiDriver driver([&] { return s.layer.body(); }, {200, 100});
    mainQueue().drain();
    const std::string key = "annotation" + std::to_string(diameter);
    ASSERT_TRUE(driver.find(key));
    EXPECT_EQ(driver.find(key)->help, "Click to change this dimension");

    // Escape leaves the sketch alone.
    ASSERT_TRUE(driver.click(key));
    ASSERT_TRUE(driver.find("dimensionEdit"));
    driver.press(ui::Key::escape);
    EXPECT_FALSE(driver.find("dimensionEdit"));
    EXPECT_EQ(s.value(diameter), 10);

    // The field opens focused on the radius; a typed radius holds twice over.
    ASSERT_TRUE(driver.click(key));
    ASSERT_TRUE(driver.find("dimensionEdit"));
    EXPECT_TRUE(driver.window().focusedNode());
    driver.type("6");
    driver.press(ui::Key::returnKey);
    EXPECT_EQ(s.value(diameter), 12);
    EXPECT_FALSE(driver.find("dimensionEdit"));

    // Text that is no length: the error line, a beep, no change.
    const int beeps = ui::beepCount();
    ASSERT_TRUE(driver.click(key));
    driver.type("abc");
    driver.press(ui::Key::returnKey);
    EXPECT_EQ(s.value(diameter), 12);
    EXPECT_EQ(s.doc->messages.errorMessage.get(), std::optional<std::string>("\u201C"
                                                                             "abc"
                                                                             "\u201D is not a length"));
    EXPECT_EQ(ui::beepCount(), beeps + 1);
}

TEST(SketchAnnotationLayer, ABadgeClickRemovesItsConstraintAsOneUndoStep) {
    AnnotatedSketch s;
    const auto fix = s.fixAt(0, 0);
    const auto kept = s.fixAt(20, 0);
    s.sketch->failedConstraintIds.set({kept});
    ui::UiDriver driver([&] { return s.layer.body(); }, {200, 100});
    mainQueue().drain();
    const std::string key = "annotation" + std::to_string(fix);
    EXPECT_EQ(driver.find(key)->help, "Click to remove this constraint");
    EXPECT_EQ(ui::symbolNameOf(*driver.findKind("Symbol")), "pin.fill");
    // The solver's failures are told apart (drawn red).
    auto failedMark = [&](std::int64_t id) {
        std::function<bool(const ui::Node&)> any = [&](const ui::Node& n) {
            if (n.accessibilityValue == "failed") return true;
            for (const auto& c : n.children)
                if (any(*c)) return true;
            return false;
        };
        return any(*driver.find("annotation" + std::to_string(id)));
    };
    EXPECT_TRUE(failedMark(kept));
    EXPECT_FALSE(failedMark(fix));
    const auto steps = s.doc->history.undoStack->size();
    ASSERT_TRUE(driver.click(key));
    EXPECT_EQ(s.placedIds(), (std::vector<std::int64_t>{kept}));
    EXPECT_EQ(s.doc->history.undoStack->size(), steps + 1);
    EXPECT_FALSE(driver.find(key));
}

TEST(SketchAnnotationLayer, CommitEditReadsLengthsAndExpressions) {
    AnnotatedSketch s;
    const auto a = s.sketch->addPoint(0, 0), b = s.sketch->addPoint(25, 0);
    s.sketch->addLine(a, b);
    SketchConstraint d;
    d.id = s.sketch->allocateId();
    d.kind = MKConstraintKind::distance;
    d.value = 25;
    d.pointA = a;
    d.pointB = b;
    s.sketch->constraints.edit([&](std::vector<SketchConstraint>& all) { all.push_back(d); });
    ASSERT_TRUE(s.sketch->solve());
    EXPECT_TRUE(s.layer.commitEdit(d.id, "30"));
    EXPECT_EQ(s.value(d.id), 30);
    EXPECT_FALSE(s.layer.commitEdit(d.id, "30"));  // the same value
    EXPECT_FALSE(s.layer.commitEdit(d.id, "-5"));
    EXPECT_EQ(s.doc->messages.errorMessage.get(), std::optional<std::string>("\u201C-5\u201D is not a length"));
    EXPECT_TRUE(s.layer.commitEdit(d.id, "2*20"));
    EXPECT_EQ(s.value(d.id), 40);
    EXPECT_FALSE(s.layer.commitEdit(12345, "10"));
}

}  // namespace
