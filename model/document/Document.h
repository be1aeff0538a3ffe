#pragma once
// The model object of one open window and of every headless run: the part,
// everything the workspaces edit beside it, the results of the last rebuild,
// the workspace and view state, the selections, the tools in hand, the undo
// history and the file identity. Main thread only.
//
// Properties the user interface follows are ObservedProperty members: an
// equal assignment is stored silently, a different one tells its observers.
// The rest are plain members that change without telling anyone.
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "assembly/AssemblyState.h"
#include "exchange/remembered/RememberedExport.h"
#include "board/BoardState.h"
#include "cam/MachiningState.h"
#include "kernel/MKTypes.h"
#include "model/assembly/AssemblyModel.h"
#include "model/cam/CAMStock.h"
#include "model/cam/CAMTool.h"
#include "model/cam/DrillHole.h"
#include "model/document/BodyRow.h"
#include "model/document/DirectEditing.h"
#include "model/document/DocumentHolders.h"
#include "model/document/DocumentQueries.h"
#include "model/document/DocumentRenderer.h"
#include "model/document/EditableParameter.h"
#include "model/document/WorkspaceBuilds.h"
#include "model/document/state/DisplayState.h"
#include "model/document/state/FileState.h"
#include "model/document/state/HistoryState.h"
#include "model/document/state/MessageState.h"
#include "model/document/state/RebuildState.h"
#include "model/document/state/SelectionState.h"
#include "model/document/state/ToolState.h"
#include "model/mass/MeasureReading.h"
#include "model/mass/StrengthCheck.h"
#include "model/part/Feature.h"
#include "model/part/LayerChange.h"
#include "model/part/NotAvailable.h"
#include "model/print/PrintSimulation.h"
#include "platform/observe/ObservedProperty.h"
#include "model/persistence/DocumentFile.h"
#include "model/persistence/checkpoints/CheckpointStore.h"
#include "model/persistence/checkpoints/LastGood.h"
#include "model/replay/GenerationBox.h"
#include "model/replay/ReplayResult.h"
#include "model/replay/ReplayStep.h"
#include "model/sketch/SketchLiveInput.h"
#include "model/sketch/SketchPlane.h"
#include "plan/PlanState.h"
#include "platform/json/Json.h"
#include "print/PrintingState.h"
#include "sheets/SheetState.h"
#include "sheets/model/StandardViewSet.h"
#include "sheets/projection/ProjectedView.h"
#include "sheets/scene/SceneCalloutSource.h"

namespace morvo::Export3MF {
struct LayerEvent;
}

namespace morvo {

class PackagePresenter;
struct CutSheet;
struct SheetThread;
namespace Drafts {
struct Draft;
}
class PartModel;
struct SketchRegion;
struct CheckpointRecord;
struct DocumentServices;
struct CamJobTotals;
struct Post;
struct PrinterProfile;
struct RoundFace;

// Content a snapshot holds that the program cannot show; nothing was changed.
struct DocumentContentError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The sentences of work the document answers as not available.
inline const std::string kGuidesNotBuilt = notAvailableAre("Guides");

class Document : public std::enable_shared_from_this<Document>, public SceneCalloutSource {
public:
    // The workspace.
    enum class Mode { modeling, sketching, drawing, plan, manufacture, board, printing, home, assembly };

    using SectionAxis = morvo::SectionAxis;
    using Size = ViewportSize;

    using BoardPick = morvo::BoardPick;
    using PlanPick = morvo::PlanPick;
    using PlanFraming = morvo::PlanFraming;

    using PinnedMeasurement = morvo::PinnedMeasurement;
    using GhostDimension = morvo::GhostDimension;
    using ArmedHole = morvo::ArmedHole;
    using ArmedText = morvo::ArmedText;
    using ArmedLattice = morvo::ArmedLattice;
    using HoleGhostTarget = morvo::HoleGhostTarget;

    // The shape split into bodies.
    struct BodyStructure {
        struct Lump {
            std::vector<std::int64_t> faceIds;
            std::string anchorFaceName;
            double volume = 0;
        };
        MKShapeRef shape;
        std::vector<int> faceLumps;  // lump index per face
        std::vector<std::string> faceNames;
        std::vector<Lump> lumps;
    };

    using SimulationLevelKey = morvo::SimulationLevelKey;
    using SimulationRest = morvo::SimulationRest;

    using ExternalChange = morvo::ExternalChange;

    using CameraBeforeSketch = morvo::CameraBeforeSketch;

    using NamedShape = morvo::NamedShape;

    // A document for the window's renderer, with every field at its default
    // and its collaborators wired to it, calling into the given services
    // (none filled when not given).
    static std::shared_ptr<Document> make(std::shared_ptr<DocumentRenderer> renderer);
    static std::shared_ptr<Document> make(std::shared_ptr<DocumentRenderer> renderer, DocumentServices services);

    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;
    ~Document();

    // ---- owned for the document's whole life (unobserved)
    // The work of the workspaces and the window this document calls into
    // (model/document/DocumentServices.h).
    DocumentServices& services() { return *services_; }
    const DocumentServices& services() const { return *services_; }
    SketchController& controller() { return *controller_; }
    DocumentRenderer& renderer() { return *renderer_; }
    const std::shared_ptr<DocumentRenderer>& rendererPointer() const { return renderer_; }
    PartModel& part() { return *part_; }
    const PartModel& part() const { return *part_; }
    // Kernel drawings of the sheet views; shared so a projection landing
    // after the document closed finds it gone.
    const std::shared_ptr<ProjectionCache> projectionCache = std::make_shared<ProjectionCache>();
    const std::shared_ptr<GenerationBox>& latestGeneration() const { return latestGeneration_; }
    ObservedProperty<std::shared_ptr<FastenerLibrary>> fastenerLibrary{FastenerLibrary::shared()};
    // Made on first use and kept.
    ComponentStore& componentStore();

    // ---- the document's state, one group per concern
    HistoryState history;
    FileState files;
    RebuildState rebuildState;
    MessageState messages;
    SelectionState selection;
    ToolState tools;
    DisplayState view;

    // ---- each workspace's state
    MachiningState machining;
    BoardState boards;
    PlanState plans;
    PrintingState printing;
    AssemblyState assemblies;
    SheetState sheets;

    // ---- workspace and view
    const Mode& mode() const { return mode_.get(); }
    // A real change runs the workspace effects; the same mode changes nothing.
    void setMode(Mode mode) { mode_.set(mode); }
    Subscription observeMode(std::function<void()> observer) { return mode_.observe(std::move(observer)); }
    std::uint64_t modeNotifications() const { return mode_.notifications(); }
    // The stored name of the unit lengths are read and typed in; the unit
    // type itself lives with the user-interface units.
    ObservedProperty<std::string> lengthUnit{"millimetres", [this](const std::string&, bool changed) {
                                                 if (changed) lengthUnitChanged();
                                             }};

    // ---- part content beside the part. The models of the other workspaces are
    // kept as their saved JSON, compared by value, so nothing is lost or
    // reordered.
    // Made once, on first read, and kept.
    SheetController& sheetController();
    ObservedProperty<std::optional<Json>> plan;
    ObservedProperty<std::optional<Json>> board;
    // Present exactly when the document is an assembly.
    ObservedProperty<std::optional<AssemblyModel>> assembly;
    // The printer stops kept with the part, in the order they were made.
    ObservedProperty<std::vector<LayerChange>> layerChanges;
    // The document's own fastener sizes, in the order they were added.
    ObservedProperty<std::vector<FastenerSize>> customFastenerSizes;
    ObservedProperty<std::optional<Json>> enclosureSource;
    ObservedProperty<bool> isComponent{false};

    // ---- geometry results
    const MKShapeRef& shape() const { return shape_.get(); }
    // Every assignment raises shapeGeneration; observers of the shape hear
    // only of a different shape object.
    void setShape(MKShapeRef shape) { shape_.set(std::move(shape)); }
    Subscription observeShape(std::function<void()> observer) { return shape_.observe(std::move(observer)); }
    std::uint64_t shapeNotifications() const { return shape_.notifications(); }
    ObservedProperty<std::int64_t> shapeGeneration{0};
    MKTessellationRef fullMesh;
    // The display mesh of the current shape: fullMesh, made and shown first
    // when the rebuild left it to be made on demand; none without a shape.
    const MKTessellationRef& displayMesh();
    std::optional<BodyStructure> bodyStructureCache;
    ObservedProperty<std::optional<MassProperties>> massProperties;
    ObservedProperty<std::optional<Json>> planSolidSource;
    ObservedProperty<std::optional<Json>> boardSolidSource;
    ObservedProperty<bool> planHasBodyBefore{false};
    ObservedProperty<bool> boardModelBare{false};

    // ---- selection and direct editing
    const std::optional<int>& hoveredOperation() const { return hoveredOperation_.get(); }
    // A change refreshes the viewport overlay.
    void setHoveredOperation(std::optional<int> operation) { hoveredOperation_.set(operation); }
    Subscription observeHoveredOperation(std::function<void()> observer) {
        return hoveredOperation_.observe(std::move(observer));
    }
    const std::optional<std::int64_t>& dragLevelFaceId() const { return dragLevelFaceId_.get(); }
    // Also copied into the renderer as the face drawn as the drag's level.
    void setDragLevelFaceId(std::optional<std::int64_t> faceId) { dragLevelFaceId_.set(faceId); }
    Subscription observeDragLevelFaceId(std::function<void()> observer) {
        return dragLevelFaceId_.observe(std::move(observer));
    }
    const bool& valueInputRequested() const { return valueInputRequested_.get(); }
    // Asking again while already asked still raises the serial, so the
    // entry field sees each request as new.
    void setValueInputRequested(bool requested) { valueInputRequested_.set(requested); }

