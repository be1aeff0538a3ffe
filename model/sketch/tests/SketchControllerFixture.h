#pragma once
// The fixture of the sketch editor tests: a controller over its empty sketch,
// counting the undo steps it asks for and the ones it drops again.
#include <gtest/gtest.h>

#include "model/sketch/SketchController.h"

namespace morvo::test {

class SketchControllerTest : public ::testing::Test {
protected:
    SketchControllerTest() {
        controller.willMutate = [this] { ++pushes; };
        controller.didRejectMutation = [this] { ++drops; };
        // Positions in these tests are meant as typed; snapping has its own tests.
        controller.setSnappingEnabled(false);
    }

    SketchController controller;
    Sketch& sketch = *controller.sketch.get();
    int pushes = 0;
    int drops = 0;

    // A line between two new points, its start point made first.
    std::int64_t line(Point2D a, Point2D b) {
        const auto start = sketch.addPoint(a.x, a.y);
        return sketch.addLine(start, sketch.addPoint(b.x, b.y));
    }
    Point2D at(std::int64_t pointId) const { return sketch.point(pointId)->position(); }
};

}  // namespace morvo::test
