#pragma once
// The state of interactive sketch editing, one per document: the sketch under
// edit, the active tool and its unfinished click chain, the selection, the
// snapping switches and the snap of the cursor, hover and drag state, the
// live mirror and repeat modes, and the two hooks through which the document
// records undo steps. Views subscribe to each property on its own.
//
// The controller never records undo by itself: it calls willMutate before an
// operation that may change the sketch, and didRejectMutation when that
// operation changed nothing. Main thread only.
#include "model/sketch/SketchEntities.h"
#include "model/sketch/SketchLiveInput.h"
#include "model/sketch/SketchTool.h"
#include "platform/geometry/Vec2.h"
#include "platform/observe/ObservedProperty.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace morvo {

class Sketch;
class UserDefaults;

// Where the pointer snapped and why, with the entities or reference points
// behind it. Fields a kind does not use are empty.
struct SketchSnap {
    enum class Kind {
        free,
        grid,
        existingPoint,
        horizontal,
        vertical,
        midpoint,
        center,
        alignHorizontal,
        alignVertical,
        alignIntersection,
        lineExtension,
        polar,
        quadrant,
        tangent,
        perpendicular,
        equalRadius,
        intersection,
        centred
    };
    // The short name shown beside the cursor; empty for `free`.
    static std::string_view label(Kind kind);

    Point2D position;
    Kind kind = Kind::free;
    std::optional<std::int64_t> pointId;
    std::optional<Point2D> alignedWith;
    std::optional<Point2D> alignedWithSecond;
    std::optional<double> polarAngle;  // degrees
    std::optional<std::int64_t> tangentTo;
    std::optional<std::int64_t> onLine;
    std::optional<std::int64_t> onCircle;
    std::optional<std::int64_t> perpendicularTo;
    std::optional<std::int64_t> matchesCircle;

    bool operator==(const SketchSnap&) const = default;
};

// The object snaps as bits of one integer, the form the settings keep. Bits
// beyond the eleven known ones are kept as they are.
struct SketchObjectSnaps {
    std::int64_t rawValue = 0;

    constexpr SketchObjectSnaps() = default;
    constexpr explicit SketchObjectSnaps(std::int64_t raw) : rawValue(raw) {}

    static const SketchObjectSnaps endpoints;       // existing points
    static const SketchObjectSnaps midpoint;        // line midpoints
    static const SketchObjectSnaps centre;          // circle and arc centres
    static const SketchObjectSnaps quadrant;        // circle and arc quadrants
    static const SketchObjectSnaps intersection;    // crossings, and the line tool's rubber band
    static const SketchObjectSnaps tangent;         // from the last pending point
    static const SketchObjectSnaps perpendicular;   // from the last pending point
    static const SketchObjectSnaps extension;       // lines continued past their ends
    static const SketchObjectSnaps alignment;       // level or plumb with a point
    static const SketchObjectSnaps centredBetween;  // between two parallel lines
    static const SketchObjectSnaps equalRadius;     // the circle tool matching a radius
    static const SketchObjectSnaps all;             // the eleven together, 2047

    // The eleven bits in order, with the labels of the snap menu.
    static const std::array<std::pair<SketchObjectSnaps, std::string_view>, 11>& menuItems();

    constexpr bool contains(SketchObjectSnaps other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool intersects(SketchObjectSnaps other) const { return (rawValue & other.rawValue) != 0; }
    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr void insert(SketchObjectSnaps other) { rawValue |= other.rawValue; }
    constexpr void remove(SketchObjectSnaps other) { rawValue &= ~other.rawValue; }
    friend constexpr SketchObjectSnaps operator|(SketchObjectSnaps a, SketchObjectSnaps b) {
        return SketchObjectSnaps(a.rawValue | b.rawValue);
    }
    bool operator==(const SketchObjectSnaps&) const = default;
};

inline constexpr SketchObjectSnaps SketchObjectSnaps::endpoints{1};
inline constexpr SketchObjectSnaps SketchObjectSnaps::midpoint{2};
inline constexpr SketchObjectSnaps SketchObjectSnaps::centre{4};
inline constexpr SketchObjectSnaps SketchObjectSnaps::quadrant{8};
inline constexpr SketchObjectSnaps SketchObjectSnaps::intersection{16};
inline constexpr SketchObjectSnaps SketchObjectSnaps::tangent{32};
inline constexpr SketchObjectSnaps SketchObjectSnaps::perpendicular{64};
inline constexpr SketchObjectSnaps SketchObjectSnaps::extension{128};
inline constexpr SketchObjectSnaps SketchObjectSnaps::alignment{256};
inline constexpr SketchObjectSnaps SketchObjectSnaps::centredBetween{512};
inline constexpr SketchObjectSnaps SketchObjectSnaps::equalRadius{1024};
inline constexpr SketchObjectSnaps SketchObjectSnaps::all{2047};

class SketchController {
public:
    using ObjectSnaps = SketchObjectSnaps;