    // ---- CAM simulation switches
    const bool& simulationGhost() const { return simulationGhost_.get(); }
    const bool& simulationRest() const { return simulationRest_.get(); }
    // A change cuts the simulated stock again.
    void setSimulationGhost(bool ghost) { simulationGhost_.set(ghost); }
    void setSimulationRest(bool rest) { simulationRest_.set(rest); }
    Subscription observeSimulationGhost(std::function<void()> observer) {
        return simulationGhost_.observe(std::move(observer));
    }

    // ---- package and presenter
    // Follows the saved package for other writers' saves, replacing the
    // presenter of an earlier file; a flat file, an unsaved document and a
    // component are not followed.
    void watchPackage();
    // Another installation's save whose content differs from the open
    // document and from what was taken before becomes one external
    // checkpoint and the offer in externalChange. None when nothing was
    // recorded; a failed recording is tried again on the next change.
    std::optional<CheckpointRecord> checkExternalChange();
    // Conflict copies kept by a sync service become external checkpoints,
    // without an offer.
    void adoptConflictVersions();

    // ---- queries
    // The title: the file's name without its extension; else the draft name;
    // else the proposed name; else "Untitled".
    std::string displayName() const;
    bool hasBoard() const { return board->has_value(); }
    bool hasPlan() const { return plan->has_value(); }
    // None without an id, even when a sketch has id 0.
    std::shared_ptr<Sketch> sketchWithId(std::optional<std::int64_t> id) const;

    // ---- small verbs
    // Runs once, in order with others queued before it, after the next
    // finished rebuild.
    void afterNextRebuild(std::function<void()> action);
    // Takes the queued actions, empties the list first, then runs them.
    void runAfterRebuildActions();
    // Switches the workspace; the workspace effects run even for the mode
    // already shown, so its transient state resets.
    void switchMode(Mode mode);
    // ---- choosing a workspace tab (DocumentWorkspaces.cpp). The caller has
    // checked that the tab may be chosen. Drawing first lays out the standard
    // views when no sheet holds one; sketching resumes the last active sketch
    // no feature uses, else sketches on the one selected flat face, else on XY;
    // any other workspace leaves a sketch first. A plan only switches.
    void enterWorkspace(Mode mode);
    // Whether a feature other than a sketch row uses the sketch, wherever it
    // stands in the history.
    bool sketchIsConsumed(std::int64_t sketchId) const;
    // Names an untitled, unbuilt document; one with a file, a draft name or a
    // solid keeps what it has.
    void adoptDraftName(const std::string& name);
    void startFirstJobGuide();

    // ---- the section view (DocumentSection.cpp). Setting the axis, the
    // offset or the flip refreshes it, even to the value already held.
    // The renderer's clip plane and the outline of the cut, from the section
    // settings and the current shape; a cut the kernel cannot make leaves
    // the plane without an outline.
    void refreshSectionView();
    // The offset slider's travel: the shape's extent along the axis, two
    // millimetres around a part flat along it, else (-1, 1).
    std::pair<double, double> sectionOffsetRange() const;

    // ---- switching workspaces (DocumentWorkspaceEffects.cpp)
    // What a new workspace does to the state the last one left behind: the
    // ghosts go, tools that do not belong there are put down, the floor
    // plan and the board are built on entering modelling, and the drawings
    // say when the plan does not fit its sheet. Installed as the workspace
    // effects of every document that brings none of its own.
    void runWorkspaceEffects(Mode previous);

    // ---- the floor plan as a solid (DocumentPlanBuild.cpp)
    // Whether the plan differs from the one the solid was built from; a plan
    // never built needs it once it has a wall.
    bool planNeedsBuild() const;
    // Builds the plan's solid and shows it; the status line, or the refusal
    // or failure, which goes to errorMessage. No undo step.
    std::string buildPlanModel();

    // ---- the board as a solid (DocumentBoardBuild.cpp)
    using BoardAssemble = std::function<std::optional<BoardBuilt>(const Json&, const std::optional<Json>&, double)>;
    // A board differing from the one last built, or never built with an
    // outline of three corners or more.
    bool boardNeedsBuild() const;
    // The bare board at once, else the full one on the replay queue (at once
    // for documents that rebuild synchronously). The status line, or a
    // refusal that is only answered; a failed build says so in errorMessage
    // and the status line.
    std::string buildBoard();
    // On the replay queue: builds, then hands the result to the document on
    // the main queue unless it is gone or a newer build was started.
    static void boardBuildWork(const Json& board, const std::optional<Json>& pours, std::weak_ptr<Document> document,
                               std::int64_t generation, const BoardAssemble& assemble);
    void applyBoardBuild(const BoardBuildResult& result, const Json& board);

    // ---- small services (DocumentWorkspaceServices.cpp)
    // Starts the first-part guide and remembers that a guide was opened.
    void startFirstPartGuide();
    // While sketching: the face the sketch lies on, or one in its plane.
    bool faceIsSketchPlane(const std::string& faceName) const;
    // The id when the operation has a toolpath.
    std::optional<int> toolpathOperation(int featureId) const;
    // Drops picked and selected plan items that no longer exist, and a
    // picked cloud no sheet holds. No undo step: it belongs to the verb.
    void prunePlanSelection();
    void holesFromPendingSketch(const std::string& size, HoleStyle style);
    // Sets the part's material with one undo step and a full rebuild; the
    // material already set changes nothing.
    void setPartMaterial(std::optional<std::string> materialId);
    // The grid spacing the renderer last drew at.
    void noteGridStep(double step);

    // ---- assembly (DocumentAssembly.cpp). The verbs refuse before their undo
    // step and answer the sentence to show; accepted edits take one undo
    // step and rebuild at once.
    struct AssemblySolve {
        std::map<std::int64_t, Placement> placements;
        std::set<std::int64_t> unmet;
        std::map<std::int64_t, std::string> broken;  // constraint id → reason
        std::map<std::int64_t, int> freedom;
    };
    // Occurrence id → the loaded component and its file's resolved path.
    using AssemblyComponents = std::map<std::int64_t, std::pair<std::shared_ptr<Document>, std::string>>;
    // A new, empty, unchanged assembly in the assembly workspace.
    void newAssembly();
    std::string placePart(const std::filesystem::path& url, std::optional<Placement> placement = std::nullopt);
    // 10 mm beyond the highest x drawn, along +x; else the identity.
    Placement newOccurrencePlacement(Document& component);
    // "" when the placement is the present one.
    std::string moveOccurrence(std::int64_t id, const Placement& placement);
    void setOccurrenceVisible(std::int64_t id, bool visible);
    void hideOccurrence(std::int64_t id) { setOccurrenceVisible(id, false); }
    void showOccurrence(std::int64_t id) { setOccurrenceVisible(id, true); }
    std::string addConstraint(AssemblyConstraint::Kind kind, const GeometryRef& a, const GeometryRef& b,
                              double offset);
    // The change is applied to a copy; an unchanged copy changes nothing.
    void updateConstraint(std::int64_t id, const std::function<void(AssemblyConstraint&)>& change);
    // The occurrence and the component's face name of a face of the drawn
    // assembly mesh; none outside every occurrence's range.
    std::optional<std::pair<std::int64_t, std::optional<std::string>>> assemblyFace(std::int64_t faceId);
    // Its bookmark, else its relative path beside this document's file, else
    // its absolute path; the answer may name no file.
    std::filesystem::path componentURL(const Occurrence& occurrence) const;
    // Before a save to `destination`: each found part's paths are taken again
    // from the destination's folder, without an undo step or a rebuild.
    void refreshComponentPaths(const std::filesystem::path& destination);
    // The rebuild of a document holding an assembly, run at once.
    void rebuildAssembly();
    AssemblySolve solveAssembly(const std::vector<Occurrence>& occurrences,
                                const std::vector<AssemblyConstraint>& constraints,
                                const AssemblyComponents& components) const;

    // ---- checks (DocumentChecks.cpp): read-only checks of the part
    // and the assembly; none pushes an undo step.
    // The part as a beam at `stations` sections; none without a solid or when
    // the kernel refuses, with the reason in errorMessage.
    std::optional<StrengthCheck> strengthCheck(const StrengthCheck::Load& load, int stations);
    // The figures of the picked faces and edges; none without a shape.
    std::optional<MeasureReading> measureReading();

    // ---- measuring the selection (DocumentMeasure.cpp). The picks are the
    // selected faces, then the selected edges; pinned measurements live in
    // `view`, neither saved nor undone.
    // The one-line reading of the picks; none without a shape or a reading.
    std::optional<std::string> measurementText() const;
    // Millimetres between exactly two picks; none when the kernel cannot say.
    std::optional<double> selectionDistance() const;
    // The distance the part tools drive and read: the services' stand-in
    // when one is installed, else selectionDistance().
    std::optional<double> measuredDistance();
    // The centre of the named face, else the middle of the named edge.
    std::optional<MKVec3> pointOfNamedGeometry(const std::string& name) const;
    // The outward unit normal of a face of the current shape.
    std::optional<MKVec3> faceNormal(std::int64_t faceId) const;
    // The point of the pick-th pick: the services' stand-in when one is
    // installed, else pointOfNamedGeometry of that name.
    std::optional<MKVec3> pickCentre(std::size_t pick);
    // Pins the current reading at the first pick's point (and the second's);
    // false when there is nothing to pin.
    bool pinMeasurement();
    void clearPinnedMeasurements();

