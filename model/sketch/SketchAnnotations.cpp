#include "model/sketch/SketchAnnotations.h"

#include "platform/text/NumberText.h"

#include <cmath>

namespace morvo {
namespace {

std::optional<Point2D> pointAt(const Sketch& sketch, std::int64_t id) {
    if (id < 0) return std::nullopt;
    const auto p = sketch.point(id);
    if (!p) return std::nullopt;
    return p->position();
}

}  // namespace

std::string SketchAnnotation::symbolName() const {
    if (std::holds_alternative<Dimension>(kind)) return "ruler";
    switch (std::get<MKConstraintKind>(kind)) {
    case MKConstraintKind::coincident:
        return "smallcircle.filled.circle";
    case MKConstraintKind::horizontal:
        return "arrow.left.and.right";
    case MKConstraintKind::vertical:
        return "arrow.up.and.down";
    case MKConstraintKind::equalLength:
        return "equal.square";
    case MKConstraintKind::perpendicular:
        return "perspective";
    case MKConstraintKind::parallel:
        return "equal";
    case MKConstraintKind::pointOnLine:
        return "smallcircle.circle";
    case MKConstraintKind::fixed:
        return "pin.fill";
    case MKConstraintKind::lineTangent:
    case MKConstraintKind::circleTangent:
        return "circle.and.line.horizontal";
    case MKConstraintKind::symmetric:
        return "arrow.left.and.right.righttriangle.left.righttriangle.right";
    case MKConstraintKind::midpoint:
        return "align.horizontal.center";
    case MKConstraintKind::equalRadius:
        return "circle.circle";
    case MKConstraintKind::pointOnCircle:
        return "circle.dashed.inset.filled";
    case MKConstraintKind::sharedMidpoint:
        return "square.on.square.dashed";
    default:
        return "link";
    }
}

std::string angleLabelText(double degrees) {
    std::string text = cformat("%.2f", degrees);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

std::optional<Point2D> entityAnchor(const Sketch& sketch, std::int64_t entityId) {
    if (const auto l = sketch.line(entityId)) {
        const auto s = pointAt(sketch, l->start), e = pointAt(sketch, l->end);
        if (s && e) return Point2D{(s->x + e->x) / 2, (s->y + e->y) / 2};
    }
    if (const auto a = sketch.arc(entityId)) {
        const auto c = pointAt(sketch, a->center), s = pointAt(sketch, a->start);
        if (c && s) return Point2D{c->x, c->y + std::hypot(s->x - c->x, s->y - c->y)};
    }
    if (const auto circle = sketch.circle(entityId)) {
        if (const auto c = pointAt(sketch, circle->center)) return Point2D{c->x, c->y + circle->radius};
    }
    return std::nullopt;
}

std::optional<Point2D> annotationAnchor(const Sketch& sketch, const SketchConstraint& constraint) {
    const auto a = pointAt(sketch, constraint.pointA), b = pointAt(sketch, constraint.pointB);
    if (constraint.kind == MKConstraintKind::distance && a && b) {
        const double dx = b->x - a->x, dy = b->y - a->y, d = std::hypot(dx, dy);
        const auto offset = sketch.dimensionOffset(constraint);
        // Beside the measured segment, on the side the offset says.
        if (offset && d > 1e-9)
            return Point2D{(a->x + b->x) / 2 - dy / d * *offset, (a->y + b->y) / 2 + dx / d * *offset};
    }
    if (const auto first = entityAnchor(sketch, constraint.entityA)) {
        if (const auto second = entityAnchor(sketch, constraint.entityB))
            return Point2D{(first->x + second->x) / 2, (first->y + second->y) / 2};
        return first;
    }
    if (a && b) return Point2D{(a->x + b->x) / 2, (a->y + b->y) / 2};
    if (a) return a;
    return b;
}

std::vector<SketchAnnotation> annotations(const Sketch& sketch, LengthTextUnit unit) {
    std::vector<SketchAnnotation> shown;
    const SketchPlane plane = sketch.plane.get();
    const std::set<std::int64_t>& failed = sketch.failedConstraintIds.get();
    for (const SketchConstraint& c : sketch.constraints.get()) {
        const auto at = annotationAnchor(sketch, c);
        if (!at) continue;
        SketchAnnotation annotation;
        annotation.id = c.id;
        annotation.anchor = plane.worldPoint(at->x, at->y);
        annotation.isFailed = failed.count(c.id) > 0;
        switch (c.kind) {
        case MKConstraintKind::distance: {
            const std::string length = lengthText(unit, c.value);
            annotation.kind = SketchAnnotation::Dimension{c.isDriven ? "(" + length + ")" : length, c.value};
            annotation.isDriven = c.isDriven;
            break;
        }
        case MKConstraintKind::diameter: {
            // Labelled by its radius, as drawings of round parts usually are.
            const std::string radius = "R" + lengthText(unit, c.value / 2);
            annotation.kind = SketchAnnotation::Dimension{c.isDriven ? "(" + radius + ")" : radius, c.value / 2};
            annotation.isDriven = c.isDriven;
            break;
        }
        case MKConstraintKind::angle:
            annotation.kind = SketchAnnotation::Dimension{angleLabelText(c.value) + "°", c.value};
            break;
        default:
            annotation.kind = c.kind;
            break;
        }
        shown.push_back(std::move(annotation));
    }
    return shown;
}

}  // namespace morvo
