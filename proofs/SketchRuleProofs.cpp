// Constraints applied the way the sketch editor applies them (the user's
// picks as the controller's selection, then its constraint verb), the blame
// a failed solve lays on its points, and a dimension that over-constrains a
// sketch kept as a reference that re-measures itself and survives a file.
#include "proofs/ModellingProofsC.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <unordered_set>

#include "model/sketch/SketchAnnotations.h"
#include "proofs/ChainSteps.h"
#include "ui/sketch/SketchOverlayBuilder.h"

namespace morvo {

using namespace chainsteps;

namespace {

// A fresh document with one sketch on XY being edited.
struct Fixture {
    std::shared_ptr<Document> document;
    std::shared_ptr<Sketch> sketch;
};
Fixture sketchFixture(const DocumentServices& services) {
    auto document = syncDocument(services);
    document->addSketch(datum(SketchPlane::Base::xy));
    auto sketch = editedSketch(*document);
    if (!sketch) {
        // Never expected: adding a sketch opens it. The proof still needs one.
        sketch = std::make_shared<Sketch>(0, datum(SketchPlane::Base::xy));
    }
    return {document, sketch};
}

void appendConstraint(Sketch& sketch, MKConstraintKind kind, double value, std::int64_t pointA, std::int64_t pointB,
                      std::int64_t entityA) {
    SketchConstraint constraint;
    constraint.id = sketch.allocateId();
    constraint.kind = kind;
    constraint.value = value;
    constraint.pointA = pointA;
    constraint.pointB = pointB;
    constraint.entityA = entityA;
    sketch.constraints.edit([&](std::vector<SketchConstraint>& all) { all.push_back(constraint); });
}

// Solves, points the controller at the sketch again, picks and asks.
bool applyThroughEditor(Fixture& f, const std::unordered_set<SketchSelection>& picks, MKConstraintKind kind,
                        double value) {
    f.sketch->solve();
    SketchController& controller = f.document->controller();
    controller.sketch.set(f.sketch);
    controller.selection.set(picks);
    return controller.addConstraint(kind, value);
}

std::optional<Point2D> pointWithId(const Sketch& sketch, std::int64_t id) {
    for (const SketchPoint& p : sketch.points.get())
        if (p.id == id) return p.position();
    return std::nullopt;
}
std::optional<double> radiusOf(const Sketch& sketch, std::int64_t id) {
    for (const SketchCircle& c : sketch.circles.get())
        if (c.id == id) return c.radius;
    return std::nullopt;
}

Point2D unit(Point2D from, Point2D to) {
    const double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    return length > 0 ? Point2D{dx / length, dy / length} : Point2D{0, 0};
}
double dot(Point2D a, Point2D b) { return a.x * b.x + a.y * b.y; }

void tangentFixture(const DocumentServices& services) {
    Fixture f = sketchFixture(services);
    Sketch& s = *f.sketch;
    const auto p0 = s.addPoint(0, 0), p1 = s.addPoint(20, 0), p2 = s.addPoint(0, 20);
    const auto arc = s.addArc(p0, p1, p2);
    const auto p3 = s.addPoint(-18, 26);
    const auto line = s.addLine(p2, p3);
    check(applyThroughEditor(f, {SketchSelection::arc(arc), SketchSelection::line(line)},
                             MKConstraintKind::lineTangent, 0),
          "the tangent constraint applies");
    const auto c0 = pointWithId(s, p0), c2 = pointWithId(s, p2), c3 = pointWithId(s, p3);
    if (!c0 || !c2 || !c3) return;
    const double c = std::fabs(dot(unit(*c0, *c2), unit(*c2, *c3)));
    check(c < 0.02, "and the line leaves the arc at a right angle to its radius — |cos| = " + cformat("%.4f", c));
}

void equalRadiusFixture(const DocumentServices& services) {
    Fixture f = sketchFixture(services);
    Sketch& s = *f.sketch;
    const auto k1 = s.addCircle(s.addPoint(0, 0), 5);
    const auto k2 = s.addCircle(s.addPoint(40, 0), 12);
    check(applyThroughEditor(f, {SketchSelection::circle(k1), SketchSelection::circle(k2)},
                             MKConstraintKind::equalRadius, 0),
          "equal radius applies to two circles");
    const auto& circles = s.circles.get();
    if (circles.size() < 2) return;
    std::string radii;
    for (const SketchCircle& c : circles) radii += (radii.empty() ? "" : ", ") + shortestText(c.radius);
    check(std::fabs(circles[0].radius - circles[1].radius) < 0.01, "and they end up the same size — got [" + radii + "]");
}

void midpointFixture(const DocumentServices& services) {
    Fixture f = sketchFixture(services);
    Sketch& s = *f.sketch;
    const auto e1 = s.addPoint(0, 0), e2 = s.addPoint(40, 0);
    const auto line = s.addLine(e1, e2);
    const auto q = s.addPoint(5, 9);
    check(applyThroughEditor(f, {SketchSelection::point(q), SketchSelection::line(line)},
                             MKConstraintKind::midpoint, 0),
          "midpoint applies to a point and a line");
    const auto a = pointWithId(s, e1), b = pointWithId(s, e2), at = pointWithId(s, q);
    if (!a || !b || !at) return;
    const Point2D middle{(a->x + b->x) / 2, (a->y + b->y) / 2};
    check(std::hypot(at->x - middle.x, at->y - middle.y) < 0.01,
          "and the point sits at the line's midpoint — point " + pointText(*at) + " vs middle " + pointText(middle));
}

void symmetricFixture(const DocumentServices& services) {
    Fixture f = sketchFixture(services);
    Sketch& s = *f.sketch;
    const auto x1 = s.addPoint(0, -20), x2 = s.addPoint(0, 20);
    const auto axis = s.addLine(x1, x2);
    appendConstraint(s, MKConstraintKind::vertical, 0, -1, -1, axis);
    const auto s1 = s.addPoint(-10, 5), s2 = s.addPoint(14, 9);
    check(applyThroughEditor(f, {SketchSelection::point(s1), SketchSelection::point(s2), SketchSelection::line(axis)},
                             MKConstraintKind::symmetric, 0),
          "symmetric applies to two points and an axis");
    const auto a1 = pointWithId(s, x1), a2 = pointWithId(s, x2), q1 = pointWithId(s, s1), q2 = pointWithId(s, s2);
    if (!a1 || !a2 || !q1 || !q2) return;
    const double pairMid = (q1->x + q2->x) / 2, axisMid = (a1->x + a2->x) / 2;
    check(std::fabs(pairMid - axisMid) < 0.01, "and the pair straddles the axis evenly — mid " + shortestText(pairMid) +
                                                   " vs axis " + shortestText(axisMid));
    check(std::fabs(q1->y - q2->y) < 0.01, "at the same height");
}

void pointOnCircleFixture(const DocumentServices& services) {
    Fixture f = sketchFixture(services);
    Sketch& s = *f.sketch;
    const auto o = s.addPoint(0, 0);
    const auto circle = s.addCircle(o, 10);
    const auto t = s.addPoint(18, 4);
    check(applyThroughEditor(f, {SketchSelection::point(t), SketchSelection::circle(circle)},
                             MKConstraintKind::pointOnCircle, 0),
          "point-on-circle applies");
    const auto centre = pointWithId(s, o), at = pointWithId(s, t);
    const auto radius = radiusOf(s, circle);
    if (!centre || !at || !radius) return;
    const double distance = std::hypot(at->x - centre->x, at->y - centre->y);
    check(std::fabs(distance - *radius) < 0.01, "and the point lands on the rim — distance " +
                                                    cformat("%.3f", distance) + " vs radius " + cformat("%.3f", *radius));
}

void angleFixture(const DocumentServices& services) {
    Fixture f = sketchFixture(services);
    Sketch& s = *f.sketch;
    const auto g0 = s.addPoint(0, 0), g1 = s.addPoint(30, 0), g2 = s.addPoint(20, 20);
    const auto n1 = s.addLine(g0, g1), n2 = s.addLine(g0, g2);
    check(applyThroughEditor(f, {SketchSelection::line(n1), SketchSelection::line(n2)}, MKConstraintKind::angle, 30),
          "an angle constraint applies to two lines");
    const auto a = pointWithId(s, g0), b = pointWithId(s, g1), c = pointWithId(s, g2);
    if (!a || !b || !c) return;
    const double degrees = std::acos(std::clamp(dot(unit(*a, *b), unit(*a, *c)), -1.0, 1.0)) * 180 / std::numbers::pi;
    check(std::fabs(degrees - 30) < 0.5, "and the lines close to 30° — got " + cformat("%.2f", degrees));
}

void refusalFixture(const DocumentServices& services) {
    Fixture f = sketchFixture(services);
    Sketch& s = *f.sketch;
    const auto line = s.addLine(s.addPoint(0, 0), s.addPoint(10, 0));
    const std::unordered_set<SketchSelection> lineOnly{SketchSelection::line(line)};
    check(!applyThroughEditor(f, lineOnly, MKConstraintKind::lineTangent, 0), "tangent needs an arc as well as a line");
    check(!applyThroughEditor(f, lineOnly, MKConstraintKind::symmetric, 0), "symmetric needs its two points");
    const auto& constraints = s.constraints.get();
    check(std::none_of(constraints.begin(), constraints.end(),
                       [](const SketchConstraint& c) {
                           return c.kind == MKConstraintKind::symmetric || c.kind == MKConstraintKind::lineTangent;
                       }),
          "and neither left anything behind");
}

std::string quotedList(const std::vector<std::string>& texts) {
    std::string list = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) list += (i ? ", \"" : "\"") + texts[i] + "\"";
    return list + "]";
}

double lastConstraintValue(const Sketch& sketch) {
    const auto& constraints = sketch.constraints.get();
    return constraints.empty() ? 0 : constraints.back().value;
}

}  // namespace