    // One row per component file, in order of first placement; empty without
    // an assembly. Components are loaded through the component store.
    std::vector<BOMRow> billOfMaterials();
    std::optional<int> bomItem(std::int64_t occurrenceId);
    // Grams; none without rows or when a row has no mass.
    std::optional<double> assemblyMass();
    // The overlap of every pair of visible, placed parts whose boxes meet.
    InterferenceReport interferenceReport();
    std::string describeInterference(const Interference& interference) const;
    // Runs the check, keeps it in assemblies.lastInterference and answers
    // its summary.
    std::string checkInterference();

    // ---- saving, opening and exports
    // The base name offered for any export, without extension.
    std::string exportName() const;
    // Why an export now would leave out what failed to rebuild; none when the
    // last rebuild completed.
    std::optional<std::string> exportBlocker() const;
    std::optional<std::string> exportRefusal() const { return exportBlocker(); }
    // What the last rebuild left out — a step that failed, or a feature the
    // history could not build — as one sentence; none when it built all.
    std::optional<std::string> rebuildShortfall() const;
    // Each export answers one status line and never throws.
    std::string exportSTEP(const std::filesystem::path& url, bool remember);
    std::string exportSTL(const std::filesystem::path& url, bool remember, double deflection, double clearance);
    std::string export3MF(const std::filesystem::path& url, bool remember, double deflection, double clearance);
    // Adds the file's solid as an imported body with one undo step.
    std::string importSTEP(const std::filesystem::path& url);
    // The shape with every face moved inwards by half the clearance, solid by
    // solid; none with the kernel's error when an offset fails.
    static MKShapeRef clearanceShape(const MKShapeRef& shape, double clearance, KernelError* error);
    // ---- printing: layer changes and the print check
    // A layer change with its print height: mm above the part's lowest point,
    // already on the first layer boundary above where it belongs.
    struct PlacedLayerChange {
        LayerChange change;
        double z = 0;
        bool operator==(const PlacedLayerChange&) const = default;
    };
    // The changes that can be placed in the current solid, sorted by height
    // (equal heights keep list order); those that cannot are left out.
    std::vector<PlacedLayerChange> layerChangeHeights(double layerHeight) const;
    // The same as the 3MF writer's records.
    std::vector<Export3MF::LayerEvent> layerEvents(double layerHeight) const;
    // A filament change at a height above the part's lowest point, with one
    // undo step; its id, or none with the refusal in errorMessage.
    std::optional<int> addColourChange(const std::string& colour, double height);
    // Removes every change with the id (one undo step); an unknown id changes nothing.
    void removeLayerChange(int id);
    // The features the part's pauses follow.
    std::set<int> pausedFeatureIds() const;
    // The part without its threads and without the features a pause is
    // bound to, replayed from the cached shape before the first of them;
    // none when nothing is left out (the current shape is printed as it is)
    // or when that replay fails. (DocumentPrintBody.cpp)
    MKShapeRef printBody() const;
    // The current solid sliced with the settings, overhangs read from the
    // print body; none with the sentence in errorMessage without a solid or
    // when the kernel refuses.
    std::optional<PrintSimulation> runPrintCheck(const PrintSimulation::Settings& settings);
    // While the check is shown, runs it on the shape and the displayed mesh
    // and tints the flagged faces; otherwise clears findings and tints.
    void refreshPrintCheck();

    // Records a just-written export for refreshing later; a file older than a
    // few seconds was not written by this export and is not recorded.
    void rememberFreshExport(bool remember, const std::filesystem::path& url, RememberedExport::Kind kind,
                             std::optional<double> deflection, std::optional<double> clearance);

    // ---- remembered exports (DocumentRememberedExports.cpp). Only a document
    // in a package remembers; for any other every call here does nothing.
    // An unreadable package header reads as an empty list and is never
    // written over.
    std::vector<RememberedExport> rememberedExports() const;
    // The digest of the document as it is now, as remembered exports keep it.
    std::string currentDigest() const;
    // After a file was written: the record of that path and kind is updated
    // (its id and refresh switch kept), or a new one appended.
    void rememberExport(RememberedExport::Kind kind, const std::filesystem::path& url,
                        std::optional<double> deflection, std::optional<double> clearance,
                        std::optional<std::string> post);
    void setExportRefresh(const std::string& id, bool refresh);
    void forgetExport(const std::string& id);
    // Writes again every record (`all`), or those marked for refresh whose
    // document changed since and that this installation made. "Refreshed
    // <n> export(s)" with what could not be written; none when nothing was
    // chosen.
    std::optional<std::string> refreshExports(bool all);
    // The record's exporter, not remembering; its sentence.
    std::string reexport(const RememberedExport& record, const std::filesystem::path& url);
    // The whole list into the package header (an empty one removes the key);
    // raises historyVersion.
    void saveExports(const std::vector<RememberedExport>& exports);

    // ---- cut files (DocumentCutFiles.cpp) of the selected flat faces, in the
    // modelling and manufacturing workspaces. A ".svg" file (any case) gets
    // SVG, any other DXF. Each answers the sentence to show.
    std::string exportCutProfile(const std::filesystem::path& url, double kerf);
    // The sheet of every selected face, `copies` of each; or the refusal.
    std::variant<CutSheet, std::string> makeCutSheet(double kerf, double gap, int copies = 1) const;
    std::string exportCutSheet(const std::filesystem::path& url, double kerf, double gap, int copies = 1);
    // Appends an imported-body feature carrying the BREP text.
    void addImportedBody(std::string brep);
    void clearUndoHistory();
    // Why a file was not opened, as shown to the user.
    struct OpenRefusal {
        std::string message;
    };
    // Why a board could not be read out of a document file.
    struct ReadBoardError {
        enum class Case { notABoard, newer, unreadable, downloading };
        Case which = Case::unreadable;
        std::string description;
    };
    // "<name>.morvodoc" (any case) is a package, "<name>.morvo" a flat file.
    static bool hasPackageExtension(const std::filesystem::path& url);
    bool isSavedAsPackage() const;
    bool isSavedAsFlatFile() const;
    // A file or package decoded, with the refusals of a newer program's file.
    static std::variant<DocumentFile, OpenRefusal> readDocumentFile(const std::filesystem::path& url);
    // The note shown when the file was named or built by another scheme or
    // kernel version; none otherwise.
    static std::optional<std::string> driftNote(const DocumentFile& file);
    // The saved board of a document file.
    static std::variant<Json, ReadBoardError> readBoardFile(const std::filesystem::path& url);
    // Renames the saved file beside itself, or names an unsaved document.
    // The refusal's sentence, or none when done or nothing was to do.
    std::optional<std::string> rename(const std::string& name);
    // Whether there is anything worth keeping: a feature beyond sketches, a
    // sketch with outline geometry, a floor plan, or placed components.
    bool hasContent() const;
    // Writes a flat file, or a package for ".morvodoc" (any case); answers
    // "Saved <name>" or "Save failed: <reason>" and never throws. A failed
    // save leaves the file identity and the unsaved state as they were.
    std::string save(const std::filesystem::path& target,
                     const std::optional<std::string>& thumbnailPng = std::nullopt);
    // Answers "Opened <name>" (with the drift note) or the refusal's
    // sentence; a refused open changes nothing.
    std::string open(const std::filesystem::path& url);
    // Opens a listed draft as an unsaved document that goes on writing into
    // the same draft package.
    std::string openDraft(const Drafts::Draft& draft);
    // Drafts/<draftId>.morvodoc in the application support folder.
    std::filesystem::path draftPackageURL() const;
    // The unit named by the project's manifest; millimetres without one.
    std::string projectLengthUnit() const;

    // ---- fastener sizes: the document's own, then the library's, then the
    // shipped ones. The verbs give their refusal sentence, or none.
    std::optional<FastenerSize> fastenerSize(std::string_view name) const;
    // "This Document", "Library" (sizes the document does not shadow),
    // "Metric", "Inch"; no empty headings.
    std::vector<FastenerSizeGroup> fastenerSizeGroups() const;
    std::vector<FastenerSize> allFastenerSizes() const;
    // The names a document size may not take.
    std::vector<std::string> fastenerSizeNames() const;
    // Copies a library size into the document so the file carries it. Pushes
    // no undo step: the hole verb that drills with it has pushed one.
    void adoptFastenerSize(std::string_view name);
    std::optional<std::string> addFastenerSize(FastenerSize size);
    // Renames the holes that use the old name and rebuilds.
    std::optional<std::string> replaceFastenerSize(std::string_view oldName, FastenerSize edited);
    // Refused while a hole still uses the size.
    std::optional<std::string> deleteFastenerSize(std::string_view name);
    // The numbers of a hole's size as they enter its replay-cache key, or
    // none for anything but a hole whose size resolves.
    std::optional<std::string> holeSizeSignature(const Feature& feature) const;

