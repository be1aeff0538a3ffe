// Which value of the model moves when the user grabs a face or an edge, and
// the values of the whole selection: the feature behind the picked geometry
// is found from its persistent name and, by its kind, gives one editable
// parameter. The values of every face are kept per shape object so the
// faces a drag moves can be highlighted.
#include <algorithm>
#include <cmath>
#include <map>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using Target = EditableParameter::Target;

MKVec3 scaled(MKVec3 v, double s) { return {v.x * s, v.y * s, v.z * s}; }
double dot(MKVec3 a, MKVec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double lengthOf(MKVec3 v) { return std::sqrt(dot(v, v)); }

// Dress-ups first, so an edge where a fillet meets an extrusion edits the
// fillet.
int parameterPriority(Feature::Kind kind) {
    switch (kind) {
    case Feature::Kind::fillet:
    case Feature::Kind::chamfer:
    case Feature::Kind::shell:
    case Feature::Kind::draft:
        return 0;
    case Feature::Kind::extrude:
    case Feature::Kind::revolve:
        return 1;
    default:
        return 2;
    }
}

EditableParameter ownValue(const Feature& feature, std::string label, MKVec3 axis, MKVec3 point) {
    EditableParameter p;
    p.featureId = feature.id;
    p.label = std::move(label);
    p.unit = "mm";
    p.kind = EditableParameter::Kind::linear;
    p.value = feature.value;
    p.anchor = point;
    p.axis = axis;
    p.target.value = Target::OwnValue{};
    return p;
}

EditableParameter angle(const Feature& feature, MKVec3 axis, MKVec3 point, double minimum) {
    EditableParameter p = ownValue(feature, "Angle", axis, point);
    p.unit = "\u00B0";
    p.kind = EditableParameter::Kind::angular;
    p.minimum = minimum;
    return p;
}

std::optional<MKVec3> faceCentre(const MKShape& shape, std::int64_t faceId) {
    MKVec3 c;
    if (faceId < 1 || !shape.centerOfFaceId(faceId, &c.x, &c.y, &c.z)) return std::nullopt;
    return c;
}

std::optional<MKVec3> outwardNormal(const MKShape& shape, std::int64_t faceId) {
    MKVec3 n;
    if (faceId < 1 || !shape.normalOfFaceId(faceId, &n.x, &n.y, &n.z)) return std::nullopt;
    return n;
}

bool sameValue(const EditableParameter& a, const EditableParameter& b) {
    return a.featureId == b.featureId && a.target == b.target && a.label == b.label;
}

}  // namespace

EditableParameter Document::moveFaceParameter(const Feature& feature, const std::optional<MKVec3>& normal,
                                              MKVec3 point) const {
    MKVec3 axis{0, 0, 1};
    if (normal) {
        axis = *normal;
    } else if (const MKShapeRef& solid = shape()) {
        double low[3], high[3];
        if (MKKernel::boundingBoxOf(solid, low, high)) {
            const MKVec3 out{point.x - (low[0] + high[0]) / 2, point.y - (low[1] + high[1]) / 2,
                             point.z - (low[2] + high[2]) / 2};
            if (double length = lengthOf(out); length > 1e-6) axis = scaled(out, 1 / length);
        }
    }
    EditableParameter p = ownValue(feature, "Move", axis, point);
    return p;
}

