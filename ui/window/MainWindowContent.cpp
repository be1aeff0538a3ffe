#include "ui/window/MainWindowContent.h"

#include <algorithm>
#include <chrono>

#include "model/part/NotAvailable.h"
#include "model/part/PartModel.h"
#include "model/sketch/SketchController.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/core/HeldModifiers.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/layout/Geometry.h"
#include "ui/commands/CommandCard.h"
#include "ui/fields/LiveValueField.h"
#include "ui/history/HistoryView.h"
#include "ui/look/TooltipHost.h"
#include "ui/look/TooltipLayer.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/sketch/SketchAnnotationLayer.h"
#include "ui/sketch/SketchCursorLayer.h"
#include "ui/sketch/SketchPaletteCard.h"
#include "ui/sketch/SketchTextField.h"
#include "ui/units/LengthUnit.h"
#include "ui/viewport/AxisIndicator.h"
#include "ui/viewport/FaceDimensionLayer.h"
#include "ui/viewport/GripMarks.h"
#include "ui/viewport/ModelHintLayer.h"
#include "ui/viewport/ViewCube.h"
#include "ui/viewport/ViewportRenderer.h"
#include "ui/viewport/ViewportView.h"
#include "ui/tree/DocumentBrowser.h"
#include "ui/window/DocumentChromeSources.h"
#include "ui/window/DocumentStatusBarSource.h"
#include "ui/window/GlassPanel.h"
#include "ui/window/MilestoneNoteField.h"
#include "ui/window/MorvoTitleBar.h"
#include "ui/window/ShellTab.h"
#include "ui/window/StatusBar.h"
#include "ui/window/TimelineBar.h"
#include "ui/window/ViewControls.h"
#include "ui/window/WorkspaceTabs.h"