    // ---- rebuild and verbs
    // The feature history into a solid: values resolved first, the cached
    // prefix reused, the rest replayed at once or on the replay queue under a
    // new generation; only the newest result is shown.
    void rebuild(bool synchronously);
    // The tail of every rebuild: the one-shot actions, a running guide, and
    // the re-run for operations planned before their stock existed.
    void finishRebuild();
    // The replay's display-mesh deflection: none when the mesh is made on demand.
    double replayDeflection() const;
    // Takes one replay result of the latest generation into the document.
    void applyRebuildResult(ReplayResult result, std::vector<NamedShape> cachedPrefix, std::string lastKey);
    // The next rebuild then replays every step.
    void clearReplayCache();

    // Variable name to value; the first of two equal names stands.
    std::map<std::string, double> variableValues() const;
    // One undo step each; then a rebuild.
    void setVariable(const std::string& name, double value);
    // Removes every entry of that name; nothing at all when there is none.
    void removeVariable(const std::string& name);
    // The variables, then every feature under its expression name (Extrude3).
    std::vector<std::pair<std::string, double>> expressionNames() const;
    // Writes each value expression's result into its feature and names the
    // ones that fail in expressionWarning. Never stops anything.
    void resolveExpressions();

    // Places a feature at the rollback marker (or last); no undo step, no rebuild.
    void addFeature(Feature feature);
    // A sketch on a datum plane, with its history row, opened for editing.
    std::shared_ptr<Sketch> addSketch(const SketchPlane& plane);
    void exitSketch();
    // The verbs below answer false when they refuse; the sentence is then in
    // errorMessage and nothing has changed.
    bool addExtrude(double depth, MKBooleanOp op, bool symmetric = false,
                    Feature::EndCondition endCondition = Feature::EndCondition::blind,
                    bool followsDragDirection = false, std::optional<std::string> stopFaceName = std::nullopt,
                    std::optional<double> thinThickness = std::nullopt, std::optional<double> endOffset = std::nullopt,
                    std::optional<double> startOffset = std::nullopt,
                    std::optional<std::string> startFaceName = std::nullopt,
                    std::optional<std::string> directionEdgeName = std::nullopt,
                    std::optional<double> secondDepth = std::nullopt, bool secondThroughAll = false,
                    std::optional<double> draftAngle = std::nullopt);
    bool addRevolve(MKBooleanOp op, bool axisIsVertical, double angle);

    // ---- threads and splitting for the bed (DocumentPartTools.cpp)
    // The one selected face as a rod or a hole, or none.
    std::optional<RoundFace> selectedRoundFace() const;
    // A thread on the round face; its feature id, or none with the refusal
    // in errorMessage and nothing changed.
    std::optional<int> addThread(const std::string& faceName, double pitch, double clearance);
    // Cuts the part into pieces that fit the profile's bed, with pin holes
    // across each seam, and lays the pieces apart; how many pieces, or 0
    // with the reason in errorMessage (or noteMessage when it already fits).
    // A split that stops keeps the steps it took.
    int splitForBed(const PrinterProfile& profile);
    // The caller has pushed the undo step and rebuilds afterwards.
    void addImportedFeature(std::string brep);
    // Installs a whole history; no undo step, no rebuild.
    void replacePartContent(std::vector<std::shared_ptr<Sketch>> sketches, std::vector<Feature> features,
                            std::int64_t nextSketchId, std::int64_t nextFeatureId,
                            std::optional<std::int64_t> rollbackIndex);
    // Points the sketch controller at the sketch in the sketching workspace.
    void beginSketchEditing(const std::shared_ptr<Sketch>& sketch, bool pushUndo);
    // A new, empty, unsaved part document in place: autosave stopped, the
    // undo history and file identity forgotten, a fresh draft id.
    void newDocument();
    // The document now matches its file: the content digest is stored and
    // the unsaved mark cleared.
    void markClean();
    // Records the undo step and makes a blank feature of the kind on the
    // sketch with a fresh id; none, with the step dropped, when no id is left.
    std::optional<Feature> startSketchFeature(Feature::Kind kind, const Sketch& sketch);
    // The error sentence for an invalid solid: it names the newest active
    // fillet or chamfer, the usual cause.
    std::string invalidSolidSentence() const;

    // ---- calls into the services, each with its answer while one is empty
    void rebuild();
    void updateOverlay();
    void updateSimulationStock();
    bool writeAutosave();

    // ---- replay building
    // The kernel step one feature builds, or none when it builds nothing.
    // Solid steps read planHasBodyBefore for their boolean operation.
    std::optional<ReplayStep::Kind> stepKind(const Feature& feature) const;
    // The step of a pattern's n-th copy (n from 1) of its source; none for
    // anything but a hole or an extrude.
    std::optional<ReplayStep::Kind> patternInstanceKind(const Feature& source, const Feature& pattern,
                                                        int instance) const;
    // The text of every input that shapes the feature's step, for the
    // running cache keys. A CAM feature's key made without a stock raises
    // plannedWithoutStock.
    std::string featureKey(const Feature& feature);
    // A solid step's boolean: a new body until something stands, then the
    // drag direction's join or cut, else the feature's own.
    MKBooleanOp effectiveOp(const Feature& feature) const;
    // Holds back, for a drag of the feature, the dress-ups that end the
    // history and every later feature slower than slowPreviewThreshold.
    void suppressPreviewsForDrag(int featureId);
    // Empties the held-back set; true when it held anything.
    bool clearPreviewSuppression();
    // Seconds a feature's last step may take before a drag holds it back.
    static double slowPreviewThreshold;

    // ---- checkpoints, drafts and names
    // The name proposed for a document without one of its own: the draft
    // name, else engraved text, else a sheet title, else contentName; none
    // when it holds nothing to name.
    std::optional<std::string> proposedName() const;
    // The name made from what the board, plan or part holds.
    std::optional<std::string> contentName() const;

    // ---- drafts and the last good state
    // The package the document's side files live in: the saved package, else
    // its draft package once an autosave has made it; none otherwise.
    std::optional<std::filesystem::path> packageURL() const;
    // Keeps the present content in the package as the last state that built
    // cleanly; the mesh at most once a minute unless forced. Reports nothing.
    void recordLastGood(bool force);
    // Offers the recorded state when the document does not build cleanly and
    // differs from it; otherwise no offer.
    void refreshLastGoodOffer();
    // Lays the recorded mesh over the model as the renderer's ghost.
    void showLastGood();
    // Puts the recorded state back with one undo step; answers the message.
    std::string restoreLastGood();
    // ---- undo, snapshot and selection
    // What survives applying a snapshot where it still makes sense.
    struct ViewState {
        Mode mode = Mode::modeling;
        std::optional<std::int64_t> sketchId;  // only while sketching
        SketchTool tool = SketchTool::select;
    };
    static constexpr std::size_t undoLimit = 64;
    // Records the present as an undo step, before an edit.
    void pushUndoStep();
    void undo();
    void redo();
    // Forgets the newest step without applying it, for an edit that did not
    // happen; the redo history that step cleared comes back.
    void dropLastUndoStep();
    // Records the undo step of a new feature and makes a blank one of the
    // kind with the next id; none, with the step dropped and the sentence
    // shown, when the part has no id left (a damaged file).
    std::optional<Feature> startFeatureStep(Feature::Kind kind);
    // Empties both stacks; a given snapshot becomes the only undo step.
    void replaceUndoHistory(std::optional<DocumentFile> snapshot);
    ViewState captureViewState() const;
    void restoreViewState(const ViewState& state);
    // Unsaved unless a fresh snapshot has the digest taken at the last save.
    void refreshUnsavedState();
    // The document's content as one value; changes nothing.
    DocumentFile makeDocumentFile() const;
    // Shows the given content and rebuilds. Throws DocumentContentError,
    // changing nothing, for content the program cannot take.
    void applyDocumentFile(const DocumentFile& file);
    bool hasSheetViews() const;

    // ---- drawing sheet state and exports (DocumentSheets.cpp). Every sheet
    // edit goes through a mutation: one undo step before it, the set stored,
    // the sheet version raised by one, the document unsaved and the autosave
    // told, even when the change finds nothing to change.
    using SheetChange = std::function<void(Sheet&, SheetSet&)>;
    // On the sheet with the id (the current sheet when none). A missing sheet
    // means no step at all; a default set taken for it is dropped again.
    void mutateSheet(std::optional<std::int64_t> sheetId, const SheetChange& change);
    // On the whole set, a default set when the document has none.
    void mutateSheetSet(const std::function<void(SheetSet&)>& change);
    // The first element with the id on the sheet; none changes nothing but
    // still takes the step.
    void mutateSheetView(std::optional<std::int64_t> sheetId, std::int64_t viewId,
                         const std::function<void(ModelView&)>& change);
    void mutateSheetDimension(std::optional<std::int64_t> sheetId, std::int64_t dimensionId,
                              const std::function<void(SheetDimension&)>& change);
    void mutateSheetNote(std::optional<std::int64_t> sheetId, std::int64_t noteId,
                         const std::function<void(SheetNote&)>& change);
    void mutateSheetGdt(std::optional<std::int64_t> sheetId, std::int64_t gdtId,
                        const std::function<void(SheetGdt&)>& change);
    // The display list of the sheet with the id, else the current sheet, else
    // the first; none when the set has no sheet.
    std::optional<SheetDisplayList> sheetScene(std::optional<std::int64_t> sheetId,
                                               const std::set<SceneOwner>& selection,
                                               std::optional<SceneOwner> hover, bool forPrint);
    // Every printable sheet as one PDF, the current sheet as DXF; each answers
    // its status line.
    std::string exportSheetsPDF(const std::filesystem::path& url, bool remember);
    std::string exportSheetDXF(const std::filesystem::path& url, bool remember);
    // The user's full name from the account database; none when empty.
    std::optional<std::string> sheetDrawnBy() const;
    void rememberSheetExport(bool remember, const std::filesystem::path& url, RememberedExport::Kind kind);
    // The ending of an export's status line that names what the lists left
    // out of the drawing, each name once; empty when they drew everything.
    static std::string notDrawnSuffix(const std::vector<const SheetDisplayList*>& lists);