void sketchConstraintsProof(const DocumentServices& services) {
    tangentFixture(services);
    equalRadiusFixture(services);
    midpointFixture(services);
    symmetricFixture(services);
    pointOnCircleFixture(services);
    angleFixture(services);
    refusalFixture(services);
}

void solverBlameProof(const DocumentServices& services, BlameFixture blame) {
    {
        Fixture f = sketchFixture(services);
        Sketch& s = *f.sketch;
        const auto b1 = s.addPoint(0, 0), b2 = s.addPoint(40, 0);
        s.addLine(b1, b2);
        appendConstraint(s, MKConstraintKind::fixed, 0, b1, -1, -1);
        appendConstraint(s, MKConstraintKind::fixed, 0, b2, -1, -1);
        appendConstraint(s, MKConstraintKind::distance, blame.distance, b1, b2, -1);
        s.solve();
        f.document->controller().sketch.set(f.sketch);
        if (!s.failedConstraintIds.get().empty()) {
            const auto blamed = blamedIds(s);
            check(blamed.count(b1) || blamed.count(b2), "a failed solve names the points it could not place");
            check(!makeOverlay(f.document->controller()).blamed.empty(), "and the overlay draws them");
        } else {
            // The pair cannot be solved: a success here is a wrong answer.
            check(false, "the solver satisfied the pair — nothing blamed");
        }
    }

    Fixture f = sketchFixture(services);
    Sketch& s = *f.sketch;
    const auto d1 = s.addPoint(0, 0), d2 = s.addPoint(30, 0);
    s.addLine(d1, d2);
    appendConstraint(s, MKConstraintKind::fixed, 0, d1, -1, -1);
    appendConstraint(s, MKConstraintKind::fixed, 0, d2, -1, -1);
    check(applyThroughEditor(f, {SketchSelection::point(d1), SketchSelection::point(d2)}, MKConstraintKind::distance, 12),
          "an impossible dimension is kept rather than refused");
    const auto& constraints = s.constraints.get();
    check(!constraints.empty() && constraints.back().isDriven, "as a driven reference dimension");
    checkNear(lastConstraintValue(s), 30, 0.01,
              "reporting what the geometry actually measures, not the 12 that was asked for");
    check(s.failedConstraintIds.get().empty(), "and the sketch solves cleanly with it present");

    std::vector<std::string> texts;
    for (const SketchAnnotation& a : annotations(s, LengthTextUnit::millimetres))
        if (const auto* dimension = std::get_if<SketchAnnotation::Dimension>(&a.kind)) texts.push_back(dimension->text);
    check(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.starts_with("("); }),
          "and shows in parentheses — got " + quotedList(texts));

    for (const SketchConstraint& c : s.constraints.get())
        if (c.kind == MKConstraintKind::fixed && c.pointA == d2) {
            s.removeConstraint(c.id);
            break;
        }
    s.setPoint(d2, {50, 0});
    s.solve();
    checkNear(lastConstraintValue(s), 50, 0.01, "and re-reads itself when the geometry moves");

    const auto file = freshTemporaryFile("driven.morvo");
    f.document->save(file);
    auto reopened = syncDocument(services);
    reopened->open(file);
    bool stillDriven = false;
    const auto& sketches = reopened->part().sketches.get();
    if (!sketches.empty() && sketches.back()) {
        const auto& kept = sketches.back()->constraints.get();
        for (auto it = kept.rbegin(); it != kept.rend(); ++it)
            if (it->kind == MKConstraintKind::distance) {
                stillDriven = it->isDriven;
                break;
            }
    }
    check(stillDriven, "a reference dimension is still one after reloading");
}

void tangentSuite(Document*, const DocumentServices& services) { sketchConstraintsProof(services); }
void solverBlameSuite(Document*, const DocumentServices& services) { solverBlameProof(services); }

}  // namespace morvo
