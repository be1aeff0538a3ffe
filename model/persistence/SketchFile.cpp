#include "model/persistence/DocumentFile.h"
#include "model/persistence/RecordFields.h"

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

#define MORVO_RECORD_JSON(Type)                                                      \
    Json DF::Type::toJson() const { return records::encodeRecord(*this); }           \
    DF::Type DF::Type::fromJson(const Json& json, const std::string& path) {         \
        return records::decodeRecord<DF::Type>(json, path);                          \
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

}  // namespace morvo