namespace morvo {

using ui::View;
using Appearance = MorvoTheme::Appearance;

namespace {

constexpr ui::Alignment kTopLeading{ui::HAlign::leading, ui::VAlign::top};
constexpr ui::Alignment kTopCentre{ui::HAlign::center, ui::VAlign::top};
constexpr ui::Alignment kLeading{ui::HAlign::leading, ui::VAlign::center};
constexpr double kCardRadius = 14;

ui::Transition fadingFrom(ui::Edge edge) {
    return ui::Transition::move(edge).combined(ui::Transition::opacity());
}

View arrowPointer(View view) { return view.pointerStyle(ui::PointerStyle::arrow); }

View bottomPadded(View view, double bottom) { return view.padding(gfx::Insets{0, 0, bottom, 0}); }

View cardSurface(View content) {
    return GlassPanel(std::move(content), ui::shapes::roundedRect(kCardRadius, true), true);
}

UserDefaults& settingsOf(const std::shared_ptr<UserDefaults>& settings) {
    return settings ? *settings : standardUserDefaults();
}

// What one window keeps for as long as it shows its document: the views'
// sources over the document, the ribbon with its pop-ups, the card and
// tooltip hosts, the measured edges and the toast's timers.
struct WindowHeld {
    std::weak_ptr<Document> shown;
    std::shared_ptr<DocumentTitleBarSource> titleBar;
    std::shared_ptr<DocumentTimelineSource> timeline;
    std::shared_ptr<DocumentStatusBarSource> statusBar;
    std::shared_ptr<Ribbon> ribbon;
    std::shared_ptr<CommandCardHost> commandCards = std::make_shared<CommandCardHost>();
    std::shared_ptr<TooltipHost> tooltips;
    std::shared_ptr<BrowserState> browserState = std::make_shared<BrowserState>();
    ChromeEdges edges;
    gfx::Size canvas;  // the geometry reader's last size
};

}  // namespace

ContentViewProviders& contentViewProviders() {
    static ContentViewProviders providers;
    return providers;
}

View UnavailableCard(const std::string& name) {
    return cardSurface(ui::Text(notAvailableIs(name) + ".")
                           .font(11)
                           .padding(gfx::Insets{7, 12, 7, 12})
                           .accessibilityLabel(notAvailableIs(name) + "."));
}

void ContentView::showToast(const std::string& message) const {
    if (!toast) return;
    auto binding = toast;
    binding.set(message);
    // Each post clears whatever shows when its own three seconds are up.
    mainQueue().postAfter(std::chrono::seconds(3), [binding] { binding.set(std::nullopt); });
}

std::function<void(const std::string&)> ContentView::historyToast() const {
    auto binding = toast;
    return [binding](const std::string& message) {
        if (binding) binding.set(message);
    };
}

namespace {

// The plain toast card, until the window's own toast look is installed.
View plainToast(const std::string& message) {
    return cardSurface(ui::Text(message)
                           .font(11, gfx::FontWeight::regular, "JetBrains Mono")
                           .padding(gfx::Insets{7, 12, 7, 12}))
        .accessibilityLabel(message);
}

// The canvas of the document's workspace.
View workspaceCanvas(const ContentView& self, const std::shared_ptr<Document>& document,
                     ui::Binding<std::optional<std::string>> planTool) {
    const ContentViewProviders& providers = contentViewProviders();
    const auto missing = [] { return UnavailableCard(kWorkspaceUnavailableName); };
    switch (document->mode()) {
        case Document::Mode::board:
            return providers.boardCanvas ? providers.boardCanvas(document) : missing();
        case Document::Mode::plan: {
            if (!providers.planCanvas) return missing();
            const std::string raw = settingsOf(self.settings).get<std::string>(kPlanLineTypeKey, "continuous");
            return providers.planCanvas(document, planTool, planLineTypeOrDefault(raw));
        }
        case Document::Mode::drawing:
            return providers.sheetWorkspace ? providers.sheetWorkspace(document) : missing();
        case Document::Mode::home:
            return providers.homeView ? providers.homeView(document) : missing();
        default:
            return ViewportView(self.renderer, document);
    }
}

// The sketch cursor's layer, with the projection and the chrome edges of now.
View sketchCursorLayer(const std::shared_ptr<Document>& document) {
    return ui::Component([document](ui::BuildContext& bc) -> View {
        SketchController& c = document->controller();
        bc.observeProperty(c.cursor);
        bc.observeProperty(c.snap);
        bc.observeProperty(c.tool);
        bc.observeProperty(c.statusHint);
        bc.observeProperty(document->view.viewProjection);
        bc.observeProperty(document->view.viewportPointSize);
        SketchCursorLayer layer;
        layer.controller = &c;
        const auto& m = document->view.viewProjection.get();
        for (int column = 0; column < 4; ++column)
            layer.view.viewProjection.columns[column] = {m[column * 4], m[column * 4 + 1], m[column * 4 + 2],
                                                         m[column * 4 + 3]};
        const ViewportSize size = document->view.viewportPointSize.get();
        layer.view.viewportPointSize = {size.width, size.height};
        layer.view.chromeTopEdge = document->view.chromeTopEdge.get();
        layer.view.chromeBottomEdge = document->view.chromeBottomEdge.get();
        return layer.body();
    });
}

// The window's view states and stored settings as one build sees them.
struct Frame {
    const ContentView& self;
    std::shared_ptr<Document> document;
    std::shared_ptr<WindowHeld> held;
    ui::Binding<bool> browserShown;
    ui::Binding<std::optional<std::string>> planTool;
    ui::Binding<bool> showingPalette;
    ui::Window* window = nullptr;

