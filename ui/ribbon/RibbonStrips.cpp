// The strip for each kind of document and workspace, the group-builder
// lookup behind it, and the band the window shows.

#include <map>

#include "model/document/Document.h"
#include "platform/json/Json.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/State.h"
#include "platform/ui/draw/Draw.h"
#include "ui/commands/CommandStrip.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonHelpModifier.h"
#include "ui/ribbon/RibbonLabel.h"
#include "ui/ribbon/RibbonDrawingGroups.h"
#include "ui/ribbon/RibbonSketchGroups.h"
#include "ui/ribbon/RibbonStrips.h"

namespace morvo {

using ui::View;
using Mode = Document::Mode;

namespace {

std::map<std::string, RibbonGroupBuilder>& installedGroups() {
    static std::map<std::string, RibbonGroupBuilder> groups;
    return groups;
}

bool isElectricalPlan(const Document& document) {
    const std::optional<Json>& plan = document.plan.get();
    if (!plan || !plan->is_object()) return false;
    auto discipline = plan->find("disciplineStored");
    return discipline != plan->end() && discipline->is_string() && *discipline == "electrical";
}

// The groups this file builds itself; the rest come from their installers.
RibbonGroupBuilder builtInGroup(const std::string& key) {
    if (key == "model/SKETCH") return [](Ribbon& r) { return sketchGroup(r); };
    if (key == "model/CREATE") return [](Ribbon& r) { return createGroup(r); };
    if (key == "UNITS") return [](Ribbon& r) { return unitsGroup(r); };
    if (RibbonGroupBuilder drawing = drawingStripGroup(key)) return drawing;
    return sketchStripGroup(key);
}

// A group whose controls are not built yet: its one entry, disabled.
View groupNotBuilt() {
    return ui::Button([] {}, ui::Text(kGroupNotBuilt).font(11)).disabled(true).accessibilityLabel(kGroupNotBuilt);
}

}  // namespace

std::string_view ribbonStripName(RibbonStripKind kind) {
    switch (kind) {
    case RibbonStripKind::model: return "model";
    case RibbonStripKind::sketch: return "sketch";
    case RibbonStripKind::drawing: return "drawing";
    case RibbonStripKind::plan: return "plan";
    case RibbonStripKind::electrical: return "electrical";
    case RibbonStripKind::boardModel: return "boardModel";
    case RibbonStripKind::board: return "board";
    case RibbonStripKind::manufacturing: return "manufacturing";
    case RibbonStripKind::printing: return "printing";
    case RibbonStripKind::assembly: return "assembly";
    }
    return "model";
}

RibbonStripKind ribbonStripKind(const Document& document) {
    const Mode mode = document.mode();
    if (document.hasBoard()) return mode == Mode::modeling ? RibbonStripKind::boardModel : RibbonStripKind::board;
    if (document.hasPlan())
        return isElectricalPlan(document) && mode == Mode::plan ? RibbonStripKind::electrical : RibbonStripKind::plan;
    switch (mode) {
    case Mode::modeling: return RibbonStripKind::model;
    case Mode::sketching: return RibbonStripKind::sketch;
    case Mode::drawing: return RibbonStripKind::drawing;
    case Mode::plan:
    case Mode::home: return RibbonStripKind::plan;
    case Mode::manufacture: return RibbonStripKind::manufacturing;
    case Mode::board: return RibbonStripKind::board;
    case Mode::printing: return RibbonStripKind::printing;
    case Mode::assembly: return RibbonStripKind::assembly;
    }
    return RibbonStripKind::model;
}

std::vector<std::string> ribbonStripCaptions(RibbonStripKind kind, const Document& document) {
    switch (kind) {
    case RibbonStripKind::model:
        return {"SKETCH", "CREATE", "HOLES", "MODIFY", "SECTION", "MEASURE", "PART", "VIEW", "UNITS"};
    case RibbonStripKind::sketch:
        return {"DRAW", "SNAP", "MODIFY", "DERIVE", "CONSTRAIN", "HOLES", "SOLVER", "FINISH", "UNITS"};
    case RibbonStripKind::drawing: return {"SHEET", "VIEWS", "DIMENSION", "ANNOTATE", "DRAFT", "OUTPUT", "UNITS"};
    case RibbonStripKind::plan: {
        std::vector<std::string> captions;
        if (document.mode() == Mode::plan)
            captions = {"WALLS", "FIXTURES", "MODIFY", "SKETCH", "POLAR", "OPENINGS"};
        if (document.mode() == Mode::drawing)
            captions.insert(captions.end(), {"VIEWS", "DIMENSION", "ANNOTATE", "SHEET"});
        else
            captions.push_back("SPACES");
        captions.insert(captions.end(), {"OUTPUT", "MODEL", "UNITS"});
        return captions;
    }
    case RibbonStripKind::electrical:
        return {"WALLS", "OPENINGS", "SPACES", "DEVICES", "CIRCUITS", "SCHEDULES", "FUSE BOX", "CHECK", "UNITS"};
    case RibbonStripKind::boardModel: return {"BOARD", "OUTPUT", "UNITS"};
    case RibbonStripKind::board: return {"BOARD", "PARTS", "NETS", "COPPER", "CHECK", "FAB"};
    case RibbonStripKind::manufacturing: return {"SETUP", "OPERATIONS", "OUTPUT", "UNITS"};
    case RibbonStripKind::printing:
        return {"CHECK", "ON THE BED", "MAKE PRINTABLE", "COLOUR", "TEST PRINTS", "SEND"};
    case RibbonStripKind::assembly: return {"PLACE", "OUTPUT"};
    }
    return {};
}

std::string ribbonGroupKey(RibbonStripKind kind, std::string_view caption) {
    if (caption == "UNITS") return "UNITS";
    return std::string(ribbonStripName(kind)) + "/" + std::string(caption);
}

void installRibbonGroup(const std::string& key, RibbonGroupBuilder builder) {
    if (builder)
        installedGroups()[key] = std::move(builder);
    else
        installedGroups().erase(key);
}

bool hasRibbonGroup(const std::string& key) { return installedGroups().count(key) || builtInGroup(key); }

std::vector<StripGroup> Ribbon::stripGroups() {
    const RibbonStripKind kind = ribbonStripKind(*document);
    // The drawing groups work on the document's sheet controller, made once here.
    if (kind == RibbonStripKind::drawing) document->sheetController();
    std::vector<StripGroup> groups;
    for (const std::string& caption : ribbonStripCaptions(kind, *document)) {
        const std::string key = ribbonGroupKey(kind, caption);
        auto installed = installedGroups().find(key);
        RibbonGroupBuilder builder = installed != installedGroups().end() ? installed->second : builtInGroup(key);
        groups.emplace_back(caption, [this, builder] { return builder ? builder(*this) : groupNotBuilt(); });
    }
    return groups;
}

bool Ribbon::showsFinishSketch() const {
    return appearance == MorvoTheme::Appearance::light && ribbonStripKind(*document) == RibbonStripKind::sketch;
}

View Ribbon::finishSketchButton(std::shared_ptr<Document> document) {
    return ui::Component([document](ui::BuildContext&) {
        const auto& light = MorvoTheme::palette(MorvoTheme::Appearance::light);
        View button = ui::Button([document] { document->exitSketch(); }, finishSketchLabel())
                          .environment(ui::buttonStyleKey, ui::ButtonStyle{});
        View rule = ui::VStack({ui::Spacer(), ui::ColorFill(light.glassBorder).frame(std::nullopt, 1)}, 0);
        return button.padding(ui::Insets::horizontal(10))
            .frame(std::nullopt, kStripHeight)
            .background(ui::ZStack({ui::ColorFill(light.panel), rule}))
            .help("Finish the sketch and go back to the model")
            .accessibilityLabel("Finish Sketch");
    });
}

View Ribbon::view() {
    return ui::Component([this](ui::BuildContext& bc) {
        // The strip follows the workspace, the document's kind and the flags
        // its groups raise; the guide's ring follows the guide's step.
        std::shared_ptr<Document> doc = document;
        bc.observeWith(&doc->mode(), [doc](std::function<void()> tell) { return doc->observeMode(std::move(tell)); });
        bc.observeProperty(doc->board);
        bc.observeProperty(doc->plan);
        bc.observeProperty(doc->view.guide);
        if (const auto& guide = doc->view.guide.get()) bc.observeProperty(guide->index);
        bc.observeWith(this, [this](std::function<void()> tell) { return observeFlags(std::move(tell)); });

        View strip = withPopUps(CommandStrip{stripGroups(), appearance}.view());
        if (showsFinishSketch()) strip = ui::HStack({strip, finishSketchButton(doc)}, 0);
        return strip.environment(GuideTargetKey, guideTarget(*doc));
    });
}

}  // namespace morvo
