// SHEET, VIEWS, DIMENSION and ANNOTATE of the drawing strip. The groups
// change the drawing only through the sheet verbs, the sheet mutation and the
// sheet selection; placing and picking are the sheet editor's.

#include "ui/ribbon/RibbonDrawingGroups.h"

#include <ctime>
#include <utility>

#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "sheets/model/ModelView.h"
#include "sheets/model/Paper.h"
#include "sheets/model/SheetSet.h"
#include "sheets/scene/TitleTexts.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonDrawingGroupsParts.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonSketchGroupsParts.h"

namespace morvo {

using ui::Menu;
using ui::View;
using sketchgroups::commandButton;
using sketchgroups::groupRow;

namespace {

constexpr const char* kTick = " \u2713";

DrawingSheetVerbs& installedVerbs() {
    static DrawingSheetVerbs verbs;
    return verbs;
}

const ViewDirection::Case kAddViewDirections[] = {
    ViewDirection::Case::front, ViewDirection::Case::top,    ViewDirection::Case::right,    ViewDirection::Case::left,
    ViewDirection::Case::back,  ViewDirection::Case::bottom, ViewDirection::Case::isometric,
};

}  // namespace

void installDrawingSheetVerbs(DrawingSheetVerbs verbs) { installedVerbs() = std::move(verbs); }
const DrawingSheetVerbs& drawingSheetVerbs() { return installedVerbs(); }

namespace drawinggroups {

SheetSet sheetSetOf(const Document& document) {
    return document.sheets.sheetSet->value_or(SheetSet::init(PaperSize::ansiB));
}

std::optional<Sheet> currentSheet(const Document& document) { return sheetSetOf(document).activeSheet(); }

std::vector<std::int64_t> selected(const Document& document, SceneOwner::Case which) {
    std::vector<std::int64_t> ids;
    for (const SceneOwner& owner : document.sheets.sheetSelectionStorage.get())
        if (owner.which == which) ids.push_back(owner.id);
    return ids;
}

void selectOnly(Document& document, SceneOwner owner) { document.sheets.sheetSelectionStorage.set({owner}); }

void toast(Ribbon& ribbon, const std::string& text) {
    if (ribbon.showToast) ribbon.showToast(text);
}

bool verbMissing(Ribbon& ribbon, bool installed, const std::string& title) {
    if (installed) return false;
    toast(ribbon, notAvailableIs(title));
    return true;
}

std::shared_ptr<SheetController> controllerOf(Document& document) {
    document.sheetController();
    return document.sheets.sheetControllerStorage.get();
}

}  // namespace drawinggroups

using namespace drawinggroups;

Vec2 sheetCentre(const Sheet& sheet) {
    const PaperExtent page = sheet.pageSize();
    return {page.width / 2, page.height / 2};
}

// ---- SHEET

Menu sheetsMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    // Worked out from the set as it is now: ids, current sheet, size and zones.
    const SheetSet set = sheetSetOf(*doc);
    const std::optional<Sheet> current = set.activeSheet();
    Menu menu{ui::menuHeader("Sheets")};
    for (const Sheet& sheet : set.sheets) {
        const std::string title = sheet.number + " · " + sheet.name + (sheet.id == set.activeSheetId ? kTick : "");
        menu.push_back(ui::menuAction(title, [r, doc, id = sheet.id, title] {
            const auto& verb = drawingSheetVerbs().selectSheet;
            if (!verbMissing(*r, bool(verb), title)) verb(*doc, id);
        }));
    }
    menu.push_back(ui::menuAction("Add Sheet", [r, doc] {
        const auto& verb = drawingSheetVerbs().addSheet;
        if (!verbMissing(*r, bool(verb), "Add Sheet")) verb(*doc);
    }));
    if (set.sheets.size() >= 2)
        menu.push_back(ui::menuAction("Remove This Sheet", [r, doc, id = set.activeSheetId] {
            const auto& verb = drawingSheetVerbs().deleteSheet;
            if (!verbMissing(*r, bool(verb), "Remove This Sheet")) verb(*doc, id);
        }));
    menu.push_back(ui::menuSeparator());
    menu.push_back(ui::menuHeader("Paper"));
    for (int i = 0; i <= int(PaperSize::a0); ++i) {
        const auto size = PaperSize(i);
        const bool isCurrent = current && current->size == size;
        // No orientation: the sheet keeps its own.
        menu.push_back(ui::menuAction(title(size) + (isCurrent ? kTick : ""), [doc, size] {
            doc->setSheetSize(std::nullopt, size, std::nullopt);
        }));
    }
    const bool showing = !current || current->showZones;
    const std::string zones = showing ? "Hide Zones" : "Show Zones";
    menu.push_back(ui::menuAction(zones, [r, doc, zones, show = current ? !current->showZones : false] {
        const auto& verb = drawingSheetVerbs().setSheetShowZones;
        if (!verbMissing(*r, bool(verb), zones)) verb(*doc, std::nullopt, show);
    }));
    return menu;
}

View sheetGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    return ui::Component([r, doc](ui::BuildContext& bc) {
        bc.observeProperty(doc->sheets.sheetSet);
        return groupRow({
            ribbonMenuButton("Sheets", "doc.on.doc", [r] { return sheetsMenu(*r); }),
            commandButton("Title Block", "rectangle.bottomthird.inset.filled",
                          [doc] { selectOnly(*doc, SceneOwner::of(SceneOwner::Case::titleBlock)); }),
        });
    });
}

// ---- VIEWS

void placeStandardSet(Ribbon& ribbon) {
    Document& doc = *ribbon.document;
    if (doc.hasStandardViewSet()) return toast(ribbon, kStandardSetThere);
    const std::optional<StandardViewSetLayout> layout = doc.addStandardViewSet();
    if (!layout) return toast(ribbon, kStandardSetDoesNotFit);
    toast(ribbon, "Front, Top, Right and Isometric at " + scaleLabel(layout->scale) + " on " + letter(layout->paper) +
                      " — drag a view to move it");
}

void addBaseView(Ribbon& ribbon, const ViewDirection& direction) {
    // Nothing happens without a current sheet: the mutation finds none.
    ribbon.document->mutateSheet(std::nullopt, [&direction](Sheet& sheet, SheetSet& set) {
        ModelView view;
        view.id = set.takeId();
        view.label = direction.title();
        view.kind.value = ViewKind::Base{direction};
        view.centre = sheetCentre(sheet);
        view.showHidden = false;
        view.showCentreMarks = true;
        view.showThreads = true;
        sheet.views.push_back(std::move(view));
    });
}

Menu addViewMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    Menu menu;
    for (ViewDirection::Case which : kAddViewDirections) {
        const ViewDirection direction(which);
        menu.push_back(ui::menuAction(direction.title(), [r, direction] { addBaseView(*r, direction); }));
    }
    return menu;
}

View viewsGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    std::shared_ptr<SheetController> controller = controllerOf(*doc);
    return ui::Component([r, doc, controller](ui::BuildContext& bc) {
        bc.observeWith(&doc->shape(), [doc](std::function<void()> tell) { return doc->observeShape(std::move(tell)); });
        const bool hasShape = doc->shape() != nullptr;
        return groupRow({
            commandButton("Standard Set", "square.grid.2x2", [r] { placeStandardSet(*r); }, hasShape),
            ribbonMenuButton("Add View", "plus.viewfinder", [r] { return addViewMenu(*r); }, hasShape),
            Ribbon::sheetToolButton(controller, SheetTool{SheetTool::Section{}}, "Section", "rectangle.split.2x1"),
            Ribbon::sheetToolButton(controller, SheetTool{SheetTool::Detail{}}, "Detail", "plus.magnifyingglass"),
        });
    });
}

// ---- DIMENSION

void autoDimension(Ribbon& ribbon) {
    Document& doc = *ribbon.document;
    const auto& verb = drawingSheetVerbs().autoDimensionView;
    if (verbMissing(ribbon, bool(verb), "Auto")) return;
    std::vector<std::int64_t> ids = selected(doc, SceneOwner::Case::view);
    if (ids.empty())
        if (const std::optional<Sheet> sheet = currentSheet(doc))
            for (const ModelView& view : sheet->views)
                if (const auto* base = std::get_if<ViewKind::Base>(&view.kind.value);
                    base && base->direction.which == ViewDirection::Case::front)
                    ids.push_back(view.id);
    int total = 0;
    for (std::int64_t id : ids) total += verb(doc, id);
    if (total == 0) return toast(ribbon, kSelectAViewToDimension);
    toast(ribbon, std::to_string(total) + " dimension" + (total == 1 ? "" : "s") + " placed — drag any to move it");
}

View dimensionGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    std::shared_ptr<SheetController> controller = controllerOf(*doc);
    return ui::Component([r, doc, controller](ui::BuildContext& bc) {
        bc.observeWith(&doc->shape(), [doc](std::function<void()> tell) { return doc->observeShape(std::move(tell)); });
        bc.observeProperty(doc->sheets.sheetSelectionStorage);
        auto tool = [&controller](SheetTool value, const char* title, const char* symbol) {
            return Ribbon::sheetToolButton(controller, value, title, symbol);
        };
        auto dimension = [](DimensionKind kind) { return SheetTool{SheetTool::Dimension{kind, std::nullopt}}; };
        const bool autoEnabled = !doc->sheets.sheetSelectionStorage->empty() || doc->shape() != nullptr;
        return groupRow({
            tool(SheetTool{SheetTool::SmartDimension{}}, "Smart", "ruler"),
            tool(dimension(DimensionKind::horizontal), "Horizontal", "arrow.left.and.right"),
            tool(dimension(DimensionKind::vertical), "Vertical", "arrow.up.and.down"),
            tool(dimension(DimensionKind::aligned), "Aligned", "line.diagonal.arrow"),
            tool(dimension(DimensionKind::diameter), "Diameter", "circle.circle"),
            tool(dimension(DimensionKind::radius), "Radius", "circle.lefthalf.filled"),
            tool(dimension(DimensionKind::angle), "Angle", "angle"),
            tool(SheetTool{SheetTool::Chain{DimensionKind::horizontal, std::nullopt}}, "Chain", "link"),
            tool(SheetTool{SheetTool::Baseline{DimensionKind::horizontal, std::nullopt}}, "Baseline",
                 "align.horizontal.left"),
            tool(SheetTool{SheetTool::Ordinate{SheetTool::Axis::x, std::nullopt}}, "Ordinate", "number"),
            commandButton("Auto", "wand.and.rays", [r] { autoDimension(*r); }, autoEnabled),
        });
    });
}

