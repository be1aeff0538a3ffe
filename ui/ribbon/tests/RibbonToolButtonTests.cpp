#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/Focusable.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/HelpTag.h"
#include "platform/ui/symbols/Symbols.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/fields/ViewportFocus.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonHelp.h"

using namespace morvo;
using ui::View;
using Tool = SheetTool;

namespace {

// The controls of the drawing strip, with their symbols.
const std::pair<const char*, const char*> kDrawingStrip[] = {
    {"Sheets", "doc.on.doc"},
    {"Title Block", "rectangle.bottomthird.inset.filled"},
    {"Standard Set", "square.grid.2x2"},
    {"Add View", "plus.viewfinder"},
    {"Section", "rectangle.split.2x1"},
    {"Detail", "plus.magnifyingglass"},
    {"Smart", "ruler"},
    {"Horizontal", "arrow.left.and.right"},
    {"Vertical", "arrow.up.and.down"},
    {"Aligned", "line.diagonal.arrow"},
    {"Diameter", "circle.circle"},
    {"Radius", "circle.lefthalf.filled"},
    {"Angle", "angle"},
    {"Chain", "link"},
    {"Baseline", "align.horizontal.left"},
    {"Ordinate", "number"},
    {"Auto", "wand.and.rays"},
    {"Note", "text.bubble"},
    {"GD&T", "square.split.2x1"},
    {"Datum", "flag.square"},
    {"Balloon", "1.circle"},
    {"Cloud", "cloud"},
    {"Wipeout", "eraser"},
    {"Table", "tablecells"},
    {"Line", "line.diagonal"},
    {"Polyline", "scribble"},
    {"Circle", "circle"},
    {"Arc", "circle.lefthalf.striped.horizontal"},
    {"Text", "textformat"},
    {"Hatch", "square.fill.text.grid.1x2"},
    {"Offset", "arrow.left.and.right.square"},
    {"Mirror", "arrow.left.and.right.righttriangle.left.righttriangle.right"},
    {"PDF", "arrow.down.doc"},
    {"DXF", "square.and.arrow.down"},
    {"Plot", "pencil.and.scribble"},
    {"Takeoff", "tablecells"},
    {"Units", "ruler"},
};

Tool::DimPick pickAt(double x, double y) { return {{x, y}, 3, "e1", 0.5, {x, y}}; }

const MorvoTheme::Ink kSoft{200, 40, 40, 1};

// A row of ribbon buttons over a white ground beside a view of the viewport's kind.
struct Strip {
    std::shared_ptr<Document> doc = Document::make(nullptr);
    std::shared_ptr<SheetController> sheets;
    std::function<std::vector<View>()> buttons;
    std::unique_ptr<ui::UiDriver> driver;

    Strip() {
        doc->sheetController();
        sheets = doc->sheets.sheetControllerStorage.get();
    }
    void show(std::function<std::vector<View>()> make) {
        buttons = std::move(make);
        driver = std::make_unique<ui::UiDriver>(
            [this] {
                MorvoTheme::Accent accent = MorvoTheme::defaultAccent();
                accent.soft = kSoft;
                View row = ui::HStack(buttons(), 0).environment(MorvoTheme::AccentKey, accent);
                return ui::VStack({ui::ZStack({ui::ColorFill({255, 255, 255, 1}), row}).frame(std::nullopt, 70),
                                   ui::Focusable(ui::ColorFill({40, 40, 40, 1}).frame(600, 100),
                                                 {.kind = kViewportViewKind})
                                       .testId("viewport")});
            },
            ui::Size{600, 200});
        mainQueue().drain();
    }
    bool click(const std::string& title) {
        bool clicked = driver->click(title);
        mainQueue().drain();
        driver->window().update();
        return clicked;
    }
    bool viewportFocused() {
        ui::Node* focused = driver->window().focusedNode();
        return focused && focused == findViewportView(driver->window());
    }
    // The colour a few points inside the button's leading edge, in its padding.
    ui::Color highlightProbe(const std::string& title) {
        ui::Rect f = *driver->frameOf(title);
        auto image = driver->render(2);
        return image->pixel(int((f.x + 2) * 2), int(f.midY() * 2));
    }
};

}  // namespace