    // The user's four snapping choices, as the settings keep them.
    struct SnapPreferences {
        // The settings keys.
        static constexpr std::string_view snappingKey = "snapEnabled";
        static constexpr std::string_view gridKey = "snapToGrid";
        static constexpr std::string_view polarKey = "polarTracking";
        static constexpr std::string_view objectsKey = "objectSnaps";

        bool snapping = true;
        bool grid = false;
        bool polar = true;
        ObjectSnaps objects = ObjectSnaps::all;

        SnapPreferences() = default;
        SnapPreferences(bool snapping, bool grid, bool polar, ObjectSnaps objects)
            : snapping(snapping), grid(grid), polar(polar), objects(objects) {}
        // Reads the four keys; a key that is missing or holds another type
        // of value gives its default. Never fails.
        explicit SnapPreferences(const UserDefaults& store);
        // Writes all four keys (Booleans, and the raw value of the object snaps).
        void write(UserDefaults& store) const;

        bool operator==(const SnapPreferences&) const = default;
    };

    // The second way of the rectangle, circle and arc tools.
    enum class ToolMode { fromEdge, fromCentre };

    // What a press drags.
    struct DragTarget {
        enum class Kind { point, circleRadius, arcRadius, lineBody, group };
        Kind kind = Kind::point;
        std::int64_t id = 0;              // all but group
        std::set<std::int64_t> pointIds;  // group: every point of the selection

        static DragTarget point(std::int64_t id) { return {Kind::point, id, {}}; }
        static DragTarget circleRadius(std::int64_t id) { return {Kind::circleRadius, id, {}}; }
        static DragTarget arcRadius(std::int64_t id) { return {Kind::arcRadius, id, {}}; }
        static DragTarget lineBody(std::int64_t id) { return {Kind::lineBody, id, {}}; }
        static DragTarget group(std::set<std::int64_t> ids) { return {Kind::group, 0, std::move(ids)}; }
        bool operator==(const DragTarget&) const = default;
    };

    // Everything drawn is copied as it lands: count copies moved by delta
    // each, or count copies turned about centre.
    struct LiveRepeat {
        enum class Kind { linear, circular };
        Kind kind = Kind::linear;
        int count = 0;
        Point2D delta;   // linear
        Point2D centre;  // circular

        static LiveRepeat linear(int count, Point2D delta) { return {Kind::linear, count, delta, {}}; }
        static LiveRepeat circular(int count, Point2D centre) { return {Kind::circular, count, {}, centre}; }
        bool operator==(const LiveRepeat&) const = default;
    };

    enum class EditCommand {
        filletCorner,
        chamferCorner,
        splitAtPoint,
        mirror,
        offset,
        extend,
        toggleConstruction,
        invertLoop,
        join,
        divide,
        divideEvery
    };

    // Starts on an empty sketch on the XY plane.
    SketchController();
    ~SketchController();
    SketchController(const SketchController&) = delete;
    SketchController& operator=(const SketchController&) = delete;

