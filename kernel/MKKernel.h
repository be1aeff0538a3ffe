#pragma once
// The stateless entry of every geometry operation. Each operation runs on the
// caller's thread, never changes its inputs and returns a new shape.
//
// Conventions: a failed operation returns an absent result (null, false or 0)
// and, when `error` is given, stores a KernelError there (domain
// "com.velkor.morvo.kernel", a code and a sentence for the user). Without an
// error slot it fails the same way and makes no error. Queries and measures
// of one shape never make errors and write no out-parameter when they fail.
// A null shape argument is read as a null kernel shape: measures and
// queries answer their neutral value, operations fail with their own
// kernel-failure sentence.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/MKShape.h"
#include "kernel/MKTypes.h"
#include "kernel/solver/MKSolveOutcome.h"
#include "kernel/exchange/MKProofResult.h"
#include "kernel/views/MKProjection.h"

namespace morvo {

class MKKernel {
public:
    MKKernel() = delete;

    // ---- extrusion

    // Sweeps the region bounded by `loops` along the plane normal by `height`
    // (signed); `symmetric` centres the solid on the plane. Faces are named
    // tag|s|L<i>S<j>, tag|start, tag|end (~n for several pieces) and tag|?N.
    static MKShapeRef extrudeLoops(const MKLoops& loops, const MKPlane& plane, double height, bool symmetric,
                                   std::string_view tag, KernelError* error = nullptr);
    // The same along a direction of any length; |height| is the length of the
    // sweep along it.
    static MKShapeRef extrudeLoops(const MKLoops& loops, const MKPlane& plane, double height, double alongX,
                                   double alongY, double alongZ, std::string_view tag, KernelError* error = nullptr);
    // The area one closed loop of a profile encloses, in mm² (arcs and
    // Béziers sampled); 0 for a loop whose sides lie on one another.
    static double enclosedAreaOf(const std::vector<MKProfileSeg>& loop);
    // A profile enclosing no more than this (mm²) has nothing to extrude,
    // and an extrusion of it is refused with this sentence.
    static constexpr double kNoArea = 1e-9;
    static constexpr const char* kNoAreaSentence =
        "The profile encloses no area, so there is nothing to extrude \u2014 give the shape some width";

    // ---- revolution

    // Revolves the region about an axis in the plane (plane coordinates;
    // direction of any length) by a signed angle in radians. Side faces are
    // named tag|r|L<i>S<j>; everything else tag|?N.
    static MKShapeRef revolveLoops(const MKLoops& loops, const MKPlane& plane, double axisOriginU, double axisOriginV,
                                   double axisDirU, double axisDirV, double angle, std::string_view tag,
                                   KernelError* error = nullptr);

    // ---- lofts and sweeps

    // One loop per section, each with a plane buffer holding one MKPlane.
    static MKShapeRef loftSections(const MKLoops& sections, const std::vector<MKBytes>& planeData, bool ruled,
                                   std::string_view tag, KernelError* error = nullptr);
    // A ruled loft from the first bottom loop to the first top loop.
    static MKShapeRef loftLoops(const MKLoops& bottomLoops, const MKPlane& bottomPlane, const MKLoops& topLoops,
                                const MKPlane& topPlane, std::string_view tag, KernelError* error = nullptr);
    // Sweeps the profile (in the frame at the path's start, square to it)
    // along the path (a loop buffer in the path plane).
    static MKShapeRef sweepLoops(const MKLoops& profile, const MKBytes& pathSegs, const MKPlane& pathPlane,
                                 std::string_view tag, KernelError* error = nullptr);

    // ---- booleans

    static MKShapeRef common(const MKShapeRef& first, const MKShapeRef& second, std::string_view tag,
                             KernelError* error = nullptr);
    // MKBooleanOp::none returns `tool` itself.
    static MKShapeRef combine(const MKShapeRef& body, const MKShapeRef& tool, MKBooleanOp op, std::string_view tag,
                              KernelError* error = nullptr);
    // A one-element array returns that element itself.
    static MKShapeRef fuseAll(const std::vector<MKShapeRef>& bodies, std::string_view tag,
                              KernelError* error = nullptr);
    // An empty tool array returns `shape` itself.
    static MKShapeRef cutAll(const std::vector<MKShapeRef>& tools, const MKShapeRef& shape, std::string_view tag,
                             KernelError* error = nullptr);

