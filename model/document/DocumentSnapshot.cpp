// The document's content as one DocumentFile value and back. Undo steps,
// saves, autosave copies and checkpoints all go through this pair, and the
// unsaved-changes digest is taken over a fresh snapshot, so two snapshots of
// an unchanged document are equal value for value.
#include "model/document/Document.h"

#include <array>
#include <cstdint>
#include <map>
#include <string_view>

#include "kernel/MKKernel.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {

namespace {

constexpr std::string_view kMillimetres = "millimetres";
// The stored names of the length units, as their owner writes them.
constexpr std::array<std::string_view, 5> kLengthUnitNames{"millimetres", "centimetres", "metres", "inches",
                                                           "feetInches"};

bool isLengthUnitName(const std::string& name) {
    for (auto known : kLengthUnitNames) {
        if (known == name) return true;
    }
    return false;
}

std::string lengthUnitOf(const DocumentFile& file) {
    if (file.lengthUnit && isLengthUnitName(*file.lengthUnit)) return *file.lengthUnit;
    if (file.drawing && file.drawing->imperialStored.value_or(false)) return "inches";
    return std::string(kMillimetres);
}

// The storey a converted plan view shows: the plan's active one when it
// names one, else 0.
std::int64_t activeStoreyOf(const std::optional<Json>& plan) {
    if (!plan || !plan->is_object()) return 0;
    const auto found = plan->find("activeStoreyId");
    if (found == plan->end() || !found->is_number_integer()) return 0;
    if (found->is_number_unsigned() && found->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) return 0;
    return found->get<std::int64_t>();
}

// Plan callouts follow their legacy target views to the views' new ids;
// nothing else in the plan is touched.
void retargetCallouts(Json& plan, const std::map<std::int64_t, std::int64_t>& viewIds) {
    if (!plan.is_object()) return;
    const auto callouts = plan.find("calloutsStored");
    if (callouts == plan.end() || !callouts->is_array()) return;
    for (auto& callout : *callouts) {
        if (!callout.is_object()) continue;
        const auto target = callout.find("targetViewId");
        if (target == callout.end() || !target->is_number_integer()) continue;
        if (target->is_number_unsigned() && target->get<std::uint64_t>() > std::uint64_t(INT64_MAX)) continue;
        const auto mapped = viewIds.find(target->get<std::int64_t>());
        if (mapped != viewIds.end()) *target = mapped->second;
    }
}

template <class Map>
std::optional<Map> unlessEmpty(const Map& map) {
    if (map.empty()) return std::nullopt;
    return map;
}

}  // namespace

DocumentFile Document::makeDocumentFile() const {
    const PartModel& model = *part_;
    DocumentFile file;
    file.version = 3;
    file.namingVersion = DocumentFile::namingScheme;
    file.occtVersion = MKKernel::occtVersion();
    for (const auto& sketch : model.sketches.get()) {
        if (sketch) file.sketches.push_back(DocumentFile::SketchFile::fromSketch(*sketch));
    }
    for (const auto& feature : model.features.get())
        file.features.push_back(DocumentFile::FeatureFile::fromFeature(feature));
    file.nextSketchId = static_cast<int>(model.nextSketchId.get());
    file.nextFeatureId = static_cast<int>(model.nextFeatureId.get());
    file.rollbackIndex = model.rollbackIndex.get();
    file.partMaterial = model.partMaterialId.get();
    if (lengthUnit.get() != kMillimetres) file.lengthUnit = lengthUnit.get();
    if (!view.cameraBookmarks->empty()) {
        auto& marks = file.cameraBookmarks.emplace();
        for (const auto& mark : view.cameraBookmarks.get()) {
            marks.push_back({mark.slot, mark.view.target.x, mark.view.target.y, mark.view.target.z, mark.view.distance,
                             mark.view.azimuth, mark.view.elevation});
        }
    }
    if (!model.variables->empty()) {
        auto& variables = file.variables.emplace();
        for (const auto& variable : model.variables.get()) variables.push_back({variable.name, variable.value});
    }
    file.plan = plan.get();
    file.board = board.get();
    if (!customFastenerSizes->empty()) {
        auto& sizes = file.customFastenerSizes.emplace();
        for (const auto& size : customFastenerSizes.get()) sizes.push_back(toJson(size));
    }
    // A document that never had a drawing saves the set its first sheet
    // command would start from.
    file.sheetSet = sheets.sheetSet->value_or(SheetSet::init(PaperSize::ansiB));
    file.enclosure = enclosureSource.get();
    file.bodyColours = unlessEmpty(model.bodyColours.get());
    file.layerChanges = unlessEmpty(layerChanges.get());
    file.bodyNames = unlessEmpty(model.bodyNames.get());
    if (!model.hiddenBodies->empty()) {
        // A std::set of text is already in plain byte order.
        file.hiddenBodies.emplace(model.hiddenBodies->begin(), model.hiddenBodies->end());
    }
    file.assembly = assembly.get();
    return file;
}

