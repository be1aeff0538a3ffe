// Feature operations on one body: revolution, holes, shell, draft and face move.

#include <algorithm>
#include <cmath>
#include <numbers>

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepAlgoAPI_Fuse.hxx>
#include <BRepGProp.hxx>
#include <BRepOffsetAPI_DraftAngle.hxx>
#include <BRepOffsetAPI_MakeThickSolid.hxx>
#include <BRepOffset_MakeOffset.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeRevol.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomLProp_SLProps.hxx>
#include <Geom_Surface.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_MapOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Ax2.hxx>
#include <gp_Pln.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"
#include "kernel/ProfileFaces.h"

namespace morvo {

namespace {

// The face a persistent name designates, or a null shape.
TopoDS_Face faceNamed(const MKShape& shape, std::string_view name) {
    const std::int64_t id = shape.faceIdForName(name);
    if (id == 0) return TopoDS_Face();
    return TopoDS::Face(mapShapes(shape.impl().shape, TopAbs_FACE)(static_cast<int>(id)));
}

// Carries the body's names through the maker, then names the leftovers.
MKShapeRef wrapCarried(BRepBuilderAPI_MakeShape& maker, const TopoDS_Shape& result, const MKShapeRef& body,
                       std::string_view tag) {
    std::shared_ptr<MKShape> shape = wrapShape(result);
    MKShape::Impl& out = shape->impl();
    if (body) carryFaceNames(maker, body->impl().shape, body->impl().faceNames, out.shape, out.faceNames);
    nameRemainingFaces(out.shape, tag, out.faceNames);
    return shape;
}

// Outward normal of a face at the point of its surface nearest to p.
std::optional<gp_Vec> faceNormalAt(const TopoDS_Face& face, const gp_Pnt& p) {
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull()) return std::nullopt;
    GeomAPI_ProjectPointOnSurf projection(p, surface);
    if (projection.NbPoints() == 0) return std::nullopt;
    double u, v;
    projection.LowerDistanceParameters(u, v);
    GeomLProp_SLProps props(surface, u, v, 1, 1e-7);
    if (!props.IsNormalDefined()) return std::nullopt;
    gp_Vec n(props.Normal());
    if (face.Orientation() == TopAbs_REVERSED) n.Reverse();
    return n;
}

// The draft builder of this library version reports a drafted face as
// generated rather than modified; its modifier still knows the new face.
class DraftHistory : public BRepBuilderAPI_MakeShape {
public:
    explicit DraftHistory(BRepOffsetAPI_DraftAngle& draft) : draft_(draft) {}
    const TopTools_ListOfShape& Modified(const TopoDS_Shape& shape) override {
        myGenerated = draft_.Modified(shape);
        if (myGenerated.IsEmpty() && shape.ShapeType() == TopAbs_FACE) {
            const TopoDS_Shape image = draft_.ModifiedShape(shape);
            if (!image.IsNull() && !image.IsSame(shape)) myGenerated.Append(image);
        }
        return myGenerated;
    }
    Standard_Boolean IsDeleted(const TopoDS_Shape& shape) override { return draft_.IsDeleted(shape); }

private:
    BRepOffsetAPI_DraftAngle& draft_;
};

}  // namespace

