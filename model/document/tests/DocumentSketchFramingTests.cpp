#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "model/document/Document.h"
#include "model/document/DocumentRenderer.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

// A mesh whose positions span the box from `low` to `high`.
MKTessellationRef boxMesh(MKVec3 low, MKVec3 high) {
    auto mesh = std::make_shared<MKTessellation>();
    const float corners[6] = {float(low.x), float(low.y), float(low.z), float(high.x), float(high.y), float(high.z)};
    mesh->positions.resize(sizeof corners);
    std::memcpy(mesh->positions.data(), corners, sizeof corners);
    return mesh;
}

SketchPlane facePlane() {
    SketchPlane plane;
    plane.faceOrigin = MKVec3{0, 0, 10};
    plane.faceNormal = MKVec3{0, 0, 1};
    plane.faceUAxis = MKVec3{1, 0, 0};
    return plane;
}

TEST(SketchFraming, TheCameraLooksAtTheSketchFromItsSizeKeepingItsAngles) {
    struct Case {
        const char* what;
        SketchPlane plane;
        std::function<void(Sketch&)> draw;
        MKTessellationRef mesh;
        MKVec3 target;
        double distance;
    };
    const auto rectangle = [](Sketch& s) { s.addRectangle({10, 10}, {40, 30}); };
    const auto dot = [](Sketch& s) { s.addPoint(3, 4); };
    const auto nothing = [](Sketch&) {};
    const Case cases[] = {
        {"drawn: the bounds' middle, 1.8 diagonals away", SketchPlane::datum(SketchPlane::Base::xy, 0), rectangle,
         nullptr, {25, 20, 0}, 1.8 * std::hypot(30.0, 20.0)},
        {"drawn on xz: the middle placed on that plane", SketchPlane::datum(SketchPlane::Base::xz, 0), rectangle,
         nullptr, SketchPlane::datum(SketchPlane::Base::xz, 0).worldPoint(25, 20), 1.8 * std::hypot(30.0, 20.0)},
        {"a single point: at least 20", SketchPlane::datum(SketchPlane::Base::xy, 0), dot, nullptr, {3, 4, 0}, 20},
        {"empty datum sketch: the plane's origin at 140", SketchPlane::datum(SketchPlane::Base::xy, 7), nothing,
         boxMesh({0, 0, 0}, {100, 100, 100}), SketchPlane::datum(SketchPlane::Base::xy, 7).origin(), 140},
        {"empty on a face of a model: 1.6 model diagonals", facePlane(), nothing, boxMesh({0, 0, 0}, {100, 100, 100}),
         {0, 0, 10}, 1.6 * std::sqrt(3.0) * 100},
        {"empty on a face of a small model: at least 60", facePlane(), nothing, boxMesh({0, 0, 0}, {5, 5, 5}),
         {0, 0, 10}, 60},
        {"empty on a face without a model: 140", facePlane(), nothing, nullptr, {0, 0, 10}, 140},
    };
    for (const Case& c : cases) {
        auto doc = Document::make(nullptr);
        auto sketch = std::make_shared<Sketch>(1, c.plane);
        c.draw(*sketch);
        doc->controller().sketch.set(sketch);
        doc->renderer().setMesh(c.mesh, false);
        doc->renderer().setCamera(OrbitView{{-50, -50, -50}, 999, 0.3, 0.2});
        int redraws = 0;
        doc->renderer().redraw = [&] { ++redraws; };

        doc->frameSketch();
        const OrbitView view = doc->renderer().camera();
        EXPECT_NEAR(view.target.x, c.target.x, 1e-9) << c.what;
        EXPECT_NEAR(view.target.y, c.target.y, 1e-9) << c.what;
        EXPECT_NEAR(view.target.z, c.target.z, 1e-9) << c.what;
        EXPECT_NEAR(view.distance, c.distance, 1e-4) << c.what;
        EXPECT_EQ(view.azimuth, 0.3) << c.what;
        EXPECT_EQ(view.elevation, 0.2) << c.what;
        EXPECT_EQ(redraws, 1) << c.what << ": the viewport hears of the move once";
    }
}

TEST(SketchFraming, WithoutAnEditedSketchTheCameraStays) {
    auto doc = Document::make(nullptr);
    const OrbitView before{{1, 2, 3}, 50, 0.1, 0.2};
    doc->renderer().setCamera(before);
    // A new controller already edits an empty start sketch; only a cleared
    // one leaves nothing to frame.
    doc->controller().sketch.set(nullptr);
    doc->frameSketch();
    EXPECT_EQ(doc->renderer().camera(), before);
}

}  // namespace
}  // namespace morvo
