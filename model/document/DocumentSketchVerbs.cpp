// The sketch side of the modelling verbs: the sketch grid, rounding every
// sharp edge, copying model edges into the edited sketch, sibling sketches,
// sketches on faces, channels along the edited sketch and text on a face.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <map>
#include <numbers>
#include <set>
#include <unordered_set>
#include <utility>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentRenderer.h"
#include "model/document/EdgeSharpness.h"
#include "model/document/RegionGeometry.h"
#include "model/part/ChannelSection.h"
#include "model/part/PartModel.h"
#include "model/parttools/TextOutlines.h"
#include "model/replay/StepGeometry.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

double dot(const MKVec3& a, const MKVec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
MKVec3 minus(const MKVec3& a, const MKVec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

MKVec3 unit(const MKVec3& v) {
    const double length = std::sqrt(dot(v, v));
    return length > 0 ? MKVec3{v.x / length, v.y / length, v.z / length} : v;
}

// The sketch plane of a flat face's frame.
SketchPlane faceFrame(const MKPlane& plane) {
    SketchPlane frame = SketchPlane::datum(SketchPlane::Base::xy, 0);
    frame.faceOrigin = MKVec3{plane.originX, plane.originY, plane.originZ};
    frame.faceNormal = unit(MKVec3{plane.normalX, plane.normalY, plane.normalZ});
    frame.faceUAxis = unit(MKVec3{plane.uX, plane.uY, plane.uZ});
    return frame;
}

// Projected samples this close to a line or a radius lie on it.
constexpr double kOnCurve = 0.05;
// Points of a drawn edge this close to the plane lie in it.
constexpr double kInPlane = 0.05;
// Shared end points are told apart at 1e-5 mm.
constexpr double kPointKeyScale = 1e5;

std::vector<MKVec3> edgePoints(const MKTessEdge& edge) {
    std::vector<MKVec3> points;
    const auto count = static_cast<std::size_t>(edge.pointCount());
    points.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        float p[3];
        std::memcpy(p, edge.points.data() + i * 12, sizeof p);
        points.push_back({p[0], p[1], p[2]});
    }
    return points;
}

double distanceToLine(Point2D p, Point2D a, Point2D b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / std::hypot(dx, dy);
}

// Fresh feature ids for the rows of one edit; the caller has pushed the
// undo step. A counter at its limit (a damaged file) drops the step, shows
// the sentence and leaves the counter as it was.
bool takeFeatureIds(Document& document, std::initializer_list<Feature*> rows) {
    const std::int64_t before = document.part().nextFeatureId.get();
    try {
        for (Feature* row : rows) row->id = static_cast<int>(document.part().takeFeatureId());
    } catch (const SketchError& error) {
        document.part().nextFeatureId.set(before);
        document.dropLastUndoStep();
        document.messages.errorMessage.set(error.what());
        return false;
    }
    return true;
}

// A new sketch on the face, framed on it when the shape has the face, and
// added to the part; the caller has pushed the undo step and taken its
// feature ids. None, with nothing kept, when no sketch id is left.
std::shared_ptr<Sketch> newFaceSketch(Document& document, const std::string& faceName,
                                      std::int64_t featureCounterBefore) {
    std::shared_ptr<Sketch> sketch;
    try {
        sketch = Sketch::onFace(document.part().takeSketchId(), faceName);
    } catch (const SketchError& error) {
        document.part().nextFeatureId.set(featureCounterBefore);
        document.dropLastUndoStep();
        document.messages.errorMessage.set(error.what());
        return nullptr;
    }
    if (const MKShapeRef& shape = document.shape())
        if (const auto face = shape->planeForFaceNamed(faceName)) sketch->plane.set(faceFrame(face->plane()));
    document.part().sketches.edit([&](auto& sketches) { sketches.push_back(sketch); });
    return sketch;
}

}  // namespace

