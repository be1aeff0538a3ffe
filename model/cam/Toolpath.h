#pragma once
// The machine motion of one CAM operation: moves in millimetres with the side
// records the simulation, the checks, the overlay and the program writer need,
// and the queries they share. A toolpath is a plain value, never changed once
// a generator returns it.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"
#include "exchange/cut/CutProfile.h"
#include "model/cam/DrillHole.h"
#include "model/sketch/SketchEntities.h"

namespace morvo {

// Above this many levels (or rows, rings, pecks) an operation is not computed:
// stored settings can ask for any number, and the replay queue must not stall.
inline constexpr std::int64_t kMaxToolpathPasses = 10000;
// A backstop on the moves a generator would make, for settings whose levels
// and rows each stay under the cap but multiply out of reach.
inline constexpr std::int64_t kMaxToolpathMoves = 2000000;
inline const std::string kTooManyPassesSentence =
    "This operation has too many passes to compute — raise the stepdown or the stepover";

// One drilling cycle of a drill toolpath.
struct DrillCut {
    struct Cycle {
        enum class Kind : std::int32_t { peck, chipBreak, tap, drill };
        Kind kind = Kind::drill;
        double step = 0;  // the peck or chip-break step, or the thread pitch of a tap

        static Cycle peck(double step) { return {Kind::peck, step}; }
        static Cycle chipBreak(double step) { return {Kind::chipBreak, step}; }
        static Cycle tap(double pitch) { return {Kind::tap, pitch}; }
        static Cycle drill() { return {Kind::drill, 0}; }
        double pitch() const { return kind == Kind::tap ? step : 0; }

        bool operator==(const Cycle& other) const {
            return kind == other.kind && (kind == Kind::drill || step == other.step);
        }
    };

    MKVec3 centre;
    MKVec3 down{0, 0, -1};
    double diameter = 0;
    double depth = 0;
    double retract = 0;
    Cycle cycle;
    double feed = 0;
    bool operator==(const DrillCut&) const = default;
};

struct Toolpath {
    struct Move {
        enum class Kind : std::int32_t { rapid, feed, arcCW, arcCCW };
        Kind kind = Kind::rapid;
        MKVec3 to;
        std::optional<MKVec3> centre;  // arcs: a point of the axis at the arc's height
        std::optional<double> feed;    // absent on rapids
        bool lead = false;
        bool tab = false;
        bool ramp = false;
        std::optional<double> diameter;  // where the move cuts wider or narrower than the tool
        bool operator==(const Move&) const = default;

        bool isArc() const { return kind == Kind::arcCW || kind == Kind::arcCCW; }
    };

    enum class Role : std::int32_t { rapid, cut, lead, plunge, ramp };

    // A holding tab, in plane coordinates of the frame except its heights.
    struct Tab {
        Point2D centre;
        Point2D along;
        double length = 0;
        double width = 0;
        double height = 0;
        double bottom = 0;
        bool operator==(const Tab&) const = default;
    };

    struct Bore {
        MKVec3 centre;
        double radius = 0;
        MKVec3 top;
        MKVec3 bottom;
        bool operator==(const Bore&) const = default;
    };

    struct ChamferSweep {
        CutProfile top;
        CutProfile bottom;
        double depth = 0;
        bool operator==(const ChamferSweep&) const = default;
    };

    struct Envelope {
        MKPlane plane;
        ProfileLoop loop;
        double thickness = 0;
        bool operator==(const Envelope& other) const {
            return plane == other.plane && sameProfileLoop(loop, other.loop) && thickness == other.thickness;
        }
    };

    struct Region {
        MKPlane plane;
        std::vector<std::vector<ProfileLoop>> faces;
        double thickness = 0;
        std::int64_t throughMove = 0;
        bool operator==(const Region& other) const;
    };

    struct Segment {
        MKVec3 from;
        MKVec3 to;
        bool cutting = false;
        Role role = Role::rapid;
        bool operator==(const Segment&) const = default;
    };

    struct TimedSegment {
        MKVec3 from;
        MKVec3 to;
        Role role = Role::rapid;
        double minutes = 0;
    };

    // A piece of the motion done by a given time.
    struct Stroke {
        MKVec3 from;
        MKVec3 to;
        Role role = Role::rapid;
    };

    struct SimulationLevel {
        std::int64_t moves = 0;
        double minutes = 0;
        bool operator==(const SimulationLevel&) const = default;
    };

    struct BandLoop {
        MKPlane plane;
        ProfileLoop loop;
        double thickness = 0;
    };

    struct Band {
        MKPlane plane;
        ProfileLoop loop;
        double thickness = 0;
        bool closed = false;
    };

    struct StraightFeed {
        MKVec3 from;
        MKVec3 to;
        std::optional<double> diameter;
        bool operator==(const StraightFeed&) const = default;
    };

    std::vector<Move> moves;
    int toolId = 0;
    int operationId = 0;
    MKVec3 start;
    std::optional<MKPlane> frame;
    double materialTop = 0;
    std::vector<Tab> tabs;
    std::vector<Bore> bores;
    std::vector<double> engagement;
    std::vector<DrillCut> drillCuts;
    std::optional<ChamferSweep> chamfer;
    std::optional<double> toolDiameter;
    std::optional<double> spindleRPM;
    bool notSimulated = false;
    MKShapeRef sweptSolid;
    std::vector<Envelope> envelopes;
    std::vector<Region> regions;
    // Set on the empty toolpath of an operation whose settings ask for more
    // passes than are computed; the replay shows kTooManyPassesSentence.
    bool tooManyPasses = false;

    // The motion, tool, operation and start, and only how many envelopes and
    // regions there are: the side records follow from those.
    bool operator==(const Toolpath& other) const;

    // Straight segments with their roles; arcs split into steps of at most
    // maxStepDegrees.
    std::vector<Segment> segments(double maxStepDegrees) const;
    Role role(const Move& move, const MKVec3& from) const;
    // The axis an arc from `from` turns about (negated for clockwise arcs).
    MKVec3 arcAxis(const Move& arc, const MKVec3& from) const;
    double cuttingLength() const;
    double minutes(double rapidRate) const;
    std::vector<TimedSegment> timedSegments(double rapidRate) const;
    std::vector<Stroke> progress(double minutes, double rapidRate) const;
    std::vector<SimulationLevel> simulationLevels(double rapidRate) const;
    Toolpath prefix(std::int64_t count) const;
    std::vector<Band> bands() const;
    std::vector<BandLoop> bandLoops() const;
    std::vector<StraightFeed> straightFeeds() const;
};

// Arcs whose centre is not equally far from both ends become straight feeds
// without a centre; every generator passes its moves through this.
std::vector<Toolpath::Move> straightenBadArcs(const std::vector<Toolpath::Move>& moves, const MKVec3& start);

// The result of checking the simulated stock of a whole job.
struct CAMCheck {
    struct RapidCollision {
        int operationId = 0;
        MKVec3 from;
        MKVec3 to;
        bool operator==(const RapidCollision&) const = default;
    };

    double gouge = 0;      // mm³ of the part cut away
    double remaining = 0;  // mm³ of stock still to cut
    double free = 0;       // mm³ of loose pieces
    std::vector<RapidCollision> rapidCollisions;
    std::map<int, double> gougeByOperation;
    bool operator==(const CAMCheck&) const = default;

    // One line: gouge, rapids through stock, stock left and loose pieces.
    std::string summary() const;
};

}  // namespace morvo
