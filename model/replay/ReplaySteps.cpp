// What each modelling kind of step does to the body. Every step computes its
// new body first and writes it back only once it is built, so a failure
// leaves the body as it was.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/replay/BuildReplay.h"
#include "model/replay/Replay.h"
#include "model/replay/ReplayGeometry.h"
#include "model/replay/ReplayNotes.h"
#include "model/replay/ReplayBuilders.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

using Step = ReplayStep;

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Clang 14 does not deduce an aggregate's template arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

[[noreturn]] void failWith(const KernelError& error) { throw ReplayError::kernel(error); }

MKPlane planeOrFail(const Step::PlaneSource& source, int sketchId, const MKShapeRef& body, ReplayResult& result) {
    auto plane = resolvePlane(source, sketchId, body, result);
    if (!plane) throw ReplayError::lostPlane();
    return *plane;
}

double dot(const MKPlane& plane, double x, double y, double z) {
    return plane.normalX * x + plane.normalY * y + plane.normalZ * z;
}

// n · (face origin − plane origin) for a named face of the body.
std::optional<double> faceOffset(const MKShapeRef& body, const std::string& name, const MKPlane& plane) {
    if (!body) return std::nullopt;
    auto face = body->planeForFaceNamed(name);
    if (!face) return std::nullopt;
    const MKPlane& f = face->plane();
    return dot(plane, f.originX - plane.originX, f.originY - plane.originY, f.originZ - plane.originZ);
}

double throughLength(const MKShapeRef& body) { return std::max(2 * MKKernel::boundingDiagonalOf(body), 50.0); }

// The extrude's own solid, before it meets the body.
MKShapeRef extrudeTool(const Step& step, const Step::Extrude& e, const MKShapeRef& body, ReplayResult& result) {
    const MKPlane resolved = planeOrFail(e.plane, e.sketchId, body, result);
    MKPlane plane = resolved;
    double depth = throughAllExtent(e.through, e.op, plane, body, e.height);

    if (e.upToNext) {
        if (!body) throw ReplayError::lostFace(e.sketchId);
        auto hit = distanceToNextFace(e.loops, plane, body, e.height < 0);
        if (!hit) throw ReplayError::lostFace(e.sketchId);
        depth = e.endOffset + *hit;
        if (e.height < 0) depth = -depth;
    } else if (e.upTo) {
        auto d = faceOffset(body, *e.upTo, plane);
        if (!d || std::abs(*d) <= 1e-6) throw ReplayError::lostFace(e.sketchId);
        depth = e.endOffset + *d;
    }

    auto moveOrigin = [&plane](double by) {
        plane.originX += by * plane.normalX;
        plane.originY += by * plane.normalY;
        plane.originZ += by * plane.normalZ;
    };
    if (!e.symmetric) {
        double second = e.secondThrough ? (body ? throughLength(body) : 200) : e.secondDepth;
        if (second > 0) {
            moveOrigin(-second);
            depth += second;
        }
    }

    double startOffset = e.startOffset;
    if (e.startFace) {
        auto d = faceOffset(body, *e.startFace, resolved);
        if (!d) throw ReplayError::lostFace(e.sketchId);
        startOffset = *d;
    }
    if (startOffset != 0) {
        moveOrigin(startOffset);
        const bool fixedEnd = e.through != Step::ThroughAll::no || e.upTo || e.upToNext;
        if (fixedEnd) {
            if (std::abs(depth - startOffset) <= 1e-6)
                throw ReplayError::nothingToBuild(
                    "This extrude starts where it would have finished \u2014 the start of " +
                    formatPlainNumber(startOffset) + " mm leaves no depth to build");
            depth -= startOffset;
        }
    }

    KernelError error;
    MKShapeRef tool;
    if (e.directionEdge) {
        double x = 0, y = 0, z = 0;
        if (!body || !body->directionOfEdgeNamed(*e.directionEdge, &x, &y, &z))
            throw ReplayError::lostEdge(*e.directionEdge);
        double length = std::sqrt(x * x + y * y + z * z);
        if (length > 0) x /= length, y /= length, z /= length;
        double along = dot(plane, x, y, z);
        if (std::abs(along) <= 1e-6)
            throw ReplayError::nothingToBuild(
                "That edge lies in the sketch plane, so the profile would sweep along itself");
        if (along < 0) x = -x, y = -y, z = -z;
        tool = MKKernel::extrudeLoops(e.loops, plane, depth, x, y, z, step.tag, &error);
    } else {
        tool = MKKernel::extrudeLoops(e.loops, plane, depth, e.symmetric, step.tag, &error);
    }
    if (!tool) failWith(error);

    if (e.draftAngle != 0) {
        auto faces = sideFaceNames(tool);
        if (!faces.empty()) {
            MKShapeRef drafted =
                MKKernel::draftShape(tool, faces, e.draftAngle, plane.normalX, plane.normalY, plane.normalZ,
                                     plane.originX, plane.originY, plane.originZ, step.tag);
            if (drafted)
                tool = drafted;
            else
                appendNote("The " + shortestText(e.draftAngle) +
                               "\u00B0 draft could not be applied \u2014 the sides are straight",
                           result.note);
        }
    }
    return tool;
}