void Document::filletSharpEdges(double radius) {
    std::vector<std::string> all;
    if (const MKShapeRef& current = shape()) {
        for (auto& name : current->edgeNamesById()) {
            if (!name.empty()) all.push_back(std::move(name));
        }
    }
    std::vector<std::string> sharp;
    for (const std::string& name : all) {
        if (!isNearFlatSeam(*shape(), name)) sharp.push_back(name);
    }
    // Nothing sharp to pick: every edge counts as sharp.
    if (sharp.empty()) sharp = all;
    if (sharp.size() < all.size()) {
        const std::size_t seams = all.size() - sharp.size();
        addFillet(sharp, radius);
        if (!messages.errorMessage->has_value())
            messages.noteMessage.set("Rounded every sharp edge — " + std::to_string(seams) + " seam" +
                                     (seams == 1 ? "" : "s") + " between a curve's segments left as they are");
    } else {
        addFillet({}, radius);
    }
}

void Document::setGridSpacing(std::optional<double> spacing) {
    if (!spacing) {
        controller_->gridSpacingFollowsZoom.set(true);
        if (renderer_->fixedGridStep()) {
            renderer_->setFixedGridStep(std::nullopt);
            if (renderer_->redraw) renderer_->redraw();
        }
        controller_->gridSpacing.set(renderer_->visibleGridStep());
        return;
    }
    controller_->gridSpacingFollowsZoom.set(false);
    controller_->gridSpacing.set(*spacing);
    const auto step = static_cast<float>(*spacing);
    if (renderer_->fixedGridStep() != step) {
        renderer_->setFixedGridStep(step);
        if (renderer_->redraw) renderer_->redraw();
    }
}

int Document::projectEdgesIntoSketch(bool recordUndo, bool keepFaceEdges) {
    if (mode() != Mode::sketching) return 0;
    const MKShapeRef current = shape();
    const std::shared_ptr<Sketch> sketch = controller_->sketch.get();
    if (!current || !sketch) return 0;
    displayMesh();  // a mesh left to be made on demand is made now
    const MKTessellationRef mesh = renderer_->mesh();
    if (!mesh) return 0;

    std::set<std::int64_t> selected;
    for (const auto& name : selection.selectedEdgeNames.get()) {
        if (const std::int64_t id = current->edgeIdForName(name); id > 0) selected.insert(id);
    }
    std::set<std::int64_t> faceEdges;
    if (const auto& ref = sketch->planeRef.get(); keepFaceEdges && ref.kind == PlaneRef::Kind::face) {
        if (const std::int64_t face = current->faceIdForName(ref.faceName); face >= 1) {
            const auto ids = current->edgeIdsOfFaceId(face);
            faceEdges.insert(ids.begin(), ids.end());
        }
    }
    if (recordUndo) pushUndoStep();

    const SketchPlane plane = sketch->plane.get();
    const MKVec3 origin = plane.origin(), normal = plane.normal(), u = plane.uAxis(), v = plane.vAxis();
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> shared;
    auto sharedPoint = [&](Point2D p) {
        const std::pair key{std::llround(p.x * kPointKeyScale), std::llround(p.y * kPointKeyScale)};
        if (auto found = shared.find(key); found != shared.end()) return found->second;
        const std::int64_t id = sketch->addPoint(p.x, p.y);
        shared.emplace(key, id);
        return id;
    };

    int count = 0;
    for (const MKTessEdge& edge : mesh->edges) {
        if (!selected.empty() && !selected.count(edge.edgeId)) continue;
        const std::vector<MKVec3> world = edgePoints(edge);
        if (selected.empty() && std::any_of(world.begin(), world.end(), [&](const MKVec3& p) {
                return !(std::fabs(dot(normal, minus(p, origin))) < kInPlane);
            }))
            continue;
        if (world.size() < 2) continue;
        std::vector<Point2D> points;
        points.reserve(world.size());
        for (const MKVec3& p : world) points.push_back({dot(u, minus(p, origin)), dot(v, minus(p, origin))});

        std::vector<SketchSelection> added;
        auto polyline = [&] {
            for (std::size_t i = 0; i + 1 < points.size(); ++i)
                added.push_back(SketchSelection::line(sketch->addLine(sharedPoint(points[i]), sharedPoint(points[i + 1]))));
        };
        const Point2D first = points.front(), last = points.back();
        const bool straight = std::hypot(last.x - first.x, last.y - first.y) > 1e-6 &&
                              std::all_of(points.begin(), points.end(), [&](Point2D p) {
                                  return distanceToLine(p, first, last) < kOnCurve;
                              });
        if (straight) {
            added.push_back(SketchSelection::line(sketch->addLine(sharedPoint(first), sharedPoint(last))));
        } else if (points.size() < 4) {
            polyline();
        } else {
            const auto circle = fitCircle(points);
            const bool round = circle && std::all_of(points.begin(), points.end(), [&](Point2D p) {
                                   return std::fabs(std::hypot(p.x - circle->centre.x, p.y - circle->centre.y) -
                                                    circle->radius) < kOnCurve;
                               });
            if (!round) {
                polyline();
            } else {
                const Point2D c = circle->centre;
                const std::int64_t centre = sketch->addPoint(c.x, c.y);
                if (std::hypot(last.x - first.x, last.y - first.y) < 0.1) {
                    added.push_back(SketchSelection::circle(sketch->addCircle(centre, circle->radius)));
                } else {
                    // Counter-clockwise through the middle sample, whichever
                    // way the edge was sampled.
                    const Point2D middle = points[points.size() / 2];
                    const double a0 = std::atan2(first.y - c.y, first.x - c.x);
                    double a1 = std::atan2(last.y - c.y, last.x - c.x) - a0;
                    while (!(a1 > 0)) a1 += 2 * std::numbers::pi;
                    double am = std::atan2(middle.y - c.y, middle.x - c.x) - a0;
                    while (am < 0) am += 2 * std::numbers::pi;
                    const bool forward = a1 + 1e-9 >= am;
                    const std::int64_t start = sharedPoint(forward ? first : last);
                    const std::int64_t end = sharedPoint(forward ? last : first);
                    added.push_back(SketchSelection::arc(sketch->addArc(centre, start, end)));
                }
            }
        }
        if (added.empty()) continue;
        if (!faceEdges.count(edge.edgeId)) {
            for (const SketchSelection& entity : added) sketch->toggleConstruction({entity});
        }
        ++count;
    }
    if (count > 0) {
        sketch->solve();
        updateOverlay();
        return count;
    }
    if (recordUndo) dropLastUndoStep();
    return 0;
}

