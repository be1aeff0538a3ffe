#include <gtest/gtest.h>

#include <algorithm>

#include "model/document/Document.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "model/testing/Builders.h"

namespace morvo {
namespace {

TEST(SketchMirror, MirrorsAboutTheLastClickedLineInOneUndoStep) {
    auto doc = test::syncDocument();
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    ASSERT_EQ(doc->mode(), Document::Mode::sketching);
    auto line = [&](Point2D a, Point2D b) {
        return sketch->addLine(sketch->addPoint(a.x, a.y), sketch->addPoint(b.x, b.y));
    };
    const auto a = line({-10, 0}, {-5, 5}), b = line({-8, -3}, {-2, -3}), c = line({0, -10}, {0, 10});
    SketchController& controller = doc->controller();

    EXPECT_FALSE(doc->canMirrorInSketch());
    EXPECT_EQ(doc->mirrorInSketch(), "Select the geometry, then click the line to mirror about");

    controller.selectRecordingOrder(SketchSelection::line(c));
    EXPECT_FALSE(doc->canMirrorInSketch());
    EXPECT_EQ(doc->mirrorInSketch(), "Select geometry and an axis line");

    controller.setSelection({});
    controller.clickOrder.set({});
    for (auto id : {a, b, c}) controller.selectRecordingOrder(SketchSelection::line(id));
    EXPECT_TRUE(doc->canMirrorInSketch());
    const auto undoSteps = doc->history.undoStack->size();
    EXPECT_EQ(doc->mirrorInSketch(), "Mirrored about the last line clicked");
    ASSERT_EQ(sketch->lines->size(), 5u);
    EXPECT_EQ(doc->history.undoStack->size(), undoSteps + 1);
    // A and B reflected across x = 0.
    std::vector<double> xs;
    for (std::size_t i = 3; i < 5; ++i)
        for (auto id : {sketch->lines->at(i).start, sketch->lines->at(i).end}) xs.push_back(sketch->point(id)->x);
    std::sort(xs.begin(), xs.end());
    const std::vector<double> expected{2, 5, 8, 10};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(xs[i], expected[i], 1e-6);
}

}  // namespace
}  // namespace morvo
