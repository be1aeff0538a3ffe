#include "ui/commands/PaletteCommands.h"

#include <array>
#include <string_view>
#include <utility>

#include "model/document/Document.h"
#include "model/document/DocumentQueries.h"
#include "model/part/NotAvailable.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchController.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/text/LengthText.h"
#include "platform/ui/anim/Animation.h"
#include "platform/ui/core/View.h"
#include "ui/commands/PaletteBuild.h"
#include "ui/units/LengthUnit.h"
#include "ui/viewport/NavigationPreset.h"
#include "ui/viewport/OrbitCamera.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/window/ShellTab.h"
#include "ui/ribbon/RibbonLabel.h"

namespace morvo {

using Mode = Document::Mode;

PaletteServices& paletteServices() {
    static PaletteServices services;
    return services;
}

void PaletteBuild::add(std::string id, std::string title, std::optional<std::string> subtitle, std::string symbol,
                       std::string keywords, std::function<void()> work) const {
    std::function<void()> dismiss = host.dismiss;
    list.push_back({std::move(id), std::move(title), std::move(subtitle), std::move(symbol), std::move(keywords),
                    [dismiss, work] {
                        // Closing the palette may destroy the list holding
                        // this closure: keep what runs after it.
                        std::function<void()> run = work;
                        std::function<void()> close = dismiss;
                        if (close) close();
                        if (run) run();
                    }});
}

std::function<void(const std::string&)> PaletteBuild::toaster() const {
    PaletteToast showToast = host.showToast;
    Document* doc = &document;
    return [showToast, doc](const std::string& text) {
        if (showToast)
            showToast(text);
        else
            doc->messages.noteMessage.set(text);
    };
}

namespace {

std::string lowercased(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Chooses the tab's workspace when the tab may still be chosen, with the
// chrome's motion.
void chooseTab(Document& document, const ShellTab& tab, ui::Window* window) {
    if (!tab.mode || !tab.isAvailable(document)) return;
    ui::withAnimation(window, ui::Animation::standard(), [&] { document.enterWorkspace(*tab.mode); });
}

void appendTabs(const PaletteBuild& b) {
    Document* doc = &b.document;
    for (const ShellTab& tab : ShellTab::tabs(side(b.document))) {
        if (!tab.mode || !tab.isAvailable(b.document)) continue;
        const std::string name = lowercased(tab.name);
        std::optional<std::string> subtitle;
        if (*tab.mode == b.document.mode()) subtitle = "Where you are";
        ui::Window* window = b.host.window;
        b.add("tab-" + name, "Go to " + tab.name, subtitle, tab.symbol, "tab switch open " + name,
              [doc, tab, window] { chooseTab(*doc, tab, window); });
    }
}

void appendManufacturingJob(const PaletteBuild& b) {
    Document& d = b.document;
    const bool hasSetup = d.camSetupFeature().has_value();
    if (d.mode() != Mode::manufacture && !hasSetup) return;
    Document* doc = &d;
    auto toast = b.toaster();
    const bool simulating = d.machining.showingSimulation.get();
    if (!d.machining.toolpaths.get().empty() || simulating) {
        std::string title = simulating ? "Back to the Part" : "Simulate the Job";
        std::optional<std::string> subtitle;
        if (!simulating) subtitle = "Cut the stock, check for gouges and rapids through stock";
        b.add("simulate", title, subtitle, "play.rectangle", "simulation stock cut check", [doc, toast, title] {
            auto toggle = paletteServices().toggleSimulation;
            if (!toggle) return toast(notAvailableColon(title));
            if (doc->mode() != Mode::manufacture) doc->switchMode(Mode::manufacture);
            toast(toggle(*doc));
        });
    }
    if (!d.camHoleSizes().empty() && hasSetup)
        b.add("drill-all", "Drill Every Hole", "Each Hole feature to its own size", "circle.dotted", "drill holes cycle",
              [doc, toast] {
                  if (doc->mode() != Mode::manufacture) doc->switchMode(Mode::manufacture);
                  std::optional<int> id = doc->addDrillOperation(std::nullopt, false, false, std::nullopt);
                  if (!id) return;
                  const auto& errors = doc->machining.toolpathErrors.get();
                  if (auto found = errors.find(*id); found != errors.end()) toast(found->second);
              });
}

struct Grouping {
    Document::FaceGrouping grouping;
    const char* caseName;
    const char* title;
};
constexpr std::array<Grouping, 4> kGroupings{{
    {Document::FaceGrouping::coplanar, "coplanar", "Select Coplanar Faces"},
    {Document::FaceGrouping::parallel, "parallel", "Select Parallel Faces"},
    {Document::FaceGrouping::sameArea, "sameArea", "Select Faces the Same Size"},
    {Document::FaceGrouping::tiedAtTop, "tiedAtTop", "Select Faces Tied at the Top"},
}};

void appendSelection(const PaletteBuild& b) {
    Document& d = b.document;
    Document* doc = &d;
    const auto& faces = d.selection.selectedFaceNames.get();
    if (d.mode() == Mode::modeling && faces.size() == 1) {
        for (const Grouping& g : kGroupings) {
            const std::size_t count = d.similarFaceNames(faces.front(), g.grouping).size();
            if (count < 2) continue;
            Document::FaceGrouping grouping = g.grouping;
            b.add(std::string("faces-") + g.caseName, g.title, std::to_string(count) + " faces", "square.on.square",
                  std::string("select faces group similar ") + g.caseName,
                  [doc, grouping] { doc->selectSimilarFaces(grouping); });
        }
    }
    if (d.mode() != Mode::sketching) return;
    SketchController& controller = d.controller();
    const std::optional<MKConstraintKind> kind = controller.dimensionKindForSelection();
    const std::optional<double> value = controller.defaultDimensionValue();
    if (kind && value) {
        const int k = static_cast<int>(*kind);
        const char* what = k == 4 ? "radius" : k == 15 ? "angle" : "length";
        const double captured = *value;
        b.add("dimension-selection", "Dimension", std::string("Lock the ") + what + " at " + trimmedNumberText(captured),
              "ruler", "dimension measure size length radius angle", [doc, captured] {
                  doc->controller().dimensionSelection(captured);
                  doc->rebuild(doc->rebuildState.rebuildsSynchronously.get());
              });
    }
    const std::shared_ptr<Sketch>& sketch = controller.sketch.get();
    const std::int64_t freedom = sketch ? sketch->degreesOfFreedom.get() : 0;
    std::string subtitle = sketch && freedom == 0 && !sketch->isAllConstruction()
                               ? std::string("This sketch is fully constrained")
                               : std::to_string(freedom) + " degrees of freedom left";
    b.add("select-unconstrained", "Select Unconstrained", subtitle, "dot.circle.and.hand.point.up.left.fill",
          "unconstrained degrees freedom loose underdefined", [doc] {
              doc->controller().showFreePoints();
              doc->updateOverlay();
          });
}

std::string runningVersionText() {
    if (auto version = paletteServices().runningVersion) return version();
    return appShortVersion();
}

void appendHelp(const PaletteBuild& b) {
    Document& d = b.document;
    Document* doc = &d;
    auto toast = b.toaster();
    ui::Window* window = b.host.window;
    b.add("guides", "Guides & Tutorials", "Illustrated guides, and hands-on tutorials that follow along", "graduationcap",
          "guide tutorial learn help how lesson", [doc] { doc->view.showingGuides.set(true); });
    if (d.shape() && !d.hasPlan() && !d.hasBoard() && !d.view.guide.get())
        b.add("guide-job", "Guide: Make This Part", "Stock, face, drill, contour, simulate, post \u2014 step by step",
              "graduationcap", "guide tutorial manufacture cam job learn help", [doc, window] {
                  if (doc->mode() != Mode::manufacture)
                      for (const ShellTab& tab : ShellTab::tabs(side(*doc)))
                          if (tab.name == "Manufacture") {
                              chooseTab(*doc, tab, window);
                              break;
                          }
                  doc->startFirstJobGuide();
              });
    b.add("check-updates", "Check for Updates", "Version " + runningVersionText() + " is running",
          "arrow.down.circle", "update upgrade release", [doc] { doc->view.showingUpdates.set(true); });
    b.add("report-problem", "Report a Problem\u2026", "A folder with the document, its state and the event log",
          "ladybug", "bug crash feedback report", [doc, toast] {
              auto choose = paletteServices().chooseProblemReportFolder;
              if (!choose) return toast(notAvailableColon("Report a Problem\u2026"));
              if (std::optional<std::string> said = choose(*doc)) toast(*said);
          });
    b.add("fastener-sizes", "Custom Fastener Sizes\u2026", "Add a screw size to this document or the library",
          "circle.dashed", "fastener screw inch imperial custom", [doc] { doc->view.showingFastenerSizes.set(true); });
}

std::string_view styleName(ViewportRenderer::Style style) {
    switch (style) {
    case ViewportRenderer::Style::solid:
        return "Shaded";
    case ViewportRenderer::Style::massing:
        return "Massing";
    case ViewportRenderer::Style::wireframe:
        return "Wireframe";
    }
    return "Shaded";
}

std::string_view styleSubtitle(ViewportRenderer::Style style) {
    switch (style) {
    case ViewportRenderer::Style::solid:
        return "Shaded surfaces, as a part is drawn.";
    case ViewportRenderer::Style::massing:
        return "Pale faces and strong edges, like card.";
    case ViewportRenderer::Style::wireframe:
        return "Edges only \u2014 you can see through it.";
    }
    return "";
}

DocumentRenderer::Style documentStyle(ViewportRenderer::Style style) {
    switch (style) {
    case ViewportRenderer::Style::solid:
        return DocumentRenderer::Style::solid;
    case ViewportRenderer::Style::massing:
        return DocumentRenderer::Style::massing;
    case ViewportRenderer::Style::wireframe:
        return DocumentRenderer::Style::wireframe;
    }
    return DocumentRenderer::Style::solid;
}

void appendNavigationStyleUnits(const PaletteBuild& b, UserDefaults& defaults) {
    Document* doc = &b.document;
    ViewportRenderer* renderer = &b.renderer;
    UserDefaults* settings = &defaults;

    const NavigationPreset current = currentNavigationPreset(defaults);
    const char* navigationKeywords =
        "pan orbit rotate zoom scroll trackpad mouse navigate navigation move view camera";
    for (NavigationPreset preset : {NavigationPreset::cad, NavigationPreset::modeller}) {
        if (preset == current) continue;
        const std::string raw(rawValue(preset));
        const bool cad = preset == NavigationPreset::cad;
        b.add("nav-" + raw, cad ? "CAD navigation" : "Modeller navigation",
              cad ? "Scroll pans, shift-scroll orbits \u2014 as Fusion does"
                  : "Scroll orbits, shift-scroll pans \u2014 as Blender does",
              "hand.draw", navigationKeywords, [settings, raw] { settings->setValue(kNavigationKey, raw); });
    }

    for (ViewportRenderer::Style style : ViewportRenderer::kStyles) {
        if (style == b.renderer.style) continue;
        b.add("style-" + std::string(ViewportRenderer::rawValue(style)), "Draw as " + std::string(styleName(style)),
              std::string(styleSubtitle(style)), "cube",
              "view style shaded massing wireframe wire frame edges model appearance", [doc, renderer, style] {
                  // The flag first: a style the user picked outlasts the
                  // massing a plan's solid is first shown in.
                  doc->view.viewportStyleChosen.set(true);
                  doc->renderer().style = documentStyle(style);
                  renderer->style = style;
                  if (doc->renderer().redraw) doc->renderer().redraw();
              });
    }

    const std::optional<LengthUnit> inForce = LengthUnit::fromRawValue(b.document.lengthUnit.get());
    for (LengthUnit unit : LengthUnit::allCases()) {
        if (inForce && unit == *inForce) continue;
        const std::string raw(LengthUnit::rawValue(unit));
        b.add("unit-" + raw, "Read in " + std::string(unitFullName(unit)), "The model stays millimetres inside", "ruler",
              "unit units millimetre metre inch foot imperial metric measurement", [doc, raw] {
                  if (doc->lengthUnit.get() == raw) return;
                  doc->pushUndoStep();
                  doc->lengthUnit.set(raw);
              });
    }
}

struct ViewRow {
    StandardView view;
    const char* name;
    const char* symbol;
    const char* keywords;
};
constexpr std::array<ViewRow, 7> kViewRows{{
    {StandardView::isometric, "Isometric", "cube.transparent", "camera 3d axonometric"},
    {StandardView::top, "Top", "arrow.down.to.line", "camera plan above"},
    {StandardView::bottom, "Bottom", "arrow.up.to.line", "camera underneath below soffit"},
    {StandardView::front, "Front", "chevron.compact.up", "camera elevation"},
    {StandardView::back, "Back", "chevron.compact.down", "camera elevation rear behind"},
    {StandardView::right, "Right", "chevron.compact.left", "camera side elevation"},
    {StandardView::left, "Left", "chevron.compact.right", "camera side elevation"},
}};

void appendModelViews(const PaletteBuild& b, bool partModelling) {
    ViewportRenderer* renderer = &b.renderer;
    Document* doc = &b.document;
    for (const ViewRow& row : kViewRows) {
        StandardView view = row.view;
        b.add("view-" + std::string(rawValue(view)), std::string("View: ") + row.name, std::nullopt, row.symbol,
              row.keywords, [renderer, view] {
                  renderer->camera.showStandardView(view);
                  renderer->cameraDidChange();
              });
    }
    b.add("view-fit", partModelling ? "View: Fit to Part" : "View: Fit the Model", std::nullopt, "viewfinder",
          "zoom frame fit", [renderer, doc] { renderer->fitToModel(*doc); });
}

}  // namespace

std::vector<PaletteCommand> paletteCommands(Document& document, ViewportRenderer& renderer, const PaletteHost& host) {
    return paletteCommands(document, renderer, host, standardUserDefaults());
}

std::vector<PaletteCommand> paletteCommands(Document& document, ViewportRenderer& renderer, const PaletteHost& host,
                                            UserDefaults& defaults) {
    std::vector<PaletteCommand> list;
    PaletteBuild b{document, renderer, host, list};
    const PaletteServices& services = paletteServices();
    const Mode mode = document.mode();
    const bool modelling = mode == Mode::modeling || mode == Mode::sketching;

    appendTabs(b);
    appendManufacturingJob(b);
    appendSelection(b);
    appendHelp(b);
    appendNavigationStyleUnits(b, defaults);

    bool partModelling = false;
    if (document.hasPlan()) {
        if (services.floorPlan) services.floorPlan(document, host, list);
    } else if (document.hasBoard()) {
        if (services.board) services.board(document, host, list);
    } else if (modelling) {
        partModelling = true;
        appendPartModellingCommands(b);
    } else if (mode == Mode::drawing) {
        appendSheetCommands(b);
    }

    if (mode == Mode::plan && services.planWorkspace) services.planWorkspace(document, host, list);
    if (modelling) appendModelViews(b, partModelling);

    Document* doc = &document;
    b.add("undo", "Undo", std::nullopt, "arrow.uturn.backward", "back", [doc] { doc->undo(); });
    b.add("redo", "Redo", std::nullopt, "arrow.uturn.forward", "", [doc] { doc->redo(); });
    return list;
}

}  // namespace morvo