    // ---- the drawings of sheet views (DocumentSheetViews.cpp)
    // One record per model view of the sheet (the active sheet when none is
    // given), in sheet order. A projection queued here comes back empty until
    // it lands and raises the sheet version.
    std::vector<ProjectedView> projectedViews(const std::optional<Sheet>& sheet = std::nullopt,
                                              bool synchronous = false, double deflection = 0.05);
    // One view's record; dependent views find their parent in `done`.
    ProjectedView projectView(const ModelView& view, const MKShapeRef& solid,
                              const std::map<std::int64_t, ProjectedView>& done, const std::string& shapeKey,
                              bool synchronous, const Sheet& sheet, double defaultScale, double deflection);
    // The box and placement of a plan or elevation drawn from the floor plan;
    // none when there is nothing to draw it from.
    std::optional<ProjectedView> planSheetView(const ModelView& view, const Sheet& sheet, double defaultScale) const;

    // ---- the standard view set and the one-step sheet edits
    // (DocumentStandardViews.cpp). Each edit is one undoable sheet mutation.
    // Front, Top, Right and Isometric on the active sheet at a scale and paper
    // that fit; none, changing nothing, when the set is there already, there
    // is no solid or active sheet, a projection fails or nothing fits.
    std::optional<StandardViewSetLayout> addStandardViewSet();
    // A front base view on the active sheet with a top and a right view
    // projected from it.
    bool hasStandardViewSet() const;
    std::optional<StandardViewExtents> standardViewExtents();
    // The size of the solid's projection along the direction, through the
    // projection cache; none without a solid or when the kernel fails.
    std::optional<ViewExtent> viewExtent(const ViewDirection& direction);
    // Turns hidden lines on in each listed orthographic view exactly when an
    // edge hidden there is seen in another listed view, off otherwise.
    void showHiddenWhereNeeded(const std::vector<std::int64_t>& viewIds);
    void setSheetSize(std::optional<std::int64_t> sheetId, PaperSize size, std::optional<PaperOrientation> orientation);
    // `at` in seconds since 2001-01-01 UTC; now when not given.
    void stampSheetCreated(std::optional<std::int64_t> sheetId, std::optional<double> at = std::nullopt);
    void setSheetTitleField(std::optional<std::int64_t> sheetId, const std::string& value, const std::string& fieldId);
    // Whether any sheet holds a model view: what hasSheetViews answers unless
    // the services bring their own.
    static bool sheetSetHoldsViews(const Document& document);

    // ---- what sheets draw from the part's holes (DocumentSheetTables.cpp);
    // computed afresh on every call, never stored.
    // Item, quantity, description and material per row: the part and the
    // fasteners its holes call for, or the assembly's bill of materials.
    std::vector<std::vector<std::string>> partsListRows();
    // One per free point of every tapped hole feature whose size is known.
    std::vector<SheetThread> sheetThreads() const;
    // The scene builder's view of the same (DocumentSheetTables.cpp).
    std::optional<std::string> sceneHoleCallout(int count, LengthTextUnit unit, double diameter) const override;
    std::vector<SheetTables::HoleRow> sceneHoleTableRows(const ProjectedView& view) const override;
    std::vector<std::vector<std::string>> scenePartsListRows() const override;
    // The sketch the user means when none is named: the newest active sketch
    // that no extrude or revolve uses yet, else the newest active sketch.
    std::shared_ptr<Sketch> pendingSketch() const;

    // Face and edge selection by persistent name.
    void selectFace(std::int64_t faceId, bool extending);
    void selectEdge(std::int64_t edgeId, bool extending);
    // Drops names the shape lacks and faces on hidden bodies, and hands the
    // rest to the renderer; without a shape the names are kept.
    void pruneSelection();
    void clearSelection();
    // No active or companion parameter, no grip, no drag.
    void clearEditableParameters();
    // Recomputes the direct-edit parameters of the selection.
    void refreshEditableParameters();
    // Puts the armed hole tool down with its ghost.
    void disarmHole();

    // ---- placement tools (DocumentPlacement.cpp, DocumentLattice.cpp,
    // DocumentLiveDimensions.cpp). The viewport reports the face and point
    // under the pointer, the document keeps a ghost and a target, a click
    // places there. Text wins over lattice and lattice over hole.
    // Arms the hole tool with a clean ghost; a size no table knows is ignored.
    void armHole(const std::string& size, HoleStyle style);
    void disarmText();
    void disarmLattice();
    bool hasArmedPlacement() const;
    // Both none when nothing is under the pointer.
    void updateArmedGhost(const std::optional<std::string>& faceName, const std::optional<MKVec3>& point);
    // False when nothing was attempted: no tool, or no target.
    bool placeArmed();
    // Each coordinate on the grid step, then back onto the plane; unchanged
    // without a step or while the snap override is held.
    MKVec3 snapPlacementPoint(const SketchPlane& plane, MKVec3 point) const;
    void updateHoleGhost(const std::optional<std::string>& faceName, const std::optional<MKVec3>& point);
    bool placeArmedHole();
    // Plane coordinates of the edited sketch.
    void updateSketchHoleGhost(const std::optional<Point2D>& point);
    bool placeSketchHole(Point2D point);

    // Hole verbs: one undo step when they change the part, then a rebuild;
    // a refusal goes to errorMessage and changes nothing.
    void holesFromActiveSketch(const std::string& size, HoleStyle style);
    void addHoles(const std::shared_ptr<Sketch>& sketch, const std::string& size, HoleStyle style);
    // The point in world millimetres on the face.
    void placeHolesOnFace(const std::string& faceName, const std::string& size, HoleStyle style, MKVec3 point);

    // The numbers a lattice takes on a face while the armed one leaves them
    // automatic.
    struct LatticeNumbers {
        double pitch = 0;
        double diameter = 0;
        std::optional<double> thickness;  // none: the wall could not be measured
        LatticeStyle style = LatticeStyle::dimples;
        double depth = 0;
        bool operator==(const LatticeNumbers&) const = default;
    };
    std::optional<LatticeNumbers> latticeNumbers(const std::string& faceName) const;
    void updateLatticeGhost(const std::optional<std::string>& faceName, const std::optional<MKVec3>& point);
    bool placeArmedLattice();
    // The new feature's id, or none with the refusal in errorMessage.
    std::optional<int> addLattice(const std::vector<std::string>& faceNames, LatticeStyle style, double pitch,
                                  double diameter, double margin, double depth);
    // The ghost of a lattice being edited, laid out on the shape before it.
    void previewLattice(const std::vector<std::string>& faceNames, LatticeStyle style, std::optional<int> featureId,
                        double pitch, double diameter, double margin, double depth);
    // The cached shape just before the feature's step, else the current one.
    MKShapeRef shapeBeforeFeature(std::optional<int> featureId);

    void updateTextGhost(const std::optional<std::string>& faceName, const std::optional<MKVec3>& point);
    bool placeArmedText();
    // The artwork feature's id, or none with the refusal in errorMessage.
    std::optional<int> placeArtwork(const std::string& faceName, const std::string& svg, const std::string& name,
                                    bool emboss, MKVec3 point, double height, double depth);

    // Live dimensions drawn over the model.
    // The nearest model edge in the plane, then the nearest one not parallel
    // to it.
    std::vector<GhostDimension> ghostDimensions(const MKPlane& plane, MKVec3 point) const;
    // Plane coordinates of the edited sketch; none clears them.
    void updateCursorClearances(const std::optional<Point2D>& point);
    std::vector<GhostDimension> hoverDimensions() const;
    std::vector<GhostDimension> faceHoverDimensions(std::int64_t faceId, const MKTessellation& mesh) const;
    std::vector<GhostDimension> rectangleToolDimensions() const;
    std::vector<GhostDimension> sketchToolDimensions() const;
    // (title, body) for an empty modelling viewport, else none.
    std::optional<std::pair<std::string, std::string>> emptyViewportHint() const;

    // Makes this document an empty part in the modelling workspace, keeping
    // the window's renderer and controller, the file identity, the undo
    // history and the part's variables.
    void resetToEmpty();