std::optional<EditableParameter> Document::buildParameter(const std::string& name,
                                                          const std::optional<std::string>& faceName,
                                                          const std::optional<MKVec3>& normal, MKVec3 point) const {
    const auto& features = part_->features.get();
    if (faceName) {
        // The latest move of this very face owns it, whoever made the face.
        for (auto it = features.rbegin(); it != features.rend(); ++it) {
            if (it->kind == Feature::Kind::moveFace && !it->faceNames.empty() && it->faceNames.front() == *faceName)
                return moveFaceParameter(*it, normal, point);
        }
    }
    std::vector<const Feature*> candidates;
    for (int id : featureIdsOfName(name)) {
        auto found = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == id; });
        if (found != features.end()) candidates.push_back(&*found);
    }
    if (candidates.empty()) return std::nullopt;
    std::stable_sort(candidates.begin(), candidates.end(), [](const Feature* a, const Feature* b) {
        return parameterPriority(a->kind) < parameterPriority(b->kind);
    });
    const Feature& feature = *candidates.front();

    auto sketch = sketchWithId(feature.sketchId);
    const MKVec3 n = sketch ? sketch->plane.get().normal() : MKVec3{0, 0, 1};
    const MKVec3 given = normal.value_or(MKVec3{0, 0, 1});
    switch (feature.kind) {
    case Feature::Kind::extrude:
        if (faceName) {
            if (auto p = sketchLineParameter(*faceName, feature, normal, point)) return p;
            if (auto p = circleRadiusParameter(*faceName, feature, point)) return p;
            if (auto p = arcRadiusParameter(*faceName, feature, point)) return p;
        }
        return extrudeCapParameter(feature, faceName, point);
    case Feature::Kind::loft:
        if (faceName) return sketchLineParameter(*faceName, feature, normal, point);
        return std::nullopt;
    case Feature::Kind::revolve:
        return angle(feature, n, point, 1);
    case Feature::Kind::fillet:
    case Feature::Kind::chamfer: {
        EditableParameter p =
            ownValue(feature, feature.kind == Feature::Kind::fillet ? "Radius" : "Distance", given, point);
        p.minimum = 0.01;
        return p;
    }
    case Feature::Kind::shell: {
        if (!faceName) return std::nullopt;
        EditableParameter p = ownValue(feature, "Face Offset", given, point);
        p.value = 0;
        p.target.value = Target::MoveFacePending{*faceName};
        return p;
    }
    case Feature::Kind::draft:
        return angle(feature, given, point, -89);
    case Feature::Kind::hole: {
        EditableParameter p = ownValue(feature, "Depth", scaled(n, -1), point);
        p.minimum = 0;
        return p;
    }
    case Feature::Kind::text: {
        EditableParameter p = ownValue(feature, "Depth", feature.op == MKBooleanOp::cut ? scaled(n, -1) : n, point);
        p.minimum = 0.05;
        return p;
    }
    case Feature::Kind::dome: {
        MKVec3 axis = given;
        if (!feature.faceNames.empty() && shape()) {
            if (auto plane = shape()->planeForFaceNamed(feature.faceNames.front())) {
                const MKPlane& frame = plane->plane();
                const MKVec3 up{frame.normalX, frame.normalY, frame.normalZ};
                if (double length = lengthOf(up); length > 0) axis = scaled(up, 1 / length);
            }
        }
        return ownValue(feature, feature.value >= 0 ? "Rise" : "Depth", axis, point);
    }
    case Feature::Kind::moveFace:
        return moveFaceParameter(feature, normal, point);
    default:
        return std::nullopt;
    }
}

std::optional<EditableParameter> Document::faceParameter(std::int64_t faceId, const std::string& name) const {
    const MKShapeRef& solid = shape();
    if (!solid) return std::nullopt;
    auto centre = faceCentre(*solid, faceId);
    if (!centre) return std::nullopt;
    return buildParameter(name, name, outwardNormal(*solid, faceId), *centre);
}

const std::map<std::int64_t, EditableParameter>& Document::faceParameters() {
    static const std::map<std::int64_t, EditableParameter> none;
    const MKShapeRef solid = shape();
    if (!solid) return none;
    // Keyed by the shape object: a rebuild makes a new one.
    if (selection.faceParameterCacheShape.get() == solid) return selection.faceParameterCache.get();
    const std::vector<std::string> names = solid->faceNamesById();
    std::map<std::string, int> uses;
    for (const std::string& name : names)
        if (!name.empty()) ++uses[name];
    std::map<std::int64_t, EditableParameter> map;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        if (name.empty() || uses[name] != 1) continue;
        const auto faceId = static_cast<std::int64_t>(i + 1);
        auto centre = faceCentre(*solid, faceId);
        if (!centre) continue;
        if (auto p = buildParameter(name, name, outwardNormal(*solid, faceId), *centre)) map.emplace(faceId, *p);
    }
    selection.faceParameterCache.set(std::move(map));
    selection.faceParameterCacheShape.set(solid);
    return selection.faceParameterCache.get();
}

std::vector<std::int64_t> Document::facesSharingParameter(const EditableParameter& parameter) {
    std::vector<std::int64_t> ids;
    if (!shape()) return ids;
    for (const auto& [faceId, p] : faceParameters())
        if (sameValue(p, parameter)) ids.push_back(faceId);
    return ids;  // the map keeps them ascending
}

