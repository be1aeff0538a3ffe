#pragma once
// Kernel-only declarations: the geometry behind MKShape, the naming routines
// every operation uses, and the shared error helpers. Never included outside
// kernel/.

#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <BRepAlgoAPI_BuilderAlgo.hxx>
#include <BRepBuilderAPI_MakeShape.hxx>
#include <NCollection_DataMap.hxx>
#include <Standard_Failure.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopTools_ShapeMapHasher.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include "kernel/MKShape.h"
#include "kernel/MKTypes.h"

namespace morvo {

// Face -> persistent name. Keys compare as the same face at the same
// location, whatever their orientation.
using MKFaceNames = NCollection_DataMap<TopoDS_Shape, std::string, TopTools_ShapeMapHasher>;

struct MKShape::Impl {
    TopoDS_Shape shape;
    MKFaceNames faceNames;

    // Built on the first edge query; safe for concurrent readers.
    const TopTools_IndexedMapOfShape& edgeMap() const;

private:
    mutable std::once_flag edgeOnce_;
    mutable TopTools_IndexedMapOfShape edgeMap_;
};

// ---- setup and errors

// Silences the kernel library's default messenger, once per process; called
// at the top of every operation so nothing reaches standard output.
void kernelInit();

// Stores an error when the caller asked for one.
inline void setError(KernelError* error, int code, std::string sentence) {
    if (error) *error = kernelError(code, std::move(sentence));
}

// The library's message of a failure, or "unknown" when it carries none.
std::string failureMessage(const Standard_Failure& failure);

// Stores code + format filled with the failure's message ("OCCT failure: %s").
void setFailure(KernelError* error, int code, std::string_view prefix, const Standard_Failure& failure);

// ---- frames

// Raises the kernel's zero-norm failure for a zero normal, u axis or N × U.
MKPlaneFrame frameFromPlane(const MKPlane& plane);

inline gp_Pnt toPnt(const MKVec3& p) { return gp_Pnt(p.x, p.y, p.z); }
inline gp_Vec toVec(const MKVec3& p) { return gp_Vec(p.x, p.y, p.z); }
inline gp_Dir toDir(const MKVec3& p) { return gp_Dir(p.x, p.y, p.z); }
inline MKVec3 toVec3(const gp_XYZ& p) { return MKVec3{p.X(), p.Y(), p.Z()}; }
inline gp_Pnt framePnt(const MKPlaneFrame& frame, double u, double v) { return toPnt(framePoint(frame, u, v)); }

// ---- shapes and names

// A new shape with an empty name map; the operation names it before returning.
std::shared_ptr<MKShape> wrapShape(const TopoDS_Shape& shape);

// The distinct sub-shapes of one type in the kernel's mapping order; a face's
// or edge's id is its 1-based index here.
TopTools_IndexedMapOfShape mapShapes(const TopoDS_Shape& shape, TopAbs_ShapeEnum type);

// Null, or a shape with no sub-shapes at all.
bool isEmptyShape(const TopoDS_Shape& shape);

// Runs a boolean (or splitter) with one argument and a list of tools, in the
// library's parallel mode.
void runWithTools(BRepAlgoAPI_BuilderAlgo& algo, const TopoDS_Shape& argument, const TopTools_ListOfShape& tools);

// The kernel shape behind a handle; a null handle reads as an empty shape.
const TopoDS_Shape& shapeOf(const MKShapeRef& shape);

// Binds a name, replacing any name the face had in that map.
void bindName(MKFaceNames& names, const TopoDS_Shape& face, std::string name);
const std::string* findName(const MKFaceNames& names, const TopoDS_Shape& face);

// Point order: x, then y, then z, each rounded to 1e-7 mm.
bool pointLess(const gp_Pnt& a, const gp_Pnt& b);

// The point at the middle of the edge's parameter range.
gp_Pnt edgeMidpoint(const TopoDS_Edge& edge);
// The face's area centroid.
gp_Pnt faceCentroid(const TopoDS_Face& face);

// Carries the source's face names into the result through the maker's history.
void carryFaceNames(BRepBuilderAPI_MakeShape& maker, const TopoDS_Shape& source, const MKFaceNames& sourceNames,
                    const TopoDS_Shape& result, MKFaceNames& resultNames);

// One face gets `name`; several get name~i in the point order of their centroids.
void nameFaceOrPieces(const TopoDS_Shape& shape, const std::string& name, MKFaceNames& names);

// Every unnamed face gets tag|?N, N counting those faces from 0 in id order.
void nameRemainingFaces(const TopoDS_Shape& shape, std::string_view tag, MKFaceNames& names);

// Names the result of a fillet (or chamfer) maker: carried names,
// tag|<marker>|<edge label> on the faces made from each given edge, then the
// leftovers. Chamfers use the marker "c".
std::shared_ptr<MKShape> nameFilletFaces(BRepBuilderAPI_MakeShape& maker, const MKShape& source,
                                         const std::vector<TopoDS_Edge>& edges, std::string_view tag,
                                         std::string_view marker = "f");

// The sorted names of an edge's two named neighbours joined by "^", or none.
std::optional<std::string> edgeBaseName(const TopTools_ListOfShape& adjacentFaces, const MKFaceNames& names);

// ---- cylinders

// A face on a cylinder: its cylinder (axis frame and radius), the face's span
// along the axis (`from` … `to`, measured from the cylinder's location along
// its direction, `length` their difference) and whether the face bounds a
// hole (its outward normal, at the middle of the face, points to the axis).
struct CylinderFacts {
    gp_Cylinder cylinder;
    double length;
    bool inside;
    double from;
    double to;
};

// None when the face does not lie on a cylinder.
std::optional<CylinderFacts> cylinderOfFace(const TopoDS_Face& face);

}  // namespace morvo
