#pragma once
// The work of the workspaces and of the window that a document calls into,
// grouped by the workspace that fills it. One value is handed to
// Document::make, so the window's document and a headless one carry the same
// services; script rows and proof slots read it from the document they run
// on. Every member may be left empty: the call then answers with the
// not-available sentence for its thing (model/part/NotAvailable.h), or does
// nothing where nothing exists for it to act on.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "model/document/Document.h"
#include "model/document/DocumentQueries.h"
#include "model/document/ModelOverlay.h"
#include "model/document/StatusLines.h"
#include "model/document/WorkspaceBuilds.h"
#include "model/parttools/TextOutlines.h"
#include "model/replay/StepLookups.h"
#include "sheets/scene/SceneBuilder.h"

namespace morvo {

// The corners of a floor-plan drawing on its sheet, sheet millimetres.
struct PlanDrawingExtent {
    Vec2 low, high;
};

// Said of plan and elevation views while no floor-plan drawing is installed.
inline std::string planDrawingsNotBuilt() { return notAvailableAre("Plan drawings"); }

// A live size of a sketch tool: from, to and the number shown, in plane
// coordinates.
struct PlaneDimension {
    Point2D from, to;
    double distance = 0;
};

// Why an SVG drawing cannot be used as artwork, as the sentence to show.
struct ArtworkRefusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline std::string artworkNotBuilt() { return notAvailableIs("Artwork"); }

// The print simulation a caller asks the printing workspace for.
struct PrintSimulationSettings {
    double layerHeight = 0.2;
    double extrusionWidth = 0.42;
    int walls = 2;
    double infill = 0.15;
    double speed = 60;
    double firstLayerSpeed = 20;
    double filamentDiameter = 1.75;
    double overhead = 0.12;
    std::string material = "pla";
    double overhangAngle = 45;
    double pricePerKilogram = 20;
    bool thinWallTest = false;
};

struct DocumentServices {
    // The part tools and the measuring: direct editing, bodies, holes and the
    // modelling verbs. Left empty, the selection offers no value and no
    // feature, nothing is measured, and the overlays get no items.
    struct PartTools {
        std::function<std::vector<EditableParameter>(Document&)> editableParametersOfSelection;
        std::function<std::optional<EditableParameter>(Document&, std::int64_t faceId)> faceParameter;
        std::function<std::vector<std::int64_t>(Document&, const EditableParameter&)> facesSharingParameter;
        // The features, not sketches, behind the picks, highest id first.
        std::function<std::vector<int>(Document&)> featuresOfSelection;
        // Stand-ins for measuring the picks; left empty, the document
        // measures them itself (Document::selectionDistance, pointOfNamedGeometry).
        std::function<std::optional<double>(Document&)> selectionDistance;
        // The centre of a pick: the selected faces first, then the edges.
        std::function<std::optional<MKVec3>(Document&, std::size_t pick)> pickCentre;
        std::function<std::optional<FaceDimensions>(Document&)> dimensionsOfBody;
        std::function<std::optional<FaceDimensions>(Document&, std::int64_t faceId)> dimensionsOfFace;
        std::function<std::optional<FaceDimensions::Item>(Document&, std::int64_t edgeId)> dimensionOfEdge;
        std::function<void(Document&, const std::vector<std::string>& edgeNames, double radius)> addFillet;
    };

    // The sketch editor's verbs that direct editing hands work to.
    struct SketchEditor {
        // The mirror about the last clicked line; its refusal, or none when done.
        std::function<std::optional<std::string>(Document&)> mirrorInSketch;
        // Whether the sketch selection holds an axis line and more beside it.
        std::function<bool(Document&)> sketchSelectionCanMirror;
        // The live sizes of the sketch tools, in plane coordinates: the
        // rectangle tool's width and height from its first corner, and the
        // distances from the snapped cursor to the nearest sketch lines.
        // While empty the tools show none.
        std::function<std::vector<PlaneDimension>(const SketchController&)> rectangleSizeGuides;
        std::function<std::vector<PlaneDimension>(const SketchController&)> nearbyLineGuides;
    };

    // SVG artwork read into outlines. While `outlines` is empty, placing
    // artwork answers artworkNotBuilt().
    struct Artwork {
        // The drawing's outlines scaled to the height; throws ArtworkRefusal
        // for a drawing that cannot be used.
        std::function<std::vector<TextOutline>(const std::string& svg, double height)> outlines;
        // The outlines put on the plane like text (see placeText).
        std::function<TextPlacement(const std::string& svg, const SketchPlane& plane, bool centred, bool upright,
                                    double height, MKVec3 point)>
            place;
    };