    // ---- checkpoints
    // The history of snapshots kept in the saved package, else in the draft
    // package once the autosave has written it; none otherwise, and none for
    // an assembly's component.
    std::optional<CheckpointStore> checkpointStore() const;
    // Whether the last build was clean, and what failed or lost its place.
    CheckpointRecord::Health checkpointHealth() const;
    // Feature count, volume, mass and bounding box of the part now.
    CheckpointRecord::Metrics checkpointMetrics() const;
    // A 336 × 240 PNG of the part; none without a shape or a picture. Meshes
    // the part first when its rebuild left that for later.
    std::optional<std::string> checkpointThumbnail();
    // "Add Fillet +1 features" for added features, else describeChange.
    static std::string checkpointLabel(const DocumentFile& previous, const DocumentFile& current);
    // The first difference between two states as a short label ("Delete
    // Hole", "Edit sketch", "Edit variables", "Edit"); empty when none.
    static std::string describeChange(const DocumentFile& previous, const DocumentFile& current);
    // Records one checkpoint of the present state; none when there is no
    // store, when an automatic one would repeat a recorded state, or when a
    // write failed (nothing is reported). The baseline moves on either way.
    std::optional<CheckpointRecord> recordCheckpoint(CheckpointRecord::Kind kind,
                                                     const std::optional<std::string>& note = std::nullopt,
                                                     const std::optional<std::string>& thumbnailPng = std::nullopt);
    // After each autosave write: records the part when its features or
    // assembly changed since the baseline. The check after an undo, a redo
    // or a restore only takes the present as the baseline.
    void autoCheckpoint();
    // Gives the checkpoints of the present state the health of the last build.
    void refreshCheckpointHealth();
    // Oldest first; empty without a store or with an unreadable index.
    std::vector<CheckpointRecord> checkpoints() const;
    void setCheckpointNote(std::int64_t id, const std::optional<std::string>& note);
    std::optional<CheckpointRecord> latestMilestone() const;
    // The newest record that is not a pre-restore one.
    std::optional<CheckpointRecord> latestCheckpoint() const;
    // Reverts to a checkpoint with one undo step, recording the present
    // first: "Reverted to <label>", or "That checkpoint is gone".
    std::string restoreCheckpoint(std::int64_t id);
    // Shows a checkpoint's part as the renderer's ghost; the same id again,
    // or none, hides it.
    void compareCheckpoint(std::optional<std::int64_t> id);

    // ---- direct editing
    // Selects the feature's end face, else its lowest face, and may open the
    // value field.
    void selectFaceNamed(int featureId, bool askForValue);
    // The newest feature of the kind, through selectFaceNamed with a value asked for.
    void selectNewestFeature(Feature::Kind kind);
    // A length in the document's unit, else a plain number, else an
    // expression over the variables, which is kept with the value.
    void applyTypedValue(const std::string& text);
    std::optional<std::string> parameterDragHint() const;
    std::optional<double> parameterDragDelta() const;

    // Grip drags: one undo step at the begin, one rebuild per step that
    // changes the value; the distance is along the grip's axis since the begin.
    void beginParameterDrag();
    void dragParameter(double distance);
    void endParameterDrag();
    void applyParameterValue(double value, const ValueExpression& expression = ValueExpression::leave());
    // A flat face the dragged value would come level with: (value, face id).
    std::optional<std::pair<double, std::int64_t>> levelSnap(const EditableParameter& parameter, double distance) const;
    std::optional<LevelLatch> pendingLevelLatch() const;
    // Whether storing the instruction into the feature changes its expression.
    static bool valueExpressionDiffers(const ValueExpression& expression, const Feature* feature);
    // Writes the value where the parameter says; no undo step.
    EditableParameter applyToTarget(EditableParameter parameter, bool rebuildAfter);

    // Readouts drawn on the model.
    std::optional<MKVec3> gripPoint() const;
    std::optional<GripDimension> gripDimension() const;
    std::optional<FaceDimensions> faceDimensions();

    // Context actions for a face or edge selection, in declaration order.
    enum class ContextAction {
        fillet,
        chamfer,
        shell,
        draft,
        sketchOnFace,
        pressPull,
        revolve,
        dome,
        dish,
        makeCut,
        makeJoin,
        flipDirection,
        roundValue,
        clearSelection,
    };
    static std::string_view title(ContextAction action);
    std::vector<ContextAction> availableContextActions();
    void performContextAction(ContextAction action);
    void flipParameterDirection();
    void roundParameterValue();
    bool canEditSelectionSketch();
    bool canDuplicateSelectionFeature();
    std::optional<int> duplicateSelectionFeature();
    bool canMirrorInSketch();
    std::string mirrorInSketch();

    // One-gesture modelling. The text-returning ones answer what to show.
    void pressPull();
    std::string cutWithSketch();
    std::string switchFeatureOperation(MKBooleanOp op, int featureId);
    std::string driveDistance(double distance);

    // ---- the features and values of the selection (DocumentSelectedFeatures.cpp)
    // The features the picked faces and edges name, each once, sketches left
    // out, newest first.
    std::vector<Feature> selectedFeatures() const;
    // The selected CAM operation in the manufacture workspace, else every
    // feature of the selection, newest first; one undo step each.
    void deleteSelectedFeatures();
    // Joins or cuts with the feature; an extrude's depth takes the sign of
    // the operation. An unknown id changes nothing and records no step.
    void setFeatureOperation(MKBooleanOp op, int featureId);

    // ---- editable values of the selection (DocumentParameters.cpp,
    // DocumentExtrudeParameters.cpp). The point is the grip's world point.
    // The values the selection offers, the active one first; empty when any
    // picked face offers none.
    std::vector<EditableParameter> editableParameters() const;
    std::optional<EditableParameter> faceParameter(std::int64_t faceId, const std::string& name) const;
    // Every uniquely named face's value, built once per shape object.
    const std::map<std::int64_t, EditableParameter>& faceParameters();
    // The faces a drag of the value moves, ascending.
    std::vector<std::int64_t> facesSharingParameter(const EditableParameter& parameter);
    // The matching line of a loft's other sections, moved with the picked one.
    std::vector<EditableParameter> loftCompanionParameters(const EditableParameter& parameter) const;
    // Halfway between the outward normals of the edge's two faces.
    std::optional<MKVec3> edgeOutwardDirection(const std::string& edgeName) const;
    // The value behind a face (faceName set) or an edge (faceName none); the
    // normal is the face's outward one, or the edge's outward direction.
    std::optional<EditableParameter> buildParameter(const std::string& name, const std::optional<std::string>& faceName,
                                                    const std::optional<MKVec3>& normal, MKVec3 point) const;
    EditableParameter moveFaceParameter(const Feature& feature, const std::optional<MKVec3>& normal,
                                        MKVec3 point) const;
    // The extrude and sketch builders.
    std::optional<MKVec3> roleFaceCentre(int featureId, std::string_view role) const;
    std::optional<MKVec3> extrudeDirection(const Feature& feature) const;
    std::optional<double> upToFaceDistance(const Feature& feature, MKVec3 direction) const;
    // The sketch and the profile curve a side face was swept from.
    std::optional<std::pair<std::shared_ptr<Sketch>, std::int64_t>> sideFaceEntity(const std::string& faceName,
                                                                                     const Feature& feature) const;
    std::optional<EditableParameter> extrudeCapParameter(const Feature& feature,
                                                         const std::optional<std::string>& faceName,
                                                         MKVec3 point) const;
    std::optional<EditableParameter> sketchLineParameter(const std::string& faceName, const Feature& feature,
                                                         const std::optional<MKVec3>& normal, MKVec3 point) const;
    std::optional<EditableParameter> circleRadiusParameter(const std::string& faceName, const Feature& feature,
                                                           MKVec3 point) const;
    std::optional<EditableParameter> arcRadiusParameter(const std::string& faceName, const Feature& feature,
                                                        MKVec3 point) const;

    // A rejected fillet explained, with the largest radius that works on
    // every edge it was given.
    std::optional<std::string> rejectedFilletMessage();
    std::optional<double> largestWorkingFilletRadius();
    std::vector<std::int64_t> rejectedFilletEdgeIds() const;
    int selectRejectedFilletEdges();

    // Move Body: a body (or the whole part) translated on the grid step by
    // dragging, lifted with Alt, or by typed X Y Z; recorded as a move feature.
    void armMoveBody();
    void editMoveBody(int featureId);
    void highlightBodyUnderCursor(std::optional<std::int64_t> faceId);
    bool pickBodyToMove(std::int64_t faceId);
    void beginBodyDrag(MKVec3 point);
    void dragBody(bool lifting, MKVec3 point);
    void endBodyDrag();
    void disarmMoveBody();
    std::optional<std::vector<SketchLiveInput::Field>> moveBodyFields() const;
    void applyMoveBodyFields(const std::vector<std::string>& texts);
    std::optional<MKVec3> moveBodyTranslation(int featureId) const;
    std::optional<std::string> moveBodyStatus() const;

