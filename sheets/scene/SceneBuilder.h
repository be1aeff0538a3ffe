#pragma once
// Turns one sheet of a sheet set into its display list. The caller fills a
// builder with everything the sheet needs from outside the set (projected
// views, names, material, threads, the floor plan) and calls build once;
// stages then append items in a fixed order. Main thread only.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/geometry/Vec2.h"
#include "platform/json/Json.h"
#include "platform/text/LengthText.h"
#include "sheets/model/SheetSet.h"
#include "sheets/projection/ProjectedView.h"
#include "sheets/projection/SheetTables.h"
#include "sheets/scene/SceneCalloutSource.h"
#include "sheets/scene/SheetDisplayList.h"

namespace morvo {

// One cosmetic thread shown on sheets, in model millimetres.
struct SheetThread {
    SheetVector centre;
    SheetVector axis;  // direction of the thread, any length
    double major = 0;  // diameters
    double minor = 0;
    double depth = 0;  // length along the axis; 0 or less when none is given
    bool operator==(const SheetThread&) const = default;
};

// The floor plan's drawings of plan and elevation views. Empty members mean
// this build has no such drawings: those views are then drawn without
// content and say so on screen.
struct PlanSceneProducer {
    struct Drawing {
        std::vector<SceneItem> items;  // already numbered from the counter
        double left = 0, bottom = 0, right = 0, top = 0;
    };
    std::function<std::optional<Drawing>(const ModelView& view, const Json& plan, const SceneCalloutSource& source,
                                         WallFill fill, bool schedule, bool forPrint, std::int64_t& nextItemId)>
        planView;
    std::function<std::optional<Drawing>(const ModelView& view, PlanElevation::Facing facing, const Json& plan,
                                         bool forPrint, std::int64_t& nextItemId)>
        elevationView;
    std::function<std::vector<SceneItem>(const ProjectedView& view, const Json& plan, bool forPrint,
                                         std::int64_t& nextItemId)>
        levelMarkers;
};

// The one producer of the process, filled by the floor-plan drawings.
PlanSceneProducer& planSceneProducer();

// What the floor plan computes for the sheet's tables and panel drawings.
// Empty members mean this build has no such source: those tables are drawn
// with their headings and a row saying so.
struct PlanTableProducer {
    using Rows = std::vector<std::vector<std::string>>;
    struct ScheduleRow {
        std::string mark;
        bool window = false;
        std::optional<std::string> doorStyle;  // "swing", "double", "sliding", "bifold", "cased"
        double width = 0;
        std::string heightText;
    };
    // Paths and texts already moved to the table's corner.
    struct Drawing {
        std::vector<ScenePath> paths;
        std::vector<SceneText> texts;
    };
    // One electrical fixture kind the plan holds, for the legend.
    struct LegendKind {
        int group = 0;
        std::string displayName;
        Vec2 footprint;                            // width and depth, mm
        std::vector<std::vector<Vec2>> strokes;  // centred on the origin
    };

    std::function<std::vector<ScheduleRow>(const Json& plan)> scheduleRows;
    // The panel's schedule; the source's own choice of panel when none is given.
    std::function<Rows(const Json& plan, std::optional<std::int64_t> panelId)> panelScheduleRows;
    // The display name of the panelboard or sub-panel with that id; none when
    // the plan has no such panel.
    std::function<std::optional<std::string>(const Json& plan, std::int64_t panelId)> panelTitle;
    std::function<Rows(const Json& plan)> loadCalculationRows;
    std::function<Rows(const Json& plan, LengthTextUnit unit)> plantingRows;
    std::function<std::optional<Drawing>(const Json& plan, Vec2 at)> oneLine;
    // None when the plan has no such panel.
    std::function<std::optional<Drawing>(const Json& plan, std::int64_t panelId, Vec2 at)> panelDirectory;
    std::function<std::optional<Drawing>(const Json& plan, std::int64_t panelId, Vec2 at)> panelElevation;
    std::function<std::vector<LegendKind>(const Json& plan)> electricalKinds;
};

// The one producer of the process, filled by the floor plan's tables.
PlanTableProducer& planTableProducer();

// Names of what a build leaves out while what draws it is missing.
inline constexpr const char* kPlanDrawingsNotDrawn = "plan drawings";
inline constexpr const char* kTableRowsNotDrawn = "table rows";

struct SceneBuilder {
    Sheet sheet;
    SheetSet sheetSet;
    std::vector<ProjectedView> views;  // in the order of the sheet's views
    LengthTextUnit unit = LengthTextUnit::millimetres;
    std::int64_t sheetIndex = 0;  // from 0
    std::int64_t sheetCount = 1;
    std::string partName;
    std::vector<Vec2> placedSectionLetters;
    std::optional<std::string> partMaterialName;
    std::optional<double> massGrams;
    std::optional<std::string> drawnBy;
    std::set<SceneOwner> selection;  // no stage reads it: the editor highlights from the list
    std::optional<SceneOwner> hover;
    std::vector<SheetThread> threads;
    std::weak_ptr<const SceneCalloutSource> calloutSource;
    std::optional<Json> plan;  // the document's floor plan; nothing here reads inside it
    bool forPrint = false;
    std::optional<std::set<std::int64_t>> drivable;
    std::int64_t nextItemId = 1;
    // Content the caller could not supply ("thread marks"), named among what
    // the list leaves out.
    std::vector<std::string> notSupplied;

