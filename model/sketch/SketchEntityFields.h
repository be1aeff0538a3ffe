#pragma once
// The stored fields of each sketch record, listed once: forEachStoredField
// hands every field's name and value to a visitor in declaration order, so a
// walk over a record (the field proofs' check that a fixture sets every
// flag) sees a field the file form forgot. A member added to a record
// without its line here stops the build.
#include "model/part/StoredFields.h"
#include "model/sketch/SketchEntities.h"

namespace morvo {

// clang-format off
#define MORVO_SKETCH_POINT_FIELDS(field) field(id) field(x) field(y)
#define MORVO_SKETCH_LINE_FIELDS(field) field(id) field(start) field(end) field(isConstruction)
#define MORVO_SKETCH_ARC_FIELDS(field) field(id) field(center) field(start) field(end) field(isConstruction)
#define MORVO_SKETCH_CIRCLE_FIELDS(field) \
    field(id) field(center) field(radius) field(isConstruction) field(isInverted)
#define MORVO_SKETCH_ELLIPSE_FIELDS(field) \
    field(id) field(center) field(majorRadius) field(minorRadius) field(rotation) field(isConstruction)
#define MORVO_SKETCH_SPLINE_FIELDS(field) field(id) field(points) field(isClosed) field(isConstruction)
#define MORVO_SKETCH_CONSTRAINT_FIELDS(field)                                                    \
    field(id) field(kind) field(value) field(pointA) field(pointB) field(entityA) field(entityB) \
    field(other) field(other2) field(offsetStored) field(isDriven)
// clang-format on

#define MORVO_VISIT_SKETCH_FIELD(member) visit(#member, record.member);
#define MORVO_COUNT_SKETCH_FIELD(member) +1
#define MORVO_SKETCH_RECORD_FIELDS(Record, LIST)                                                   \
    template <class Visit>                                                                          \
    void forEachStoredField(const Record& record, Visit&& visit) {                                   \
        LIST(MORVO_VISIT_SKETCH_FIELD)                                                              \
    }                                                                                               \
    static_assert(fields::memberCount<Record>() == 0 LIST(MORVO_COUNT_SKETCH_FIELD),               \
                  "every member of " #Record " needs its line in its field list");

MORVO_SKETCH_RECORD_FIELDS(SketchPoint, MORVO_SKETCH_POINT_FIELDS)
MORVO_SKETCH_RECORD_FIELDS(SketchLine, MORVO_SKETCH_LINE_FIELDS)
MORVO_SKETCH_RECORD_FIELDS(SketchArc, MORVO_SKETCH_ARC_FIELDS)
MORVO_SKETCH_RECORD_FIELDS(SketchCircle, MORVO_SKETCH_CIRCLE_FIELDS)
MORVO_SKETCH_RECORD_FIELDS(SketchEllipse, MORVO_SKETCH_ELLIPSE_FIELDS)
MORVO_SKETCH_RECORD_FIELDS(SketchSpline, MORVO_SKETCH_SPLINE_FIELDS)
MORVO_SKETCH_RECORD_FIELDS(SketchConstraint, MORVO_SKETCH_CONSTRAINT_FIELDS)

#undef MORVO_SKETCH_RECORD_FIELDS
#undef MORVO_COUNT_SKETCH_FIELD
#undef MORVO_VISIT_SKETCH_FIELD

}  // namespace morvo
