// The actions offered for a face or edge selection, and the one-gesture
// commands behind some of them: press-pull, cut through with a sketch,
// switching a feature between join and cut, driving a distance.
#include <algorithm>
#include <cmath>
#include <set>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/DocumentSketchMirror.h"
#include "model/part/NotAvailable.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"

namespace morvo {
namespace {

// The kinds whose op makes them add material or take it away.
bool joinsOrCuts(Feature::Kind kind) {
    static const std::set<Feature::Kind> kinds{Feature::Kind::extrude, Feature::Kind::revolve, Feature::Kind::loft,
                                               Feature::Kind::sweep, Feature::Kind::text};
    return kinds.count(kind) > 0;
}

bool isWhole(double value) { return std::fabs(std::round(value) - value) <= 1e-9; }

std::optional<Feature> featureWithId(const std::vector<Feature>& features, int id) {
    for (const Feature& feature : features)
        if (feature.id == id) return feature;
    return std::nullopt;
}

bool hasClosedProfile(const std::shared_ptr<Sketch>& sketch) {
    if (!sketch) return false;
    auto profile = sketch->profileLoops();
    auto* loops = std::get_if<std::vector<std::vector<MKProfileSeg>>>(&profile);
    return loops && !loops->empty();
}

}  // namespace

std::string_view Document::title(ContextAction action) {
    switch (action) {
    case ContextAction::fillet:
        return "Fillet";
    case ContextAction::chamfer:
        return "Chamfer";
    case ContextAction::shell:
        return "Shell";
    case ContextAction::draft:
        return "Draft";
    case ContextAction::sketchOnFace:
        return "Add Sketch on Face";
    case ContextAction::pressPull:
        return "Push / Pull";
    case ContextAction::revolve:
        return "Revolve";
    case ContextAction::dome:
        return "Dome";
    case ContextAction::dish:
        return "Dish";
    case ContextAction::makeCut:
        return "Make Cut";
    case ContextAction::makeJoin:
        return "Make Join";
    case ContextAction::flipDirection:
        return "Flip Direction";
    case ContextAction::roundValue:
        return "Round to Whole Millimetres";
    case ContextAction::clearSelection:
        return "Clear Selection";
    }
    return {};
}

namespace {

// The feature behind the selection: the newest that made the picks.
std::optional<Feature> featureBehindSelection(Document& doc) {
    if (!doc.services().part.featuresOfSelection) return std::nullopt;
    auto ids = doc.services().part.featuresOfSelection(doc);
    if (ids.empty()) return std::nullopt;
    return featureWithId(doc.part().features.get(), ids.front());
}

}  // namespace

std::vector<Document::ContextAction> Document::availableContextActions() {
    std::vector<ContextAction> actions;
    const auto& active = selection.activeParameter.get();
    if (active && active->kind == EditableParameter::Kind::linear &&
        std::holds_alternative<EditableParameter::Target::OwnValue>(active->target.value)) {
        actions.push_back(ContextAction::flipDirection);
        if (!isWhole(active->value)) actions.push_back(ContextAction::roundValue);
    }
    if (auto feature = featureBehindSelection(*this); feature && joinsOrCuts(feature->kind)) {
        if (feature->op != MKBooleanOp::cut) actions.push_back(ContextAction::makeCut);
        if (feature->op != MKBooleanOp::join) actions.push_back(ContextAction::makeJoin);
    }
    const auto& faces = selection.selectedFaceNames.get();
    const auto& edges = selection.selectedEdgeNames.get();
    if (!edges.empty()) {
        actions.push_back(ContextAction::fillet);
        actions.push_back(ContextAction::chamfer);
    }
    if (!faces.empty()) {
        actions.push_back(ContextAction::shell);
        actions.push_back(ContextAction::draft);
    }
    if (faces.size() == 1 && shape() && shape()->planeForFaceNamed(faces.front())) {
        actions.push_back(ContextAction::sketchOnFace);
    }
    if (!faces.empty() || !edges.empty()) actions.push_back(ContextAction::clearSelection);
    return actions;
}

void Document::performContextAction(ContextAction action) {
    // After the verb's rebuild the new feature's face is picked and its value
    // asked for; it waits for the next rebuild even when the verb refuses.
    auto followUp = [this](Feature::Kind kind) {
        std::weak_ptr<Document> weak = weak_from_this();
        afterNextRebuild([weak, kind] {
            if (auto document = weak.lock()) document->selectNewestFeature(kind);
        });
    };
    const std::vector<std::string> faces = selection.selectedFaceNames.get();
    const std::vector<std::string> edges = selection.selectedEdgeNames.get();
    switch (action) {
    case ContextAction::fillet: {
        double radius = tools.lastFilletRadius.get();
        if (auto adjacent = adjacentFillet(expandTangentChains(edges))) radius = adjacent->value;
        followUp(Feature::Kind::fillet);
        addFillet(edges, radius);
        break;
    }
    case ContextAction::chamfer:
        followUp(Feature::Kind::chamfer);
        addChamfer(edges, tools.lastChamferDistance.get());
        break;
    case ContextAction::shell:
        followUp(Feature::Kind::shell);
        addShell(faces, tools.lastShellThickness.get());
        break;
    case ContextAction::draft:
        followUp(Feature::Kind::draft);
        addDraftFeature(faces, tools.lastDraftAngle.get(), solidBottomZ());
        break;
    case ContextAction::sketchOnFace:
        if (faces.size() != 1) break;
        sketchOnFace(faces.front(), false);
        break;
    case ContextAction::pressPull:
        pressPull();
        break;
    case ContextAction::revolve:
        followUp(Feature::Kind::revolve);
        addRevolve(shape() ? MKBooleanOp::join : MKBooleanOp::none, true, 360);
        break;
    case ContextAction::dome:
    case ContextAction::dish: {
        if (faces.empty()) break;
        followUp(Feature::Kind::dome);
        double height = tools.lastDomeHeight.get() == 0 ? 4 : std::fabs(tools.lastDomeHeight.get());
        addDome({faces.front()}, action == ContextAction::dome ? height : -height, tools.lastDomeRadius.get());
        break;
    }
    case ContextAction::makeCut:
    case ContextAction::makeJoin: {
        auto feature = featureBehindSelection(*this);
        if (!feature) break;
        std::string said = switchFeatureOperation(
            action == ContextAction::makeCut ? MKBooleanOp::cut : MKBooleanOp::join, feature->id);
        if (!said.empty()) messages.errorMessage.set(said);
        break;
    }
    case ContextAction::flipDirection:
        flipParameterDirection();
        break;
    case ContextAction::roundValue:
        roundParameterValue();
        break;
    case ContextAction::clearSelection:
        clearSelection();
        break;
    }
}

void Document::flipParameterDirection() {
    const auto& active = selection.activeParameter.get();
    if (!active || !std::holds_alternative<EditableParameter::Target::OwnValue>(active->target.value)) return;
    int id = active->featureId;
    if (!featureWithId(part_->features.get(), id)) return;
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& features) {
        for (Feature& feature : features) {
            if (feature.id != id) continue;
            feature.value = -feature.value;
            feature.valueExpression.reset();
        }
    });
    rebuild();
}

