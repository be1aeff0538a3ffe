#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <unordered_map>

#include <BRepAdaptor_Curve.hxx>
#include <BRep_Builder.hxx>
#include <BRepBuilderAPI_Copy.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRep_Tool.hxx>
#include <GCPnts_TangentialDeflection.hxx>
#include <Geom_Surface.hxx>
#include <IMeshTools_Parameters.hxx>
#include <Poly_Triangulation.hxx>
#include <Standard_NullObject.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>

#include "kernel/MKInternal.h"
#include "kernel/MKKernel.h"

namespace morvo {

namespace {

struct MeshBuffers {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::uint32_t> indices;
};

void mesh(const TopoDS_Shape& shape, double deflection, double angle) {
    IMeshTools_Parameters parameters;
    parameters.Deflection = deflection;
    parameters.Angle = angle;
    // Faces are meshed on all cores; each face's triangulation is the same as in sequence.
    parameters.InParallel = Standard_True;
    BRepMesh_IncrementalMesh mesher(shape, parameters);
}

// Appends one face's nodes, surface normals and triangles.
void appendFace(const TopoDS_Face& face, const Handle(Poly_Triangulation) & triangulation,
                const TopLoc_Location& location, MeshBuffers& out) {
    const std::uint32_t base = static_cast<std::uint32_t>(out.positions.size() / 3);
    const gp_Trsf placement = location.Transformation();
    const bool reversed = face.Orientation() == TopAbs_REVERSED;

    TopLoc_Location surfaceLocation;
    Handle(Geom_Surface) surface;
    if (triangulation->HasUVNodes()) surface = BRep_Tool::Surface(face, surfaceLocation);
    const gp_Trsf surfacePlacement = surfaceLocation.Transformation();

    for (int i = 1; i <= triangulation->NbNodes(); ++i) {
        const gp_Pnt p = triangulation->Node(i).Transformed(placement);
        out.positions.insert(out.positions.end(), {float(p.X()), float(p.Y()), float(p.Z())});
        gp_Vec n(0, 0, 0);
        if (!surface.IsNull()) {
            const gp_Pnt2d uv = triangulation->UVNode(i);
            gp_Pnt point;
            gp_Vec du, dv;
            surface->D1(uv.X(), uv.Y(), point, du, dv);
            n = du.Crossed(dv);
            if (n.SquareMagnitude() <= 1e-14) {
                n = gp_Vec(0, 0, 0);
            } else {
                n.Normalize();
                n.Transform(surfacePlacement);
                if (reversed) n.Reverse();
            }
        }
        out.normals.insert(out.normals.end(), {float(n.X()), float(n.Y()), float(n.Z())});
    }

    for (int i = 1; i <= triangulation->NbTriangles(); ++i) {
        int a, b, c;
        triangulation->Triangle(i).Get(a, b, c);
        if (reversed) std::swap(b, c);
        out.indices.insert(out.indices.end(), {base + a - 1, base + b - 1, base + c - 1});
    }
}

// Vertices without a surface normal take the vector of the first triangle
// that uses them; then every normal that has a length is made unit.
void fillMissingNormals(MeshBuffers& out) {
    auto isZero = [&](std::uint32_t v) {
        return out.normals[3 * v] == 0.0f && out.normals[3 * v + 1] == 0.0f && out.normals[3 * v + 2] == 0.0f;
    };
    for (std::size_t t = 0; t + 2 < out.indices.size(); t += 3) {
        const std::uint32_t v[3] = {out.indices[t], out.indices[t + 1], out.indices[t + 2]};
        if (!isZero(v[0]) && !isZero(v[1]) && !isZero(v[2])) continue;
        const float* p1 = &out.positions[3 * v[0]];
        const float* p2 = &out.positions[3 * v[1]];
        const float* p3 = &out.positions[3 * v[2]];
        const float e1[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
        const float e2[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
        const float n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                            e1[0] * e2[1] - e1[1] * e2[0]};
        for (std::uint32_t vertex : v)
            if (isZero(vertex))
                for (int k = 0; k < 3; ++k) out.normals[3 * vertex + k] = n[k];
    }
    for (std::size_t i = 0; i + 2 < out.normals.size(); i += 3) {
        float* n = &out.normals[i];
        const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (length > 1e-12f)
            for (int k = 0; k < 3; ++k) n[k] /= length;
    }
}

// The triangles of faces meshed before, for the next meshes of bodies that
// share those faces: a rebuild leaves most faces of a body as they were, and
// unchanged faces keep their shape object. Entries hold their face alive, so
// a key is never reused by another face while it is kept.
class FaceMeshCache {
public:
    std::optional<MeshBuffers> find(const TopoDS_Face& face, double deflection, double angle) {
        std::lock_guard lock(mutex_);
        auto [first, last] = entries_.equal_range(face.TShape().get());
        for (auto it = first; it != last; ++it) {
            Entry& entry = it->second;
            if (matches(entry, face, deflection, angle)) {
                entry.lastUse = use_;
                return entry.mesh;
            }
        }
        return std::nullopt;
    }

    void store(const TopoDS_Face& face, double deflection, double angle, const MeshBuffers& mesh) {
        std::lock_guard lock(mutex_);
        auto [first, last] = entries_.equal_range(face.TShape().get());
        for (auto it = first; it != last; ++it)
            if (matches(it->second, face, deflection, angle)) return;
        bytes_ += sizeOf(mesh);
        entries_.emplace(face.TShape().get(),
                         Entry{face.TShape(), face.Orientation(), face.Location(), deflection, angle, mesh, use_});
    }

    // Starts one body's mesh; drops the least recently used faces once the
    // kept triangles pass the bound.
    void beginMesh() {
        std::lock_guard lock(mutex_);
        ++use_;
        if (bytes_ <= kBound) return;
        std::vector<std::uint64_t> uses;
        for (const auto& [key, entry] : entries_) uses.push_back(entry.lastUse);
        std::sort(uses.begin(), uses.end());
        const std::uint64_t keepFrom = uses[uses.size() / 2];
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.lastUse < keepFrom) {
                bytes_ -= sizeOf(it->second.mesh);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Entry {
        Handle(TopoDS_TShape) face;
        TopAbs_Orientation orientation;
        TopLoc_Location location;
        double deflection, angle;
        MeshBuffers mesh;
        std::uint64_t lastUse;
    };
    static constexpr std::size_t kBound = std::size_t{256} << 20;

    static bool matches(const Entry& entry, const TopoDS_Face& face, double deflection, double angle) {
        return entry.orientation == face.Orientation() && entry.location.IsEqual(face.Location()) &&
               entry.deflection == deflection && entry.angle == angle;
    }
    static std::size_t sizeOf(const MeshBuffers& mesh) {
        return (mesh.positions.size() + mesh.normals.size()) * sizeof(float) +
               mesh.indices.size() * sizeof(std::uint32_t);
    }

    std::mutex mutex_;
    std::unordered_multimap<const void*, Entry> entries_;
    std::size_t bytes_ = 0;
    std::uint64_t use_ = 0;
};

FaceMeshCache& faceMeshCache() {
    static FaceMeshCache cache;
    return cache;
}

// The faces' own triangles, meshed together on a copy so the caller's shape
// keeps its own triangulations and shared edges are meshed once. A face that
// yields none is left empty.
std::vector<std::optional<MeshBuffers>> meshFaces(const std::vector<TopoDS_Face>& sources, double deflection,
                                                  double angle) {
    std::vector<std::optional<MeshBuffers>> meshes(sources.size());
    if (sources.empty()) return meshes;
    TopoDS_Compound group;
    BRep_Builder builder;
    builder.MakeCompound(group);
    for (const TopoDS_Face& face : sources) builder.Add(group, face);
    BRepBuilderAPI_Copy copier(group, Standard_True, Standard_False);
    const bool copied = copier.IsDone();
    const TopoDS_Shape work = copied ? copier.Shape() : group;
    mesh(work, deflection, angle);

    bool remeshed = false;
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const TopoDS_Shape counterpart = copied ? copier.ModifiedShape(sources[i]) : TopoDS_Shape(sources[i]);
        if (counterpart.IsNull() || counterpart.ShapeType() != TopAbs_FACE) continue;
        TopoDS_Face face = TopoDS::Face(counterpart);
        TopLoc_Location location;
        Handle(Poly_Triangulation) triangulation = BRep_Tool::Triangulation(face, location);

        if (triangulation.IsNull() && !remeshed) {
            remeshed = true;
            mesh(work, deflection / 10, angle);
            triangulation = BRep_Tool::Triangulation(face, location);
        }
        if (triangulation.IsNull()) {
            // Mesh the face on its own, more coarsely in angle.
            BRepBuilderAPI_Copy faceCopy(face, Standard_True, Standard_False);
            const TopoDS_Face alone = TopoDS::Face(faceCopy.Shape());
            IMeshTools_Parameters parameters;
            parameters.Deflection = deflection;
            parameters.Angle = 0.5;
            parameters.Relative = Standard_False;
            parameters.InParallel = Standard_False;
            BRepMesh_IncrementalMesh mesher(alone, parameters);
            TopLoc_Location aloneLocation;
            Handle(Poly_Triangulation) aloneTriangulation = BRep_Tool::Triangulation(alone, aloneLocation);
            if (!aloneTriangulation.IsNull()) {
                face = alone;
                triangulation = aloneTriangulation;
                location = aloneLocation;
            }
        }
        if (triangulation.IsNull()) continue;
        MeshBuffers one;
        appendFace(face, triangulation, location, one);
        meshes[i] = std::move(one);
    }
    return meshes;
}

MKTessellationRef tessellateShape(const TopoDS_Shape& source, double deflection, double angle) {
    if (source.IsNull()) throw Standard_NullObject("no shape to mesh");
    auto result = std::make_shared<MKTessellation>();
    MeshBuffers out;
    FaceMeshCache& cache = faceMeshCache();
    cache.beginMesh();

    const TopTools_IndexedMapOfShape faces = mapShapes(source, TopAbs_FACE);
    std::vector<std::optional<MeshBuffers>> meshes(static_cast<std::size_t>(faces.Extent()));
    std::vector<TopoDS_Face> fresh;
    std::vector<std::size_t> freshAt;
    for (int id = 1; id <= faces.Extent(); ++id) {
        const TopoDS_Face& face = TopoDS::Face(faces(id));
        auto& slot = meshes[static_cast<std::size_t>(id - 1)];
        slot = cache.find(face, deflection, angle);
        if (slot) continue;
        fresh.push_back(face);
        freshAt.push_back(static_cast<std::size_t>(id - 1));
    }
    auto made = meshFaces(fresh, deflection, angle);
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        if (made[i]) cache.store(fresh[i], deflection, angle, *made[i]);
        meshes[freshAt[i]] = std::move(made[i]);
    }

    for (int id = 1; id <= faces.Extent(); ++id) {
        const auto& one = meshes[static_cast<std::size_t>(id - 1)];
        if (!one) {
            ++result->skippedFaces;
            continue;
        }
        const std::uint32_t base = static_cast<std::uint32_t>(out.positions.size() / 3);
        const std::int64_t start = static_cast<std::int64_t>(out.indices.size());
        out.positions.insert(out.positions.end(), one->positions.begin(), one->positions.end());
        out.normals.insert(out.normals.end(), one->normals.begin(), one->normals.end());
        for (std::uint32_t index : one->indices) out.indices.push_back(base + index);
        result->faces.push_back({id, start, static_cast<std::int64_t>(out.indices.size()) - start});
    }
    fillMissingNormals(out);

    const TopTools_IndexedMapOfShape edges = mapShapes(source, TopAbs_EDGE);
    for (int id = 1; id <= edges.Extent(); ++id) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(id));
        if (BRep_Tool::Degenerated(edge)) continue;
        BRepAdaptor_Curve curve(edge);
        GCPnts_TangentialDeflection sampler(curve, 0.2, deflection, 2, 1e-9, 1e-7);
        if (sampler.NbPoints() < 2) continue;
        std::vector<float> points;
        for (int i = 1; i <= sampler.NbPoints(); ++i) {
            const gp_Pnt p = sampler.Value(i);
            points.insert(points.end(), {float(p.X()), float(p.Y()), float(p.Z())});
        }
        result->edges.push_back({id, packRecords(points)});
    }

    result->positions = packRecords(out.positions);
    result->normals = packRecords(out.normals);
    result->indices = packRecords(out.indices);
    return result;
}

}  // namespace

MKTessellationRef MKKernel::tessellate(const MKShapeRef& shape, double deflection, double angle, KernelError* error) {
    kernelInit();
    try {
        return tessellateShape(shapeOf(shape), deflection, angle);
    } catch (const Standard_Failure& failure) {
        setFailure(error, 30, "OCCT failure: ", failure);
        return nullptr;
    }
}

MKTessellationRef MKKernel::tessellate(const MKShapeRef& shape, double deflection, KernelError* error) {
    return tessellate(shape, deflection, 0.2, error);
}

}  // namespace morvo