TEST(RibbonToolButtons, SheetToolActiveTestFollowsTheCurrentToolsCase) {
    auto doc = Document::make(nullptr);
    SheetController& c = doc->sheetController();
    struct Case {
        Tool current, button;
        bool active;
    } cases[] = {
        {Tool::Dimension{DimensionKind::horizontal, {}}, Tool::Dimension{DimensionKind::horizontal, {}}, true},
        {Tool::Dimension{DimensionKind::horizontal, pickAt(1, 2)}, Tool::Dimension{DimensionKind::horizontal, {}},
         true},
        {Tool::Dimension{DimensionKind::horizontal, {}}, Tool::Dimension{DimensionKind::vertical, {}}, false},
        {Tool::Gdt{false}, Tool::Gdt{false}, true},
        {Tool::Gdt{true}, Tool::Gdt{false}, false},
        {Tool::Gdt{false}, Tool::Gdt{true}, false},
        {Tool::Draft{DraftTool::line, Vec2{1, 1}}, Tool::Draft{DraftTool::line, {}}, true},
        {Tool::Draft{DraftTool::line, {}}, Tool::Draft{DraftTool::polyline, {}}, false},
        // The payload of the other placing tools does not matter.
        {Tool::Chain{DimensionKind::vertical, pickAt(4, 5)}, Tool::Chain{DimensionKind::horizontal, {}}, true},
        {Tool::Baseline{DimensionKind::horizontal, pickAt(1, 1)}, Tool::Baseline{}, true},
        {Tool::Ordinate{Tool::Axis::y, pickAt(0, 0)}, Tool::Ordinate{Tool::Axis::x, {}}, true},
        {Tool::Balloon{7}, Tool::Balloon{1}, true},
        {Tool::Hatch{MaterialHatch::brick}, Tool::Hatch{MaterialHatch::steel}, true},
        {Tool::Section{Vec2{3, 3}}, Tool::Section{}, true},
        {Tool::SmartDimension{pickAt(2, 2)}, Tool::SmartDimension{}, true},
        {Tool::Note{}, Tool::Cloud{}, false},
        {Tool::Wipeout{}, Tool::Cloud{}, false},
        // Selecting, panning and dragging light no button.
        {Tool::Select{}, Tool::Select{}, false},
        {Tool::Pan{}, Tool::Pan{}, false},
        {Tool::Marquee{}, Tool::Marquee{}, false},
        {Tool::MoveView{}, Tool::MoveView{}, false},
        {Tool::MoveAnnotation{}, Tool::MoveAnnotation{}, false},
        {Tool::DragOffset{}, Tool::DragOffset{}, false},
        {Tool::Select{}, Tool::Dimension{}, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        c.setTool(cases[i].current);
        EXPECT_EQ(Ribbon::sheetToolIsActive(c, cases[i].button), cases[i].active) << "case " << i;
    }
    // Observers hear of a tool only when it differs, picks included.
    c.setTool(Tool::Chain{DimensionKind::horizontal, pickAt(1, 2)});
    auto told = c.tool.notifications();
    c.setTool(Tool::Chain{DimensionKind::horizontal, pickAt(1, 2)});
    EXPECT_EQ(c.tool.notifications(), told);
    c.setTool(Tool::Chain{DimensionKind::horizontal, pickAt(1, 3)});
    EXPECT_EQ(c.tool.notifications(), told + 1);
}

TEST(RibbonToolButtons, PressingASheetToolArmsItOrPutsSelectBack) {
    Strip s;
    s.show([&s] {
        return std::vector<View>{
            Ribbon::sheetToolButton(s.sheets, Tool::Dimension{DimensionKind::horizontal, {}}, "Horizontal",
                                    "arrow.left.and.right"),
            Ribbon::sheetToolButton(s.sheets, Tool::Dimension{DimensionKind::vertical, {}}, "Vertical",
                                    "arrow.up.and.down"),
            Ribbon::sheetToolButton(s.sheets, Tool::Chain{DimensionKind::horizontal, {}}, "Chain", "link"),
        };
    });
    const Tool horizontal = Tool::Dimension{DimensionKind::horizontal, {}};

    // From select, a press arms the button's own tool with its picks empty.
    ASSERT_TRUE(s.click("Horizontal"));
    EXPECT_EQ(s.sheets->tool.get(), horizontal);
    EXPECT_TRUE(s.viewportFocused());
    // The armed one again: select.
    s.click("Horizontal");
    EXPECT_EQ(s.sheets->tool.get().which(), Tool::Case::select);
    // Another kind while one is armed: that kind.
    s.sheets->setTool(horizontal);
    s.driver->window().update();
    s.click("Vertical");
    EXPECT_EQ(s.sheets->tool.get(), (Tool::Dimension{DimensionKind::vertical, {}}));
    // A chain with a last pick pending counts as the chain tool: select.
    s.sheets->setTool(Tool::Chain{DimensionKind::horizontal, pickAt(10, 20)});
    s.driver->window().update();
    s.click("Chain");
    EXPECT_EQ(s.sheets->tool.get().which(), Tool::Case::select);
    // An armed tool with a pick made is armed afresh from a button of another case.
    s.sheets->setTool(Tool::Dimension{DimensionKind::vertical, pickAt(1, 1)});
    s.driver->window().update();
    s.click("Chain");
    EXPECT_EQ(s.sheets->tool.get(), (Tool::Chain{DimensionKind::horizontal, {}}));
}

TEST(RibbonToolButtons, TheArmedHighlightFollowsTheToolAndKeepsTheSize) {
    Strip s;
    s.show([&s] {
        return std::vector<View>{
            Ribbon::sheetToolButton(s.sheets, Tool::Gdt{false}, "GD&T", "square.split.2x1"),
            Ribbon::sheetToolButton(s.sheets, Tool::Gdt{true}, "Datum", "flag.square"),
            Ribbon::sketchToolButton(s.doc, SketchTool::line),
        };
    });
    const ui::Color white{255, 255, 255, 1};
    auto frames = [&s] {
        return std::vector<ui::Rect>{*s.driver->frameOf("GD&T"), *s.driver->frameOf("Datum"),
                                     *s.driver->frameOf("Line")};
    };
    const auto unarmed = frames();
    EXPECT_EQ(s.highlightProbe("GD&T"), white);
    EXPECT_EQ(s.highlightProbe("Datum"), white);
    EXPECT_EQ(s.highlightProbe("Line"), white);
    // Each highlight is the button's own size.
    EXPECT_EQ(*s.driver->frameOf("GD&T highlight"), unarmed[0]);

    s.sheets->setTool(Tool::Gdt{true});
    s.driver->window().update();
    EXPECT_EQ(s.highlightProbe("GD&T"), white);
    EXPECT_EQ(s.highlightProbe("Datum"), kSoft);
    for (Tool t : {Tool(Tool::Select{}), Tool(Tool::Pan{}), Tool(Tool::Marquee{Vec2{0, 0}, Vec2{5, 5}})}) {
        s.sheets->setTool(t);
        s.driver->window().update();
        EXPECT_EQ(s.highlightProbe("Datum"), white);
        EXPECT_EQ(s.highlightProbe("GD&T"), white);
    }

    s.doc->controller().setTool(SketchTool::line);
    s.driver->window().update();
    EXPECT_EQ(s.highlightProbe("Line"), kSoft);
    EXPECT_EQ(frames(), unarmed);
}

TEST(RibbonToolButtons, SketchToolButtonsArmTheirToolWithoutTogglingOrTakingFocus) {
    Strip s;
    s.show([&s] {
        std::vector<View> row;
        for (SketchTool tool : SketchTool::allCases()) row.push_back(Ribbon::sketchToolButton(s.doc, tool));
        return row;
    });
    const char* titles[] = {"Select",  "Line", "Rectangle", "Circle", "Ellipse", "Arc",      "Point",
                            "Polygon", "Slot", "Spline",    "Text",   "Trim",    "Dimension"};
    for (size_t i = 0; i < SketchTool::allCases().size(); ++i) {
        SketchTool tool = SketchTool::allCases()[i];
        EXPECT_EQ(Ribbon::sketchToolTitle(tool), titles[i]);
        ui::Node* symbol = s.driver->find(std::string(titles[i]) + " symbol");
        ASSERT_TRUE(symbol) << titles[i];
        EXPECT_EQ(ui::symbolNameOf(*symbol), tool.symbolName());
    }
    ASSERT_TRUE(s.click("Rectangle"));
    EXPECT_EQ(s.doc->controller().tool.get(), SketchTool::rectangle);
    // Pressing the armed one arms it again rather than putting select back.
    s.click("Rectangle");
    EXPECT_EQ(s.doc->controller().tool.get(), SketchTool::rectangle);
    s.driver->advance(0.1);
    EXPECT_FALSE(s.viewportFocused());
}

TEST(RibbonToolButtons, ACommandButtonRunsItsActionThenFocusesTheViewport) {
    Strip s;
    int runs = 0;
    s.show([&runs] {
        return std::vector<View>{Ribbon::commandButton("Auto", "wand.and.rays", [&runs] { ++runs; }),
                                 Ribbon::commandButton("Frobnicate", "star", [] {})};
    });
    EXPECT_FALSE(s.viewportFocused());
    ASSERT_TRUE(s.click("Auto"));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(s.viewportFocused());
}

TEST(RibbonToolButtons, RestingOnAButtonShowsTheFullHelpOfItsTitle) {
    Strip s;
    s.show([&s] {
        return std::vector<View>{
            Ribbon::commandButton("Auto", "wand.and.rays", [] {}), Ribbon::commandButton("Frobnicate", "star", [] {}),
            Ribbon::sheetToolButton(s.sheets, Tool::Note{}, "Note", "text.bubble"),
            Ribbon::sketchToolButton(s.doc, SketchTool::trim), Ribbon::ribbonLabel("Extrude", "cube")};
    });
    // A title without a row shows itself; a bare label carries the help too.
    for (const char* title : {"Auto", "Frobnicate", "Note", "Trim", "Extrude"}) {
        ASSERT_TRUE(s.driver->hover(title));
        s.driver->advance(1);
        EXPECT_EQ(ui::shownHelpTag(s.driver->window()), RibbonHelp::fullText(title)) << title;
    }
    EXPECT_EQ(RibbonHelp::fullText("Trim"),
              "Trim — cut away the piece of a line you click · T\nThen: click the piece of a line to cut away; it "
              "goes back to the nearest crossings.");
}

TEST(RibbonToolButtons, EverySymbolAndTitleOfTheToolButtonsIsKnown) {
    for (SketchTool tool : SketchTool::allCases()) {
        EXPECT_TRUE(ui::findSymbol(tool.symbolName())) << tool.symbolName();
        EXPECT_NE(RibbonHelp::tooltip(Ribbon::sketchToolTitle(tool)), Ribbon::sketchToolTitle(tool));
    }
    std::vector<std::string> bareTitles, missingSymbols;
    for (const auto& [title, symbol] : kDrawingStrip) {
        if (!ui::findSymbol(symbol)) missingSymbols.push_back(symbol);
        if (RibbonHelp::tooltip(title) == title) bareTitles.push_back(title);
    }
    EXPECT_EQ(missingSymbols, std::vector<std::string>{});
    EXPECT_EQ(bareTitles, std::vector<std::string>{});
}