    // The border, then the sixteen stages in their fixed order. Cannot fail:
    // stages skip what they cannot draw.
    SheetDisplayList build();

    // Stages, each appending through SheetDisplayList::append.
    void addZones(SheetDisplayList& list);
    void addTitleBlock(SheetDisplayList& list);
    void addView(SheetDisplayList& list, const ProjectedView& view);
    void addDimensions(SheetDisplayList& list);
    void addNotes(SheetDisplayList& list);
    void addGdt(SheetDisplayList& list);
    void addBalloons(SheetDisplayList& list);
    void addTables(SheetDisplayList& list);
    void addRevisions(SheetDisplayList& list);
    void addClouds(SheetDisplayList& list);
    void addWipeouts(SheetDisplayList& list);
    void addDraft(SheetDisplayList& list);
    void addSheetIndex(SheetDisplayList& list);
    void addStatusStamp(SheetDisplayList& list);
    void addNorthArrow(SheetDisplayList& list);
    void addScaleBar(SheetDisplayList& list);

    // Parts of the view stage.
    void addAxisLines(SheetDisplayList& list, const ProjectedView& view);
    void addThreads(SheetDisplayList& list, const ProjectedView& view);
    void addViewMarks(SheetDisplayList& list, const ProjectedView& view);

    // The text of one title block field: a typed field always wins.
    std::string titleValue(const std::string& id) const;
    // The scale of the first base view; 1:1 without one.
    std::string titleScale() const;
    // "SCALE 1:2" under a view whose scale differs from the first base view's.
    std::optional<std::string> viewScaleText(const ProjectedView& view) const;
    // The third-angle symbol: circles of radius 2 and 4 at o + (4, 4), then
    // the side view of a truncated cone.
    static std::vector<ScenePath> projectionSymbol(Vec2 o);

    // Dimension helpers. The view whose model view has the id; none without.
    std::optional<ProjectedView> projectedView(std::optional<std::int64_t> viewId) const;
    void addDimension(const SheetDimension& dimension, const ProjectedView& view, SheetDisplayList& list);
    // A closed triangle ending at the tip, pointing along the direction.
    ScenePath arrowhead(Vec2 tip, Vec2 direction) const;
    // Visible whole circles of the view within 0.05 of the radius.
    static std::int64_t holeCount(const ProjectedView& view, double radius);

    // Leadered annotations. The sheet point of an anchor: through the view's
    // box fraction when it can, else the stored point; a stored point is
    // taken on the sheet when the view is missing.
    std::optional<Vec2> annotationPoint(std::optional<std::int64_t> viewId, std::optional<Vec2> anchor,
                                        std::optional<Vec2> anchorFraction) const;
    // Automatic placement: the first of sixteen candidate offsets whose box
    // (and then leader) is clear of what is drawn; else the preferred one.
    Vec2 placeBox(const SheetDisplayList& list, Vec2 anchor, Vec2 preferred, double width, double height) const;
    Vec2 placeCircle(const SheetDisplayList& list, Vec2 anchor, Vec2 preferred, double radius) const;
    static bool hitsObstacle(const SheetDisplayList& list, const HitBox& box);
    static bool leaderIsClear(const SheetDisplayList& list, const HitBox& box, Vec2 anchor);

