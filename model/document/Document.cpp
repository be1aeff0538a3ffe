#include "model/document/Document.h"

#include <array>

#include "model/document/DocumentServices.h"
#include "model/document/FaceDimensionBuilders.h"
#include "model/document/DocumentSketchLiveSizes.h"
#include "model/document/DocumentSketchMirror.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/dispatch/Dispatch.h"

namespace morvo {

namespace {

constexpr std::array<std::string_view, 9> kModeNames{"modeling", "sketching", "drawing", "plan",    "manufacture",
                                                     "board",    "printing",  "home",    "assembly"};

}  // namespace

std::string_view storedName(Document::Mode mode) { return kModeNames[static_cast<size_t>(mode)]; }

std::optional<Document::Mode> documentModeNamed(std::string_view name) {
    for (size_t i = 0; i < kModeNames.size(); ++i) {
        if (kModeNames[i] == name) return static_cast<Document::Mode>(i);
    }
    return std::nullopt;
}

Document::Document(std::shared_ptr<DocumentRenderer> renderer, DocumentServices services)
    : services_(std::make_unique<DocumentServices>(std::move(services))),
      renderer_(std::move(renderer)),
      controller_(std::make_unique<SketchController>()),
      part_(std::make_unique<PartModel>()),
      mode_(Mode::modeling,
            [this](const Mode& previous, bool changed) {
                if (changed && services_->window.workspaceEffects) services_->window.workspaceEffects(*this, previous);
            }),
      shape_(nullptr, [this](const MKShapeRef&, bool) { shapeGeneration.set(shapeGeneration.get() + 1); }),
      hoveredOperation_(std::nullopt,
                        [this](const std::optional<int>&, bool changed) {
                            if (changed) updateOverlay();
                        }),
      dragLevelFaceId_(std::nullopt, [this](const std::optional<std::int64_t>&,
                                            bool) { renderer_->levelFaceId = dragLevelFaceId_.get(); }),
      valueInputRequested_(false,
                           [this](const bool&, bool) {
                               if (valueInputRequested_.get())
                                   selection.valueInputRequestSerial.set(selection.valueInputRequestSerial.get() + 1);
                           }),
      simulationGhost_(true,
                       [this](const bool&, bool changed) {
                           if (changed) updateSimulationStock();
                       }),
      simulationRest_(false, [this](const bool&, bool changed) {
          if (changed) updateSimulationStock();
      }) {}

Document::~Document() = default;

std::shared_ptr<Document> Document::make(std::shared_ptr<DocumentRenderer> renderer) {
    return make(std::move(renderer), DocumentServices{});
}

std::shared_ptr<Document> Document::make(std::shared_ptr<DocumentRenderer> renderer, DocumentServices services) {
    if (!renderer) renderer = std::make_shared<HeadlessRenderer>();
    fillDirectEditing(services);
    fillFaceDimensions(services);
    if (!services.sheets.hasSheetViews) services.sheets.hasSheetViews = &Document::sheetSetHoldsViews;
    if (!services.window.refreshSectionView) services.window.refreshSectionView = &Document::refreshSectionView;
    if (!services.window.workspaceEffects) services.window.workspaceEffects = &Document::runWorkspaceEffects;
    std::shared_ptr<Document> document(new Document(std::move(renderer), std::move(services)));
    document->wire();
    return document;
}

void Document::wire() {
    std::weak_ptr<Document> weak = weak_from_this();
    files.autoSaver.writer = [weak] {
        auto document = weak.lock();
        return document ? document->writeAutosave() : false;
    };
    // The controller lives inside the document, so it never outlives it.
    controller_->willMutate = [this] { pushUndoStep(); };
    controller_->didRejectMutation = [this] { dropLastUndoStep(); };
    camViewWatches_.push_back(selection.selectedOperation.observe([this] { updateOverlay(); }));
    camViewWatches_.push_back(machining.simulationMinutes.observe([this] { updateSimulationStock(); }));
    // Every assignment redraws the section, also one that changes nothing.
    view.sectionAxis.setAfterSet([this](const auto&, bool) { refreshSectionView(); });
    view.sectionOffset.setAfterSet([this](const auto&, bool) { refreshSectionView(); });
    view.sectionFlipped.setAfterSet([this](const auto&, bool) { refreshSectionView(); });
    fillSketchMirror(services_->sketchEditor);
    fillSketchLiveSizes(services_->sketchEditor);
    // The renderer reports from its drawing path; the document is only
    // touched on the main queue, and not at all once it is gone.
    renderer_->onGridStep = [weak](float step) {
        mainQueue().post([weak, step] {
            if (auto document = weak.lock()) document->noteGridStep(step);
        });
    };
}

ComponentStore& Document::componentStore() {
    if (!madeComponentStore_) {
        auto offscreen = renderer_->makeOffscreen();
        madeComponentStore_ = std::make_unique<ComponentStore>(offscreen ? offscreen : renderer_);
    }
    return *madeComponentStore_;
}

SheetController& Document::sheetController() {
    if (!sheets.sheetControllerStorage.get())
        sheets.sheetControllerStorage.set(std::make_shared<SheetController>(*this));
    return *sheets.sheetControllerStorage.get();
}

std::string Document::displayName() const {
    if (const auto& url = files.fileURL.get()) {
        std::filesystem::path name = url->filename();
        if (name.empty()) name = url->parent_path().filename();  // a package folder given with a slash
        return name.stem().string();
    }
    if (const auto& name = files.draftName.get(); name && !name->empty()) return *name;
    if (auto proposed = proposedName()) return *proposed;
    return "Untitled";
}

std::shared_ptr<Sketch> Document::sketchWithId(std::optional<std::int64_t> id) const {
    if (!id) return nullptr;
    for (const auto& sketch : part_->sketches.get()) {
        if (sketch && sketch->id == *id) return sketch;
    }
    return nullptr;
}

void Document::afterNextRebuild(std::function<void()> action) {
    rebuildState.afterRebuild.edit([&](auto& actions) { actions.push_back(std::move(action)); });
}

void Document::runAfterRebuildActions() {
    std::vector<std::function<void()>> actions = rebuildState.afterRebuild.get();
    rebuildState.afterRebuild.set({});
    for (auto& action : actions) {
        if (action) action();
    }
}

void Document::switchMode(Mode mode) {
    if (mode != mode_.get()) {
        mode_.set(mode);
    } else if (services_->window.workspaceEffects) {
        services_->window.workspaceEffects(*this, mode);
    }
}

void Document::startFirstJobGuide() {
    if (!services_->guides.firstJobGuideSteps) {
        messages.noteMessage.set(kGuidesNotBuilt);
        return;
    }
    auto firstJob = std::make_shared<Guide>(services_->guides.firstJobGuideSteps(), "First job", 0);
    view.guide.set(firstJob);
    firstJob->advance(*this);
}

void Document::setPartMaterial(std::optional<std::string> materialId) {
    if (part_->partMaterialId.get() == materialId) return;
    pushUndoStep();
    part_->partMaterialId.set(std::move(materialId));
    rebuildState.appliedKey.set(std::nullopt);  // so the next result is applied in full
    rebuild();
}

void Document::updateOverlay() {
    if (services_->window.updateOverlay) services_->window.updateOverlay(*this);
}

void Document::updateSimulationStock() {
    if (services_->machining.updateSimulationStock) services_->machining.updateSimulationStock(*this);
}

}  // namespace morvo