    // ---- Observed state, in this order. An equal assignment stores without
    // telling observers; after-actions run after every assignment.
    ObservedProperty<std::shared_ptr<Sketch>> sketch;  // compared by identity
    ObservedProperty<SketchTool> tool{SketchTool::select,
                                      [this](const SketchTool& previous, bool) { toolDidChange(previous); }};
    ObservedProperty<std::unordered_set<SketchSelection>> selection;
    ObservedProperty<std::vector<SketchSelection>> clickOrder;  // most recent last
    ObservedProperty<std::string> textToPlace;
    ObservedProperty<double> textHeight{10.0};  // mm
    // One seed inside each region picked for the next feature.
    ObservedProperty<std::vector<Vec2>> pickedRegionSeeds;
    ObservedProperty<std::optional<std::int64_t>> liveMirrorAxisId{std::nullopt,
                                                                   [this](const std::optional<std::int64_t>&, bool) {
                                                                       if (liveMirrorAxisId.get())
                                                                           liveRepeat.set(std::nullopt);
                                                                   }};
    ObservedProperty<std::optional<LiveRepeat>> liveRepeat{std::nullopt,
                                                           [this](const std::optional<LiveRepeat>&, bool) {
                                                               if (liveRepeat.get()) liveMirrorAxisId.set(std::nullopt);
                                                           }};
    // Before each possibly changing operation; and when such an operation
    // changed nothing after all. The document installs both.
    std::function<void()> willMutate;
    std::function<void()> didRejectMutation;
    ObservedProperty<int> polygonSides{6};
    ObservedProperty<double> gridSpacing{5.0};  // mm
    // The document copies the viewport's visible grid step into gridSpacing
    // while this is on.
    ObservedProperty<bool> gridSpacingFollowsZoom{true};
    ObservedProperty<bool> snapToGrid{false};       // effective, derived by refreshSnapping
    ObservedProperty<double> polarIncrement{15.0};  // degrees
    ObservedProperty<double> snapScale{1.0};        // mm per screen pixel at the last snap
    ObservedProperty<bool> polarTracking{true};     // effective
    ObservedProperty<bool> snappingEnabled{true, [this](const bool&, bool) { refreshSnapping(); }};
    // The snap override key is down: snapping is inverted while it is.
    ObservedProperty<bool> snapOverride{false, [this](const bool&, bool changed) {
                                            if (changed) refreshSnapping();
                                        }};
    ObservedProperty<ObjectSnaps> objectSnaps{ObjectSnaps::all};  // effective
    ObservedProperty<ObjectSnaps> objectSnapPreference{ObjectSnaps::all};
    ObservedProperty<bool> gridSnapPreference{false};
    ObservedProperty<bool> polarPreference{true};
    ObservedProperty<std::string> statusHint;
    ObservedProperty<bool> showsOpenEnds{false};              // open profile ends drawn in red
    ObservedProperty<std::string> lengthUnit{"millimetres"};  // the stored unit name
    // The active tool's unfinished chain: positions and the points made for
    // them, filled and emptied together.
    ObservedProperty<std::vector<Point2D>> pendingPoints;
    ObservedProperty<std::vector<std::int64_t>> pendingPointIds;
    ObservedProperty<std::optional<Point2D>> cursor;  // raw pointer on the plane
    ObservedProperty<std::optional<Point2D>> lastPick;
    // Observers hear every assignment, so a snap that lands on the same point
    // again still redraws its marker.
    ObservedProperty<std::optional<SketchSnap>, false> snap;
    ObservedProperty<std::optional<DragTarget>> dragTarget;
    ObservedProperty<std::optional<Point2D>> dragOrigin;
    ObservedProperty<std::optional<Point2D>> pressPoint;
    ObservedProperty<double> pressWorldPerPixel{1.0};
    ObservedProperty<bool> pressMoved{false};
    ObservedProperty<std::optional<std::int64_t>> draggingPointId;
    ObservedProperty<std::optional<Point2D>> boxStart;
    ObservedProperty<std::optional<Point2D>> boxCurrent;
    ObservedProperty<std::optional<SketchSelection>> hovered;
    ObservedProperty<bool> faceUnderCursorOffersSketch{false};
    ObservedProperty<ToolMode> toolMode{ToolMode::fromEdge};
    ObservedProperty<std::optional<std::int64_t>> pendingDimensionLine;