void Document::applyDocumentFile(const DocumentFile& file) {
    // Everything that can refuse is worked out before anything changes.
    // A file from before sheet sets carries its drawings instead; when it
    // has both, the sheet set holds.
    std::optional<SheetSet> sheetSet = file.sheetSet;
    std::optional<Json> planJson = file.plan;
    if (!sheetSet && file.drawing) {
        auto [converted, viewIds] =
            SheetSet::fromLegacyDrawing(*file.drawing, file.extraSheets.value_or(std::vector<Drawing>{}),
                                        file.activeSheet.value_or(0), activeStoreyOf(file.plan));
        sheetSet = std::move(converted);
        if (planJson) retargetCallouts(*planJson, viewIds);
    }
    std::vector<std::shared_ptr<Sketch>> sketches;
    sketches.reserve(file.sketches.size());
    for (const auto& record : file.sketches) sketches.push_back(record.makeSketch());
    std::vector<Feature> features;
    features.reserve(file.features.size());
    for (const auto& record : file.features) {
        if (auto feature = record.makeFeature()) features.push_back(std::move(*feature));
    }
    std::vector<FastenerSize> sizes;
    if (file.customFastenerSizes) {
        for (const auto& size : *file.customFastenerSizes) sizes.push_back(fastenerSizeFromJson(size));
    }
    std::vector<PartVariable> variables;
    if (file.variables) {
        for (const auto& variable : *file.variables) variables.push_back({variable.name, variable.value});
    }
    std::vector<CameraBookmark> bookmarks;
    if (file.cameraBookmarks) {
        for (const auto& mark : *file.cameraBookmarks) {
            bookmarks.push_back(
                {static_cast<int>(mark.slot),
                 {{mark.targetX, mark.targetY, mark.targetZ}, mark.distance, mark.azimuth, mark.elevation}});
        }
    }

    clearReplayCache();
    clearSelection();
    replacePartContent(std::move(sketches), std::move(features), file.nextSketchId, file.nextFeatureId,
                       file.rollbackIndex);
    PartModel& model = *part_;
    model.variables.set(std::move(variables));
    model.bodyColours.set(file.bodyColours.value_or(std::map<std::string, std::string>{}));
    model.bodyNames.set(file.bodyNames.value_or(std::map<std::string, std::string>{}));
    model.hiddenBodies.set(file.hiddenBodies
                               ? std::set<std::string>(file.hiddenBodies->begin(), file.hiddenBodies->end())
                               : std::set<std::string>{});
    layerChanges.set(file.layerChanges.value_or(std::vector<LayerChange>{}));
    view.cameraBookmarks.set(std::move(bookmarks));
    model.partMaterialId.set(file.partMaterial);
    lengthUnit.set(lengthUnitOf(file));
    plan.set(std::move(planJson));
    board.set(file.board);
    enclosureSource.set(file.enclosure);
    customFastenerSizes.set(std::move(sizes));
    sheets.sheetSet.set(std::move(sheetSet));
    sheets.sheetVersionStorage.set(sheets.sheetVersionStorage.get() + 1);
    sheets.sheetSelectionStorage.set({});
    plans.planPick.set({});
    plans.planSelection.set({});
    if (hasPlan()) setMode(Mode::plan);
    if (hasBoard()) {
        setMode(Mode::board);
        boards.boardPick.set({});
        boards.boardSelection.set({});
    }
    assembly.set(file.assembly);
    assemblies.occurrenceProblems.set({});
    if (assembly->has_value()) setMode(Mode::assembly);
    rebuild();
    // The stored hidden bodies show at once, even while the rebuild runs
    // later or finds nothing to replay; a viewport already showing the
    // whole part is left alone.
    if (!part_->hiddenBodies->empty() || renderer_->mesh() != fullMesh) refreshBodyDisplay();
    updateOverlay();
}

std::shared_ptr<Sketch> Document::pendingSketch() const {
    const auto& features = part_->features.get();
    std::set<int> used;
    for (const auto& feature : features) {
        if ((feature.kind == Feature::Kind::extrude || feature.kind == Feature::Kind::revolve) && feature.sketchId)
            used.insert(*feature.sketchId);
    }
    std::size_t active = features.size();
    if (const auto& marker = part_->rollbackIndex.get())
        active = *marker < 0 ? 0 : std::min(active, static_cast<std::size_t>(*marker));
    std::vector<std::shared_ptr<Sketch>> sketches;
    for (std::size_t i = 0; i < active; ++i) {
        const Feature& feature = features[i];
        if (feature.kind != Feature::Kind::sketch || !feature.sketchId || feature.suppressed) continue;
        if (auto sketch = sketchWithId(*feature.sketchId)) sketches.push_back(std::move(sketch));
    }
    for (auto it = sketches.rbegin(); it != sketches.rend(); ++it) {
        if (!used.count(static_cast<int>((*it)->id))) return *it;
    }
    return sketches.empty() ? nullptr : sketches.back();
}

bool isStoredLengthUnitName(const std::string& name) { return isLengthUnitName(name); }

}  // namespace morvo