MKShapeRef extrude(const Step& step, const Step::Extrude& e, const MKShapeRef& body, ReplayResult& result) {
    return combineIntoBody(body, extrudeTool(step, e, body, result), e.op, step.tag, result, e.expectSeparate);
}

MKShapeRef revolve(const Step& step, const Step::Revolve& r, const MKShapeRef& body, ReplayResult& result) {
    const MKPlane plane = planeOrFail(r.plane, r.sketchId, body, result);
    KernelError error;
    MKShapeRef tool = MKKernel::revolveLoops(r.loops, plane, 0, 0, r.axisIsVertical ? 0 : 1, r.axisIsVertical ? 1 : 0,
                                             r.angleDegrees * std::numbers::pi / 180, step.tag, &error);
    if (!tool) failWith(error);
    return combineIntoBody(body, tool, r.op, step.tag, result, r.expectSeparate);
}

MKBytes packPlane(const MKPlane& plane) { return packRecords(std::vector<MKPlane>{plane}); }

MKShapeRef loft(const Step& step, const Step::Loft& l, const MKShapeRef& body, ReplayResult& result) {
    const MKPlane planeA = planeOrFail(l.planeA, l.sketchAId, body, result);
    const MKPlane planeB = planeOrFail(l.planeB, l.sketchBId, body, result);
    KernelError error;
    MKShapeRef tool;
    if (!l.ruled || !l.extraSections.empty()) {
        if (l.loopsA.empty() || l.loopsB.empty()) throw ReplayError::kernel("A loft needs a profile at each end");
        MKLoops sections{l.loopsA.front()};
        std::vector<MKBytes> planes{packPlane(planeA)};
        for (const auto& extra : l.extraSections) {
            auto plane = resolvePlane(extra.plane, extra.sketchId, body, result);
            if (!plane || extra.loops.empty()) throw ReplayError::lostPlane();
            sections.push_back(extra.loops.front());
            planes.push_back(packPlane(*plane));
        }
        sections.push_back(l.loopsB.front());
        planes.push_back(packPlane(planeB));
        tool = MKKernel::loftSections(sections, planes, l.ruled, step.tag, &error);
    } else {
        tool = MKKernel::loftLoops(l.loopsA, planeA, l.loopsB, planeB, step.tag, &error);
    }
    if (!tool) failWith(error);
    return combineIntoBody(body, tool, l.op, step.tag, result, false);
}

MKShapeRef sweep(const Step& step, const Step::Sweep& s, const MKShapeRef& body, ReplayResult& result) {
    const MKPlane pathPlane = planeOrFail(s.pathPlane, s.pathSketchId, body, result);
    KernelError error;
    MKShapeRef tool = MKKernel::sweepLoops(s.loops, s.pathSegs, pathPlane, step.tag, &error);
    if (!tool) failWith(error);
    return combineIntoBody(body, tool, s.op, step.tag, result, false);
}

