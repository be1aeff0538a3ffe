#pragma once
// Small builders shared by the sketch tests.
#include "model/sketch/Sketch.h"

#include <gtest/gtest.h>

#include <functional>

namespace morvo::test {

// Appends a constraint with a fresh identifier; unused references stay -1.
inline std::int64_t addRule(Sketch& sketch, MKConstraintKind kind, double value, std::int64_t pointA,
                            std::int64_t pointB = -1, std::int64_t entityA = -1, std::int64_t entityB = -1,
                            bool driven = false, std::int32_t other = 0, std::int32_t other2 = 0) {
    SketchConstraint rule;
    rule.id = sketch.allocateId();
    rule.kind = kind;
    rule.value = value;
    rule.pointA = pointA;
    rule.pointB = pointB;
    rule.entityA = entityA;
    rule.entityB = entityB;
    rule.isDriven = driven;
    rule.other = other;
    rule.other2 = other2;
    sketch.constraints.edit([&](auto& all) { all.push_back(rule); });
    return rule.id;
}

// Four lines through four shared corner points; the line ids in drawing order.
inline std::vector<std::int64_t> drawRectangle(Sketch& sketch, double x0, double y0, double x1, double y1) {
    const auto a = sketch.addPoint(x0, y0), b = sketch.addPoint(x1, y0), c = sketch.addPoint(x1, y1),
               d = sketch.addPoint(x0, y1);
    return {sketch.addLine(a, b), sketch.addLine(b, c), sketch.addLine(c, d), sketch.addLine(d, a)};
}

// The error an edit was refused with (a test failure when it was not).
inline Sketch::EditError refusal(const std::function<void()>& edit) {
    try {
        edit();
    } catch (const Sketch::EditFailure& failure) {
        return failure.error;
    }
    ADD_FAILURE() << "the edit was not refused";
    return Sketch::EditError::notFound;
}

}  // namespace morvo::test