    // Bodies: the split of the shape into its solids, cached per shape
    // object; per-body names, hidden flags and colours are stored under the
    // name of one face of the body (its anchor), so they follow it through
    // rebuilds while that face exists.
    const std::optional<BodyStructure>& bodyStructure();
    std::optional<int> lumpOfFace(const std::string& faceName);
    // Stored entries resolved to the current bodies: the face name that sorts
    // first wins a body; names that resolve nowhere are skipped, not dropped.
    std::map<int, std::pair<std::string, std::string>> anchorsByLump(const std::map<std::string, std::string>& stored);
    std::map<int, std::string> anchorsByLump(const std::set<std::string>& stored);
    // Empty unless the shape has two bodies or more.
    std::vector<BodyRow> bodyRows();
    std::set<int> hiddenLumps();
    // One undo step each; none rebuilds. A lump without a row does nothing.
    void renameBody(int lump, const std::string& text);
    void setBodyHidden(int lump, bool hidden);
    void showOnlyBody(int lump);
    // Hands the renderer the full mesh without hidden bodies, re-applies the
    // colours and drops picks on hidden bodies.
    void refreshBodyDisplay();
    void highlightBody(const std::optional<BodyRow>& row);
    // Writes one solid as binary STL; false with the reason in errorMessage
    // (false and no message without a shape).
    bool exportBodySTL(int lump, const std::filesystem::path& url);
    // Colours: stored per body, or carried by inlaid text features.
    bool hasBodyColours() const;
    std::map<int, std::string> bodyColourByLump(const MKShapeRef& shape) const;
    std::vector<DocumentRenderer::FaceColour> faceTints() const;
    void applyBodyTints();
    // Paints (or, without a colour, unpaints) the body that holds the face;
    // one undo step, or "Pick a face on the body to colour" and no change.
    void colourBody(const std::string& faceName, const std::optional<std::string>& colour);

    // Faces that group with one picked flat face.
    enum class FaceGrouping { coplanar, parallel, sameArea, tiedAtTop };
    std::vector<std::string> similarFaceNames(const std::string& faceName, FaceGrouping grouping) const;
    int selectSimilarFaces(FaceGrouping grouping);
    std::optional<double> faceCentreHeight(std::int64_t faceId) const;
    // ---- modelling verbs, status lines and queries
    // Changes the feature with that id in place, with one undo step and a
    // rebuild even when the change changes nothing; an unknown id does nothing.
    void updateFeature(int featureId, const std::function<void(Feature&)>& change);
    // The dress-up verbs remember their size for next time and never refuse:
    // names that do not resolve are stored as given and the rebuild reports
    // what it cannot make.
    // A fillet next to an active fillet of the same constant radius extends
    // that fillet instead of adding a second one.
    void addFillet(const std::vector<std::string>& edgeNames, double radius,
                   std::optional<double> radiusEnd = std::nullopt);
    void addChamfer(const std::vector<std::string>& edgeNames, double distance);
    void addShell(const std::vector<std::string>& openFaceNames, double thickness);
    // A negative height makes a dish.
    void addDome(const std::vector<std::string>& faceNames, double height, double radius);
    // Refused, with nothing recorded, when no face is given.
    void addDraftFeature(const std::vector<std::string>& faceNames, double angle, double neutralZ);
    // Each name widened to its edge's tangent chain, in chain order, each once.
    std::vector<std::string> expandTangentChains(const std::vector<std::string>& edgeNames) const;
    // The newest active fillet whose faces touch one of the edges.
    std::optional<Feature> adjacentFillet(const std::vector<std::string>& edgeNames) const;
    // The lowest Z of the solid; 0 without one.
    double solidBottomZ() const;

    // Status lines, built afresh from the document on every call. The part
    // line: the rebuild's message once there is a solid, else what to do next.
    std::string partStatusLine() const;
    std::string camStatusLine() const;
    // Empty without a plan.
    std::string electricalStatusLine() const;
    std::string boardStatusLine() const;
    // "Grid 5 mm", or the step in the document's unit with its mark.
    std::string gridStepText(double millimetres) const;
    // The caption of the findings button: "Issues", "Issues 12".
    std::string issuesLabel() const;

    // History and document queries.
    // The solid just before the step with that tag, from the last replay's
    // cache; none for the first step, an unknown tag or a cache that ends early.
    MKShapeRef shapeBeforeStep(const std::string& tag);
    // The sketches of the sketch rows above the rollback marker, in order.
    std::vector<std::shared_ptr<Sketch>> activeFeatureSketches() const;
    // The key caches of the shown solid are filed under: the applied replay
    // key, else "gen:" and the shape generation.
    std::string shapeKey() const;
    // The rings drawn in tapped holes, two points per segment.
    std::vector<std::array<float, 3>> cosmeticThreadLines() const;
    // Decoded once per byte count of the image data.
    std::shared_ptr<const PlanImage> planUnderlayImage();
    bool draftFileExists() const;
    void markUnsaved();
    std::size_t undoDepth() const { return history.undoStack->size(); }
    bool hasShape() const { return shape() != nullptr; }
    // One row per undo step, newest first; depth 1 is the latest change.
    struct HistoryRow {
        int depth = 0;
        std::string label;
        bool operator==(const HistoryRow&) const = default;
    };
    std::vector<HistoryRow> undoHistory() const;

    // Camera bookmarks: storing replaces the slot's bookmark and puts it
    // last; restoring an unknown slot answers false and changes nothing.
    void saveCameraBookmark(int slot);
    bool restoreCameraBookmark(int slot);
    // Points the camera at the sketch being edited, angles unchanged: at the
    // middle of its drawing, or at its plane's origin when nothing is drawn.
    // Without an edited sketch nothing changes.
    void frameSketch();

    // ---- history edits, setters, status text and samples
    // Edits of the history as a list. Each real change is one undo step taken
    // before it, then a rebuild; an id not in the history, or a change that
    // changes nothing, does nothing and leaves no undo step.
    void toggleSuppressed(int featureId);
    // Deleting a sketch's row also deletes the sketch and every feature built
    // on it; the pending autosave is written first, so it holds the state
    // before the deletion.
    void deleteFeature(int featureId);
    // None, or the number of features, means every feature is active.
    void setRollbackIndex(std::optional<std::int64_t> index);
    // One place up (-1) or down (+1); the answer is the line for the user.
    std::string moveFeature(int featureId, int offset);
    bool canMoveFeature(int featureId, int offset) const;
    // A pattern of an extrude or a hole as one undo step and a rebuild; a
    // circular pattern shares 360 degrees among its count. Refusals go to
    // errorMessage and change nothing.
    void addPattern(int sourceId, Feature::PatternKind kind, int count, double dx, double dy, double cx = 0,
                    double cy = 0);
    // The empty text when the name stays as it was.
    std::string renameFeature(int featureId, const std::string& name);

    // One parameter of one feature. The value is set even when equal, and
    // joins the caller's undo step unless pushUndo is set.
    void setFeatureValue(int featureId, bool pushUndo, double value);
    void setHoleTeardrop(int featureId, bool teardrop);
    // Off stores 0: no bridge.
    void setHoleBridgeLayer(int featureId, bool on, double layerHeight);
    // A name no size table holds is ignored; a library size is copied into
    // the document within the same undo step.
    void setHoleSize(int featureId, const std::string& size);
    void setHoleStyle(int featureId, HoleStyle style);
    // A refusal goes to errorMessage.
    void setLoftRuled(bool ruled, int featureId);
    // Makes a shell's thickness the parameter edited on the model.
    void showShellParameters(int featureId);

    // The window's status line: the armed tool's prompt, else the line of the
    // workspace.
    std::string statusText() const;
    // (feature id, message) of the last rebuild, in history order, one per
    // feature: a failure first, then unbuilt, CAM, toolpath, warning.
    std::vector<std::pair<int, std::string>> featureIssues() const;
    // ---- the CAM view state (DocumentCamView.cpp)
    // The one problem the last rebuild reported for the feature, in the
    // order: failed ("Failed — " and the reason), unbuilt, CAM warning,
    // toolpath error, warning; none when it built cleanly.
    std::optional<std::pair<int, std::string>> featureProblem(const Feature& feature) const;
    // The operation whose toolpath passes nearest the point (view points,
    // y down) within the tolerance, in the manufacture workspace only;
    // rapids and segments behind the eye do not count, and of equal
    // distances the first met wins. The matrix is column-major.
    std::optional<int> operationAt(std::array<double, 2> point, std::array<double, 2> viewSize,
                                   const std::array<float, 16>& viewProjection, double tolerance) const;
    // The selected operation while it still has a toolpath, else none.
    std::optional<int> shownSelectedOperation() const;
    // "Sketch 4 · Front (XZ) +12.5"; none for an unknown sketch.
    std::optional<std::string> sketchPlaneLabel(std::optional<std::int64_t> sketchId) const;
    // The dimensions the viewport draws now, with the angle drawn beside them.
    std::pair<std::vector<GhostDimension>, std::optional<double>> shownGhostDimensions() const;

    // ---- the machining job (DocumentCam.cpp, DocumentCamOperations.cpp)
    // The first camSetup feature; later ones are ignored.
    std::optional<Feature> camSetupFeature() const;
    // Writes the setup's whole record (nothing of the old one is kept), adding
    // the setup feature when there is none; one undo step and a rebuild.
    int setUpStock(CAMOrigin origin, std::optional<CAMMaterial> material, std::optional<double> clearance,
                   std::optional<double> maxRPM, std::optional<double> rapidRate, MKVec3 stockMargin,
                   std::optional<MKVec3> stockSize, std::optional<double> stockRounding);
    // None without a setup, a shape or a bounding box.
    std::optional<CAMStock> camStock() const;
    std::optional<std::string> stockSizeWarning() const;
    // The setup's values, else 5 mm, 24000 rev/min and 3000 mm/min.
    double camClearance() const;
    double camSpindleCap() const;
    double camRapidRate() const;
    // The tool's data in the setup's material under the spindle cap.
    CAMFeeds toolCuttingData(const CAMTool& tool) const;
    // How far the stock stands above a flat face along its normal.
    std::optional<double> stockAboveFace(const std::string& faceName) const;
    double clearanceAboveFace(const std::string& faceName) const;
    std::optional<double> operationMinutes(int featureId) const;
    CamJobTotals camJobTotals() const;