    // Pattern copies cut from or joined to the body in one boolean. `clear`
    // tells, copy by copy, whether a joined tool lands clear of the body and
    // makes a separate piece.
    struct CombinedCopies {
        MKShapeRef shape;
        std::vector<bool> clear;
    };
    // Empty when one boolean would not name every face as combining the copies
    // in turn does (tools that come near each other, a face split in pieces,
    // claimed by two inputs or left unnamed, a cut tool that leaves no face)
    // or when it fails: the caller then combines them in turn.
    static std::optional<CombinedCopies> combineCopies(const MKShapeRef& body, const std::vector<MKShapeRef>& tools,
                                                       MKBooleanOp op);

    // ---- features on a body

    // Drills equal holes from the plane against its normal at each point of a
    // point buffer; counterbore and countersink when their sizes exceed the hole's.
    static MKShapeRef cutHolesIn(const MKShapeRef& body, const MKPlane& plane, const MKBytes& points, double diameter,
                                 double depth, double cboreDiameter, double cboreDepth, double cskDiameter,
                                 double cskAngle, std::string_view tag, KernelError* error = nullptr);
    // The same holes for several groups of points in one cut; each group's new
    // faces are named by its own tag, as a cut of that group alone names them.
    static MKShapeRef cutHoleGroupsIn(const MKShapeRef& body, const MKPlane& plane, const std::vector<MKBytes>& groups,
                                      const std::vector<std::string>& tags, double diameter, double depth,
                                      double cboreDiameter, double cboreDepth, double cskDiameter, double cskAngle,
                                      KernelError* error = nullptr);
    // Hollows the body, opening the named faces; lostReferences counts names
    // without a face (set to 0 first).
    static MKShapeRef shellShape(const MKShapeRef& body, const std::vector<std::string>& removingFacesNamed,
                                 double thickness, std::string_view tag, std::int64_t* lostReferences = nullptr,
                                 KernelError* error = nullptr);
    static MKShapeRef draftShape(const MKShapeRef& shape, const std::vector<std::string>& facesNamed,
                                 double angleDegrees, double pullDirectionX, double pullDirectionY,
                                 double pullDirectionZ, double neutralPointX, double neutralPointY,
                                 double neutralPointZ, std::string_view tag, std::int64_t* lostReferences = nullptr,
                                 std::int64_t* skippedFaces = nullptr, KernelError* error = nullptr);
    // Neutral point (0, 0, neutralZ).
    static MKShapeRef draftShape(const MKShapeRef& shape, const std::vector<std::string>& facesNamed,
                                 double angleDegrees, double pullDirectionX, double pullDirectionY,
                                 double pullDirectionZ, double neutralZ, std::string_view tag,
                                 std::int64_t* lostReferences = nullptr, std::int64_t* skippedFaces = nullptr,
                                 KernelError* error = nullptr);
    // Moves a named face (and the faces that continue it smoothly) along its
    // outward normal by a signed distance.
    static MKShapeRef offsetShape(const MKShapeRef& shape, std::string_view faceNamed, double by, std::string_view tag,
                                  KernelError* error = nullptr);
    // Reflects the body across the plane; names of the copy end in "|m".
    static MKShapeRef mirrorShape(const MKShapeRef& shape, const MKPlane& plane, bool join, std::string_view tag,
                                  KernelError* error = nullptr);
    // keep > 0: the side the normal points to; < 0: the other side; 0: both pieces.
    static MKShapeRef splitShape(const MKShapeRef& shape, const MKPlane& plane, std::int64_t keep, std::string_view tag,
                                 KernelError* error = nullptr);

    // ---- whole-shape queries (never errors)

    // Distance along the ray to the nearest face hit beyond `minimum`, or −1.
    static double distanceToFirstHitIn(const MKShapeRef& shape, double originX, double originY, double originZ,
                                       double directionX, double directionY, double directionZ, double minimum);
    // The same for many rays of one direction against one shape; the faces
    // are prepared for intersection once, not once a ray.
    static std::vector<double> distancesToFirstHitIn(const MKShapeRef& shape, const std::vector<MKVec3>& origins,
                                                     MKVec3 direction, double minimum);
    // 0 for an empty shape.
    static double boundingDiagonalOf(const MKShapeRef& shape);
    // Between face faceA (else edge edgeA) and face faceB (else edge edgeB); −1
    // when either is missing.
    static double minimumDistanceIn(const MKShapeRef& shape, std::int64_t faceA, std::int64_t edgeA, std::int64_t faceB,
                                    std::int64_t edgeB);
    static double distanceBetween(const MKShapeRef& a, const MKShapeRef& b);
    // Each solid as its own shape, faces named "lump|?N".
    static std::vector<MKShapeRef> solidsOf(const MKShapeRef& shape);
    // One compound; inputs' names kept (earlier wins), the rest "compound|?N".
    static MKShapeRef compoundOf(const std::vector<MKShapeRef>& shapes);
    static std::int64_t solidCountOf(const MKShapeRef& shape);

