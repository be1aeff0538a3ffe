#include <algorithm>
#include <cmath>
#include <limits>

#include "model/persistence/DocumentFile.h"
#include "model/persistence/RecordFields.h"
#include "model/sketch/Sketch.h"

namespace morvo {

using DF = DocumentFile;

template <class V>
static void visitFields(records::Either<DF::PointFile> auto& r, V& v) {
    v("id", r.id);
    v("x", r.x);
    v("y", r.y);
}

template <class V>
static void visitFields(records::Either<DF::LineFile> auto& r, V& v) {
    v("id", r.id);
    v("start", r.start);
    v("end", r.end);
    v("construction", r.construction);
}

template <class V>
static void visitFields(records::Either<DF::ArcFile> auto& r, V& v) {
    v("id", r.id);
    v("center", r.center);
    v("start", r.start);
    v("end", r.end);
    v("construction", r.construction);
}

template <class V>
static void visitFields(records::Either<DF::CircleFile> auto& r, V& v) {
    v("id", r.id);
    v("center", r.center);
    v("radius", r.radius);
    v("construction", r.construction);
    v("inverted", r.inverted);
}

template <class V>
static void visitFields(records::Either<DF::SplineFile> auto& r, V& v) {
    v("id", r.id);
    v("points", r.points);
    v("closed", r.closed);
    v("construction", r.construction);
}

template <class V>
static void visitFields(records::Either<DF::EllipseFile> auto& r, V& v) {
    v("id", r.id);
    v("center", r.center);
    v("major", r.major);
    v("minor", r.minor);
    v("rotation", r.rotation);
    v("construction", r.construction);
}

template <class V>
static void visitFields(records::Either<DF::ConstraintFile> auto& r, V& v) {
    v("id", r.id);
    v("kind", r.kind);
    v("value", r.value);
    v("pointA", r.pointA);
    v("pointB", r.pointB);
    v("entityA", r.entityA);
    v("entityB", r.entityB);
    v("other", r.other);
    v("other2", r.other2);
    v("driven", r.driven);
    v("offset", r.offset);
}

template <class V>
static void visitFields(records::Either<DF::SketchFile> auto& r, V& v) {
    v("invertedSeeds", r.invertedSeeds);
    v("id", r.id);
    v("nextEntityId", r.nextEntityId);
    v("planeKind", r.planeKind);
    v("planeBase", r.planeBase);
    v("planeOffset", r.planeOffset);
    v("planeFaceName", r.planeFaceName);
    v("points", r.points);
    v("lines", r.lines);
    v("arcs", r.arcs);
    v("circles", r.circles);
    v("splines", r.splines);
    v("ellipses", r.ellipses);
    v("constraints", r.constraints);
}

#define MORVO_RECORD_JSON(Type)                                              \
    Json DF::Type::toJson() const { return records::encodeRecord(*this); }   \
    DF::Type DF::Type::fromJson(const Json& json, const std::string& path) { \
        return records::decodeRecord<DF::Type>(json, path);                  \
    }

MORVO_RECORD_JSON(PointFile)
MORVO_RECORD_JSON(LineFile)
MORVO_RECORD_JSON(ArcFile)
MORVO_RECORD_JSON(CircleFile)
MORVO_RECORD_JSON(SplineFile)
MORVO_RECORD_JSON(EllipseFile)
MORVO_RECORD_JSON(ConstraintFile)
MORVO_RECORD_JSON(SketchFile)

#undef MORVO_RECORD_JSON

namespace {

// Ids never leave the 32-bit range in practice: the reader refuses larger
// ones and a sketch would need billions of entities to reach them. Should one
// get there, saving fails rather than writing a wrapped, clashing id.
int fileId(std::int64_t id) {
    if (id < std::numeric_limits<int>::min() || id > std::numeric_limits<int>::max())
        throw JsonError("The sketch's identifiers are too large to save");
    return static_cast<int>(id);
}

// Unused references are 0 in the file; the sketch may hold them as -1.
int fileReference(std::int64_t id) { return id > 0 ? fileId(id) : 0; }

std::optional<bool> onlyWhenTrue(bool value) { return value ? std::optional(true) : std::nullopt; }

std::optional<std::vector<std::vector<double>>> seedsOf(const std::vector<Point2D>& seeds) {
    if (seeds.empty()) return std::nullopt;
    std::vector<std::vector<double>> out;
    for (const Point2D& seed : seeds) out.push_back({seed.x, seed.y});
    return out;
}

}  // namespace

DF::SketchFile DF::SketchFile::fromSketch(const Sketch& sketch) {
    SketchFile r;
    r.id = fileId(sketch.id);
    r.nextEntityId = fileId(sketch.nextId.get());
    const PlaneRef& ref = sketch.planeRef.get();
    if (ref.kind == PlaneRef::Kind::face) {
        r.planeKind = "face";
        r.planeFaceName = ref.faceName;
    } else {
        r.planeKind = "datum";
        r.planeBase = std::string(SketchPlane::rawValue(ref.base));
        r.planeOffset = ref.offset;
    }
    r.invertedSeeds = seedsOf(sketch.invertedSeeds.get());
    for (const auto& p : sketch.points.get()) r.points.push_back({fileId(p.id), p.x, p.y});
    for (const auto& l : sketch.lines.get())
        r.lines.push_back({fileId(l.id), fileId(l.start), fileId(l.end), onlyWhenTrue(l.isConstruction)});
    for (const auto& a : sketch.arcs.get())
        r.arcs.push_back(
            {fileId(a.id), fileId(a.center), fileId(a.start), fileId(a.end), onlyWhenTrue(a.isConstruction)});
    for (const auto& c : sketch.circles.get())
        r.circles.push_back(
            {fileId(c.id), fileId(c.center), c.radius, onlyWhenTrue(c.isConstruction), onlyWhenTrue(c.isInverted)});
    if (!sketch.splines.get().empty()) {
        r.splines.emplace();
        for (const auto& s : sketch.splines.get()) {
            SplineFile spline{fileId(s.id), {}, onlyWhenTrue(s.isClosed), onlyWhenTrue(s.isConstruction)};
            for (std::int64_t pointId : s.points) spline.points.push_back(fileId(pointId));
            r.splines->push_back(std::move(spline));
        }
    }
    if (!sketch.ellipses.get().empty()) {
        r.ellipses.emplace();
        for (const auto& e : sketch.ellipses.get()) {
            std::optional<double> rotation;
            if (std::fabs(e.rotation) >= 1e-12) rotation = e.rotation;
            r.ellipses->push_back({fileId(e.id), fileId(e.center), e.majorRadius, e.minorRadius, rotation,
                                   onlyWhenTrue(e.isConstruction)});
        }
    }
    for (const auto& c : sketch.constraints.get()) {
        ConstraintFile constraint;
        constraint.id = fileId(c.id);
        constraint.kind = static_cast<int>(c.kind);
        constraint.value = c.value;
        constraint.pointA = fileReference(c.pointA);
        constraint.pointB = fileReference(c.pointB);
        constraint.entityA = fileReference(c.entityA);
        constraint.entityB = fileReference(c.entityB);
        if (c.other != 0) constraint.other = c.other;
        if (c.other2 != 0) constraint.other2 = c.other2;
        constraint.driven = onlyWhenTrue(c.isDriven);
        constraint.offset = c.offsetStored;
        r.constraints.push_back(constraint);
    }
    return r;
}

std::shared_ptr<Sketch> DF::SketchFile::makeSketch() const {
    std::shared_ptr<Sketch> sketch;
    if (planeKind == "face" && planeFaceName) {
        sketch = Sketch::onFace(id, *planeFaceName);
    } else {
        auto base = SketchPlane::baseNamed(planeBase.value_or("xy")).value_or(SketchPlane::Base::xy);
        sketch = std::make_shared<Sketch>(id, SketchPlane::datum(base, planeOffset.value_or(0)));
    }

    std::vector<Point2D> seeds;
    if (invertedSeeds)
        for (const auto& seed : *invertedSeeds)
            if (seed.size() == 2) seeds.push_back({seed[0], seed[1]});
    sketch->invertedSeeds.set(std::move(seeds));

    // Every id the sketch holds, so the counter can be raised past them.
    std::int64_t largest = 0;
    auto seen = [&](std::int64_t entityId) {
        largest = std::max(largest, entityId);
        return entityId;
    };

    std::vector<SketchPoint> pointList;
    for (const auto& p : points) pointList.push_back({seen(p.id), p.x, p.y});
    std::vector<SketchLine> lineList;
    for (const auto& l : lines) lineList.push_back({seen(l.id), l.start, l.end, l.construction.value_or(false)});
    std::vector<SketchArc> arcList;
    for (const auto& a : arcs)
        arcList.push_back({seen(a.id), a.center, a.start, a.end, a.construction.value_or(false)});
    std::vector<SketchCircle> circleList;
    for (const auto& c : circles)
        circleList.push_back(
            {seen(c.id), c.center, c.radius, c.construction.value_or(false), c.inverted.value_or(false)});
    std::vector<SketchSpline> splineList;
    if (splines)
        for (const auto& s : *splines)
            splineList.push_back({seen(s.id),
                                  {s.points.begin(), s.points.end()},
                                  s.closed.value_or(false),
                                  s.construction.value_or(false)});
    std::vector<SketchEllipse> ellipseList;
    if (ellipses)
        for (const auto& e : *ellipses)
            ellipseList.push_back(
                {seen(e.id), e.center, e.major, e.minor, e.rotation.value_or(0), e.construction.value_or(false)});
    std::vector<SketchConstraint> constraintList;
    for (const auto& c : constraints) {
        SketchConstraint constraint;
        constraint.id = seen(c.id);
        constraint.kind = static_cast<MKConstraintKind>(c.kind);
        constraint.value = c.value;
        constraint.pointA = c.pointA;
        constraint.pointB = c.pointB;
        constraint.entityA = c.entityA;
        constraint.entityB = c.entityB;
        constraint.other = c.other.value_or(0);
        constraint.other2 = c.other2.value_or(0);
        constraint.offsetStored = c.offset;
        constraint.isDriven = c.driven.value_or(false);
        constraintList.push_back(constraint);
    }

    sketch->points.set(std::move(pointList));
    sketch->lines.set(std::move(lineList));
    sketch->arcs.set(std::move(arcList));
    sketch->circles.set(std::move(circleList));
    sketch->splines.set(std::move(splineList));
    sketch->ellipses.set(std::move(ellipseList));
    sketch->constraints.set(std::move(constraintList));
    // A counter at or below an id in use would hand that id out again.
    sketch->nextId.set(std::max<std::int64_t>(nextEntityId, largest + 1));

    sketch->solve();
    sketch->dropDanglingConstraints();
    return sketch;
}

}  // namespace morvo