void Document::roundParameterValue() {
    const auto& active = selection.activeParameter.get();
    if (!active || !std::holds_alternative<EditableParameter::Target::OwnValue>(active->target.value)) return;
    int id = active->featureId;
    auto feature = featureWithId(part_->features.get(), id);
    if (!feature || isWhole(feature->value)) return;
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& features) {
        for (Feature& f : features) {
            if (f.id != id) continue;
            f.value = std::round(f.value);  // halves away from zero
            f.valueExpression.reset();
        }
    });
    rebuild();
}

bool Document::canEditSelectionSketch() {
    auto feature = featureBehindSelection(*this);
    return feature && feature->sketchId && sketchWithId(*feature->sketchId);
}

bool Document::canDuplicateSelectionFeature() {
    auto feature = featureBehindSelection(*this);
    return feature && (feature->kind == Feature::Kind::extrude || feature->kind == Feature::Kind::revolve ||
                       feature->kind == Feature::Kind::hole);
}

std::optional<int> Document::duplicateSelectionFeature() {
    if (!canDuplicateSelectionFeature()) return std::nullopt;
    Feature source = *featureBehindSelection(*this);
    pushUndoStep();
    Feature copy = source.duplicated(static_cast<int>(part_->takeFeatureId()));
    // A copy of a new body joins the body it copies.
    if (copy.op == MKBooleanOp::none) copy.op = MKBooleanOp::join;
    int id = copy.id;
    addFeature(std::move(copy));
    rebuild();
    return id;
}

bool Document::canMirrorInSketch() {
    if (mode() != Mode::sketching || !services_->sketchEditor.sketchSelectionCanMirror) return false;
    return services_->sketchEditor.sketchSelectionCanMirror(*this);
}

std::string Document::mirrorInSketch() {
    if (mode() != Mode::sketching) return "Mirror works in a sketch";
    // Filled when the document is made; refilled should a caller have cleared it.
    if (!services_->sketchEditor.mirrorInSketch) fillSketchMirror(services_->sketchEditor);
    if (auto refusal = services_->sketchEditor.mirrorInSketch(*this)) return *refusal;
    rebuild();
    return "Mirrored about the last line clicked";
}

