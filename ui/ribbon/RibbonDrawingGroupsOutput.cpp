// DRAFT and OUTPUT of the drawing strip: the free drafting tools, hatching,
// the offset and mirrored copies of drafting entities, and the files the
// sheets are written to.

#include <cctype>
#include <utility>

#include "model/document/Document.h"
#include "model/document/StatusLines.h"
#include "sheets/model/Hatching.h"
#include "sheets/model/Paper.h"
#include "sheets/model/SheetCoding.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonDrawingGroups.h"
#include "ui/ribbon/RibbonDrawingGroupsParts.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonMenus.h"
#include "ui/ribbon/RibbonSketchGroupsParts.h"

namespace morvo {

namespace fs = std::filesystem;
using ui::Menu;
using ui::View;
using namespace drawinggroups;
using sketchgroups::commandButton;
using sketchgroups::groupRow;

namespace {

std::string capitalised(std::string_view raw) {
    std::string text(raw);
    if (!text.empty()) text[0] = char(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Runs `copy` on every selected drafting entity and answers whether any
// copy was made, so the toast never claims a copy that was not.
template <class Copy>
bool copySelectedDrafting(Document& document, Copy copy) {
    bool copied = false;
    for (std::int64_t id : selected(document, SceneOwner::Case::draft)) copied = copy(id) || copied;
    return copied;
}

}  // namespace

// ---- DRAFT

Menu hatchMenu(Ribbon& ribbon) {
    std::shared_ptr<SheetController> controller = controllerOf(*ribbon.document);
    Menu menu;
    for (int i = int(MaterialHatch::none) + 1; i <= int(MaterialHatch::gravel); ++i) {
        const auto material = MaterialHatch(i);
        // Chosen from a menu, the tool is set outright: no toggling back to select.
        menu.push_back(ui::menuAction(capitalised(sheetEnumName(material)), [controller, material] {
            controller->setTool(SheetTool{SheetTool::Hatch{material}});
        }));
    }
    return menu;
}

void offsetDraftSelection(Ribbon& ribbon) {
    Document& doc = *ribbon.document;
    const auto& verb = drawingSheetVerbs().offsetDraftEntity;
    if (verbMissing(ribbon, bool(verb), "Offset")) return;
    const bool copied =
        copySelectedDrafting(doc, [&](std::int64_t id) { return verb(doc, std::nullopt, id, kDraftOffset); });
    toast(ribbon, copied ? kOffsetDone : kNothingCopied);
}

void mirrorDraftSelection(Ribbon& ribbon) {
    Document& doc = *ribbon.document;
    const auto& verb = drawingSheetVerbs().mirrorDraftEntity;
    if (verbMissing(ribbon, bool(verb), "Mirror")) return;
    bool copied = false;
    if (const std::optional<Sheet> sheet = currentSheet(doc)) {
        // The vertical line through the sheet's centre.
        const PaperExtent page = sheet->pageSize();
        const Vec2 bottom{page.width / 2, 0}, top{page.width / 2, page.height};
        copied = copySelectedDrafting(doc, [&](std::int64_t id) { return verb(doc, std::nullopt, id, bottom, top); });
    }
    toast(ribbon, copied ? kMirrorDone : kNothingCopied);
}

View draftGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    std::shared_ptr<SheetController> controller = controllerOf(*doc);
    return ui::Component([r, doc, controller](ui::BuildContext& bc) {
        bc.observeProperty(doc->sheets.sheetSelectionStorage);
        auto draft = [&controller](DraftTool kind, const char* title, const char* symbol) {
            return Ribbon::sheetToolButton(controller, SheetTool{SheetTool::Draft{kind, std::nullopt}}, title, symbol);
        };
        const bool draftSelected = !selected(*doc, SceneOwner::Case::draft).empty();
        return groupRow({
            draft(DraftTool::line, "Line", "line.diagonal"),
            draft(DraftTool::polyline, "Polyline", "scribble"),
            draft(DraftTool::circle, "Circle", "circle"),
            draft(DraftTool::arc3, "Arc", "circle.lefthalf.striped.horizontal"),
            draft(DraftTool::text, "Text", "textformat"),
            ribbonMenuButton("Hatch", "square.fill.text.grid.1x2", [r] { return hatchMenu(*r); }),
            commandButton("Offset", "arrow.left.and.right.square", [r] { offsetDraftSelection(*r); }, draftSelected),
            commandButton("Mirror", "arrow.left.and.right.righttriangle.left.righttriangle.right",
                          [r] { mirrorDraftSelection(*r); }, draftSelected),
        });
    });
}

// ---- OUTPUT

void exportSheetsPDFWithPanel(Ribbon& ribbon) {
    std::shared_ptr<Document> doc = ribbon.document;
    saveThroughPanel(ribbon, doc->exportName() + ".pdf", "pdf",
                     [doc](const fs::path& url) { return doc->exportSheetsPDF(url, true); });
}

void exportSheetDXFWithPanel(Ribbon& ribbon) {
    std::shared_ptr<Document> doc = ribbon.document;
    saveThroughPanel(ribbon, doc->exportName() + ".dxf", "dxf",
                     [doc](const fs::path& url) { return doc->exportSheetDXF(url, true); });
}

void saveElectricalTakeoff(Ribbon& ribbon) {
    const auto& verb = drawingSheetVerbs().writeElectricalTakeoff;
    if (verbMissing(ribbon, bool(verb), "Takeoff")) return;
    std::shared_ptr<Document> doc = ribbon.document;
    saveThroughPanel(ribbon, doc->exportName() + "-takeoff.csv", "csv",
                     [doc, verb](const fs::path& url) { return verb(*doc, url); });
}

bool takeoffShown(const Document& document) {
    const std::optional<Json>& plan = document.plan.get();
    if (!plan || !plan->is_object()) return false;
    auto discipline = plan->find("disciplineStored");
    return discipline != plan->end() && discipline->is_string() && *discipline == "electrical";
}

bool takeoffEnabled(const Document& document) {
    if (!takeoffShown(document)) return false;
    const Json& plan = *document.plan.get();
    auto fixtures = plan.find("fixturesStored");
    if (fixtures == plan.end() || !fixtures->is_array()) return false;
    for (const Json& fixture : *fixtures) {
        if (!fixture.is_object()) continue;
        auto kind = fixture.find("kind");
        if (kind != fixture.end() && kind->is_string() && isElectricalDevice(kind->get<std::string>())) return true;
    }
    return false;
}

View outputGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    return ui::Component([r, doc](ui::BuildContext& bc) {
        bc.observeProperty(doc->plan);
        std::vector<View> controls{
            commandButton("PDF", "arrow.down.doc", [r] { exportSheetsPDFWithPanel(*r); }),
            commandButton("DXF", "square.and.arrow.down", [r] { exportSheetDXFWithPanel(*r); }),
            // The plot sheet is presented through the ribbon's flag like its other sheets.
            withRibbonPanel(*r,
                            commandButton("Plot", "pencil.and.scribble",
                                          [r] { r->setShowing(RibbonFlag::showingPlot, true); }),
                            RibbonFlag::showingPlot),
        };
        if (takeoffShown(*doc))
            controls.push_back(
                commandButton("Takeoff", "tablecells", [r] { saveElectricalTakeoff(*r); }, takeoffEnabled(*doc)));
        return groupRow(std::move(controls));
    });
}

}  // namespace morvo
