#include "ui/tree/DocumentBrowser.h"

#include <algorithm>

#include "model/document/Document.h"
#include "model/document/StatusLines.h"
#include "model/part/NotAvailable.h"
#include "model/part/PartModel.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/core/Gestures.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Alert.h"
#include "platform/ui/present/Popover.h"
#include "ui/tree/BrowserText.h"
#include "ui/tree/FeatureMenu.h"
#include "ui/viewport/FeatureCard.h"
#include "ui/window/BrowserSurface.h"
#include "ui/window/TimelineBar.h"

namespace morvo {

using namespace ui;
using MorvoTheme::Appearance;
using MorvoTheme::Palette;

std::int64_t PlanListing::devices() const {
    return std::count_if(fixtureKinds.begin(), fixtureKinds.end(),
                         [](const std::string& kind) { return isElectricalDevice(kind); });
}

BrowserProviders& browserProviders() {
    static BrowserProviders providers;
    return providers;
}

std::vector<BoardListing::Component> sortedComponents(const std::vector<BoardListing::Component>& components) {
    std::vector<std::string> designators;
    for (const auto& c : components) designators.push_back(c.refdes);
    std::vector<BoardListing::Component> sorted;
    for (std::size_t i : designatorOrder(designators)) sorted.push_back(components[i]);
    return sorted;
}

void DocumentBrowser::renameFeature(Document& document, BrowserState& state, int featureId, const std::string& name,
                                    Window* window) {
    state.renamingFeature = featureId;
    state.renameText = name;
    Alert alert;
    alert.title = "Rename Feature";
    alert.message = kRenameMessage;
    alert.buttons = {{"Rename", ButtonRole::defaultAction}, {"Cancel", ButtonRole::cancel}};
    alert.field = AlertField{"Name", state.renameText};
    const AlertAnswer answer = alert.runModal(window);
    if (answer.button == "Rename" && state.renamingFeature) {
        state.renameText = answer.field;
        document.renameFeature(*state.renamingFeature, state.renameText);
    }
    state.renamingFeature.reset();
    state.changed();
}

namespace {

const Palette& paletteOf(Appearance appearance) {
    return appearance == Appearance::dark ? Palette::dark() : Palette::light();
}

View sectionHeader(const std::string& symbol, const std::string& title, const Palette& palette) {
    return HStack({Symbol(symbol).font(11), Text(title).font(11, FontWeight::medium)}, 7)
        .foreground(palette.fg2)
        .padding(Insets{0, 6, 2, 6})
        .testId("header " + title);
}

View detailRow(const std::string& symbol, const std::string& text, bool highlighted, const Palette& palette,
               const MorvoTheme::Accent& accent) {
    return HStack({Symbol(symbol).font(11).frame(14, std::nullopt),
                   Text(text, {.truncation = gfx::Truncation::middle}).font(12), Spacer(0)},
                  8)
        .foreground(highlighted ? palette.fg1 : palette.fg3)
        .padding(Insets{4, 18, 4, 6})
        .background(Fill(shapes::roundedRect(6), highlighted ? accent.soft : Color{0, 0, 0, 0}))
        .accessibilityLabel(text)
        .accessibilityValue(highlighted ? "highlighted" : "");
}

View seamRow(const std::string& sentence, const Palette& palette) {
    return Text(sentence).font(11).foreground(palette.fg4).padding(Insets::horizontal(6)).testId(sentence);
}

std::vector<View> boardSection(const Document& document, const Palette& palette, const MorvoTheme::Accent& accent) {
    std::vector<View> out;
    const auto& reader = browserProviders().board;
    const auto listing = reader ? reader(document) : std::nullopt;
    if (!listing) {
        out.push_back(seamRow(notAvailableIs("The board list") + ".", palette));
        return out;
    }
    const auto& selection = document.boards.boardSelection.get();
    const auto& pick = document.boards.boardPick.get();
    out.push_back(sectionHeader("cpu", "Parts", palette));
    for (const auto& c : sortedComponents(listing->components)) {
        const bool lit = selection.contains(c.id) || pick.componentId == c.id;
        out.push_back(detailRow(c.back ? "square.stack.3d.down.right" : "square.stack.3d.up",
                                c.refdes + " · " + c.value, lit, palette, accent));
    }
    out.push_back(sectionHeader("point.3.connected.trianglepath.dotted", "Nets", palette));
    for (const auto& net : listing->nets) out.push_back(detailRow("line.diagonal", net, false, palette, accent));
    out.push_back(sectionHeader("line.diagonal", "Copper", palette));
    out.push_back(detailRow("line.diagonal", countedRowText(listing->tracks, "track"), false, palette, accent));
    out.push_back(detailRow("smallcircle.filled.circle", countedRowText(listing->vias, "via"), false, palette, accent));
    return out;
}

std::vector<View> planSection(const Document& document, const Palette& palette, const MorvoTheme::Accent& accent) {
    std::vector<View> out;
    const auto& reader = browserProviders().plan;
    const auto listing = reader ? reader(document) : std::nullopt;
    if (!listing) {
        out.push_back(seamRow(notAvailableIs("The plan list") + ".", palette));
        return out;
    }
    out.push_back(sectionHeader("square.3.layers.3d", "Levels", palette));
    for (const auto& storey : listing->storeys)
        out.push_back(detailRow("square.dashed", storey.name, listing->activeStoreyId == storey.id, palette, accent));
    out.push_back(sectionHeader("pencil.and.ruler", "Drawn", palette));
    out.push_back(detailRow("square.grid.4x3.fill", countedRowText(listing->walls, "wall"), false, palette, accent));
    out.push_back(
        detailRow("door.left.hand.open", countedRowText(listing->openings, "opening"), false, palette, accent));
    out.push_back(
        detailRow("square.dashed.inset.filled", countedRowText(listing->rooms, "room"), false, palette, accent));
    if (listing->showsElectrical()) {
        out.push_back(
            detailRow("poweroutlet.type.b", countedRowText(listing->devices(), "device"), false, palette, accent));
        out.push_back(detailRow("bolt", countedRowText(listing->circuits, "circuit"), false, palette, accent));
    }
    return out;
}

struct RowContext {
    std::shared_ptr<Document> document;
    std::shared_ptr<BrowserState> state;
    Appearance appearance;
    MorvoTheme::Accent accent;
    bool expanded = true;
    std::optional<std::int64_t> rollbackIndex;
};

View featureRow(const RowContext& ctx, const BrowserRow& row, bool cam) {
    Document& doc = *ctx.document;
    const Feature& feature = row.feature;
    const int id = feature.id;
    const Palette& palette = paletteOf(ctx.appearance);
    const auto& parameter = doc.selection.activeParameter.get();
    const auto& selected = doc.selection.selectedOperation.get();
    const bool active = (parameter && parameter->featureId == id) || (cam && selected == id);
    const bool hovered = cam && !active && doc.hoveredOperation() == id;
    const bool inModel = rowInModel(row.index, ctx.rollbackIndex, feature);
    const int depth = cam && feature.kind != Feature::Kind::camSetup ? 1 : 0;

    const Color fill = active ? ctx.accent.soft : hovered ? palette.hover : Color{0, 0, 0, 0};
    View content =
        HStack({featureRowContent(ctx.document, depth, feature, active, ctx.expanded, {ctx.appearance, ctx.accent})}, 8)
            .padding(Insets::horizontal(8))
            .frame({.minHeight = 28, .alignment = Alignment::leading()})
            .background(Fill(shapes::roundedRect(6), fill))
            .foreground(inModel ? palette.fg1 : palette.fg4)
            .contentShape([](Rect r) { return gfx::Path::rect(r); });

    std::weak_ptr<Document> weakDoc = ctx.document;
    std::shared_ptr<BrowserState> state = ctx.state;
    content = content.onHover([weakDoc, state, feature](bool inside) {
        if (auto d = weakDoc.lock()) featureRowHover(*d, state, feature, inside);
    });
    content = popover(content,
                      Binding<bool>{[state, id] { return state->cardFeature == id; },
                                    [state, id](const bool& shown) {
                                        if (!shown && state->cardFeature == id) state->cardFeature.reset();
                                    }},
                      [weakDoc, feature, inModel] {
                          auto d = weakDoc.lock();
                          if (!d) return EmptyView();
                          return FeatureCard{d.get(), feature, inModel}.view();
                      },
                      {.arrowEdge = ArrowEdge::trailing, .testId = "card"});
    View clicks = gesture(content, TapChoice{[weakDoc, state, feature](Point) {
                                                 if (auto d = weakDoc.lock()) featureRowClick(*d, *state, feature);
                                             },
                                             [weakDoc, state, feature](Point) {
                                                 if (auto d = weakDoc.lock())
                                                     featureRowDoubleClick(*d, *state, feature);
                                             }});
    auto menu = [weakDoc, state, feature, index = row.index]() -> Menu {
        auto d = weakDoc.lock();
        if (!d) return {};
        std::weak_ptr<BrowserState> weakState = state;
        return featureMenu(d, feature, index, [weakDoc, weakState](int featureId, const std::string& name) {
            auto doc = weakDoc.lock();
            auto s = weakState.lock();
            if (doc && s) DocumentBrowser::renameFeature(*doc, *s, featureId, name);
        });
    };
    std::function<bool(const KeyEvent&)> keys;
    if (cam)
        keys = [weakDoc](const KeyEvent& key) {
            auto d = weakDoc.lock();
            return d && operationRowKey(*d, key);
        };
    return interactiveRow(clicks, menu, keys)
        .id("feature " + std::to_string(id))
        .testId("feature " + std::to_string(id))
        .accessibilityLabel(feature.displayName(doc.sketchPlaneLabel(feature.sketchId)));
}

}  // namespace

View DocumentBrowser::view() const {
    const DocumentBrowser browser = *this;
    return Component([browser](BuildContext& bc) -> View {
        Document& doc = *browser.document;
        bc.observeProperty(doc.part().features);
        bc.observeProperty(doc.part().rollbackIndex);
        bc.observeProperty(doc.selection.selectedOperation);
        bc.observeProperty(doc.selection.activeParameter);
        bc.observeWith(&doc,
                       [&doc](std::function<void()> tell) { return doc.observeHoveredOperation(std::move(tell)); });
        bc.observeProperty(doc.messages.unbuiltFeatures);
        bc.observeProperty(doc.messages.featureWarnings);
        bc.observeProperty(doc.machining.toolpaths);
        bc.observeProperty(doc.machining.camWarnings);
        bc.observeProperty(doc.machining.toolpathErrors);
        bc.observeProperty(doc.plan);
        bc.observeProperty(doc.board);
        bc.observeProperty(doc.boards.boardSelection);
        bc.observeProperty(doc.boards.boardPick);

        std::shared_ptr<BrowserState> state = browser.state;
        if (!state)
            state = bc.window()
                        ? bc.state<std::shared_ptr<BrowserState>>("browser", std::make_shared<BrowserState>()).get()
                        : std::make_shared<BrowserState>();
        if (Window* window = bc.window()) {
            std::weak_ptr<Window*> alive = window->handle();
            state->redraw = [alive] {
                if (auto w = alive.lock()) (*w)->setNeedsUpdate();
            };
        }

        const Appearance appearance = browser.appearance;
        const Palette& palette = paletteOf(appearance);
        const MorvoTheme::Accent accent = MorvoTheme::accent(bc.env());
        const bool plan = doc.hasPlan();
        const bool board = doc.hasBoard();
        const std::vector<Feature>& features = doc.part().features.get();
        const auto rollback = doc.part().rollbackIndex.get();
        const RowContext ctx{browser.document, state, appearance, accent, browser.expanded, rollback};

        std::vector<View> items;
        items.push_back(Text(plan ? "PROJECT" : "BROWSER", {.tracking = 0.84})
                            .font(10.5, FontWeight::semibold)
                            .foreground(palette.fg2)
                            .padding(Insets::horizontal(6))
                            .frame(std::nullopt, 24, Alignment::leading())
                            .padding(Insets{0, 0, 4, 0})
                            .testId("browser title"));
        const auto model = modelRows(features);
        if (!plan && !model.empty()) items.push_back(sectionHeader("clock.arrow.circlepath", "History", palette));
        for (const BrowserRow& row : model) items.push_back(featureRow(ctx, row, false));
        if (!plan && !board) {
            const auto& bodies = browserProviders().bodies;
            items.push_back(bodies ? bodies(browser.document, palette).testId("bodies")
                                   : seamRow(notAvailableIs("The bodies list") + ".", palette));
        }
        const auto cam = camRows(features);
        if (!cam.empty()) {
            items.push_back(sectionHeader("wrench.and.screwdriver", "Manufacture", palette));
            for (const BrowserRow& row : cam) items.push_back(featureRow(ctx, row, true));
        }
        if (board) {
            for (View& v : boardSection(doc, palette, accent)) items.push_back(std::move(v));
        } else if (plan) {
            for (View& v : planSection(doc, palette, accent)) items.push_back(std::move(v));
        } else if (features.empty()) {
            items.push_back(
                Text(kNothingYet).font(11).foreground(palette.fg4).padding(Insets::horizontal(6)).testId(kNothingYet));
        }
        if (rollback) {
            items.push_back(Divider());
            std::weak_ptr<Document> weak = browser.document;
            items.push_back(Button(
                                [weak] {
                                    if (auto d = weak.lock()) d->setRollbackIndex(std::nullopt);
                                },
                                Text("Back to tip").font(10).foreground(accent.base))
                                .accessibilityLabel("Back to tip"));
        }
        const bool light = appearance == Appearance::light;
        View column = VStack(std::move(items), 3, HAlign::leading)
                          .frame({.maxWidth = infinity, .alignment = Alignment::leading()})
                          .padding(light ? Insets{8, 6, 8, 6} : Insets{12, 10, 12, 10});
        return BrowserSurface{appearance, palette, accent.tint}(column).accessibilityLabel(plan ? "Project"
                                                                                                : "Browser");
    });
}

}  // namespace morvo
