#include "kernel/MKShape.h"

#include <algorithm>
#include <map>

#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "kernel/MKInternal.h"

namespace morvo {

namespace {

// Ids of the faces named exactly `name`.
std::vector<std::int64_t> facesNamed(const TopTools_IndexedMapOfShape& faces, const MKFaceNames& names,
                                     std::string_view name) {
    std::vector<std::int64_t> ids;
    for (int i = 1; i <= faces.Extent(); ++i) {
        const std::string* n = findName(names, faces(i));
        if (n && *n == name) ids.push_back(i);
    }
    return ids;
}

// Names of every edge in edge-map order, "" for edges without one.
std::vector<std::string> edgeNames(const MKShape::Impl& impl) {
    const TopTools_IndexedMapOfShape& edges = impl.edgeMap();
    TopTools_IndexedDataMapOfShapeListOfShape ancestors;
    TopExp::MapShapesAndAncestors(impl.shape, TopAbs_EDGE, TopAbs_FACE, ancestors);
    const TopTools_ListOfShape none;

    std::vector<std::optional<std::string>> base(edges.Extent());
    std::map<std::string, std::vector<int>> groups;
    for (int i = 1; i <= edges.Extent(); ++i) {
        const int index = ancestors.FindIndex(edges(i));
        base[i - 1] = edgeBaseName(index ? ancestors(index) : none, impl.faceNames);
        if (base[i - 1]) groups[*base[i - 1]].push_back(i);
    }

    std::vector<std::string> names(edges.Extent());
    for (auto& [name, ids] : groups) {
        if (ids.size() == 1) {
            names[ids[0] - 1] = name;
            continue;
        }
        std::vector<std::pair<gp_Pnt, int>> order;
        for (int id : ids) order.emplace_back(edgeMidpoint(TopoDS::Edge(edges(id))), id);
        std::stable_sort(order.begin(), order.end(),
                         [](const auto& a, const auto& b) { return pointLess(a.first, b.first); });
        for (std::size_t k = 0; k < order.size(); ++k) names[order[k].second - 1] = name + "~" + std::to_string(k);
    }
    return names;
}

}  // namespace

const TopTools_IndexedMapOfShape& MKShape::Impl::edgeMap() const {
    std::call_once(edgeOnce_, [this] { TopExp::MapShapes(shape, TopAbs_EDGE, edgeMap_); });
    return edgeMap_;
}

MKShape::MKShape(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MKShape::~MKShape() = default;

std::int64_t MKShape::faceCount() const {
    std::int64_t count = 0;
    for (TopExp_Explorer it(impl_->shape, TopAbs_FACE); it.More(); it.Next()) ++count;
    return count;
}

std::int64_t MKShape::edgeCount() const { return impl_->edgeMap().Extent(); }

std::optional<std::string> MKShape::nameForFaceId(std::int64_t faceId) const {
    const TopTools_IndexedMapOfShape faces = mapShapes(impl_->shape, TopAbs_FACE);
    if (faceId < 1 || faceId > faces.Extent()) return std::nullopt;
    const std::string* name = findName(impl_->faceNames, faces(static_cast<int>(faceId)));
    if (!name) return std::nullopt;
    return *name;
}

std::vector<std::string> MKShape::faceNamesById() const {
    const TopTools_IndexedMapOfShape faces = mapShapes(impl_->shape, TopAbs_FACE);
    std::vector<std::string> names(faces.Extent());
    for (int i = 1; i <= faces.Extent(); ++i)
        if (const std::string* name = findName(impl_->faceNames, faces(i))) names[i - 1] = *name;
    return names;
}

std::int64_t MKShape::faceIdForName(std::string_view name) const {
    const TopTools_IndexedMapOfShape faces = mapShapes(impl_->shape, TopAbs_FACE);
    const MKFaceNames& names = impl_->faceNames;

    std::vector<std::int64_t> exact = facesNamed(faces, names, name);
    if (exact.size() == 1) return exact[0];
    if (exact.size() > 1) return 0;

    // A face a later operation split: its first piece answers for the whole.
    std::vector<std::int64_t> first = facesNamed(faces, names, std::string(name) + "~0");
    if (!first.empty()) return first[0];

    // A piece of a face that is no longer split: strip ~digits suffixes.
    std::string_view s = name;
    while (true) {
        const std::size_t tilde = s.rfind('~');
        if (tilde == std::string_view::npos || tilde + 1 == s.size()) return 0;
        const std::string_view digits = s.substr(tilde + 1);
        if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
        s = s.substr(0, tilde);
        std::vector<std::int64_t> found = facesNamed(faces, names, s);
        if (found.size() == 1) return found[0];
        if (found.size() > 1) return 0;
    }
}

std::optional<std::string> MKShape::nameForEdgeId(std::int64_t edgeId) const {
    if (edgeId < 1 || edgeId > edgeCount()) return std::nullopt;
    std::string name = edgeNames(*impl_)[edgeId - 1];
    if (name.empty()) return std::nullopt;
    return name;
}

std::vector<std::string> MKShape::edgeNamesById() const { return edgeNames(*impl_); }

std::int64_t MKShape::edgeIdForName(std::string_view name) const {
    if (name.empty()) return 0;  // unnamed edges have no name to match
    const std::vector<std::string> names = edgeNames(*impl_);
    std::int64_t found = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] != name) continue;
        if (found) return 0;
        found = static_cast<std::int64_t>(i) + 1;
    }
    return found;
}

}  // namespace morvo