MKShapeRef MKKernel::revolveLoops(const MKLoops& loops, const MKPlane& plane, double axisOriginU, double axisOriginV,
                                  double axisDirU, double axisDirV, double angle, std::string_view tag,
                                  KernelError* error) {
    kernelInit();
    const double axisLength = std::hypot(axisDirU, axisDirV);
    if (axisLength < 1e-9) {
        setError(error, 17, "Revolve axis has no direction");
        return nullptr;
    }
    if (std::abs(angle) < 1e-6) {
        setError(error, 18, "Revolve angle must be non-zero");
        return nullptr;
    }
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        TopoDS_Shape region;
        std::vector<MKSegmentName> segmentNames;
        if (!buildProfileFaces(loops, frame, region, &segmentNames, error)) return nullptr;
        const auto named = matchSegmentNames(region, segmentNames, gp_Trsf());

        const gp_Vec direction = toVec(frame.u) * axisDirU + toVec(frame.v) * axisDirV;
        const gp_Ax1 axis(framePnt(frame, axisOriginU, axisOriginV), gp_Dir(direction / direction.Magnitude()));
        BRepPrimAPI_MakeRevol revol(region, axis, angle, Standard_False);
        revol.Build();
        if (!revol.IsDone()) {
            setError(error, 19, "Revolve failed — the profile may cross its axis");
            return nullptr;
        }
        std::shared_ptr<MKShape> result = wrapShape(revol.Shape());
        MKFaceNames& names = result->impl().faceNames;
        const TopTools_IndexedMapOfShape resultFaces = mapShapes(revol.Shape(), TopAbs_FACE);
        for (const auto& [edge, name] : named) {
            TopTools_ListOfShape generated = revol.Generated(edge);
            // A full turn of this library version reports no history for the
            // flat rings; the sweep itself still knows the face it made.
            if (generated.IsEmpty()) {
                const TopoDS_Shape face = const_cast<BRepSweep_Revol&>(revol.Revol()).Shape(edge);
                if (!face.IsNull() && resultFaces.Contains(face)) generated.Append(face);
            }
            for (const TopoDS_Shape& face : generated)
                if (face.ShapeType() == TopAbs_FACE) bindName(names, face, std::string(tag) + "|r|" + name);
        }
        nameRemainingFaces(result->impl().shape, tag, names);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 19, "Revolve failed: ", failure);
        return nullptr;
    }
}

namespace {

// One tool per centre: the bore, with its counterbore and countersink when
// their sizes exceed the hole's.
std::vector<TopoDS_Shape> holeTools(const MKPlaneFrame& frame, const std::vector<MKPoint2>& centres, double diameter,
                                    double depth, double cboreDiameter, double cboreDepth, double cskDiameter,
                                    double cskAngle) {
    const gp_Vec normal = toVec(frame.normal);
    const gp_Dir down = toDir(frame.normal).Reversed();
    const double t = cskAngle <= 0 ? 1.0 : std::tan(cskAngle * std::numbers::pi / 180 / 2);
    std::vector<TopoDS_Shape> tools;
    tools.reserve(centres.size());
    for (const MKPoint2& centre : centres) {
        // Every part starts 0.1 mm above the plane so no sliver of the face is left.
        const gp_Ax2 axis(framePnt(frame, centre.u, centre.v).Translated(normal * 0.1), down);
        TopoDS_Shape tool = BRepPrimAPI_MakeCylinder(axis, diameter / 2, depth + 0.1).Shape();
        if (cboreDepth > 0 && diameter < cboreDiameter)
            tool = BRepAlgoAPI_Fuse(tool, BRepPrimAPI_MakeCylinder(axis, cboreDiameter / 2, cboreDepth + 0.1).Shape())
                       .Shape();
        if (diameter < cskDiameter) {
            const double height =
                t <= 1e-9 ? (cskDiameter - diameter) / 2 + 0.1 : (cskDiameter - diameter) / 2 / t + 0.1;
            const TopoDS_Shape cone =
                BRepPrimAPI_MakeCone(axis, cskDiameter / 2 + 0.1 * t, diameter / 2, height).Shape();
            tool = BRepAlgoAPI_Fuse(tool, cone).Shape();
        }
        tools.push_back(tool);
    }
    return tools;
}

}  // namespace

MKShapeRef MKKernel::cutHolesIn(const MKShapeRef& body, const MKPlane& plane, const MKBytes& points, double diameter,
                                double depth, double cboreDiameter, double cboreDepth, double cskDiameter,
                                double cskAngle, std::string_view tag, KernelError* error) {
    return cutHoleGroupsIn(body, plane, {points}, {std::string(tag)}, diameter, depth, cboreDiameter, cboreDepth,
                           cskDiameter, cskAngle, error);
}