// ---- ANNOTATE and its Table menu

std::string isoCalendarDate(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

Menu tableMenu(Ribbon& ribbon, DrawingClock now) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    const bool viewSelected = !selected(*doc, SceneOwner::Case::view).empty();
    ui::MenuItem holeTable = ui::menuAction("Hole Table for Selected View", [r, doc] {
        const std::vector<std::int64_t> views = selected(*doc, SceneOwner::Case::view);
        if (views.empty()) return toast(*r, kSelectAViewFirst);
        const auto& verb = drawingSheetVerbs().addHoleTable;
        if (verbMissing(*r, bool(verb), "Hole Table for Selected View")) return;
        if (std::optional<std::int64_t> table = verb(*doc, std::nullopt, views.front()))
            selectOnly(*doc, SceneOwner::of(SceneOwner::Case::table, *table));
    });
    holeTable.enabled = viewSelected;
    Menu menu{holeTable};
    menu.push_back(ui::menuAction("Parts List", [r, doc] {
        const auto& verb = drawingSheetVerbs().addPartsList;
        if (verbMissing(*r, bool(verb), "Parts List")) return;
        if (std::optional<std::int64_t> table = verb(*doc, std::nullopt))
            selectOnly(*doc, SceneOwner::of(SceneOwner::Case::table, *table));
    }));
    menu.push_back(ui::menuAction("Custom Table", [doc] {
        std::optional<std::int64_t> added;
        doc->mutateSheet(std::nullopt, [&added](Sheet& sheet, SheetSet& set) {
            const PaperExtent page = sheet.pageSize();
            SheetTable table;
            table.id = set.takeId();
            table.title = "TABLE";
            table.columns = {"A", "B"};
            table.rows = {{"", ""}};
            table.at = {0.7 * page.width, 0.8 * page.height};
            table.kind.value = SheetTable::Kind::Generic{};
            sheet.tables.push_back(std::move(table));
            added = sheet.tables.back().id;
        });
        if (added) selectOnly(*doc, SceneOwner::of(SceneOwner::Case::table, *added));
    }));
    menu.push_back(ui::menuAction("Revision Row…", [r, doc, now = std::move(now)] {
        const auto& verb = drawingSheetVerbs().addSheetRevision;
        if (verbMissing(*r, bool(verb), "Revision Row")) return;
        verb(*doc, std::nullopt, "A", "Initial release", isoCalendarDate(now()));
    }));
    return menu;
}

View annotateGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> doc = ribbon.document;
    std::shared_ptr<SheetController> controller = controllerOf(*doc);
    return ui::Component([r, controller](ui::BuildContext&) {
        auto tool = [&controller](SheetTool value, const char* title, const char* symbol) {
            return Ribbon::sheetToolButton(controller, value, title, symbol);
        };
        return groupRow({
            tool(SheetTool{SheetTool::Note{}}, "Note", "text.bubble"),
            tool(SheetTool{SheetTool::Gdt{false}}, "GD&T", "square.split.2x1"),
            tool(SheetTool{SheetTool::Gdt{true}}, "Datum", "flag.square"),
            tool(SheetTool{SheetTool::Balloon{1}}, "Balloon", "1.circle"),
            tool(SheetTool{SheetTool::Cloud{}}, "Cloud", "cloud"),
            tool(SheetTool{SheetTool::Wipeout{}}, "Wipeout", "eraser"),
            ribbonMenuButton("Table", "tablecells", [r] { return tableMenu(*r); }),
        });
    });
}

// ---- the strip's builders

RibbonGroupBuilder drawingStripGroup(const std::string& key) {
    if (key == "drawing/SHEET") return [](Ribbon& r) { return sheetGroup(r); };
    if (key == "drawing/VIEWS") return [](Ribbon& r) { return viewsGroup(r); };
    if (key == "drawing/DIMENSION") return [](Ribbon& r) { return dimensionGroup(r); };
    if (key == "drawing/ANNOTATE") return [](Ribbon& r) { return annotateGroup(r); };
    if (key == "drawing/DRAFT") return [](Ribbon& r) { return draftGroup(r); };
    if (key == "drawing/OUTPUT") return [](Ribbon& r) { return outputGroup(r); };
    return nullptr;
}

}  // namespace morvo
