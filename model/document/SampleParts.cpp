// The ready-made parts of the start screen: each a small, fully parametric
// history of real sketches and the features that make a solid of them.
#include <cmath>
#include <numbers>
#include <unordered_set>
#include <utility>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

using Base = SketchPlane::Base;

// The angles of the viewport's isometric standard view.
constexpr double kIsometricAzimuth = -std::numbers::pi / 4;
constexpr double kIsometricElevation = std::numbers::pi / 7;
constexpr double kSampleCameraDistance = 140;

Feature sketchRow(int id, const Sketch& sketch) {
    Feature row;
    row.id = id;
    row.kind = Feature::Kind::sketch;
    row.sketchId = static_cast<int>(sketch.id);
    return row;
}

Feature solidFrom(int id, Feature::Kind kind, const Sketch& sketch, double value, MKBooleanOp op) {
    Feature feature;
    feature.id = id;
    feature.kind = kind;
    feature.sketchId = static_cast<int>(sketch.id);
    feature.value = value;
    feature.op = op;
    return feature;
}

void addCircleAt(Sketch& sketch, double x, double y, double radius) { sketch.addCircle(sketch.addPoint(x, y), radius); }

// Rounds every corner it can, one at a time: a fillet changes the lines, so
// each pass starts again from the first line.
void roundCorners(Sketch& sketch, double radius) {
    for (int pass = 0; pass < 4; ++pass) {
        bool rounded = false;
        const std::vector<SketchLine> lines = sketch.lines.get();
        for (std::size_t i = 0; i < lines.size() && !rounded; ++i) {
            for (std::size_t j = 0; j < lines.size() && !rounded; ++j) {
                if (i == j) continue;
                const SketchLine& a = lines[i];
                const SketchLine& b = lines[j];
                const int shared = (a.start == b.start) + (a.start == b.end) + (a.end == b.start) + (a.end == b.end);
                if (shared != 1) continue;
                try {
                    sketch.filletCorner(a.id, b.id, radius);
                    rounded = true;
                } catch (const SketchError&) {
                    // A corner too tight for the radius stays sharp.
                }
            }
        }
        if (!rounded) break;
    }
}

// The sketches and features of a sample as they are made, ids taken from
// the part's counters in the order of creation.
// A sample's sketch is solved before the history is stored unless the
// sample keeps it as drawn: then its solve state stays that of a new sketch
// until the editor solves it.
enum class Solved { yes, no };

struct SampleBuild {
    Document& document;
    std::vector<std::shared_ptr<Sketch>> sketches;
    std::vector<Feature> features;
    std::vector<std::shared_ptr<Sketch>> toSolve;

    std::shared_ptr<Sketch> sketch(Base base, double offset, Solved solved = Solved::yes) {
        auto made = std::make_shared<Sketch>(document.part().takeSketchId(), SketchPlane::datum(base, offset));
        sketches.push_back(made);
        if (solved == Solved::yes) toSolve.push_back(made);
        return made;
    }
    int nextFeatureId() { return static_cast<int>(document.part().takeFeatureId()); }
    void row(const Sketch& drawn) { features.push_back(sketchRow(nextFeatureId(), drawn)); }
    void solid(Feature::Kind kind, const Sketch& drawn, double value, MKBooleanOp op) {
        features.push_back(solidFrom(nextFeatureId(), kind, drawn, value, op));
    }
};

// The shared frame of every sample around `draw`, which adds the sketches'
// geometry and the features in order: an empty part, the sketches solved (as
// each sample asks) and kept, the history stored in one assignment, the modelling workspace, a
// rebuild. The face boss goes on from here before the camera is framed.
template <class Draw>
void loadSample(Document& document, Draw&& draw) {
    document.resetToEmpty();
    SampleBuild build{document, {}, {}};
    draw(build);
    for (const auto& sketch : build.toSolve) sketch->solve();
    document.part().sketches.set(build.sketches);
    document.part().features.set(std::move(build.features));
    if (!build.sketches.empty()) document.controller().sketch.set(build.sketches.front());
    document.switchMode(Document::Mode::modeling);
    document.rebuild(document.rebuildState.rebuildsSynchronously.get());
}

void showSample(Document& document) {
    OrbitView view;
    view.target = MKVec3{0, 0, 0};
    view.distance = kSampleCameraDistance;
    view.azimuth = kIsometricAzimuth;
    view.elevation = kIsometricElevation;
    document.renderer().setCamera(view);
}

}  // namespace

void Document::loadSamplePlate() {
    loadSample(*this, [](SampleBuild& build) {
        auto s1 = build.sketch(Base::xy, 0, Solved::no);
        s1->addRectangle({-30, -20}, {30, 20});
        addCircleAt(*s1, -20, 0, 5);
        addCircleAt(*s1, 20, 0, 5);
        build.row(*s1);
        build.solid(Feature::Kind::extrude, *s1, 10, MKBooleanOp::none);
    });
    showSample(*this);
}