std::shared_ptr<Sketch> Document::newSketchOnSamePlane(const Sketch& source) {
    const std::int64_t id = part_->takeSketchId();
    const PlaneRef& ref = source.planeRef.get();
    std::shared_ptr<Sketch> sketch = ref.kind == PlaneRef::Kind::face
                                         ? Sketch::onFace(id, ref.faceName)
                                         : std::make_shared<Sketch>(id, source.plane.get());
    sketch->plane.set(source.plane.get());
    return sketch;
}

std::optional<std::string> Document::selectedFaceName() const {
    const auto& faces = selection.selectedFaceNames.get();
    if (faces.size() != 1) return std::nullopt;
    return faces.front();
}

bool Document::canSketchOnSelectedFace() const {
    const auto face = selectedFaceName();
    return face && shape() && shape()->planeForFaceNamed(*face).has_value();
}

std::shared_ptr<Sketch> Document::sketchOnFace(const std::string& faceName, bool keepFaceEdges) {
    pushUndoStep();
    const std::int64_t featureCounter = part_->nextFeatureId.get();
    Feature row;
    if (!takeFeatureIds(*this, {&row})) return nullptr;
    std::shared_ptr<Sketch> sketch = newFaceSketch(*this, faceName, featureCounter);
    if (!sketch) return nullptr;
    row.kind = Feature::Kind::sketch;
    row.sketchId = static_cast<int>(sketch->id);
    addFeature(std::move(row));
    beginSketchEditing(sketch, false);
    projectEdgesIntoSketch(false, keepFaceEdges);
    return sketch;
}

namespace {

constexpr const char* kChannelNeedsBody = "A channel needs a body to cut into";
constexpr const char* kChannelNeedsPath =
    "A channel follows one run of lines or one closed loop — draw the path it cuts along";

}  // namespace