void hole(const Step& step, const Step::Hole& h, MKShapeRef& body, ReplayResult& result) {
    const MKPlane plane = planeOrFail(h.plane, h.sketchId, body, result);
    if (!body) throw ReplayError::kernel("A hole needs a solid to cut into");
    const double depth = h.depth > 0 ? h.depth : throughLength(body);
    if (auto note = holeCoverageNote(h.points, plane, body, h.diameter)) appendNote(*note, result.note);
    KernelError error;
    MKShapeRef drilled = MKKernel::cutHolesIn(body, plane, h.points, h.diameter, depth, h.cboreDiameter, h.cboreDepth,
                                              h.cskDiameter, h.cskAngle, step.tag, &error);
    if (!drilled) failWith(error);
    // From here on a failed printing pass keeps the holes already drilled.
    body = drilled;
    if (h.teardrop) body = teardropHoles(body, h.points, plane, step.tag, result, h.diameter, depth);
    if (h.bridgeLayer > 0 && h.cboreDiameter > h.diameter && h.cboreDepth > 0)
        body = bridgeCounterbores(body, h.points, plane, step.tag, result, h.diameter, h.cboreDiameter, h.cboreDepth,
                                  h.bridgeLayer);
}

// The tag after its first character, when all of that is a decimal number
// (F7 gives 7; a pattern copy's F7i2 gives none).
std::optional<int> wholeTagId(const std::string& tag) {
    if (tag.size() < 2) return std::nullopt;
    int id = 0;
    const char* first = tag.data() + 1;
    const char* last = tag.data() + tag.size();
    auto [end, status] = std::from_chars(first, last, id);
    if (status != std::errc() || end != last || *first == '-') return std::nullopt;
    return id;
}

bool fillet(const Step& step, const Step::Fillet& f, MKShapeRef& body, ReplayResult& result) {
    if (!body || f.radius <= 0) return false;
    std::int64_t lost = 0, skipped = 0;
    std::vector<std::int64_t> rejected;
    KernelError error;
    MKShapeRef shape = f.edgeNames.empty()
                           ? MKKernel::filletAllEdgesOf(body, f.radius, step.tag, &skipped, &rejected, &error)
                           : MKKernel::filletEdgesNamed(f.edgeNames, body, f.radius, f.radiusEnd.value_or(0), step.tag,
                                                        &lost, &skipped, &rejected, &error);
    if (!shape) failWith(error);
    if (auto note = edgeReferenceNote(skipped, lost)) appendNote(*note, result.note);
    if (skipped > 0) {
        if (auto id = wholeTagId(step.tag))
            appendNote(
                "Some edges refused this radius \u2014 Why? in the status bar shows them "
                "and a radius they take",
                result.warnings, *id);
        result.rejectedFillet =
            RejectedFillet{step.tag, f.radius, std::vector<int>(rejected.begin(), rejected.end()), f.edgeNames};
    }
    body = shape;
    return true;
}

bool draft(const Step& step, const Step::Draft& d, MKShapeRef& body, ReplayResult& result) {
    if (!body || d.faceNames.empty()) return false;
    std::int64_t lost = 0, skipped = 0;
    KernelError error;
    MKShapeRef shape =
        MKKernel::draftShape(body, d.faceNames, d.angleDegrees, 0, 0, 1, d.neutralZ, step.tag, &lost, &skipped, &error);
    if (!shape) failWith(error);
    if (auto note = edgeReferenceNote(skipped, lost)) appendNote(*note, result.note);
    body = shape;
    return true;
}

bool moveFace(const Step& step, const Step::MoveFace& m, MKShapeRef& body) {
    if (!body || std::abs(m.distance) <= 1e-9) return false;
    KernelError error;
    MKShapeRef shape = MKKernel::offsetShape(body, m.faceName, m.distance, step.tag, &error);
    if (!shape) failWith(error);
    body = shape;
    return true;
}