    // ---- measures (never errors: false or 0 on any failure)

    static bool isValid(const MKShapeRef& shape);
    static double volumeOf(const MKShapeRef& shape);
    static double surfaceAreaOf(const MKShapeRef& shape);
    // Writes each given out-parameter; false (nothing written) for no volume.
    static bool centreOfMassOf(const MKShapeRef& shape, double* x, double* y, double* z);
    // moments: 3 doubles; axes: 9 doubles (three unit vectors). Either may be null.
    static bool principalInertiaOf(const MKShapeRef& shape, double* moments, double* axes);
    // The three above from one integration of the solid: the volume (0 when
    // there is none), then the centre and the principal moments and axes
    // (each false, and left alone, when it cannot be had).
    struct VolumeMeasures {
        double volume = 0;
        bool hasCentre = false;
        double centre[3] = {0, 0, 0};
        bool hasInertia = false;
        double moments[3] = {0, 0, 0};
        double axes[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    };
    static VolumeMeasures volumeMeasuresOf(const MKShapeRef& shape);
    // min and max: 3 doubles each, both required.
    static bool boundingBoxOf(const MKShapeRef& shape, double* min, double* max);
    static bool tightBoundingBoxOf(const MKShapeRef& shape, double* min, double* max);

    // ---- sketch solving (kernel/solver; needs no geometry library)

    // Solves packed MKSolvePoint … MKSolveConstraint buffers (a trailing partial
    // record is ignored; draggedPointId <= 0 for none). Never fails: unmet and
    // invalid constraints come back in the outcome.
    static MKSolveOutcome solveNativeWithPoints(const MKBytes& points, const MKBytes& lines, const MKBytes& arcs,
                                                const MKBytes& circles, const MKBytes& ellipses,
                                                const MKBytes& constraints, std::int32_t draggedPointId);
    // The name the sketch calls; forwards unchanged.
    static MKSolveOutcome solveSketchWithPoints(const MKBytes& points, const MKBytes& lines, const MKBytes& arcs,
                                                const MKBytes& circles, const MKBytes& ellipses,
                                                const MKBytes& constraints, std::int32_t draggedPointId);

    // ---- display meshes

    // Meshes a copy of the shape; the shape itself is left as it was.
    static MKTessellationRef tessellate(const MKShapeRef& shape, double deflection, double angle,
                                        KernelError* error = nullptr);
    // Angle 0.2 radians.
    static MKTessellationRef tessellate(const MKShapeRef& shape, double deflection, KernelError* error = nullptr);

    // ---- fillets and chamfers (built under the crash guard)

    // Rounds the named edges with a constant radius, or one running linearly to
    // radiusEnd (0 = constant). All at once, else edge by edge leaving out the
    // edges that will not round: skippedEdges counts them and rejectedEdgeIds
    // gives their ids in the result. Fillet faces are named tag|f|<edge name>.
    static MKShapeRef filletEdgesNamed(const std::vector<std::string>& edgeNames, const MKShapeRef& body, double radius,
                                       double radiusEnd, std::string_view tag, std::int64_t* lostReferences = nullptr,
                                       std::int64_t* skippedEdges = nullptr,
                                       std::vector<std::int64_t>* rejectedEdgeIds = nullptr,
                                       KernelError* error = nullptr);
    // Rounds every edge between two different faces.
    static MKShapeRef filletAllEdgesOf(const MKShapeRef& body, double radius, std::string_view tag,
                                       std::int64_t* skippedEdges = nullptr,
                                       std::vector<std::int64_t>* rejectedEdgeIds = nullptr,
                                       KernelError* error = nullptr);
    // The largest radius up to the limit at which the edges (all when no names)
    // still round into a valid body; a multiple of 0.01 below the limit, 0 when
    // none works.
    static double largestWorkingFilletRadiusFor(const std::vector<std::string>& edgeNames, const MKShapeRef& body,
                                                double limit);
    // Bevels the named edges by one distance on both faces.
    static MKShapeRef chamferEdgesNamed(const std::vector<std::string>& edgeNames, const MKShapeRef& body,
                                        double distance, std::string_view tag, std::int64_t* lostReferences = nullptr,
                                        std::int64_t* skippedEdges = nullptr, KernelError* error = nullptr);

    // ---- moving, placing and growing whole bodies