    // ---- Setters with after-actions (plain ones for the rest).
    // Runs toolDidChange afterwards, also for the tool already active.
    void setTool(SketchTool newTool) { tool.set(newTool); }
    void toolDidChange(SketchTool previous);
    // The same sketch object changes nothing at all.
    void setSketch(std::shared_ptr<Sketch> newSketch);
    void setSelection(std::unordered_set<SketchSelection> entities) { selection.set(std::move(entities)); }
    void setPickedRegionSeeds(std::vector<Vec2> seeds) { pickedRegionSeeds.set(std::move(seeds)); }
    void setSnappingEnabled(bool flag) { snappingEnabled.set(flag); }
    void setSnapOverride(bool down) { snapOverride.set(down); }
    // Setting one live mode clears the other.
    void setLiveMirrorAxis(std::optional<std::int64_t> lineId) { liveMirrorAxisId.set(lineId); }
    // A repeat of fewer than one copy turns live repeat off: it has nothing
    // to copy and a circular one would divide the turn by zero.
    void setLiveRepeat(std::optional<LiveRepeat> repeat) {
        if (repeat && repeat->count < 1) repeat.reset();
        liveRepeat.set(std::move(repeat));
    }
    void setGridSpacing(double spacing) { gridSpacing.set(spacing); }
    void setGridSpacingFollowsZoom(bool follows) { gridSpacingFollowsZoom.set(follows); }
    void setPolarIncrement(double degrees) { polarIncrement.set(degrees); }
    void setShowsOpenEnds(bool shows) { showsOpenEnds.set(shows); }
    void setLengthUnit(std::string unit) { lengthUnit.set(std::move(unit)); }
    void setTextToPlace(std::string text) { textToPlace.set(std::move(text)); }
    void setTextHeight(double height) { textHeight.set(height); }

    // ---- Snapping switches.
    // The master switch last, so the effective snaps are always refreshed.
    void applySnapPreferences(const SnapPreferences& preferences);
    SnapPreferences snapPreferences() const;
    // Adds or removes the bits from the user's choice; tells observers and
    // refreshes even when nothing changed.
    void setObjectSnap(ObjectSnaps mask, bool on);
    // Derives the effective switches (on when exactly one of the master
    // switch and the override is on) and re-snaps the cursor.
    void refreshSnapping();
    // The snapped position, else the raw cursor.
    std::optional<Point2D> snappedCursor() const;

    // ---- Snapping and picking; neither changes the sketch.
    // The position a click or drag at `point` should use; remembers the pixel
    // size (mm per screen pixel) in snapScale.
    SketchSnap computeSnap(Point2D point, double pixelSize);
    // Crossings among the curves whose boxes, grown by `tolerance`, hold the
    // point; duplicates are kept.
    std::vector<Point2D> intersectionsNear(Point2D point, double tolerance) const;
    // A point within 10 pixels, else the nearest curve within 8.
    std::optional<SketchSelection> hitTest(Point2D point, double pixelSize) const;

    // ---- Pointer input. Points are plane coordinates (mm); pixelSize is the
    // world length of one screen pixel at the pointer, so every tolerance
    // feels the same at every zoom.
    // The select tool's press: arms a point, curve or group drag, or opens a
    // box on empty paper. False for every other tool, and for a shift-press
    // that should arrive as a click instead.
    bool press(bool extend, Point2D point, double pixelSize);
    // Every pointer move, with or without a button down: cursor, snap and
    // hover; once an armed press has moved 3 pixels, the drag itself.
    void drag(Point2D point, double pixelSize);
    // True when the drag moved geometry (the caller rebuilds).
    bool endDrag();
    // True when a box was open.
    bool endBoxSelection(bool extend);
    // True when the click committed a change to the sketch.
    bool click(bool extend, Point2D point, double pixelSize);
    // The pointer left the sketch plane.
    void clearCursor();
    // Ends the tool's unfinished chain, deleting the points it made that
    // nothing uses.
    void discardPendingPoints(SketchTool ofTool);
    // Swaps the second way of the rectangle, circle and arc tools.
    bool swapToolMode();
    // Joins the line chain's last point back to its first.
    bool closeLoop();
    // Places the pending spline, or else ends the active tool's chain.
    void finishSpline(bool closed);
    // Adds to the selection and moves the entity to the end of clickOrder.
    void selectRecordingOrder(SketchSelection entity);

    // ---- The select tool's click and drag step.
    // Picks the entity under the raw pointer, else picks or releases the
    // closed region there.
    void clickSelect(bool extend, Point2D point, double pixelSize);
    // One drag step towards the pointer, refused while it would move a
    // fixed point; every step re-solves.
    void moveDragTarget(Point2D pointer);
    std::set<std::int64_t> pointsMovedBy(const DragTarget& target) const;