    struct Machining {
        std::function<void(Document&)> updateSimulationStock;
        // The playback at a time in minutes, or none; while empty no
        // playback is drawn.
        std::function<std::optional<SimulationFrame>(const Document&, double minutes)> simulationFrame;
    };

    struct Boards {
        std::function<std::pair<BoardSummary, std::vector<StatusFinding>>(const Document&)> board;
        // The board's solids, each given the board's saved JSON. While slab
        // or drills is empty the bare board cannot be built, and while
        // assemble is empty neither can the full one.
        // The bare slab with every drill cut through; none when there is
        // nothing to build. Throws with the sentence when the kernel fails.
        std::function<MKShapeRef(const Json& board)> slab;
        // How many drills the board has: holes, vias and through-hole pads.
        std::function<int(const Json& board)> drills;
        // The board with its part bodies and copper from the given pours, at
        // a chord deflection; none when there is nothing to build. Runs on
        // the replay queue; throws with the sentence when the kernel fails.
        std::function<std::optional<BoardBuilt>(const Json& board, const std::optional<Json>& pours,
                                                 double deflection)>
            assemble;
        // Recomputes the pours of the board's zones into boardPourCache, as
        // {"board": the board, "pours": …}; while empty the cache stays.
        std::function<void(Document&)> refreshPours;
    };

    // The floor plan model, its checks and the underlay's image decoder; while
    // either underlay member is empty a plan shows no underlay.
    struct Plans {
        std::function<ElectricalPlan(const Document&)> electricalPlan;
        // The current findings of the plan's checks, or without a plan the board's.
        std::function<std::vector<StatusFinding>(const Document&)> issues;
        // The image data of the plan's underlay; none without one.
        std::function<std::optional<std::string>(const Document&)> planUnderlayData;
        // None when the data is no image that can be read.
        std::function<std::shared_ptr<const PlanImage>(const std::string& data)> decodeImage;
        // The building's solid from the plan's saved JSON; none when nothing
        // in it builds. Throws with the sentence when the kernel fails.
        std::function<MKShapeRef(const Json& plan)> buildSolid;
    };

    struct Printing {
        // Ears with the printer profile of the user defaults; how many were
        // placed. No thickness: the ear feature's own default.
        std::function<int(Document&, std::optional<double> thickness, double diameter, double maxAngle)> addMouseEars;
        // The area of the first simulated layer; none without a simulation or layers.
        std::function<std::optional<double>(Document&, const PrintSimulationSettings&)> firstLayerArea;
        // The printer's build volume around the shape, for the profile in the
        // user defaults; while empty no build volume is drawn.
        std::function<OverlayLines(const Document&)> printVolumeLines;
    };

    struct Sheets {
        // Whether a drawing sheet holds a model view; the document's own walk
        // over its sheets unless a caller brings another.
        std::function<bool(const Document&)> hasSheetViews;
        // Where the floor plan's drawing of a plan or elevation view lies on
        // the sheet; none when it draws nothing. While empty, such views have
        // no drawing (planDrawingsNotBuilt says why).
        std::function<std::optional<PlanDrawingExtent>(const Document&, const ModelView&, const Sheet&)>
            planDrawingExtent;
        // Where the floor plan's view stands on its sheet; while empty,
        // entering the drawings says nothing of it.
        std::function<PlanSheetFit(const Document&)> planSheetFit;
    };

    struct Guides {
        std::function<std::vector<GuideStep>()> firstJobGuideSteps;
        std::function<std::vector<GuideStep>()> firstPartGuideSteps;
    };

    // The start screen's recent lists, which the script reads.
    struct Recents {
        // The recents row's answer from the stored records; while empty the
        // row is not available.
        std::function<std::string()> report;
    };

    // The window around the document.
    struct Window {
        // Stands in for the whole rebuild pipeline when filled.
        std::function<void(Document&)> rebuild;
        std::function<void(Document&)> updateOverlay;
        std::function<void(Document&, Document::Mode previous)> workspaceEffects;
        std::function<bool(Document&)> writeAutosave;
        std::function<void(Document&, double step)> gridStepReport;
        std::function<void(Document&)> refreshSectionView;
        // Gives the keyboard focus back to the viewport.
        std::function<void(Document&)> focusViewport;
    };

    PartTools part;
    SketchEditor sketchEditor;
    Artwork artwork;
    Machining machining;
    Boards boards;
    Plans plans;
    Printing printing;
    Sheets sheets;
    Guides guides;
    Recents recents;
    Window window;
    // What the replay looks up while it turns features into steps: text and
    // artwork outlines and gear teeth, each filled by the workspace that
    // makes it.
    StepLookups stepLookups;
};

}  // namespace morvo