std::optional<int> Document::addChannel(ChannelProfile profile, double size, double depth, double grip,
                                        double bendRadius) {
    auto refuse = [&](const std::string& sentence) -> std::optional<int> {
        messages.errorMessage.set(sentence);
        return std::nullopt;
    };
    if (!shape()) return refuse(kChannelNeedsBody);
    const std::shared_ptr<Sketch> sketch = controller_->sketch.get();
    if (!sketch || !sketchSingleRun(*sketch)) return refuse(kChannelNeedsPath);
    const bool groove = profile == ChannelProfile::groove;
    if (!(size > 0)) return refuse(groove ? "A channel needs a width" : "A channel needs the cable's diameter");
    if (!(grip >= 0 && grip < 0.5)) return refuse("The grip is a fraction of the cable, under a half");
    if (!(bendRadius >= 0)) return refuse("A bend radius is not negative");
    if (profile == ChannelProfile::cradle && !(depth > 0)) depth = size + 0.4;
    const double sectionDepth = ChannelSection{profile, size, depth, grip}.depth();
    if (!(sectionDepth > 0)) return refuse("A channel needs a depth");

    auto feature = startSketchFeature(Feature::Kind::channel, *sketch);
    if (!feature) return std::nullopt;
    feature->value = sectionDepth;
    feature->op = MKBooleanOp::cut;
    feature->channelProfile = profile;
    feature->channelWidth = groove ? size : 0;
    feature->channelCable = groove ? 0 : size;
    feature->channelGrip = profile == ChannelProfile::keyhole ? grip : 0;
    feature->channelBendRadius = bendRadius;
    const int id = feature->id;
    addFeature(std::move(*feature));
    exitSketch();  // rebuilds
    return id;
}

std::optional<int> Document::addRectangularChannel(double width, double depth, double cavityWidth, double lip) {
    auto refuse = [&](const std::string& sentence) -> std::optional<int> {
        messages.errorMessage.set(sentence);
        return std::nullopt;
    };
    if (!shape()) return refuse(kChannelNeedsBody);
    const std::shared_ptr<Sketch> sketch = controller_->sketch.get();
    if (!sketch || !sketchSingleRun(*sketch)) return refuse(kChannelNeedsPath);
    if (!(width > 0)) return refuse("A channel needs a width");
    if (!(depth > 0)) return refuse("A channel needs a depth");
    if (cavityWidth > 0 || lip > 0) {
        if (!(width < cavityWidth))
            return refuse("A snap-in channel's cavity is wider than its opening — that is what holds the cable");
        if (!(lip > 0) || !(lip < depth))
            return refuse("A snap-in channel's lip is thicker than nothing and thinner than the depth");
    }
    auto feature = startSketchFeature(Feature::Kind::channel, *sketch);
    if (!feature) return std::nullopt;
    feature->value = depth;
    feature->op = MKBooleanOp::cut;
    feature->channelWidth = width;
    feature->channelCavityWidth = cavityWidth;
    feature->channelLip = lip;
    const int id = feature->id;
    addFeature(std::move(*feature));
    exitSketch();  // rebuilds
    return id;
}

void Document::addFaceText(const std::string& faceName, const std::string& text, bool emboss,
                           const std::optional<std::string>& font, bool centred, MKVec3 point, double height,
                           double depth, bool upright, const std::optional<std::string>& inlayColour) {
    if (!shape() || !shape()->planeForFaceNamed(faceName)) {
        messages.errorMessage.set("Text needs a flat face");
        return;
    }
    if (text.empty()) {
        messages.errorMessage.set("Type something to engrave");
        return;
    }
    pushUndoStep();
    const std::int64_t featureCounter = part_->nextFeatureId.get();
    Feature row, engraving;
    if (!takeFeatureIds(*this, {&row, &engraving})) return;
    std::shared_ptr<Sketch> sketch = newFaceSketch(*this, faceName, featureCounter);
    if (!sketch) return;
    row.kind = Feature::Kind::sketch;
    row.sketchId = static_cast<int>(sketch->id);
    addFeature(std::move(row));

    const TextPlacement placement = placeText(text, font, sketch->plane.get(), centred, upright, height, point);
    engraving.kind = Feature::Kind::text;
    engraving.sketchId = static_cast<int>(sketch->id);
    engraving.value = depth;
    // An inlay's pocket is cut even when it would stand proud.
    engraving.op = emboss && !inlayColour ? MKBooleanOp::join : MKBooleanOp::cut;
    engraving.textInlayColour = inlayColour;
    engraving.textString = text;
    engraving.textFont = font;
    engraving.textHeight = height;
    engraving.textX = placement.at.x;
    engraving.textY = placement.at.y;
    engraving.textAngle = placement.angle;
    addFeature(std::move(engraving));
    rebuild(rebuildState.rebuildsSynchronously.get());
}

}  // namespace morvo