void Document::pressPull() {
    const auto faces = selection.selectedFaceNames.get();
    if (mode() == Mode::modeling && shape() && faces.size() == 1) {
        const std::string face = faces.front();
        if (shape()->planeForFaceNamed(face)) {
            // The face's own outline comes in as real edges: the user is
            // sketching on the face, ready to pull it or draw on it.
            sketchOnFace(face, true);
            return;
        } else {
            std::int64_t faceId = shape()->faceIdForName(face);
            if (faceId != 0 && faceParameter(faceId, face)) {
                refreshEditableParameters();
                setValueInputRequested(true);
                return;
            }
            pushUndoStep();
            Feature move;
            move.id = static_cast<int>(part_->takeFeatureId());
            move.kind = Feature::Kind::moveFace;
            move.faceNames = {face};
            addFeature(std::move(move));
            rebuild();
            std::weak_ptr<Document> weak = weak_from_this();
            afterNextRebuild([weak, face] {
                auto document = weak.lock();
                if (!document || document->messages.errorMessage->has_value() || !document->shape()) return;
                if (std::int64_t id = document->shape()->faceIdForName(face); id != 0) document->selectFace(id, false);
                document->refreshEditableParameters();
                document->setValueInputRequested(true);
            });
            rebuild();
            return;
        }
    }

    auto drawn = controller_->sketch.get();
    if (!drawn || drawn->isAllConstruction()) {
        messages.errorMessage.set("Draw a closed profile first");
        return;
    }
    auto profile = drawn->profileLoops();
    if (auto* problem = std::get_if<Sketch::ProfileError>(&profile)) {
        messages.errorMessage.set(drawn->profileErrorMessage(*problem));
        controller_->showsOpenEnds.set(true);
        updateOverlay();
        return;
    }
    exitSketch();
    std::weak_ptr<Document> weak = weak_from_this();
    afterNextRebuild([weak] {
        auto document = weak.lock();
        if (!document || document->messages.errorMessage->has_value() || !document->shape()) return;
        const auto& features = document->part().features.get();
        auto newest = std::find_if(features.rbegin(), features.rend(),
                                   [](const Feature& f) { return f.kind == Feature::Kind::extrude; });
        if (newest == features.rend()) return;
        std::string endCap = "F" + std::to_string(newest->id) + "|end";
        if (std::int64_t id = document->shape()->faceIdForName(endCap); id != 0) document->selectFace(id, false);
        document->refreshEditableParameters();
        document->setValueInputRequested(true);
    });
    bool solid = shape() != nullptr;
    // A fixed 10 mm start, not the remembered depth: the value field opens on it.
    addExtrude(10, solid ? MKBooleanOp::join : MKBooleanOp::none, false, Feature::EndCondition::blind, solid);
}

std::string Document::cutWithSketch() {
    if (mode() != Mode::sketching && !hasClosedProfile(controller_->sketch.get())) {
        return "Draw a closed profile to cut with";
    }
    if (!shape()) return "There is nothing here yet to cut into";
    // Through everything, so a remembered depth shorter than the body cannot
    // take out a shallow nick and report success; the depth is still kept.
    addExtrude(tools.lastExtrudeDepth.get(), MKBooleanOp::cut, false, Feature::EndCondition::throughAll);
    const auto& features = part_->features.get();
    auto newest = std::find_if(features.rbegin(), features.rend(),
                               [](const Feature& f) { return f.kind == Feature::Kind::extrude; });
    if (newest != features.rend() && newest->op == MKBooleanOp::cut) return "Cut through the body";
    if (const auto& message = messages.errorMessage.get()) return *message;
    return "The cut could not be made";
}

std::string Document::switchFeatureOperation(MKBooleanOp op, int featureId) {
    const auto& features = part_->features.get();
    auto found = std::find_if(features.begin(), features.end(), [&](const Feature& f) { return f.id == featureId; });
    if (found == features.end()) return "That feature is no longer here";
    if (!joinsOrCuts(found->kind)) {
        std::string name(storedName(found->kind));
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        return name + " does not join or cut \u2014 it has no body to meet";
    }
    if (found->op == op) return {};
    if (op == MKBooleanOp::cut && std::none_of(features.begin(), found, [](const Feature& f) {
            return f.kind != Feature::Kind::sketch && !f.suppressed;
        })) {
        return "There is nothing here yet to cut into \u2014 this is the first thing the model makes";
    }
    pushUndoStep();
    part_->features.edit([&](std::vector<Feature>& all) {
        for (Feature& f : all)
            if (f.id == featureId) f.op = op;
    });
    rebuild();
    return op == MKBooleanOp::cut ? "Now cuts into the body" : "Now joins onto the body";
}

