#include <algorithm>
#include <cmath>

#include <BRepAdaptor_Curve.hxx>
#include <BRepGProp.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include "kernel/MKInternal.h"

namespace morvo {

namespace {

// Faces sorted by the point order of their centroids (stable).
std::vector<TopoDS_Shape> sortedByCentroid(std::vector<TopoDS_Shape> faces) {
    std::vector<std::pair<gp_Pnt, std::size_t>> order;
    for (std::size_t i = 0; i < faces.size(); ++i) order.emplace_back(faceCentroid(TopoDS::Face(faces[i])), i);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return pointLess(a.first, b.first); });
    std::vector<TopoDS_Shape> sorted;
    for (const auto& entry : order) sorted.push_back(faces[entry.second]);
    return sorted;
}

}  // namespace

TopTools_IndexedMapOfShape mapShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type) {
    TopTools_IndexedMapOfShape map;
    TopExp::MapShapes(shape, type, map);
    return map;
}

std::shared_ptr<MKShape> wrapShape(const TopoDS_Shape& shape) {
    kernelInit();
    auto impl = std::make_unique<MKShape::Impl>();
    impl->shape = shape;
    return std::make_shared<MKShape>(std::move(impl));
}

const TopoDS_Shape& shapeOf(const MKShapeRef& shape) {
    static const TopoDS_Shape empty;
    return shape ? shape->impl().shape : empty;
}

void bindName(MKFaceNames& names, const TopoDS_Shape& face, std::string name) {
    if (names.IsBound(face))
        names.ChangeFind(face) = std::move(name);
    else
        names.Bind(face, std::move(name));
}

const std::string* findName(const MKFaceNames& names, const TopoDS_Shape& face) { return names.Seek(face); }

bool pointLess(const gp_Pnt& a, const gp_Pnt& b) {
    // llround rounds halves away from zero, as the order requires.
    const long long ax = std::llround(a.X() * 1e7), bx = std::llround(b.X() * 1e7);
    if (ax != bx) return ax < bx;
    const long long ay = std::llround(a.Y() * 1e7), by = std::llround(b.Y() * 1e7);
    if (ay != by) return ay < by;
    return std::llround(a.Z() * 1e7) < std::llround(b.Z() * 1e7);
}

gp_Pnt edgeMidpoint(const TopoDS_Edge& edge) {
    BRepAdaptor_Curve curve(edge);
    return curve.Value(0.5 * (curve.FirstParameter() + curve.LastParameter()));
}

gp_Pnt faceCentroid(const TopoDS_Face& face) {
    GProp_GProps props;
    BRepGProp::SurfaceProperties(face, props, Standard_False, Standard_False);
    return props.CentreOfMass();
}

void carryFaceNames(BRepBuilderAPI_MakeShape& maker, const TopoDS_Shape& source, const MKFaceNames& sourceNames,
                    const TopoDS_Shape& result, MKFaceNames& resultNames) {
    const TopTools_IndexedMapOfShape resultFaces = mapShapes(result, TopAbs_FACE);
    for (TopExp_Explorer it(source, TopAbs_FACE); it.More(); it.Next()) {
        const TopoDS_Shape& face = it.Current();
        const std::string* name = findName(sourceNames, face);
        if (!name) continue;
        std::vector<TopoDS_Shape> modified;
        for (const TopoDS_Shape& m : maker.Modified(face))
            if (m.ShapeType() == TopAbs_FACE && resultFaces.Contains(m)) modified.push_back(m);
        if (modified.size() == 1) {
            bindName(resultNames, modified[0], *name);
        } else if (modified.size() > 1) {
            const std::vector<TopoDS_Shape> sorted = sortedByCentroid(modified);
            for (std::size_t i = 0; i < sorted.size(); ++i)
                bindName(resultNames, sorted[i], *name + "~" + std::to_string(i));
        } else if (!maker.IsDeleted(face) && resultFaces.Contains(face)) {
            bindName(resultNames, face, *name);
        }
    }
}

void nameFaceOrPieces(const TopoDS_Shape& shape, const std::string& name, MKFaceNames& names) {
    if (shape.IsNull()) return;
    if (shape.ShapeType() == TopAbs_FACE) {
        bindName(names, shape, name);
        return;
    }
    std::vector<TopoDS_Shape> faces;
    for (TopExp_Explorer it(shape, TopAbs_FACE); it.More(); it.Next()) faces.push_back(it.Current());
    const std::vector<TopoDS_Shape> sorted = sortedByCentroid(faces);
    for (std::size_t i = 0; i < sorted.size(); ++i) bindName(names, sorted[i], name + "~" + std::to_string(i));
}

void nameRemainingFaces(const TopoDS_Shape& shape, std::string_view tag, MKFaceNames& names) {
    const TopTools_IndexedMapOfShape faces = mapShapes(shape, TopAbs_FACE);
    int n = 0;
    for (int i = 1; i <= faces.Extent(); ++i) {
        if (findName(names, faces(i))) continue;
        bindName(names, faces(i), std::string(tag) + "|?" + std::to_string(n++));
    }
}

std::optional<std::string> edgeBaseName(const TopTools_ListOfShape& adjacentFaces, const MKFaceNames& names) {
    std::vector<std::string> found;
    for (const TopoDS_Shape& face : adjacentFaces)
        if (const std::string* name = findName(names, face)) found.push_back(*name);
    if (found.size() != 2) return std::nullopt;
    std::sort(found.begin(), found.end());
    return found[0] + "^" + found[1];
}

std::shared_ptr<MKShape> nameFilletFaces(BRepBuilderAPI_MakeShape& maker, const MKShape& source,
                                         const std::vector<TopoDS_Edge>& edges, std::string_view tag,
                                         std::string_view marker) {
    std::shared_ptr<MKShape> result = wrapShape(maker.Shape());
    MKShape::Impl& out = result->impl();
    const MKShape::Impl& in = source.impl();
    carryFaceNames(maker, in.shape, in.faceNames, out.shape, out.faceNames);

    TopTools_IndexedDataMapOfShapeListOfShape ancestors;
    TopExp::MapShapesAndAncestors(in.shape, TopAbs_EDGE, TopAbs_FACE, ancestors);
    int unnamed = 0;
    for (const TopoDS_Edge& edge : edges) {
        const int index = ancestors.FindIndex(edge);
        std::optional<std::string> label;
        if (index) label = edgeBaseName(ancestors(index), in.faceNames);
        if (!label) label = "e" + std::to_string(unnamed++);
        for (const TopoDS_Shape& face : maker.Generated(edge))
            if (face.ShapeType() == TopAbs_FACE && !findName(out.faceNames, face))
                bindName(out.faceNames, face, std::string(tag) + "|" + std::string(marker) + "|" + *label);
    }
    nameRemainingFaces(out.shape, tag, out.faceNames);
    return result;
}

}  // namespace morvo