bool moveBody(const Step::MoveBody& m, MKShapeRef& body) {
    if (!body || std::abs(m.dx) + std::abs(m.dy) + std::abs(m.dz) + std::abs(m.angleDegrees) <= 1e-9) return false;
    KernelError error;
    MKShapeRef shape =
        m.bodyFaceName
            ? MKKernel::transformShape(body, *m.bodyFaceName, m.dx, m.dy, m.dz, m.axis, m.angleDegrees, &error)
            : MKKernel::transformShape(body, m.dx, m.dy, m.dz, m.axis, m.angleDegrees, &error);
    if (!shape) failWith(error);
    body = shape;
    return true;
}

bool chamfer(const Step& step, const Step::Chamfer& c, MKShapeRef& body, ReplayResult& result) {
    if (!body || c.distance <= 0 || c.edgeNames.empty()) return false;
    std::int64_t lost = 0, skipped = 0;
    KernelError error;
    MKShapeRef shape = MKKernel::chamferEdgesNamed(c.edgeNames, body, c.distance, step.tag, &lost, &skipped, &error);
    if (!shape) failWith(error);
    if (auto note = edgeReferenceNote(skipped, lost)) appendNote(*note, result.note);
    body = shape;
    return true;
}

bool dome(const Step& step, const Step::Dome& d, MKShapeRef& body) {
    if (!body || d.height == 0) return false;
    KernelError error;
    MKShapeRef shape = MKKernel::domeOn(body, d.faceName, d.height, d.radius, step.tag, &error);
    if (!shape) failWith(error);
    body = shape;
    return true;
}

bool thread(const Step& step, const Step::Thread& t, MKShapeRef& body) {
    if (!body) return false;
    KernelError error;
    MKShapeRef shape = MKKernel::threadShape(body, t.faceName, t.pitch, t.clearance, step.tag, &error);
    if (!shape) failWith(error);
    body = shape;
    return true;
}

MKShapeRef imported(const Step& step, const Step::Imported& i, const MKShapeRef& body, ReplayResult& result) {
    KernelError error;
    MKShapeRef shape = MKKernel::shapeFromBREPString(i.brep, &error);
    if (!shape) failWith(error);
    return combineIntoBody(body, shape, i.op, step.tag, result, false);
}

bool shell(const Step& step, const Step::Shell& s, MKShapeRef& body, ReplayResult& result) {
    if (!body || s.thickness <= 0 || s.faceNames.empty()) return false;
    std::int64_t lost = 0;
    KernelError error;
    MKShapeRef shape = MKKernel::shellShape(body, s.faceNames, s.thickness, step.tag, &lost, &error);
    if (!shape) failWith(error);
    if (auto note = edgeReferenceNote(0, lost)) appendNote(*note, result.note);
    body = shape;
    return true;
}

MKShapeRef inlay(const Step& step, const Step::Inlay& i, const MKShapeRef& body, ReplayResult& result) {
    const MKPlane plane = planeOrFail(i.plane, i.sketchId, body, result);
    if (!body) throw ReplayError::nothingToBuild("An inlay needs a part to be inlaid into");
    KernelError error;
    MKShapeRef pocket = MKKernel::extrudeLoops(i.loops, plane, -i.depth, false, step.tag, &error);
    if (!pocket) failWith(error);
    MKShapeRef cut = combineIntoBody(body, pocket, MKBooleanOp::cut, step.tag, result, false);
    MKShapeRef piece = MKKernel::extrudeLoops(i.loops, plane, -i.depth, false, step.tag + "t", &error);
    if (!piece) failWith(error);
    return MKKernel::compoundOf({cut, piece});
}

// The plane of a mirror or split: a datum, or the face on the current body.
MKPlane cuttingPlane(const Step::PlaneSource& source, const MKShapeRef& body, const char* goneSentence) {
    if (!source.isFace()) return source.plane;
    auto face = body->planeForFaceNamed(source.faceName);
    if (!face) throw ReplayError::kernel(goneSentence);
    return face->plane();
}

MKShapeRef mirrorBody(const Step& step, const Step::MirrorBody& m, const MKShapeRef& body) {
    if (!body) throw ReplayError::kernel("A mirror needs a solid to reflect");
    const MKPlane plane = cuttingPlane(m.plane, body, "The mirror's face is gone \u2014 pick another plane");
    KernelError error;
    MKShapeRef shape = MKKernel::mirrorShape(body, plane, m.join, step.tag, &error);
    if (!shape) failWith(error);
    return shape;
}