    // ---- The drawing tools' clicks; each true when it placed something.
    bool clickLine(const SketchSnap& at, double pixelSize);
    bool clickRectangle(const SketchSnap& at);
    bool clickPolygon(const SketchSnap& at);
    bool clickSlot(const SketchSnap& at);
    bool clickCircle(const SketchSnap& at);
    bool clickEllipse(const SketchSnap& at);
    bool clickArc(const SketchSnap& at, double pixelSize);
    bool clickThreePointArc(const SketchSnap& at, double pixelSize);
    bool clickSpline(const SketchSnap& at, double pixelSize);
    // The bracketed hint the cursor prompt appends for the active tool.
    std::string modeHint() const;
    void constrainHorizontalIfLevel(const SketchSnap& at, std::int64_t lineId);
    void constrainVerticalIfPlumb(const SketchSnap& at, std::int64_t lineId);
    // Empties the chain and the hint, deleting no point.
    void resetPendingPoints();

    // ---- The live modes, the text tool, the trim tool and the dimension tool.
    // Copies what a click made after `mark` for live mirror or repeat.
    void applyLiveModes(std::int64_t mark);
    // The number of closed loops written; 0 when nothing was placed.
    int placeText(Point2D at);
    // Cuts away the piece of the nearest line (within 8 pixels) between the
    // crossings on either side of the raw click; true when a line was cut.
    bool clickTrim(Point2D point, double pixelSize);
    // The first click picks a line, the second places its length dimension
    // with the label where the click lies; true only for a placement.
    bool dimensionClick(Point2D at, double pixelSize);
    // Turns mirror mode off, or on about the last clicked selected line; the
    // sentence for the status line.
    std::string toggleLiveMirror();

    // ---- Constraints and dimensions of the selection. Every query splits
    // the selection in the set's own order, so a measured value and the
    // constraint it feeds name the same entities.
    std::vector<MKConstraintKind> applicableConstraints() const;
    // A line's length, else the diameter, angle or distance that fits.
    std::optional<MKConstraintKind> dimensionKindForSelection() const;
    std::optional<double> defaultDimensionValue() const;
    // Angles in degrees (signed, first line to second), a circle's radius, a
    // distance between two points; none for anything else.
    std::optional<double> measuredValue(MKConstraintKind kind) const;
    bool dimensionSelection(double value);
    // Records an undo step, which is dropped again when nothing was added.
    bool addConstraint(MKConstraintKind kind, double value);
    // Builds, appends and solves. A dimension that over-constrains stays as a
    // reference; any other constraint that does not solve is taken back.
    bool insertConstraint(MKConstraintKind kind, double value);
    std::optional<std::int64_t> singleSelectedLineId() const;

    // ---- Edit commands on the selection.
    static std::string_view editCommandTitle(EditCommand command);
    std::vector<EditCommand> applicableEditCommands() const;
    // The refusal sentence, or none when the command went ahead. The undo
    // step stays once the model was asked, even when the model refused.
    std::optional<std::string> performEditCommand(EditCommand command, double value);
    // `changed` is set just before the sketch model is asked to change.
    std::optional<std::string> runEditCommand(EditCommand command, bool& changed, double value);
    void deleteSelection();
    // The length the trim tool would cut away under the cursor.
    std::optional<double> trimPreviewLength() const;
    // The end point of the second selected line that the first also ends at.
    std::optional<std::int64_t> selectedCornerPoint() const;
    struct CentringPair {
        std::pair<std::int64_t, std::int64_t> smaller;
        std::pair<std::int64_t, std::int64_t> larger;
        std::vector<SketchSelection> smallerShape;
    };
    // Two selected shapes, each with two points whose midpoint is its centre.
    std::optional<CentringPair> centringPair() const;
    // The line to mirror about: the last clicked line still selected, else
    // the selected line with the highest id.
    std::optional<std::int64_t> mirrorAxisLineId() const;