MKShapeRef MKKernel::cutHoleGroupsIn(const MKShapeRef& body, const MKPlane& plane, const std::vector<MKBytes>& groups,
                                     const std::vector<std::string>& tags, double diameter, double depth,
                                     double cboreDiameter, double cboreDepth, double cskDiameter, double cskAngle,
                                     KernelError* error) {
    kernelInit();
    std::vector<std::vector<MKPoint2>> centres;
    for (const MKBytes& points : groups) centres.push_back(unpackRecords<MKPoint2>(points));
    const bool noPositions =
        centres.empty() || std::any_of(centres.begin(), centres.end(), [](const auto& group) { return group.empty(); });
    if (depth <= 0 || diameter <= 0 || noPositions || tags.size() != groups.size()) {
        setError(error, 27, "No hole positions");
        return nullptr;
    }
    try {
        const MKPlaneFrame frame = frameFromPlane(plane);
        // One cut with every hole as a tool of its own: fusing the tools one
        // into the next first costs time growing with the square of the count.
        TopTools_ListOfShape tools;
        std::vector<std::vector<TopoDS_Shape>> toolsOfGroup;
        for (const auto& group : centres) {
            toolsOfGroup.push_back(
                holeTools(frame, group, diameter, depth, cboreDiameter, cboreDepth, cskDiameter, cskAngle));
            for (const TopoDS_Shape& tool : toolsOfGroup.back()) tools.Append(tool);
        }

        BRepAlgoAPI_Cut cut;
        runWithTools(cut, shapeOf(body), tools);
        if (!cut.IsDone() || cut.HasErrors()) {
            setError(error, 28, "The holes could not be cut");
            return nullptr;
        }
        if (groups.size() == 1) return wrapCarried(cut, cut.Shape(), body, tags.front());

        // Each group's new faces take its own tag, numbered in the order of
        // the result as a cut of that group alone numbers them.
        std::shared_ptr<MKShape> shape = wrapShape(cut.Shape());
        MKShape::Impl& out = shape->impl();
        if (body) carryFaceNames(cut, body->impl().shape, body->impl().faceNames, out.shape, out.faceNames);
        const TopTools_IndexedMapOfShape resultFaces = mapShapes(out.shape, TopAbs_FACE);
        for (std::size_t g = 0; g < groups.size(); ++g) {
            TopTools_MapOfShape made;
            for (const TopoDS_Shape& tool : toolsOfGroup[g]) {
                for (TopExp_Explorer face(tool, TopAbs_FACE); face.More(); face.Next()) {
                    const TopTools_ListOfShape& images = cut.Modified(face.Current());
                    if (!images.IsEmpty()) {
                        for (const TopoDS_Shape& image : images) made.Add(image);
                    } else if (!cut.IsDeleted(face.Current())) {
                        made.Add(face.Current());
                    }
                }
            }
            int n = 0;
            for (int i = 1; i <= resultFaces.Extent(); ++i) {
                if (!made.Contains(resultFaces(i)) || findName(out.faceNames, resultFaces(i))) continue;
                bindName(out.faceNames, resultFaces(i), tags[g] + "|?" + std::to_string(n++));
            }
        }
        nameRemainingFaces(out.shape, tags.back(), out.faceNames);
        return shape;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 29, "Hole failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::shellShape(const MKShapeRef& body, const std::vector<std::string>& removingFacesNamed,
                                double thickness, std::string_view tag, std::int64_t* lostReferences,
                                KernelError* error) {
    kernelInit();
    if (lostReferences) *lostReferences = 0;
    const double wall = std::abs(thickness);
    if (wall < 1e-6) {
        setError(error, 63, "Shell thickness must be non-zero");
        return nullptr;
    }
    try {
        TopTools_ListOfShape openings;
        std::int64_t lost = 0;
        for (const std::string& name : removingFacesNamed) {
            const TopoDS_Face face = body ? faceNamed(*body, name) : TopoDS_Face();
            if (face.IsNull())
                ++lost;
            else
                openings.Append(face);
        }
        if (lostReferences) *lostReferences = lost;
        if (openings.IsEmpty()) {
            setError(error, 64, "Select at least one face to open the shell at");
            return nullptr;
        }
        BRepOffsetAPI_MakeThickSolid maker;
        maker.MakeThickSolidByJoin(shapeOf(body), openings, -wall, 1e-3, BRepOffset_Skin, Standard_False,
                                   Standard_False, GeomAbs_Arc, Standard_False);
        maker.Build();
        // A wall that fills the whole solid can come back as no solid, or
        // as the solid unchanged: neither is a shell.
        const auto hollowed = [&] {
            GProp_GProps after;
            BRepGProp::VolumeProperties(maker.Shape(), after);
            return after.Mass() > 1e-9 && after.Mass() < MKKernel::volumeOf(body) - 1e-9;
        };
        if (!maker.IsDone() || !hollowed()) {
            setError(error, 65, "Shell failed — try a thinner wall or fewer open faces");
            return nullptr;
        }
        return wrapCarried(maker, maker.Shape(), body, tag);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 66, "Shell failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::draftShape(const MKShapeRef& shape, const std::vector<std::string>& facesNamed,
                                double angleDegrees, double pullDirectionX, double pullDirectionY,
                                double pullDirectionZ, double neutralPointX, double neutralPointY, double neutralPointZ,
                                std::string_view tag, std::int64_t* lostReferences, std::int64_t* skippedFaces,
                                KernelError* error) {
    kernelInit();
    if (facesNamed.empty()) {
        setError(error, 54, "Select the faces to draft");
        return nullptr;
    }
    if (std::abs(angleDegrees) < 0.01 || std::abs(angleDegrees) > 60) {
        setError(error, 55, "Draft angle must be between 0.01° and 60°");
        return nullptr;
    }
    try {
        const gp_Dir pull(pullDirectionX, pullDirectionY, pullDirectionZ);
        const gp_Pln neutral(gp_Pnt(neutralPointX, neutralPointY, neutralPointZ), pull);
        const double angle = angleDegrees * std::numbers::pi / 180;
        // This library version cannot take a refused face back out of the
        // builder (removing it raises, and every later addition is refused), so
        // a refusal starts a fresh builder with the faces accepted so far.
        auto draft = std::make_unique<BRepOffsetAPI_DraftAngle>(shapeOf(shape));
        std::vector<TopoDS_Face> accepted;
        std::int64_t lost = 0, skipped = 0;
        for (const std::string& name : facesNamed) {
            const TopoDS_Face face = shape ? faceNamed(*shape, name) : TopoDS_Face();
            if (face.IsNull()) {
                ++lost;
                continue;
            }
            draft->Add(face, pull, angle, neutral, Standard_True);
            if (draft->AddDone()) {
                accepted.push_back(face);
                continue;
            }
            ++skipped;
            const TopoDS_Shape problem = draft->ProblematicShape();
            if (!problem.IsNull() && problem.ShapeType() == TopAbs_FACE)
                std::erase_if(accepted, [&](const TopoDS_Face& f) { return f.IsSame(problem); });
            draft = std::make_unique<BRepOffsetAPI_DraftAngle>(shapeOf(shape));
            for (const TopoDS_Face& f : accepted) draft->Add(f, pull, angle, neutral, Standard_True);
        }
        if (lostReferences) *lostReferences = lost;
        if (skippedFaces) *skippedFaces = skipped;
        if (accepted.empty()) {
            setError(error, 56, "No face could take that draft");
            return nullptr;
        }
        draft->Build();
        if (!draft->IsDone() || isEmptyShape(draft->Shape())) {
            setError(error, 57, "Draft failed — try a smaller angle");
            return nullptr;
        }
        DraftHistory history(*draft);
        return wrapCarried(history, draft->Shape(), shape, tag);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 57, "Draft failed: ", failure);
        return nullptr;
    }
}

MKShapeRef MKKernel::draftShape(const MKShapeRef& shape, const std::vector<std::string>& facesNamed,
                                double angleDegrees, double pullDirectionX, double pullDirectionY,
                                double pullDirectionZ, double neutralZ, std::string_view tag,
                                std::int64_t* lostReferences, std::int64_t* skippedFaces, KernelError* error) {
    return draftShape(shape, facesNamed, angleDegrees, pullDirectionX, pullDirectionY, pullDirectionZ, 0, 0, neutralZ,
                      tag, lostReferences, skippedFaces, error);
}

MKShapeRef MKKernel::offsetShape(const MKShapeRef& shape, std::string_view faceNamed_, double by, std::string_view tag,
                                 KernelError* error) {
    kernelInit();
    if (std::abs(by) < 1e-6) {
        setError(error, 58, "The face has to move by something");
        return nullptr;
    }
    const TopoDS_Face start = shape ? faceNamed(*shape, faceNamed_) : TopoDS_Face();
    if (start.IsNull()) {
        setError(error, 59, "The face to move, " + std::string(faceNamed_) + ", is no longer on the model");
        return nullptr;
    }
    try {
        const TopoDS_Shape& source = shape->impl().shape;
        TopTools_IndexedDataMapOfShapeListOfShape edgeFaces;
        TopExp::MapShapesAndAncestors(source, TopAbs_EDGE, TopAbs_FACE, edgeFaces);

        // The named face and every face that continues it smoothly.
        TopTools_IndexedMapOfShape moving;
        moving.Add(start);
        for (int i = 1; i <= moving.Extent(); ++i) {
            const TopoDS_Face face = TopoDS::Face(moving(i));
            for (TopExp_Explorer it(face, TopAbs_EDGE); it.More(); it.Next()) {
                const TopoDS_Edge& edge = TopoDS::Edge(it.Current());
                const int index = edgeFaces.FindIndex(edge);
                if (BRep_Tool::Degenerated(edge) || !index) continue;
                const gp_Pnt p = edgeMidpoint(edge);
                const std::optional<gp_Vec> na = faceNormalAt(face, p);
                if (!na) continue;
                for (const TopoDS_Shape& other : edgeFaces(index)) {
                    if (other.IsSame(face) || moving.Contains(other)) continue;
                    const std::optional<gp_Vec> nb = faceNormalAt(TopoDS::Face(other), p);
                    if (nb && na->Dot(*nb) > 0.995) moving.Add(other);
                }
            }
        }

        BRepOffset_MakeOffset offset;
        offset.Initialize(source, 0, 1e-4, BRepOffset_Skin, Standard_False, Standard_False, GeomAbs_Intersection,
                          Standard_False, Standard_False);
        for (int i = 1; i <= moving.Extent(); ++i) offset.SetOffsetOnFace(TopoDS::Face(moving(i)), by);
        offset.MakeOffsetShape();
        if (!offset.IsDone() || isEmptyShape(offset.Shape())) {
            setError(error, 60, "That face could not be moved that far — its neighbours cannot follow");
            return nullptr;
        }

        std::shared_ptr<MKShape> result = wrapShape(offset.Shape());
        MKShape::Impl& out = result->impl();
        const TopTools_IndexedMapOfShape resultFaces = mapShapes(out.shape, TopAbs_FACE);
        for (TopExp_Explorer it(source, TopAbs_FACE); it.More(); it.Next()) {
            const std::string* name = findName(shape->impl().faceNames, it.Current());
            if (!name) continue;
            TopTools_ListOfShape images = offset.Generated(it.Current());
            if (images.IsEmpty()) images = offset.Modified(it.Current());
            bool placed = false;
            for (const TopoDS_Shape& image : images)
                if (resultFaces.Contains(image)) {
                    bindName(out.faceNames, image, *name);
                    placed = true;
                }
            if (!placed && resultFaces.Contains(it.Current())) bindName(out.faceNames, it.Current(), *name);
        }
        nameRemainingFaces(out.shape, tag, out.faceNames);
        return result;
    } catch (const Standard_Failure& failure) {
        setFailure(error, 60, "Moving the face failed: ", failure);
        return nullptr;
    }
}

}  // namespace morvo