    // Turns about an axis (0 X, 1 Y, else Z) through the box centre, then
    // shifts; face names are kept.
    static MKShapeRef transformShape(const MKShapeRef& shape, double dx, double dy, double dz, std::int64_t axis,
                                     double angleDegrees, KernelError* error = nullptr);
    // The same to only the solid holding the named face (the whole shape when
    // the name is empty, names no face, or there is one solid).
    static MKShapeRef transformShape(const MKShapeRef& shape, std::string_view lumpHoldingFaceNamed, double dx,
                                     double dy, double dz, std::int64_t axis, double angleDegrees,
                                     KernelError* error = nullptr);
    // Places by a quaternion (any non-zero length) and an offset, sharing the
    // geometry; the placed shape has no face names.
    static MKShapeRef placeShape(const MKShapeRef& shape, double rotationW, double x, double y, double z,
                                 double translationX, double translationY, double translationZ,
                                 KernelError* error = nullptr);
    // Grows (or shrinks) a whole solid with rounded edges; faces offset|?N.
    static MKShapeRef offsetShape(const MKShapeRef& shape, double distance, KernelError* error = nullptr);

    // ---- loops in a plane

    // The loop grown (distance > 0) or shrunk, running as the input did;
    // absent when the buffer holds no record or nothing is left.
    static std::optional<MKBytes> offsetLoop(const MKBytes& loop, double distance, const MKPlane& plane);
    // The loops of every face of the shape lying in the plane.
    static MKLoops typedSectionLoopsOf(const MKShapeRef& shape, const MKPlane& plane);
    // Loops grouped into regions: the first loop less every later one, each
    // region an outer counter-clockwise loop followed by clockwise holes.
    static std::vector<MKLoops> regionOfLoops(const MKLoops& loops, const MKPlane& plane);

    // ---- machining bodies

    // The stock block between two corners; faces stock|?N.
    static MKShapeRef boxFromX(double x, double y, double z, double toX, double toY, double toZ,
                               KernelError* error = nullptr);
    // A flat-ended cylinder from start to end; faces tool|?N.
    static MKShapeRef sweptToolOfRadius(double radius, double fromX, double fromY, double fromZ, double toX, double toY,
                                        double toZ, KernelError* error = nullptr);
    // What a tool of the radius clears along an open run, down to the
    // thickness below the plane; faces band|?N.
    static MKShapeRef toolBandAlongRun(const MKBytes& run, const MKPlane& plane, double radius, double thickness,
                                       KernelError* error = nullptr);
    // The same around a closed loop; radius 0 gives the loop's own region.
    static MKShapeRef toolBandAlongLoop(const MKBytes& loop, const MKPlane& plane, double radius, double thickness,
                                        KernelError* error = nullptr);

    // ---- crash guard

    // True when a memory fault in a guarded kernel step is caught on this
    // machine (it runs one that writes through a null pointer).
    static bool crashGuardCatchesFault();

    // ---- exchange files (paths are UTF-8)

    // STEP of the shape as it is. The file is written beside the target and
    // moved over it only once complete, so a failed export leaves no torn file.
    static bool writeSTEP(const MKShapeRef& shape, const std::string& path, KernelError* error = nullptr);
    // Binary STL, meshed on a copy at an absolute linear deflection (mm).
    static bool writeSTL(const MKShapeRef& shape, const std::string& path, double deflection,
                         KernelError* error = nullptr);
    // The faces of what was read are named import|?N in face-id order.
    static MKShapeRef readSTEPFromPath(const std::string& path, KernelError* error = nullptr);
    // The kernel's BREP text (format version 3, with triangles, no normals).
    static std::optional<std::string> brepStringForShape(const MKShapeRef& shape, KernelError* error = nullptr);
    static MKShapeRef shapeFromBREPString(std::string_view text, KernelError* error = nullptr);

    // ---- self-test and version

    // The version of the kernel library this program links ("7.6.3").
    static std::string occtVersion();
    // A 40 × 30 × 20 box with every edge rounded (radius 3), faces proof|?N.
    static MKShapeRef proofShapeWithError(KernelError* error = nullptr);
    // Builds, meshes and writes the test part as "proof.step" in `directory`.
    static MKProofResultRef runProofToDirectory(const std::string& directory, KernelError* error = nullptr);

    // ---- drawing views (absent or empty when nothing is drawn or the library fails)

    static MKTypedProjectionRef typedProjectionOf(const MKShapeRef& shape, const MKPlane& view, double deflection);
    static MKProjectionRef projectShape(const MKShapeRef& shape, const MKPlane& view, double deflection);
    static std::vector<MKCircularEdge> circularEdgesOf(const MKShapeRef& shape, const MKPlane& view);