    // ---- Texts and temporary dimension lines derived from the state; none
    // is stored.
    // A dimension line in plane coordinates with the length it shows.
    struct Guide {
        Point2D start;
        Point2D end;
        double value = 0;
        bool operator==(const Guide&) const = default;
    };
    // A text placed at a plane point.
    struct Label {
        std::string text;
        Point2D position;
        bool operator==(const Label&) const = default;
    };
    // The tool's prompt beside the raw cursor, with the mode hint and live
    // mode appended; none during a drag or for the select tool.
    std::optional<Label> cursorPrompt() const;
    // The mode hint, with the snapping tag while the override key is down.
    std::optional<std::string> snapOverrideNote() const;
    // "mirroring", "repeating ×6 round", "repeating ×3".
    std::optional<std::string> liveModeLabel() const;
    // The status bar's summary of the effective snapping switches.
    std::string snapSummary() const;
    // The name of the active snap, a polar angle in degrees; empty without one.
    std::string snapLabel() const;
    std::optional<Label> snapTag() const;
    // The distances from the snap to the points it lines up with, at their
    // midpoints.
    std::vector<Label> snapDistanceLabels() const;
    // Width below and height right of the rectangle being drawn.
    std::vector<Guide> rectangleSizeGuides() const;
    // The distance to the nearest line near the cursor, and to the nearest
    // one across it.
    std::vector<Guide> nearbyLineGuides() const;
    // Selects the points that can still move and says how many in statusHint.
    std::size_t showFreePoints();

    // ---- The live modes' copies of the element being drawn.
    // The given world points mirrored, or turned or shifted once per repeat
    // copy, copy after copy; empty without a usable live mode.
    std::vector<std::array<float, 3>> ghostCopies(const std::vector<std::array<float, 3>>& points) const;

    // ---- Typed values at the cursor.
    // The values the active tool offers for typing; none while it offers none.
    std::optional<SketchLiveInput> liveInput() const;
    // Places the next point or finishes the shape at the typed values (lengths
    // in mm, the angle in degrees, in field order). True when the sketch
    // gained a finished segment or shape.
    bool applyLiveInput(const std::vector<double>& values);
    // A length field in the controller's length unit.
    SketchLiveInput::Field lengthField(std::string label, double millimetres) const;
    // Driving lengths on the first two of the last four lines.
    void dimensionLastRectangle(double width, double height);

    // ---- Queries.
    std::vector<std::int64_t> selectedLineIds() const;
    // Plane points on the sketch's plane, as world vertices.
    std::vector<std::array<float, 3>> worldPoints(const std::vector<Point2D>& points) const;

    // ---- Plane geometry the tools share.
    // The distance to the segment; a segment of no length is its start.
    static double distanceToSegment(Point2D p, Point2D a, Point2D b);
    // The centre of the circle through three points; none when they are in line.
    static std::optional<Point2D> circumcentre(Point2D a, Point2D b, Point2D c);
    // Whether the segment crosses the border of the box with corners c and d;
    // its own ends touching the border do not count.
    static bool segmentCrossesBox(Point2D p, Point2D q, Point2D c, Point2D d);

private:
    double gridRounded(double value) const;
    void announceMutation();
    void rejectMutation();
    // The snap's own point, else (when reusing) a point within two pixels,
    // else a new point at the snap.
    std::int64_t reuseOrCreatePoint(const SketchSnap& at, double pixelSize);
    std::int64_t snapOrCreatePoint(const SketchSnap& at);
    // A rule a tool adds by itself: nothing it does not name, never driven.
    void addToolConstraint(MKConstraintKind kind, std::int64_t pointA, std::int64_t entityA, std::int64_t entityB = -1);
    void appendPending(Point2D position, std::optional<std::int64_t> pointId);

    // The points the unfinished chain made itself. Ending a chain removes
    // only these: a point the user placed earlier and merely clicked on stays,
    // even when nothing else uses it.
    std::set<std::int64_t> chainMadePoints_;
};

// The 25 points of a slot's half-circle end, from `startAngle` (radians)
// through half a turn, for the preview.
std::vector<Point2D> slotCapPoints(Point2D centre, double startAngle, double width);
// Twice the distance of p from the line ab; 0 when a and b coincide.
double slotWidthAt(Point2D a, Point2D b, Point2D p);
// The slot about the centre line ab as four polylines: the two sides, the end
// about b, the end about a. Empty for a zero length or width.
std::vector<std::vector<Point2D>> slotOutline(Point2D a, Point2D b, double width);

}  // namespace morvo