    // Tables: measured columns (14 mm at least), 6 mm rows, an optional bold
    // title bar; one item.
    void drawTable(const SceneOwner& owner, const std::string& title, const std::vector<std::string>& columns,
                   const std::vector<std::vector<std::string>>& rows, Vec2 topLeft, SheetDisplayList& list);
    std::vector<double> columnWidths(const std::vector<std::string>& columns,
                                     const std::vector<std::vector<std::string>>& rows) const;
    static std::vector<std::string> holeRowCells(const SheetTables::HoleRow& row);

    // Drafting: sheet entities as sheet points, view entities through the view.
    void addSheetDraft(const std::vector<DraftEntity>& entities, SheetDisplayList& list, double scale);
    void addViewDraft(const std::vector<DraftEntity>& entities, SheetDisplayList& list, const ProjectedView& view,
                      double scale);

    // The drawing area's edges with the zone band, whether or not zones show.
    double zoneBand() const;

    // The first override of each key wins.
    static std::map<std::string, EdgeOverride::Action> overridesByKey(const std::vector<EdgeOverride>& overrides);
    static bool isStaleOverride(const EdgeOverride& override, std::int64_t keylessCount,
                                const std::set<std::string>& keys);

    // Candidate boxes of automatic annotation placement, for an offset c
    // from the anchor: a label always extends away from the anchor.
    static HitBox circleLabelBox(Vec2 anchor, Vec2 c, double radius);
    static HitBox textLabelBox(Vec2 anchor, Vec2 c, double width, double height);

    // A new item with the next id, z 0.
    SceneItem item(SceneOwner owner, PenClass pen, std::vector<ScenePath> paths = {},
                   std::vector<SceneText> texts = {});

private:
    std::vector<SceneItem> edgeItems(const ProjectedView& view, std::vector<ScenePath::Circle>& circles);
    void addCentreMarks(SheetDisplayList& list, const ProjectedView& view,
                        const std::vector<ScenePath::Circle>& circles);
    void addCaption(SheetDisplayList& list, const ProjectedView& view);
    void addStaleOverrideBadge(SheetDisplayList& list, const ProjectedView& view);
    bool drawPlanView(SheetDisplayList& list, const ProjectedView& view);
    void addPlanCaption(SheetDisplayList& list, const ProjectedView& view, double left, double bottom, double right);
    void addNotDrawnBadge(SheetDisplayList& list);
    void addDraftEntity(const DraftEntity& entity, SheetDisplayList& list, const std::function<Vec2(Vec2)>& map,
                        double scale);
    void addComputedTable(const SheetTable& table, SheetDisplayList& list);
};

// The pen of a drafting line style.
PenClass draftPen(DraftStyle style);

// The key of a projected edge: the model's name of its source edge, else
// "outline:" and the fallback number.
std::string edgeKey(const ProjectedView& view, const MKProjectedEdge& edge, std::int64_t fallback);

// A view's caption by kind; none for projected and broken views, isometric
// base views and base views labelled with their direction's own name.
std::optional<std::string> viewCaption(const ProjectedView& view);

// Whether a hidden-line path lies on a path of the visible items, within 0.001.
bool isCovered(const ScenePath& path, const std::vector<SceneItem>& visible);

// The part of the segment p–q inside the circle; none when none is.
std::optional<std::pair<Vec2, Vec2>> clipSegmentToCircle(Vec2 p, Vec2 q, Vec2 centre, double radius);

// Orders electrical fixture kinds for the legend: by group, then by name.
struct FixtureLegendKey {
    int group = 0;
    std::string name;
};
template <class Kind, class KeyOf>
void sortFixtureKinds(std::vector<Kind>& kinds, KeyOf keyOf) {
    std::stable_sort(kinds.begin(), kinds.end(), [&](const Kind& a, const Kind& b) {
        const FixtureLegendKey ka = keyOf(a), kb = keyOf(b);
        if (ka.group != kb.group) return ka.group < kb.group;
        return ka.name < kb.name;
    });
}

}  // namespace morvo