    // ---- section cuts

    // Keeps the part on the side the plane's normal points to; new faces are
    // section|?N.
    static MKShapeRef clipShape(const MKShapeRef& shape, const MKPlane& plane, KernelError* error = nullptr);
    // Loops (MKPoint2 buffers in plane coordinates) of the flat faces lying in
    // the plane, either way round; what was gathered before a failure.
    static std::vector<MKBytes> sectionLoopsOf(const MKShapeRef& shape, const MKPlane& plane);
    // Offset section: removes the material on the right of each leg of the
    // first `count` points of `path` (MKPoint2 in the frame's plane); every face
    // of the result is section|?N.
    static MKShapeRef clipShape(const MKShapeRef& shape, const MKBytes& path, std::int64_t count,
                                const MKPlane& planeFrame, KernelError* error = nullptr);

    // ---- terrain

    // A solid under a columns × rows grid of heights (row after row from the
    // north edge, each row west to east), centred on the origin; faces
    // tag|top, tag|base and tag|wall|w, e, s, n.
    static MKShapeRef terrainFromHeights(const MKBytes& heights, std::int64_t columns, std::int64_t rows,
                                         double spacing, std::string_view tag, KernelError* error = nullptr);

    // ---- printed parts

    // A spherical cap of `height` on the flat face named `faceName` (a dish
    // when negative), on a base circle of `radius` about the face's centroid
    // (0 or less: half the face's middle extent). New faces are tag|?N.
    static MKShapeRef domeOn(const MKShapeRef& body, std::string_view faceName, double height, double radius,
                             std::string_view tag, KernelError* error = nullptr);
    // One boolean cut of many pockets. centres: packed (x, y, z) doubles; rods
    // and cells: packed (x, y, z, dx, dy, dz, length) doubles.
    static MKShapeRef cutBallsIn(const MKShapeRef& body, const MKBytes& centres, double radius, std::string_view tag,
                                 KernelError* error = nullptr);
    static MKShapeRef cutRodsIn(const MKShapeRef& body, const MKBytes& rods, double radius, std::string_view tag,
                                KernelError* error = nullptr);
    // Hexagonal prisms `across` wide between the flats that face the flat
    // direction.
    static MKShapeRef cutHexagonsIn(const MKShapeRef& body, const MKBytes& cells, double across, double flatsX,
                                    double flatsY, double flatsZ, std::string_view tag, KernelError* error = nullptr);
    // A 60° screw thread cut into a round face: outside on a rod, inside on a
    // hole, over the face's length less half a groove and a hair at each end.
    // A clearance above 0 first shaves the rod or widens the hole by that much.
    static MKShapeRef threadShape(const MKShapeRef& body, std::string_view faceNamed, double pitch, double clearance,
                                  std::string_view tag, KernelError* error = nullptr);
    // A print-in-place hinge along X: two unjoined halves, odd `knuckles`
    // count, a pin fixed to the outer knuckles and `clearance` all round.
    static MKShapeRef hingeOfLength(double length, double leaf, double thickness, double knuckle, std::int64_t knuckles,
                                    double pin, double clearance, std::string_view tag, KernelError* error = nullptr);
    // A part sliced bottom up in layers: one record of seven doubles (z, area,
    // perimeter, unsupported, thin, thinX, thinY) per layer. The overhang is
    // in degrees from vertical; a thin-wall width of 0 or less skips that test.
    static std::optional<MKBytes> printProfileOf(const MKShapeRef& part, double layerHeight, double overhangAngle,
                                                 double thinWall, KernelError* error = nullptr);
    // The same without the thin-wall test: records of the first four fields.
    static std::optional<MKBytes> printProfileOf(const MKShapeRef& part, double layerHeight, double overhangAngle,
                                                 KernelError* error = nullptr);
    // A part as a beam along world axis 0 (X), 1 (Y) or 2 (Z): one record of
    // seven doubles (at, area, momentU, momentV, fibreV, fibreU, perimeter)
    // per station, at the middles of equal slices. A skin above 0 takes the
    // unfilled share (1 − infill) of the core inside it off area and moments.
    static std::optional<MKBytes> sectionPropertiesOf(const MKShapeRef& part, std::int64_t axis, std::int64_t stations,
                                                      double skin, double infill, KernelError* error = nullptr);
    // The outside corners of the footprint on the bed (the lowest z) whose
    // inside angle is at most maxAngle degrees: packed (x, y, angle) doubles.
    static MKBytes bedCornersOf(const MKShapeRef& shape, double maxAngle);
};

}  // namespace morvo