    // ---- posting the job as a G-code program (DocumentCamPost.cpp)
    // One item per operation with a toolpath, or per manual operation that is
    // not suppressed, in history order.
    std::vector<std::variant<Toolpath, CAMParameters>> programItems() const;
    // Why this job cannot be posted through the post, or none.
    std::optional<std::string> postCheck(const Post& post) const;
    // The program text; none without stock, toolpaths, or when refused.
    std::optional<std::string> postProgram(const Post& post) const;
    // Writes the program atomically and answers one sentence. Remembers the
    // location only after this call wrote the file there.
    std::string writeProgram(const std::filesystem::path& url, const Post& post, bool remember);

    // Operation adders answer the new feature's id, or none after a refusal
    // whose sentence is in errorMessage (and nothing changed).
    struct ContourTabs {
        int count = 0;
        double width = 0;
        double height = 0;
    };
    std::optional<int> addContourOperation(const std::string& faceName, int toolId, double depth,
                                           std::optional<double> stepdown, bool climb, std::optional<double> leadIn,
                                           std::optional<double> finishAllowance, std::optional<double> finishFeed,
                                           std::optional<ContourTabs> tabs, std::optional<double> rampAngle,
                                           std::optional<std::string> loops);
    std::optional<int> addPocketOperation(const std::string& faceName, int toolId, double height,
                                          std::optional<double> stepdown, double stepover,
                                          std::optional<double> finishAllowance, std::optional<double> finishFeed,
                                          std::optional<double> rampAngle, bool rest, bool adaptive);
    std::optional<int> addFaceOperation(const std::string& faceName, int toolId, double height,
                                        std::optional<double> stepdown, double stepover);
    std::optional<int> addChamferOperation(const std::string& faceName, int toolId, double width);
    std::optional<int> addManualOperation(const std::string& kind, const std::string& note, double dwell);
    // Only a feature that has settings; anything else is ignored silently.
    void updateOperation(int featureId, const CAMParameters& settings);
    void replaceOperationParameters(int featureId, const CAMParameters& settings);
    void replaceDrillParameters(int featureId, const CAMParameters& settings, std::optional<std::string> size);
    // Steps the selected CAM feature by +1 or -1; false when nothing moved.
    bool selectAdjacentOperation(int step);
    // The x and y extent of the named faces; none when none is found.
    std::optional<std::pair<std::array<double, 2>, std::array<double, 2>>> faceAreaBounds(
        const std::vector<std::string>& faceNames) const;
    std::optional<double> stockDepthBelowFace(const std::string& faceName) const;
    // Whether an inner loop of the face has material standing on it.
    bool faceCarriesBoss(const std::string& faceName) const;
    // The holes of the Hole features before the feature with that id (the
    // largest int for all), of one size when given.
    std::vector<DrillHole> drillableHoles(int featureId, const std::optional<std::string>& size) const;
    std::vector<std::string> camHoleSizes() const;
    std::optional<int> addDrillOperation(std::optional<double> peck, bool chipBreak, bool tap,
                                         std::optional<std::string> size);
    std::optional<int> addBoreOperation(int toolId, std::optional<double> stepdown, std::optional<std::string> size,
                                        double stepover);
    void updateDrillOperation(int featureId, const CAMParameters& settings, std::optional<std::string> size);

    // ---- sketch verbs: grid, sharp edges, projection, face sketches,
    // channels, face text, separating, and the loft, sweep, rib, mirror and
    // split verbs. Refusals go to errorMessage and change nothing; each
    // accepted edit is one undo step.
    // Fillets the sharp edges, leaving the tangent seams of curved outlines.
    void filletSharpEdges(double radius);
    // None follows the zoom; a value holds the sketch grid at that step.
    void setGridSpacing(std::optional<double> spacing);
    // Copies the selected model edges (else every edge lying in the plane)
    // into the edited sketch as construction, or as real edges for the
    // sketch's own face when asked. The number of edges projected.
    int projectEdgesIntoSketch(bool recordUndo, bool keepFaceEdges);
    // A new empty sketch on the same face or plane, with the next sketch id;
    // not added to the part.
    std::shared_ptr<Sketch> newSketchOnSamePlane(const Sketch& sketch);
    std::optional<std::string> selectedFaceName() const;
    bool canSketchOnSelectedFace() const;
    std::shared_ptr<Sketch> sketchOnFace(const std::string& faceName, bool keepFaceEdges);
    std::optional<int> addChannel(ChannelProfile profile, double size, double depth, double grip, double bendRadius);
    std::optional<int> addRectangularChannel(double width, double depth, double cavityWidth, double lip);
    void addFaceText(const std::string& faceName, const std::string& text, bool emboss,
                     const std::optional<std::string>& font, bool centred, MKVec3 point, double height, double depth,
                     bool upright, const std::optional<std::string>& inlayColour);
    // How many pieces the feature separates into, and their word
    // ("Regions", "Edges", "Holes"); none when it cannot be separated.
    std::optional<std::pair<int, std::string>> separableParts(int featureId) const;
    // One feature per region, edge or hole point; the sentence to show.
    std::string separateRegions(int featureId);
    bool selectionCanSeparate();
    // Moves every region but the first into a sketch of its own and points
    // the per-region features at them; the number of constraints dropped
    // between regions, or none (nothing changed) when the curves do not
    // fall one group or more to every region.
    std::optional<int> splitSketchByRegions(Sketch& sketch, const std::vector<SketchRegion>& regions,
                                            std::vector<Feature>& features);
    void addLoft(int firstSketchId, int lastSketchId, MKBooleanOp op, const std::vector<int>& sectionIds, bool ruled);
    void addSweep(int profileSketchId, int pathSketchId, MKBooleanOp op);
    std::optional<int> addRib(bool flip, double thickness);
    std::optional<int> addMirrorBody(int axis, const std::optional<std::string>& faceName, bool join, double offset);
    std::optional<int> addSplitBody(int axis, const std::optional<std::string>& faceName, int keep, double offset);

    // The ready-made parts: each replaces the content with a parametric
    // history, rebuilds, and shows it from the isometric view. No undo step.
    void loadSamplePlate();
    void loadSampleBracket();
    void loadSampleSlot();
    void loadSampleRoundedPlate();
    void loadSampleFaceBoss();
    void loadSamplePulley();

private:
    std::optional<std::pair<std::size_t, std::shared_ptr<const PlanImage>>> decodedUnderlay_;
    // In a workspace that cuts the model, with a solid to cut from.
    bool cutsFromModel() const;
    // A new unit rewrites the grid readout and the volume in the status
    // message, and tells the sketch editor.
    void lengthUnitChanged();

    // The redo history the newest undo step cleared, so that dropping the
    // step puts it back.
    std::optional<std::vector<DocumentFile>> redoClearedByLastStep_;
    // Applies the newest snapshot of one stack, keeping the present on the other.
    void stepThroughHistory(ObservedProperty<std::vector<DocumentFile>>& from,
                            ObservedProperty<std::vector<DocumentFile>>& to);
    // A pick by kernel id: the name lists of the picked kind and of the other.
    void pickByName(std::optional<std::string> name, bool extending, ObservedProperty<std::vector<std::string>>& picked,
                    ObservedProperty<std::vector<std::string>>& other);

    // The adding sequence every CAM adder ends with, and its refusal.
    std::optional<int> addOperation(Feature::Kind kind, CAMParameters settings, std::vector<std::string> faceNames,
                                    std::optional<std::string> holeSize = std::nullopt);
    std::optional<int> refuseOperation(const std::string& sentence);

    Document(std::shared_ptr<DocumentRenderer> renderer, DocumentServices services);
    void wire();

    std::unique_ptr<DocumentServices> services_;
    std::shared_ptr<DocumentRenderer> renderer_;
    std::unique_ptr<SketchController> controller_;
    std::unique_ptr<PartModel> part_;
    std::shared_ptr<GenerationBox> latestGeneration_ = std::make_shared<GenerationBox>();
    std::unique_ptr<ComponentStore> madeComponentStore_;

    ObservedProperty<Mode> mode_;
    ObservedProperty<MKShapeRef> shape_;
    ObservedProperty<std::optional<int>> hoveredOperation_;
    ObservedProperty<std::optional<std::int64_t>> dragLevelFaceId_;
    ObservedProperty<bool> valueInputRequested_;
    ObservedProperty<bool> simulationGhost_;
    ObservedProperty<bool> simulationRest_;
    // The selected operation redraws the overlay and the playback time recuts
    // the simulated stock, each on a real change only.
    std::vector<Subscription> camViewWatches_;
};

// The step tags of the features: "F" and the id, in the set's order.
std::vector<std::string> featureTags(const std::set<int>& featureIds);

std::string_view storedName(Document::Mode mode);
std::optional<Document::Mode> documentModeNamed(std::string_view name);

// Whether the text is the stored name of a length unit ("millimetres", …).
bool isStoredLengthUnitName(const std::string& name);

}  // namespace morvo