MKShapeRef splitBody(const Step& step, const Step::SplitBody& s, const MKShapeRef& body, ReplayResult& result) {
    if (!body) throw ReplayError::kernel("A split needs a solid to cut");
    const MKPlane plane = cuttingPlane(s.plane, body, "The split's face is gone \u2014 pick another plane");
    const double before = MKKernel::volumeOf(body);
    KernelError error;
    MKShapeRef shape = MKKernel::splitShape(body, plane, s.keep, step.tag, &error);
    if (!shape) failWith(error);
    if (s.keep != 0) {
        const double after = MKKernel::volumeOf(shape);
        if (after < 1e-6)
            throw ReplayError::kernel("The split plane misses the body \u2014 nothing on that side to keep");
        if (std::abs(after - before) < 1e-6)
            appendNote("the plane misses the body \u2014 nothing was cut away", result.note);
    }
    return shape;
}

}  // namespace

bool runHoleCopies(const std::vector<const ReplayStep*>& copies, MKShapeRef& body, ReplayResult& result) {
    if (copies.size() < 2 || !body) return false;
    const auto* first = std::get_if<Step::Hole>(&copies.front()->kind);
    if (!first || first->teardrop || first->bridgeLayer > 0) return false;
    std::vector<MKBytes> groups;
    std::vector<std::string> tags;
    for (const ReplayStep* step : copies) {
        const auto* h = std::get_if<Step::Hole>(&step->kind);
        if (!h) return false;
        Step::Hole same = *h;
        same.points = first->points;
        if (!(same == *first)) return false;
        groups.push_back(h->points);
        tags.push_back(step->tag);
    }

    // Copies whose tools overlap change each other's notes and faces when cut
    // one after another: those keep that order.
    double reach = first->diameter;
    if (first->cboreDepth > 0) reach = std::max(reach, first->cboreDiameter);
    reach = std::max(reach, first->cskDiameter) / 2 + 0.2;
    std::vector<std::pair<std::size_t, std::array<double, 2>>> centres;
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (const auto& c : unpackPoints(groups[g])) centres.push_back({g, c});
    for (std::size_t i = 0; i < centres.size(); ++i)
        for (std::size_t j = i + 1; j < centres.size(); ++j)
            if (centres[i].first != centres[j].first &&
                std::hypot(centres[i].second[0] - centres[j].second[0], centres[i].second[1] - centres[j].second[1]) <
                    2 * reach)
                return false;

    const auto plane = resolvePlane(first->plane, first->sketchId, body, result);
    if (!plane) return false;
    const double depth = first->depth > 0 ? first->depth : throughLength(body);
    std::vector<std::string> notes;
    for (const MKBytes& points : groups)
        if (auto note = holeCoverageNote(points, *plane, body, first->diameter)) notes.push_back(*note);
    MKShapeRef drilled =
        MKKernel::cutHoleGroupsIn(body, *plane, groups, tags, first->diameter, depth, first->cboreDiameter,
                                  first->cboreDepth, first->cskDiameter, first->cskAngle);
    if (!drilled) return false;
    for (const std::string& note : notes) appendNote(note, result.note);
    body = drilled;
    return true;
}