std::string Document::driveDistance(double distance) {
    if (!(distance > 0)) return "A distance has to be positive";
    auto measure = [this] { return measuredDistance(); };
    auto present = measure();
    if (!present) return "Select the two faces the distance is between";
    if (std::fabs(distance - *present) <= 1e-9) return "Already that distance";
    const std::vector<std::string> picked = selection.selectedFaceNames.get();
    if (picked.size() != 2) return "Driving works between two faces";

    // Each measurement has to see its trial value, so every rebuild of the
    // drive runs at once.
    bool wasSynchronous = rebuildState.rebuildsSynchronously.get();
    rebuildState.rebuildsSynchronously.set(true);
    auto selectOnly = [this](std::vector<std::string> faces) {
        selection.selectedFaceNames.set(std::move(faces));
        selection.selectedEdgeNames.set({});
        pruneSelection();
        refreshEditableParameters();
    };
    double change = distance - *present;
    bool done = false;
    for (const std::string& face : picked) {
        selectOnly({face});
        std::vector<EditableParameter> offered;
        if (services_->part.editableParametersOfSelection)
            offered = services_->part.editableParametersOfSelection(*this);
        if (offered.empty() ||
            !std::holds_alternative<EditableParameter::Target::OwnValue>(offered.front().target.value)) {
            continue;
        }
        const EditableParameter parameter = offered.front();
        auto feature = featureWithId(part_->features.get(), parameter.featureId);
        if (!feature) continue;
        std::optional<std::string> expression = feature->valueExpression;
        double floor = parameter.minimum.value_or(0);
        for (double candidate : {parameter.value + change, parameter.value - change}) {
            if (!(candidate > floor)) continue;
            updateFeature(parameter.featureId, [&](Feature& f) {
                f.value = candidate;
                f.valueExpression.reset();
            });
            selectOnly(picked);
            if (auto now = measure(); now && std::fabs(*now - distance) <= 1e-6) {
                done = true;
                break;
            }
            selectOnly({face});
        }
        if (done) break;
        updateFeature(parameter.featureId, [&](Feature& f) {
            f.value = parameter.value;
            f.valueExpression = expression;
        });
    }
    std::string said;
    if (done) {
        said = cformat("Set to %.4g mm", distance);
    } else {
        selectOnly(picked);
        rebuild(true);
        auto now = measure();
        said = now && std::fabs(*now - *present) > 1e-6 ? "Could not set that distance \u2014 the part is unchanged"
                                                        : "Nothing behind those faces drives that distance";
    }
    rebuildState.rebuildsSynchronously.set(wasSynchronous);
    return said;
}

std::optional<double> Document::largestWorkingFilletRadius() {
    const auto& rejected = messages.rejectedFillet.get();
    if (!rejected) return std::nullopt;
    MKShapeRef before = shapeBeforeStep(rejected->featureId);
    if (!before) return std::nullopt;
    double radius = MKKernel::largestWorkingFilletRadiusFor(rejected->requested, before, rejected->radius);
    if (radius > 0) return radius;
    return std::nullopt;
}

std::optional<std::string> Document::rejectedFilletMessage() {
    const auto rejected = messages.rejectedFillet.get();
    if (!rejected || rejected->edgeIds.empty()) return std::nullopt;
    auto number = [](double value) {
        return value == std::trunc(value) ? cformat("%.0f", value) : cformat("%.2f", value);
    };
    std::size_t count = rejected->edgeIds.size();
    std::string text = std::to_string(count) + (count == 1 ? " edge" : " edges") + " could not take a " +
                       number(rejected->radius) + " mm ";
    if (auto working = largestWorkingFilletRadius()) {
        return text + "fillet. " + number(*working) + " mm works for every edge you picked.";
    }
    return text + "fillet. No smaller radius works for all of them either \u2014 " +
           "fillet them separately, or change the geometry they meet.";
}

std::vector<std::int64_t> Document::rejectedFilletEdgeIds() const {
    std::vector<std::int64_t> ids;
    const auto& rejected = messages.rejectedFillet.get();
    const MKShapeRef current = shape();
    if (!rejected || !current) return ids;
    std::int64_t count = current->edgeCount();
    for (int id : rejected->edgeIds)
        if (id >= 1 && id <= count) ids.push_back(id);
    return ids;
}

int Document::selectRejectedFilletEdges() {
    auto ids = rejectedFilletEdgeIds();
    if (ids.empty()) return 0;
    clearSelection();
    for (std::int64_t id : ids) selectEdge(id, true);
    return static_cast<int>(ids.size());
}

}  // namespace morvo