    Appearance appearance() const { return self.appearance; }
    bool light() const { return self.appearance == Appearance::light; }
    std::function<void(const std::string&)> toastAction() const {
        ContentView copy = self;
        return [copy](const std::string& message) { copy.showToast(message); };
    }
};

View inspector(const Frame& f) {
    const ContentViewProviders& providers = contentViewProviders();
    Document& d = *f.document;
    const Document::Mode mode = d.mode();
    const bool planSubject = (d.hasBoard() && mode == Document::Mode::board) ||
                             (!d.hasBoard() && d.hasPlan() && mode == Document::Mode::plan);
    if (planSubject && (!providers.planInspectorShowing || providers.planInspectorShowing(d)))
        return arrowPointer(providers.planInspector ? providers.planInspector(f.document)
                                                    : UnavailableCard("The plan inspector"));
    if (mode == Document::Mode::manufacture) {
        if (auto id = d.selection.selectedOperation.get()) {
            const auto& features = d.part().features.get();
            const bool exists =
                std::any_of(features.begin(), features.end(), [&](const Feature& ft) { return ft.id == *id; });
            if (exists)
                return arrowPointer(providers.operationInspector
                                        ? providers.operationInspector(f.document, *id, f.toastAction())
                                        : UnavailableCard("The operation inspector"));
        }
    }
    if (mode == Document::Mode::printing && d.shape())
        return arrowPointer(providers.printPanel ? providers.printPanel(f.document, f.toastAction())
                                                 : UnavailableCard("The print panel"));
    return View();
}

View rightColumn(const Frame& f) {
    Document& d = *f.document;
    const bool viewportMode = usesModelViewport(d);
    auto renderer = f.self.renderer;
    const auto& cards = f.held->commandCards;
    const std::string cardId = cards->card() ? cards->card()->id : std::string();
    if (viewportMode && f.light()) {
        std::vector<View> column;
        column.push_back(ViewCube{renderer->orientation(), f.appearance(),
                                  [renderer](StandardView view) {
                                      renderer->camera.showStandardView(view);
                                      renderer->cameraDidChange();
                                  }}
                             .view());
        column.push_back(CommandCardSlot(cards));
        if (d.mode() == Document::Mode::sketching && !cards->card())
            column.push_back(SketchPaletteCard{f.document}.body());
        return ui::VStack(std::move(column), 12, ui::HAlign::trailing).animation(ui::Animation::standard(), cardId);
    }
    if (viewportMode) return ViewControls{renderer, f.document}.view();
    if (f.light()) return CommandCardSlot(cards).animation(ui::Animation::standard(), cardId);
    return View();
}

View axisRow(const Frame& f) {
    auto renderer = f.self.renderer;
    View indicator = AxisIndicator{renderer->orientation(),
                                   [renderer](const std::string& letter) { snapToAxis(*renderer, letter); },
                                   [renderer](gfx::Size delta) { orbitByDrag(*renderer, delta); }}
                         .view();
    View row = ui::HStack({indicator, ui::Spacer(0)}, 0, ui::VAlign::center);
    if (f.light()) row = row.overlay(ViewControls{renderer, f.document}.view());
    return row.padding(gfx::Insets{0, 14, f.light() ? 12.0 : 6.0, 14});
}

View overlayColumn(const Frame& f, double width) {
    const ContentViewProviders& providers = contentViewProviders();
    Document& d = *f.document;
    const Document::Mode mode = d.mode();
    std::vector<View> items;

    items.push_back(ui::HStack({ui::Spacer(0), inspector(f), rightColumn(f)}, 8, ui::VAlign::top)
                        .padding(gfx::Insets{8, 14, 0, 14})
                        .frame(topRowWidth(width, f.browserShown.get(), f.appearance()), std::nullopt, kTopCentre));
    items.push_back(ui::Spacer(0));

    auto document = f.document;
    if (mode == Document::Mode::sketching) {
        ContentViewProviders::Commit commit = [document](const std::vector<std::string>& texts) {
            commitSketchLiveInput(*document, texts);
        };
        if (providers.sketchLiveInputSlot) {
            items.push_back(providers.sketchLiveInputSlot(document, commit));
        } else if (auto live = d.controller().liveInput()) {
            items.push_back(arrowPointer(bottomPadded(LiveValueField{document, live->fields, std::nullopt, nullptr, commit}.view(), 6)));
        }
        if (d.controller().tool.get() == SketchTool::text)
            items.push_back(arrowPointer(bottomPadded(SketchTextField{document}.body(), 6)));
    }
    if (mode == Document::Mode::modeling) {
        ContentViewProviders::Step step = [document](bool up, const std::string& text) {
            return stepParameterText(*document, up, text, ui::heldModifiers());
        };
        ContentViewProviders::Commit commit = [document](const std::vector<std::string>& texts) {
            commitParameterField(*document, texts);
        };
        if (providers.parameterFieldSlot) {
            items.push_back(providers.parameterFieldSlot(document, step, commit));
        } else if (const auto& parameter = d.selection.activeParameter.get()) {
            auto unit = LengthUnit::fromRawValue(d.lengthUnit.get()).value_or(LengthUnit::millimetres);
            const auto readout = parameter->readout(LengthUnit::textUnit(unit));
            SketchLiveInput::Field field{readout.label, readout.unit, readout.value, readout.valueText};
            items.push_back(arrowPointer(bottomPadded(
                LiveValueField{document, {field}, d.parameterDragHint(), step, commit}.view(), 6))
                                .id(std::to_string(parameter->featureId) + "|" + parameter->label)
                                .allowsHitTesting(!d.selection.isDraggingParameter.get()));
        }
    }
    if (mode == Document::Mode::manufacture && d.machining.showingSimulation.get() &&
        !d.machining.toolpaths.get().empty())
        items.push_back(bottomPadded(providers.simulationScrubber ? providers.simulationScrubber(document)
                                                                  : UnavailableCard("The simulation scrubber"),
                                     6));
    if (mode == Document::Mode::modeling) {
        if (auto fields = d.moveBodyFields()) {
            ContentViewProviders::Commit commit = [document](const std::vector<std::string>& texts) {
                commitBodyMove(*document, texts);
            };
            items.push_back(arrowPointer(bottomPadded(
                                LiveValueField{document, *fields, std::nullopt, nullptr, commit}.view(), 6))
                                .id(bodyMoveFieldId(d))
                                .allowsHitTesting(!d.tools.bodyDrag.get().has_value()));
        }
    }
    // No guide can run without its provider, so the layer then has nothing to show.
    if (providers.guideLayer) items.push_back(providers.guideLayer(document));
    if (usesModelViewport(d)) items.push_back(axisRow(f));
    if (auto milestone = d.files.pendingNoteMilestoneId.get())
        items.push_back(arrowPointer(bottomPadded(cardSurface(MilestoneNoteField{document, *milestone}.view()), 8))
                            .transition(fadingFrom(ui::Edge::bottom)));
    if (d.files.externalChange.get())
        items.push_back(arrowPointer(providers.externalChangeBanner
                                         ? providers.externalChangeBanner(document, f.toastAction())
                                         : bottomPadded(UnavailableCard("The external-change banner"), 8)));
    if (d.files.lastGoodOffer.get())
        items.push_back(arrowPointer(providers.lastGoodBanner
                                         ? providers.lastGoodBanner(document, f.toastAction())
                                         : bottomPadded(UnavailableCard("The last-good banner"), 8)));
    if (f.self.toast) {
        if (auto message = f.self.toast.get())
            items.push_back(arrowPointer(providers.toastRow ? providers.toastRow(*message, f.appearance())
                                                            : bottomPadded(plainToast(*message), 8))
                                .transition(ui::Transition::opacity()));
    }
    return ui::VStack(std::move(items), 0, ui::HAlign::leading)
        .frame(View::Flex{std::nullopt, std::nullopt, gfx::infinity, std::nullopt, std::nullopt, gfx::infinity,
                          kTopLeading});
}

View panelRow(const Frame& f, gfx::Size canvas) {
    auto document = f.document;
    auto renderer = f.self.renderer;
    auto held = f.held;
    std::vector<View> row;
    if (f.browserShown.get()) {
        View tree = DocumentBrowser{document, f.appearance(), true, held->browserState}.view();
        row.push_back(ui::onFrameChange(arrowPointer(tree), ui::kViewportSpace,
                                        [document, renderer, held, canvas](gfx::Rect frame) {
                                            held->edges.browserTrailingEdgeMeasured(frame.maxX(), *document,
                                                                                    *renderer, canvas);
                                        })
                          .transition(fadingFrom(ui::Edge::leading)));
    }
    if (document->view.showsHistory.get())
        row.push_back(arrowPointer(HistoryView(document, f.appearance(), f.self.historyToast(), true).view())
                          .transition(fadingFrom(ui::Edge::trailing)));
    row.push_back(overlayColumn(f, canvas.width));

    auto browserShown = f.browserShown;
    View edgeStrip = ui::onFrameChange(
        ui::ColorFill(gfx::Color{0, 0, 0, 0}).frame(1, std::nullopt).allowsHitTesting(false), ui::kViewportSpace,
        [document, renderer, held, canvas, browserShown](gfx::Rect frame) {
            held->edges.rowLeadingEdgeMeasured(frame.x, browserShown.get(), *document, *renderer, canvas);
        });
    return ui::HStack(std::move(row), 0, ui::VAlign::top)
        .frame(std::max(canvas.width, kChromeMinimumWidth), std::nullopt, kLeading)
        .frame(View::Flex{std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, gfx::infinity,
                          kTopLeading})
        .background(edgeStrip, kLeading);
}

View chrome(const Frame& f, gfx::Size canvas) {
    Document& d = *f.document;
    auto document = f.document;
    auto renderer = f.self.renderer;
    auto held = f.held;
    held->canvas = canvas;
    const double wide = std::max(kChromeMinimumWidth, canvas.width);
    const MorvoTheme::Side side = morvo::side(d);

    auto showingPalette = f.showingPalette;
    auto toast = f.toastAction();
    MorvoTitleBar bar{held->titleBar,
                      side,
                      f.appearance(),
                      f.self.onGoHome,
                      [showingPalette, toast] {
                          if (contentViewProviders().commandPalette)
                              showingPalette.set(true);
                          else
                              toast(notAvailableIs("The command palette") + ".");
                      },
                      f.self.onToggleAppearance,
                      f.self.onSave,
                      f.self.onRename};
    View titleBar = arrowPointer(bar.view().frame(wide, std::nullopt));

    ui::Window* window = f.window;
    WorkspaceTabs tabs{side,
                       ShellTab::current(d),
                       f.appearance(),
                       f.browserShown,
                       f.self.onGoHome,
                       [document, window](const ShellTab& tab) {
                           if (!tab.mode || !tab.isAvailable(*document)) return;
                           const Document::Mode mode = *tab.mode;
                           ui::withAnimation(window, ui::Animation::standard(),
                                             [&] { document->enterWorkspace(mode); });
                       },
                       Ribbon::guideTarget(d),
                       [document](const ShellTab& tab) { return tab.isAvailable(*document); }};

    held->ribbon->appearance = f.appearance();
    View ribbon = ui::onFrameChange(arrowPointer(held->ribbon->view().frame(wide, std::nullopt, kLeading)),
                                    ui::kViewportSpace, [document, renderer, canvas](gfx::Rect frame) {
                                        ChromeEdges::ribbonBottomMeasured(frame.maxY(), *document, *renderer, canvas);
                                    });

    // One column from the title bar down: every stack level measures its
    // children again, so the chrome keeps its nesting shallow.
    std::vector<View> column{titleBar, arrowPointer(tabs.view().frame(wide, std::nullopt)), ribbon,
                             panelRow(f, canvas)};
    if (f.light() && side == MorvoTheme::Side::parts && !d.part().features.get().empty())
        column.push_back(arrowPointer(TimelineBar{held->timeline, f.appearance()}.view().frame(wide, std::nullopt)));
    StatusBar status{held->statusBar, toast, f.appearance(), f.self.settings};
    column.push_back(ui::onFrameChange(arrowPointer(status.view()), ui::kViewportSpace,
                                       [document, renderer, canvas](gfx::Rect frame) {
                                           ChromeEdges::statusBarTopMeasured(frame.y, *document, *renderer, canvas);
                                       })
                         .frame(wide, std::nullopt));

    return ui::VStack(std::move(column), 0, ui::HAlign::leading)
        .frame(canvas.width, canvas.height, kTopLeading)
        .clipped();
}

View documentLayer(bool shown, const std::function<View()>& make) { return shown ? make() : View(); }

}  // namespace

View ContentView::view() const {
    const ContentView self = *this;
    return ui::Component([self](ui::BuildContext& bc) -> View {
        const std::shared_ptr<Document>& document = self.document;
        Document& d = *document;
        std::shared_ptr<WindowHeld> held = bc.state("held", std::make_shared<WindowHeld>()).get();
        if (held->shown.lock() != document) {
            // A new document starts with fresh sources and hosts of its own.
            *held = WindowHeld{};
            held->shown = document;
            held->titleBar = std::make_shared<DocumentTitleBarSource>(document);
            held->timeline = std::make_shared<DocumentTimelineSource>(document);
            held->statusBar = std::make_shared<DocumentStatusBarSource>(document);
            ContentView copy = self;
            held->ribbon = std::make_shared<Ribbon>(
                document, [copy](const std::string& message) { copy.showToast(message); }, self.appearance,
                self.onGoHome, self.settings.get());
        }
        if (!held->tooltips) held->tooltips = TooltipHost::make(bc.window());

        bc.observeWith(&d.mode(), [document](std::function<void()> tell) { return document->observeMode(std::move(tell)); });
        bc.observeWith(&d.shape(), [document](std::function<void()> tell) { return document->observeShape(std::move(tell)); });
        bc.observeProperty(d.part().features);
        bc.observeProperty(d.view.showsHistory);
        bc.observeProperty(d.view.pinnedMeasurements);
        bc.observeProperty(d.view.guide);
        bc.observeProperty(d.selection.selectedOperation);
        bc.observeProperty(d.selection.activeParameter);
        bc.observeProperty(d.selection.isDraggingParameter);
        bc.observeProperty(d.machining.showingSimulation);
        bc.observeProperty(d.machining.toolpaths);
        bc.observeProperty(d.tools.armedBodyMove);
        bc.observeProperty(d.tools.bodyDrag);
        bc.observeProperty(d.lengthUnit);
        bc.observeProperty(d.controller().tool);
        bc.observeProperty(d.files.pendingNoteMilestoneId);
        bc.observeProperty(d.files.externalChange);
        bc.observeProperty(d.files.lastGoodOffer);
        bc.observeProperty(d.plan);
        bc.observeProperty(d.board);
        bc.observe(held->commandCards->changed());

        UserDefaults& settings = settingsOf(self.settings);
        auto browserState = bc.state("browserShown", settings.get<bool>(kBrowserShownKey, true));
        auto settingsHandle = self.settings;
        ui::Binding<bool> browserShown{[browserState] { return browserState.get(); },
                                       [browserState, settingsHandle](const bool& on) {
                                           settingsOf(settingsHandle).set(kBrowserShownKey, on);
                                           browserState.set(on);
                                       }};
        auto planTool = bc.state("planTool", std::optional<std::string>());
        auto showingPalette = bc.state("showingPalette", false);
        const Frame f{self, document, held, browserShown, planTool.binding(), showingPalette.binding(), bc.window()};

        auto renderer = self.renderer;
        std::vector<View> layers;
        layers.push_back(workspaceCanvas(self, document, planTool.binding()));
        layers.push_back(SketchAnnotationLayer{document}.body());
        layers.push_back(documentLayer(d.mode() == Document::Mode::sketching, [&] { return sketchCursorLayer(document); }));
        layers.push_back(ModelHintLayer{document}.view());
        layers.push_back(gripDimensionOverlay(document, self.appearance, workspaceAccent(d, self.appearance)));
        layers.push_back(FaceDimensionLayer{document}.view());
        const ContentViewProviders& providers = contentViewProviders();
        if (providers.gripHoverLabelLayer) layers.push_back(providers.gripHoverLabelLayer(document));
        if (providers.pinnedMeasurementLayer && !d.view.pinnedMeasurements.get().empty())
            layers.push_back(providers.pinnedMeasurementLayer(document).allowsHitTesting(false));
        if (providers.clearanceOverlayLayer) layers.push_back(providers.clearanceOverlayLayer(document));
        layers.push_back(ui::GeometryReader([f_ = f](const ui::GeometryProxy& proxy) {
            return chrome(f_, proxy.size);
        }));
        if (showingPalette.get() && providers.commandPalette)
            layers.push_back(providers.commandPalette(document, renderer, [showingPalette] { showingPalette.set(false); }));

        View stack = ui::coordinateSpace(ui::ZStack(std::move(layers), kTopLeading), ui::kViewportSpace);
        if (self.appearance == Appearance::light) stack = stack.overlay(TooltipLayer{held->tooltips}.view(), kTopLeading);

        const MorvoTheme::Accent accent = workspaceAccent(d, self.appearance);
        auto cards = held->commandCards;
        auto tooltips = held->tooltips;
        const Appearance appearance = self.appearance;
        auto edgesHeld = held;
        return stack
            .environment([appearance, accent, cards, tooltips](ui::Environment& e) {
                e.set(MorvoTheme::AppearanceKey, appearance);
                e.set(MorvoTheme::AccentKey, accent);
                e.set(CommandCardHostKey, cards);
                e.set(TooltipHostKey, tooltips);
            })
            .onChange<Document::Mode>(d.mode(),
                                      [cards, tooltips, planTool](const Document::Mode&, const Document::Mode&) {
                                          if (cards->card()) cards->closeCurrent();
                                          tooltips->dismiss();
                                          planTool.set(std::nullopt);
                                      })
            .onChange<bool>(browserShown.get(),
                            [edgesHeld, document, renderer](const bool&, const bool& shown) {
                                edgesHeld->edges.browserShownChanged(shown, *document, *renderer, edgesHeld->canvas);
                            })
            .animation(ui::Animation::easeOut(0.12), showingPalette.get() ? "palette" : "");
    });
}

}  // namespace morvo
