#pragma once
// One kernel step made from one feature, holding only values so it can cross
// from the main thread to the replay queue: packed loops, planes, sizes and
// names, never a reference to the document or a sketch.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/part/Feature.h"
#include "platform/json/Json.h"

namespace morvo {

// The step kinds and their parts, named through ReplayStep (ReplayStep::Extrude, …).
namespace replaystep {

// Where a step's sketch plane comes from: a plane fixed in space, or the
// named flat face the sketch was drawn on, found on the body at replay time.
struct PlaneSource {
    enum class Source { datum, face };
    Source source = Source::datum;
    MKPlane plane;         // datum
    std::string faceName;  // face

    static PlaneSource datum(const MKPlane& plane) { return {Source::datum, plane, {}}; }
    static PlaneSource face(std::string name) { return {Source::face, {}, std::move(name)}; }
    bool isFace() const { return source == Source::face; }
    bool operator==(const PlaneSource&) const = default;
};

struct LoftSection {
    int sketchId = 0;
    MKLoops loops;
    PlaneSource plane;
    bool operator==(const LoftSection&) const = default;
};

enum class ThroughAll { no, forward, both };

// Records of the machining workspace (drill holes, stock, tools) travel as
// their saved JSON, compared by value, so nothing is lost.
using CamRecord = Json;
using Point2 = std::array<double, 2>;
using Point3 = std::array<double, 3>;

struct DefineSketch {
    int sketchId = 0;
    PlaneSource plane;
    bool operator==(const DefineSketch&) const = default;
};
struct Extrude {
    int sketchId = 0;
    MKLoops loops;
    PlaneSource plane;
    double height = 0;
    bool symmetric = false;
    MKBooleanOp op = MKBooleanOp::none;
    ThroughAll through = ThroughAll::no;
    std::optional<std::string> upTo;
    bool upToNext = false;
    double endOffset = 0;
    double startOffset = 0;
    std::optional<std::string> startFace;
    std::optional<std::string> directionEdge;
    double secondDepth = 0;
    bool secondThrough = false;
    double draftAngle = 0;
    bool expectSeparate = false;
    bool operator==(const Extrude&) const = default;
};
struct Revolve {
    int sketchId = 0;
    MKLoops loops;
    PlaneSource plane;
    double angleDegrees = 360;
    bool axisIsVertical = false;
    MKBooleanOp op = MKBooleanOp::none;
    bool expectSeparate = false;
    bool operator==(const Revolve&) const = default;
};
struct Loft {
    int sketchAId = 0;
    MKLoops loopsA;
    PlaneSource planeA;
    int sketchBId = 0;
    MKLoops loopsB;
    PlaneSource planeB;
    MKBooleanOp op = MKBooleanOp::none;
    std::vector<LoftSection> extraSections;
    bool ruled = false;
    bool operator==(const Loft&) const = default;
};
struct Sweep {
    int profileSketchId = 0;
    MKLoops loops;
    int pathSketchId = 0;
    MKBytes pathSegs;
    PlaneSource pathPlane;
    MKBooleanOp op = MKBooleanOp::none;
    bool operator==(const Sweep&) const = default;
};
struct Hole {
    int sketchId = 0;
    MKBytes points;
    PlaneSource plane;
    double diameter = 0, depth = 0, cboreDiameter = 0, cboreDepth = 0, cskDiameter = 0, cskAngle = 0;
    bool teardrop = false;
    double bridgeLayer = 0;
    bool operator==(const Hole&) const = default;
};
struct Fillet {
    double radius = 0;
    std::vector<std::string> edgeNames;
    std::optional<double> radiusEnd;
    bool operator==(const Fillet&) const = default;
};
struct Draft {
    double angleDegrees = 0;
    std::vector<std::string> faceNames;
    double neutralZ = 0;
    bool operator==(const Draft&) const = default;
};
struct MoveFace {
    std::string faceName;
    double distance = 0;
    bool operator==(const MoveFace&) const = default;
};
struct MoveBody {
    double dx = 0, dy = 0, dz = 0;
    int axis = 2;
    double angleDegrees = 0;
    std::optional<std::string> bodyFaceName;
    bool operator==(const MoveBody&) const = default;
};
struct Chamfer {
    double distance = 0;
    std::vector<std::string> edgeNames;
    bool operator==(const Chamfer&) const = default;
};
struct CamContour {
    int featureId = 0;
    std::string faceName;
    int toolId = 0;
    double toolRadius = 0, depth = 0, stepdown = 0, feed = 0, plunge = 0;
    bool climb = false;
    double leadIn = 0, safe = 0, allowance = 0, finishFeed = 0;
    int tabCount = 0;
    double tabWidth = 0, tabHeight = 0, rampAngle = 0, chamfer = 0, tip = 1;
    std::string loops = "both";
    bool operator==(const CamContour&) const = default;
};
struct CamBore {
    int featureId = 0;
    std::vector<CamRecord> holes;
    int toolId = 0;
    double toolRadius = 0, stepover = 0, stepdown = 0, feed = 0, plunge = 0;
    bool operator==(const CamBore&) const = default;
};
struct CamSurface {
    int featureId = 0;
    bool finish = false;
    bool cross = false;
    std::optional<Point2> areaMin, areaMax;
    int toolId = 0;
    double toolRadius = 0;
    bool ball = false;
    double stepover = 0, stepdown = 0, allowance = 0, feed = 0, plunge = 0, safe = 0;
    Point3 stockMin{}, stockMax{};
    bool operator==(const CamSurface&) const = default;
};
struct CamFace {
    int featureId = 0;
    std::string faceName;
    int toolId = 0;
    double toolRadius = 0, stepover = 0, height = 0, stepdown = 0, feed = 0, plunge = 0, safe = 0;
    bool operator==(const CamFace&) const = default;
};
struct CamEngrave {
    int featureId = 0;
    int sketchId = 0;
    std::vector<MKBytes> runs;
    std::vector<bool> closed;
    PlaneSource plane;
    int toolId = 0;
    double depth = 0, stepdown = 0, feed = 0, plunge = 0, safe = 0;
    bool operator==(const CamEngrave&) const = default;
};
struct CamDrill {
    int featureId = 0;
    std::vector<CamRecord> holes;
    int toolId = 0;
    double feed = 0, plunge = 0;
    std::optional<double> peck;
    bool chipBreak = false;
    bool tap = false;
    double tapRPM = 0;
    bool operator==(const CamDrill&) const = default;
};
struct CamPocket {
    int featureId = 0;
    std::string faceName;
    int toolId = 0;
    double toolRadius = 0, stepover = 0, height = 0, stepdown = 0, feed = 0, plunge = 0, safe = 0, allowance = 0,
           finishFeed = 0, rampAngle = 0;
    bool rest = false;
    std::optional<CamRecord> stock;
    std::map<int, CamRecord> tools;
    bool adaptive = false;
    bool operator==(const CamPocket&) const = default;
};
struct Shell {
    double thickness = 0;
    std::vector<std::string> faceNames;
    bool operator==(const Shell&) const = default;
};
struct Dome {
    std::string faceName;
    double height = 0, radius = 0;
    bool operator==(const Dome&) const = default;
};
struct Thread {
    std::string faceName;
    double pitch = 0, clearance = 0;
    bool operator==(const Thread&) const = default;
};
struct Inlay {
    int sketchId = 0;
    MKLoops loops;
    PlaneSource plane;
    double depth = 0;
    bool operator==(const Inlay&) const = default;
};
struct Lattice {
    std::vector<std::string> faceNames;
    double pitch = 0, diameter = 0;
    LatticeStyle style = LatticeStyle::dimples;
    double margin = 0, depth = 0;
    bool operator==(const Lattice&) const = default;
};
struct MirrorBody {
    PlaneSource plane;
    bool join = false;
    bool operator==(const MirrorBody&) const = default;
};
struct SplitBody {
    PlaneSource plane;
    int keep = 0;
    bool operator==(const SplitBody&) const = default;
};
struct Rib {
    int sketchId = 0;
    MKBytes chain;
    PlaneSource plane;
    double thickness = 0;
    bool flip = false;
    bool operator==(const Rib&) const = default;
};
// The cross-section a section channel follows (its profile, size and grip),
// kept as the channel generator's saved record.
struct ChannelSection {
    Json record;
    bool operator==(const ChannelSection&) const = default;
};
struct Channel {
    int sketchId = 0;
    MKBytes path;
    bool closed = false;
    PlaneSource plane;
    double width = 0, depth = 0, cavityWidth = 0, lip = 0;
    std::optional<ChannelSection> section;
    double bendRadius = 0;
    bool operator==(const Channel&) const = default;
};
struct Imported {
    std::string brep;
    MKBooleanOp op = MKBooleanOp::none;
    bool operator==(const Imported&) const = default;
};

}  // namespace replaystep

struct ReplayStep {
    using PlaneSource = replaystep::PlaneSource;
    using LoftSection = replaystep::LoftSection;
    using ThroughAll = replaystep::ThroughAll;
    using DefineSketch = replaystep::DefineSketch;
    using Extrude = replaystep::Extrude;
    using Revolve = replaystep::Revolve;
    using Loft = replaystep::Loft;
    using Sweep = replaystep::Sweep;
    using Hole = replaystep::Hole;
    using Fillet = replaystep::Fillet;
    using Draft = replaystep::Draft;
    using MoveFace = replaystep::MoveFace;
    using MoveBody = replaystep::MoveBody;
    using Chamfer = replaystep::Chamfer;
    using CamContour = replaystep::CamContour;
    using CamBore = replaystep::CamBore;
    using CamSurface = replaystep::CamSurface;
    using CamFace = replaystep::CamFace;
    using CamEngrave = replaystep::CamEngrave;
    using CamDrill = replaystep::CamDrill;
    using CamPocket = replaystep::CamPocket;
    using Shell = replaystep::Shell;
    using Dome = replaystep::Dome;
    using Thread = replaystep::Thread;
    using Inlay = replaystep::Inlay;
    using Lattice = replaystep::Lattice;
    using MirrorBody = replaystep::MirrorBody;
    using SplitBody = replaystep::SplitBody;
    using Rib = replaystep::Rib;
    using ChannelSection = replaystep::ChannelSection;
    using Channel = replaystep::Channel;
    using Imported = replaystep::Imported;
    using CamRecord = replaystep::CamRecord;
    using Point2 = replaystep::Point2;
    using Point3 = replaystep::Point3;

    // The 28 cases in their fixed order; the variant index is the case number.
    using Kind = std::variant<DefineSketch, Extrude, Revolve, Loft, Sweep, Hole, Fillet, Draft, MoveFace, MoveBody,
                              Chamfer, CamContour, CamBore, CamSurface, CamFace, CamEngrave, CamDrill, CamPocket, Shell,
                              Dome, Thread, Inlay, Lattice, MirrorBody, SplitBody, Rib, Channel, Imported>;

    Kind kind;
    std::string tag;
    std::string label;
    std::string cacheKey;

    bool operator==(const ReplayStep&) const = default;
};

static_assert(std::variant_size_v<ReplayStep::Kind> == 28);

// The feature id a step tag names: "F" then decimal digits, read up to the
// first non-digit (F12i3 → 12); none for any other tag.
std::optional<int> featureIdFromTag(const std::string& tag);

}  // namespace morvo