std::vector<EditableParameter> Document::loftCompanionParameters(const EditableParameter& parameter) const {
    std::vector<EditableParameter> companions;
    const auto& features = part_->features.get();
    auto loft = std::find_if(features.begin(), features.end(),
                             [&](const Feature& f) { return f.id == parameter.featureId; });
    const auto* offset = std::get_if<Target::SketchOffset>(&parameter.target.value);
    if (loft == features.end() || loft->kind != Feature::Kind::loft || !offset) return companions;
    auto picked = sketchWithId(offset->sketchId);
    if (!picked) return companions;

    const auto loops = picked->profileLoopEntityIds();
    std::optional<std::pair<std::size_t, std::size_t>> position;
    for (std::size_t i = 0; i < loops.size() && !position; ++i) {
        auto at = std::find(loops[i].begin(), loops[i].end(), offset->entity);
        if (at != loops[i].end()) position = std::make_pair(i, static_cast<std::size_t>(at - loops[i].begin()));
    }
    if (!position) return companions;

    const SketchPlane from = picked->plane.get();
    const MKVec3 u = from.uAxis(), v = from.vAxis();
    const MKVec3 w{offset->normal.x * u.x + offset->normal.y * v.x, offset->normal.x * u.y + offset->normal.y * v.y,
                   offset->normal.x * u.z + offset->normal.y * v.z};

    std::vector<int> sections = loft->loftSectionIds;
    if (loft->secondSketchId) sections.push_back(*loft->secondSketchId);
    for (int sectionId : sections) {
        if (sectionId == offset->sketchId) continue;
        std::shared_ptr<Sketch> section;
        for (const auto& s : part_->sketches.get())
            if (s && s->id == sectionId) section = s;
        if (!section) continue;
        const auto sectionLoops = section->profileLoopEntityIds();
        if (position->first >= sectionLoops.size() || position->second >= sectionLoops[position->first].size())
            continue;
        const std::int64_t lineId = sectionLoops[position->first][position->second];
        if (!section->line(lineId)) continue;
        const SketchPlane to = section->plane.get();
        Vec2 k{dot(w, to.uAxis()), dot(w, to.vAxis())};
        const double length = std::hypot(k.x, k.y);
        if (length <= 1e-6) continue;
        EditableParameter companion = parameter;
        companion.value = 0;
        companion.applied = 0;
        companion.target.value = Target::SketchOffset{sectionId, static_cast<int>(lineId), {k.x / length, k.y / length}};
        companions.push_back(std::move(companion));
    }
    return companions;
}

std::optional<MKVec3> Document::edgeOutwardDirection(const std::string& edgeName) const {
    const MKShapeRef& solid = shape();
    if (!solid) return std::nullopt;
    MKVec3 sum;
    int added = 0;
    std::size_t start = 0;
    while (start <= edgeName.size()) {
        std::size_t end = edgeName.find('^', start);
        if (end == std::string::npos) end = edgeName.size();
        if (end > start) {
            if (auto n = outwardNormal(*solid, solid->faceIdForName(edgeName.substr(start, end - start)))) {
                sum = {sum.x + n->x, sum.y + n->y, sum.z + n->z};
                ++added;
            }
        }
        start = end + 1;
    }
    const double length = lengthOf(sum);
    if (added != 2 || length <= 1e-6) return std::nullopt;
    return scaled(sum, 1 / length);
}

std::vector<EditableParameter> Document::editableParameters() const {
    std::vector<EditableParameter> list;
    const MKShapeRef& solid = shape();
    if (!solid) return list;

    // A shell picked in the tree offers its thickness on its first face.
    if (const auto treeId = selection.treeParameterFeatureId.get()) {
        const auto& features = part_->features.get();
        auto shell = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == *treeId; });
        if (shell != features.end() && shell->kind == Feature::Kind::shell) {
            const std::string prefix = "F" + std::to_string(shell->id) + "|";
            const std::int64_t count = std::max<std::int64_t>(solid->faceCount(), 1);
            for (std::int64_t id = 1; id <= count; ++id) {
                auto name = solid->nameForFaceId(id);
                if (!name || !name->starts_with(prefix)) continue;
                auto centre = faceCentre(*solid, id);
                if (!centre) continue;
                EditableParameter p = ownValue(*shell, "Thickness",
                                               outwardNormal(*solid, id).value_or(MKVec3{0, 0, 1}), *centre);
                p.minimum = 0.1;
                list.push_back(std::move(p));
                break;
            }
            return list;
        }
    }

    const auto& faces = selection.selectedFaceNames.get();
    if (!faces.empty()) {
        for (const std::string& name : faces) {
            const std::int64_t faceId = solid->faceIdForName(name);
            std::optional<EditableParameter> p;
            if (faceId > 0) p = faceParameter(faceId, name);
            // A face that offers nothing leaves nothing to drag at all.
            if (!p) return {};
            std::vector<EditableParameter> offered{*p};
            for (EditableParameter& companion : loftCompanionParameters(*p)) offered.push_back(std::move(companion));
            for (EditableParameter& candidate : offered) {
                bool known = std::any_of(list.begin(), list.end(),
                                         [&](const EditableParameter& q) { return sameValue(q, candidate); });
                if (!known) list.push_back(std::move(candidate));
            }
        }
        return list;
    }

    const auto& edges = selection.selectedEdgeNames.get();
    if (edges.size() == 1) {
        const std::int64_t edgeId = solid->edgeIdForName(edges.front());
        MKVec3 middle;
        if (edgeId < 1 || !solid->centerOfEdgeId(edgeId, &middle.x, &middle.y, &middle.z)) return list;
        if (auto p = buildParameter(edges.front(), std::nullopt, edgeOutwardDirection(edges.front()), middle))
            list.push_back(std::move(*p));
    }
    return list;
}

}  // namespace morvo