bool runExtrudeCopies(const std::vector<const ReplayStep*>& copies, MKShapeRef& body, ReplayResult& result) {
    if (copies.size() < 2 || !body) return false;
    const auto* first = std::get_if<Step::Extrude>(&copies.front()->kind);
    if (!first || (first->op != MKBooleanOp::cut && first->op != MKBooleanOp::join)) return false;
    // Extents read from the body each copy meets, and a draft's own note,
    // stay with the copy-by-copy path.
    if (first->through != Step::ThroughAll::no || first->upTo || first->upToNext || first->startFace ||
        first->directionEdge || first->secondThrough || first->draftAngle != 0)
        return false;
    std::vector<const Step::Extrude*> extrudes;
    for (const ReplayStep* step : copies) {
        const auto* e = std::get_if<Step::Extrude>(&step->kind);
        if (!e) return false;
        Step::Extrude same = *e;
        same.loops = first->loops;
        if (!(same == *first)) return false;
        extrudes.push_back(e);
    }
    std::vector<MKShapeRef> tools;
    for (std::size_t i = 0; i < copies.size(); ++i) {
        MKShapeRef tool = extrudeTool(*copies[i], *extrudes[i], body, result);
        if (!tool) return false;
        tools.push_back(std::move(tool));
    }
    auto combined = MKKernel::combineCopies(body, tools, first->op);
    if (!combined) return false;
    for (std::size_t i = 0; i < copies.size(); ++i)
        if (combined->clear[i] && !first->expectSeparate) noteLandingClear(copies[i]->tag, first->op, result);
    body = combined->shape;
    return true;
}

bool runReplayStep(const ReplayStep& step, MKShapeRef& body, ReplayResult& result,
                   const std::map<int, ToolpathRef>& carriedToolpaths) {
    return std::visit(Overloaded{
                          [&](const Step::DefineSketch& d) {
                              if (d.plane.isFace() && !resolvePlane(d.plane, d.sketchId, body, result))
                                  throw ReplayError::lostFace(d.sketchId);
                              return true;
                          },
                          [&](const Step::Extrude& e) { return body = extrude(step, e, body, result), true; },
                          [&](const Step::Revolve& r) { return body = revolve(step, r, body, result), true; },
                          [&](const Step::Loft& l) { return body = loft(step, l, body, result), true; },
                          [&](const Step::Sweep& s) { return body = sweep(step, s, body, result), true; },
                          [&](const Step::Hole& h) { return hole(step, h, body, result), true; },
                          [&](const Step::Fillet& f) { return fillet(step, f, body, result); },
                          [&](const Step::Draft& d) { return draft(step, d, body, result); },
                          [&](const Step::MoveFace& m) { return moveFace(step, m, body); },
                          [&](const Step::MoveBody& m) { return moveBody(m, body); },
                          [&](const Step::Chamfer& c) { return chamfer(step, c, body, result); },
                          [&](const Step::Shell& s) { return shell(step, s, body, result); },
                          [&](const Step::Dome& d) { return dome(step, d, body); },
                          [&](const Step::Thread& t) { return thread(step, t, body); },
                          [&](const Step::Inlay& i) { return body = inlay(step, i, body, result), true; },
                          [&](const Step::Lattice& l) {
                              if (!body) throw ReplayError::kernel("A lattice needs a solid to cut into");
                              body = cutLattice(body, l.faceNames, l.style, step.tag, result, l.pitch, l.diameter,
                                                l.margin, l.depth);
                              return true;
                          },
                          [&](const Step::MirrorBody& m) { return body = mirrorBody(step, m, body), true; },
                          [&](const Step::SplitBody& s) { return body = splitBody(step, s, body, result), true; },
                          [&](const Step::Rib& r) {
                              if (!body) throw ReplayError::kernel("A rib needs a body to run to");
                              const MKPlane plane = planeOrFail(r.plane, r.sketchId, body, result);
                              body = buildRib(body, r.chain, plane, r.flip, step.tag, result, r.thickness);
                              return true;
                          },
                          [&](const Step::Channel& c) {
                              if (!body) throw ReplayError::kernel("A channel needs a body to cut into");
                              const MKPlane plane = planeOrFail(c.plane, c.sketchId, body, result);
                              body = c.section ? cutSectionChannel(body, c, plane, step.tag, result)
                                               : cutChannel(body, c.path, c.closed, plane, step.tag, result, c.width,
                                                            c.depth, c.cavityWidth, c.lip);
                              return true;
                          },
                          [&](const Step::Imported& i) { return body = imported(step, i, body, result), true; },
                          // The CAM operations count as built whatever happens, leave the
                          // body alone and answer through the toolpath maps.
                          [&](const auto&) {
                              runCamStep(step, body, result, carriedToolpaths);
                              return true;
                          },
                      },
                      step.kind);
}

}  // namespace morvo