void Document::loadSampleBracket() {
    loadSample(*this, [](SampleBuild& build) {
        auto s1 = build.sketch(Base::xy, 0);
        s1->addRectangle({-35, -25}, {35, 25});
        auto s2 = build.sketch(Base::xy, 12);
        addCircleAt(*s2, 0, 0, 14);
        auto s3 = build.sketch(Base::xy, 12);
        s3->addRectangle({-22, -12}, {-8, 12});
        build.row(*s1);
        build.solid(Feature::Kind::extrude, *s1, 12, MKBooleanOp::none);
        build.row(*s2);
        build.solid(Feature::Kind::extrude, *s2, 16, MKBooleanOp::join);
        build.row(*s3);
        build.solid(Feature::Kind::extrude, *s3, -6, MKBooleanOp::cut);
    });
    showSample(*this);
}

void Document::loadSampleSlot() {
    loadSample(*this, [](SampleBuild& build) {
        auto s1 = build.sketch(Base::xy, 0, Solved::no);
        Sketch& s = *s1;
        const auto p1 = s.addPoint(-25, 10);
        const auto p2 = s.addPoint(25, 10);
        const auto p3 = s.addPoint(25, -10);
        const auto p4 = s.addPoint(-25, -10);
        const auto c1 = s.addPoint(25, 0);
        const auto c2 = s.addPoint(-25, 0);
        const auto top = s.addLine(p2, p1);
        const auto bottom = s.addLine(p4, p3);
        for (auto line : {top, bottom}) {
            SketchConstraint level;
            level.id = s.allocateId();
            level.kind = MKConstraintKind::horizontal;
            level.entityA = line;
            s.constraints.edit([&](auto& constraints) { constraints.push_back(level); });
        }
        s.addArc(c2, p1, p4);
        s.addArc(c1, p3, p2);
        build.row(s);
        build.solid(Feature::Kind::extrude, s, 8, MKBooleanOp::none);
    });
    showSample(*this);
}

void Document::loadSampleRoundedPlate() {
    loadSample(*this, [](SampleBuild& build) {
        auto s1 = build.sketch(Base::xy, 0);
        s1->addRectangle({-30, -20}, {30, 20});
        roundCorners(*s1, 6);
        const auto axis = s1->addLine(s1->addPoint(-40, 0), s1->addPoint(40, 0));
        s1->toggleConstruction({SketchSelection::line(axis)});
        build.row(*s1);
        build.solid(Feature::Kind::extrude, *s1, 8, MKBooleanOp::none);
    });
    showSample(*this);
}

void Document::loadSampleFaceBoss() {
    int plateId = 0;
    loadSample(*this, [&](SampleBuild& build) {
        auto s1 = build.sketch(Base::xy, 0);
        s1->addRectangle({-30, -20}, {30, 20});
        build.row(*s1);
        plateId = build.nextFeatureId();
        build.features.push_back(solidFrom(plateId, Feature::Kind::extrude, *s1, 12, MKBooleanOp::none));
    });

    // The boss stands on the plate's end cap. Without a shape yet (the
    // rebuild runs in the background) the replay finds the face by name.
    const std::string faceName = "F" + std::to_string(plateId) + "|end";
    auto s2 = Sketch::onFace(part_->takeSketchId(), faceName);
    if (const MKShapeRef& built = shape()) {
        if (auto face = built->planeForFaceNamed(faceName)) {
            const MKPlane& frame = face->plane();
            auto unit = [](double x, double y, double z) {
                const double length = std::sqrt(x * x + y * y + z * z);
                return length > 0 ? MKVec3{x / length, y / length, z / length} : MKVec3{x, y, z};
            };
            SketchPlane plane = s2->plane.get();
            plane.faceOrigin = MKVec3{frame.originX, frame.originY, frame.originZ};
            plane.faceNormal = unit(frame.normalX, frame.normalY, frame.normalZ);
            plane.faceUAxis = unit(frame.uX, frame.uY, frame.uZ);
            s2->plane.set(plane);
        }
    }
    addCircleAt(*s2, 0, 0, 12);
    s2->solve();
    part_->sketches.edit([&](auto& sketches) { sketches.push_back(s2); });
    part_->features.edit([&](std::vector<Feature>& features) {
        features.push_back(sketchRow(static_cast<int>(part_->takeFeatureId()), *s2));
        features.push_back(
            solidFrom(static_cast<int>(part_->takeFeatureId()), Feature::Kind::extrude, *s2, 14, MKBooleanOp::join));
    });
    rebuild(rebuildState.rebuildsSynchronously.get());
    showSample(*this);
}

void Document::loadSamplePulley() {
    loadSample(*this, [](SampleBuild& build) {
        auto s1 = build.sketch(Base::xz, 0);
        const Point2D outline[] = {{6, -10}, {26, -10}, {26, -4}, {18, 0}, {26, 4}, {26, 10}, {6, 10}};
        std::vector<std::int64_t> points;
        for (const Point2D& p : outline) points.push_back(s1->addPoint(p.x, p.y));
        for (std::size_t i = 0; i < points.size(); ++i) {
            SketchLine line;
            line.id = s1->allocateId();
            line.start = points[i];
            line.end = points[(i + 1) % points.size()];
            s1->lines.edit([&](auto& lines) { lines.push_back(line); });
        }
        build.row(*s1);
        Feature revolve = solidFrom(build.nextFeatureId(), Feature::Kind::revolve, *s1, 360, MKBooleanOp::none);
        // The sketch's vertical axis, which on the front plane is world Z.
        revolve.axisIsVertical = true;
        build.features.push_back(std::move(revolve));
    });
    showSample(*this);
}

}  // namespace morvo
