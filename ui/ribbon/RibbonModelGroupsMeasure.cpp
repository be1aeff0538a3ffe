// SECTION and MEASURE of the modelling strip, and the Set Distance panel
// that MEASURE opens.

#include <cstdio>

#include "model/document/Document.h"
#include "platform/text/LengthText.h"
#include "platform/text/NumberText.h"
#include "platform/ui/anim/Animation.h"
#include "platform/ui/controls/ButtonStyle.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "print/PrintingState.h"
#include "ui/commands/CommandCard.h"
#include "ui/commands/CommandHeader.h"
#include "ui/look/MorvoInk.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonHelpModifier.h"
#include "ui/ribbon/RibbonModelControls.h"
#include "ui/ribbon/RibbonModelGroups.h"
#include "ui/window/ShellTab.h"

namespace morvo {

using ui::Menu;
using ui::View;

namespace {

void refreshSection(Document& document) {
    const SectionViews& views = installedSectionViews();
    if (views.refresh) views.refresh(document);
}

void setSectionAxis(Document& document, std::optional<SectionAxis> axis) {
    document.view.sectionAxis.set(axis);
    refreshSection(document);
}

void choosePlane(Document& document, SectionAxis axis) {
    setSectionAxis(document, axis);
    // A plane always shows first through the middle of the part along it.
    const auto [lower, upper] = sectionSliderRange(document);
    setSectionOffset(document, (lower + upper) * 0.5);
}

}  // namespace

// ---- SECTION

bool sectionMenuEnabled(const Document& document) { return document.shape() && sectionViewsInstalled(); }

std::pair<double, double> sectionSliderRange(Document& document) {
    const SectionViews& views = installedSectionViews();
    if (!views.offsetRange) return {-1, 1};
    return views.offsetRange(document);
}

void setSectionOffset(Document& document, double offset) {
    document.view.sectionOffset.set(offset);
    refreshSection(document);
}

Menu sectionMenu(Ribbon& ribbon) {
    std::shared_ptr<Document> document = ribbon.document;
    Menu menu = {
        ui::menuAction("No Section",
                       [document] {
                           if (document->view.sectionAxis->has_value())
                               setSectionAxis(*document, std::nullopt);
                           else
                               refreshSection(*document);
                       }),
        ui::menuSeparator(),
    };
    const std::pair<const char*, SectionAxis> planes[] = {
        {"YZ (cut along X)", SectionAxis::x}, {"XZ (cut along Y)", SectionAxis::y}, {"XY (cut along Z)", SectionAxis::z}};
    for (const auto& [title, axis] : planes)
        menu.push_back(ui::menuAction(title, [document, axis = axis] { choosePlane(*document, axis); }));
    if (document->view.sectionAxis->has_value()) {
        menu.push_back(ui::menuSeparator());
        menu.push_back(ui::menuAction("Flip Side", [document] {
            document->view.sectionFlipped.set(!document->view.sectionFlipped.get());
            refreshSection(*document);
        }));
    }
    return menu;
}

View sectionGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    return ui::Component([r](ui::BuildContext& bc) {
        std::shared_ptr<Document> document = r->document;
        observeModelState(bc, *document);
        bc.observeProperty(document->view.sectionAxis);
        bc.observeProperty(document->view.sectionOffset);
        View menu = ribbonMenuButton("Section", "square.righthalf.filled", [r] { return sectionMenu(*r); },
                                     sectionMenuEnabled(*document));
        if (!sectionViewsInstalled()) menu = menu.help(sectionViewsMissing());
        std::vector<View> controls{menu};
        if (document->view.sectionAxis->has_value()) {
            ui::Binding<double> offset{[document] { return document->view.sectionOffset.get(); },
                                       [document](const double& value) { setSectionOffset(*document, value); }};
            controls.push_back(ui::Slider(offset, [document] { return sectionSliderRange(*document); })
                                   .frame(120, std::nullopt)
                                   .help("Slide the section plane through the part")
                                   .testId("Section offset"));
        }
        return groupControls(std::move(controls));
    });
}

// ---- MEASURE

MeasureEnablement measureEnablement(Document& document) {
    MeasureEnablement e;
    e.printRun = e.strength = document.shape() != nullptr;
    e.setDistance = document.measuredDistance().has_value();
    e.pin = document.measurementText().has_value();
    e.clear = !document.view.pinnedMeasurements->empty();
    return e;
}

void measureAction(Ribbon& ribbon) {
    Document& document = *ribbon.document;
    const bool on = !document.view.showsFaceDimensions.get();
    document.view.showsFaceDimensions.set(on);
    // The light appearance shows the measure card instead, where there is one.
    if (ribbon.appearance == MorvoTheme::Appearance::light && installedMeasureCard()) return;
    if (ribbon.showToast)
        ribbon.showToast(on ? "Measure on — the part's size; click faces and edges for theirs · I toggles"
                            : "Measure off");
}

void printCheckAction(Ribbon& ribbon) {
    Document& document = *ribbon.document;
    const bool on = !document.printing.showsPrintCheck.get();
    document.printing.showsPrintCheck.set(on);
    document.refreshPrintCheck();
    if (!ribbon.showToast) return;
    if (!on)
        ribbon.showToast("Print check off");
    else if (const auto& check = document.printing.printCheck.get())
        ribbon.showToast(check->summary());
    else
        ribbon.showToast("Print check on — build a part to check");
}

void printRunAction(Ribbon& ribbon, ui::Window* window) {
    Document& document = *ribbon.document;
    for (const ShellTab& tab : ShellTab::tabs(side(document))) {
        if (tab.mode != Document::Mode::printing) continue;
        if (tab.isAvailable(document))
            ui::withAnimation(window, ui::Animation::standard(),
                              [&document] { document.enterWorkspace(Document::Mode::printing); });
        return;
    }
}

void setDistanceAction(Ribbon& ribbon) {
    const std::optional<double> gap = ribbon.document->measuredDistance();
    if (!gap) {
        if (ribbon.showToast) ribbon.showToast("Select two faces first");
        return;
    }
    ribbon.drivingText = formatPlainNumber(*gap);
    ribbon.setShowing(RibbonFlag::showingDrive, true);
}

void pinAction(Ribbon& ribbon) {
    const bool pinned = ribbon.document->pinMeasurement();
    if (ribbon.showToast)
        ribbon.showToast(pinned ? "Measurement pinned — it stays until cleared" : "Select a face or edge to measure");
}

View measureGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    return ui::Component([r](ui::BuildContext& bc) {
        std::shared_ptr<Document> document = r->document;
        observeModelState(bc, *document);
        bc.observeProperty(document->view.showsFaceDimensions);
        bc.observeProperty(document->printing.showsPrintCheck);
        bc.observeProperty(document->view.pinnedMeasurements);
        const MeasureEnablement e = measureEnablement(*document);

        View measure = ribbonToggleButton("Measure", "ruler.fill", document->view.showsFaceDimensions.get(),
                                          [r] { measureAction(*r); });
        if (const MeasureCardView& card = installedMeasureCard(); card && r->appearance == MorvoTheme::Appearance::light) {
            ui::Binding<bool> shown{[document] { return document->view.showsFaceDimensions.get(); },
                                    [document](const bool& on) { document->view.showsFaceDimensions.set(on); }};
            measure = commandPanel(measure, shown, [r, card] { return card(*r); }, std::string("measureCard"));
        }
        View printCheck = ribbonToggleButton("Print Check", "printer.dotmatrix",
                                             document->printing.showsPrintCheck.get(), [r] { printCheckAction(*r); });
        ui::Window* window = bc.window();
        View printRun = Ribbon::commandButton("Print Run", "timer", [r, window] { printRunAction(*r, window); });
        View strength = Ribbon::commandButton("Strength", "scalemass", [r] {
            r->setShowing(RibbonFlag::showingStrength, true);
        });
        // Set Distance keeps the keyboard, so the panel's field can take it.
        View setDistance =
            ui::Button([r] { setDistanceAction(*r); }, Ribbon::ribbonLabel("Set Distance", "arrow.left.and.right.square"))
                .environment(ui::buttonStyleKey, ui::ButtonStyle{})
                .disabled(!e.setDistance)
                .help("Make the gap between two faces exactly what you say — it goes into the feature that drives it")
                .accessibilityLabel("Set Distance");
        View pin = Ribbon::commandButton("Pin", "ruler", [r] { pinAction(*r); });
        View clear = Ribbon::commandButton("Clear", "ruler.fill", [document] { document->clearPinnedMeasurements(); });
        return groupControls({
            measure,
            printCheck,
            ribbonHelp(printRun.disabled(!e.printRun), "Print Run"),
            withRibbonPanel(*r, ribbonHelp(strength.disabled(!e.strength), "Strength"), RibbonFlag::showingStrength),
            withRibbonPanel(*r, setDistance, RibbonFlag::showingDrive),
            ribbonHelp(pin.disabled(!e.pin), "Pin"),
            ribbonHelp(clear.disabled(!e.clear), "Clear"),
        });
    });
}

// ---- the Set Distance panel

std::optional<double> readDrivingText(const std::string& text) { return parseLengthWithUnitMarks(text); }

std::string drivingReadout(const std::string& text) {
    if (text.empty()) return "";
    const std::optional<double> length = readDrivingText(text);
    if (!length) return kCannotReadLength;
    char line[64];
    std::snprintf(line, sizeof line, "= %.4g mm", *length);
    return line;
}

void applyDrivingText(Ribbon& ribbon) {
    const std::optional<double> length = readDrivingText(ribbon.drivingText);
    if (!length) return;
    ribbon.setShowing(RibbonFlag::showingDrive, false);
    std::string answer = ribbon.document->driveDistance(*length);
    if (ribbon.showToast) ribbon.showToast(answer);
}

namespace {
constexpr double kPanelPadding = 14;
}  // namespace

View setDistancePanel(Ribbon& ribbon, ui::Binding<bool> isPresented) {
    Ribbon* r = &ribbon;
    return ui::Component([r, isPresented](ui::BuildContext& bc) {
        // The text lives in the ribbon; this count draws the panel again as it changes.
        ui::State<int> edits = bc.state<int>("edits", 0);
        const MorvoTheme::Appearance look = MorvoTheme::appearance(bc.env());
        const std::string text = r->drivingText;
        const bool reads = readDrivingText(text).has_value();

        ui::Binding<std::string> field{[r] { return r->drivingText; },
                                       [r, edits](const std::string& value) {
                                           r->drivingText = value;
                                           edits.set(edits.get() + 1);
                                       }};
        ui::TextFieldOptions options;
        options.placeholder = "mm, in, 1 1/2\"";
        options.onSubmit = [r] { applyDrivingText(*r); };
        options.expands = true;
        std::vector<View> rows{
            CommandHeader{"SET DISTANCE"}.view(),
            ui::WrappedText("Moves the feature behind one of the two faces so the gap becomes this. It holds "
                            "through a rebuild, which a measurement does not.",
                            {.font = {"Inter", 10, ui::FontWeight::regular},
                             .width = kSetDistancePanelWidth - 2 * kPanelPadding,
                             .color = MorvoInk{MorvoInk::Role::secondary}.resolve(look)}),
            morvoField(ui::TextField(field, options).font(11, ui::FontWeight::regular, "JetBrains Mono"))
                .testId("Set Distance text"),
        };
        if (!text.empty()) {
            View readout = reads ? ui::Text(drivingReadout(text))
                                       .font(9, ui::FontWeight::regular, "JetBrains Mono")
                                       .foreground(MorvoInk{MorvoInk::Role::secondary}.resolve(look))
                                 : ui::Text(kCannotReadLength).font(9).foreground(
                                       MorvoInk{MorvoInk::Role::warning}.resolve(look));
            rows.push_back(readout.testId("Set Distance readout"));
        }
        View cancel = ui::Button([isPresented] { isPresented.set(false); }, ui::Text("Cancel"));
        View set = ui::Button([r] { applyDrivingText(*r); }, ui::Text("Set"))
                       .environment(ui::buttonStyleKey, morvoProminent())
                       .disabled(!reads)
                       .accessibilityLabel("Set");
        rows.push_back(ui::HStack({ui::Spacer(), cancel, set}, 8).environment(ui::controlSizeKey, ui::ControlSize::small));
        return ui::VStack(std::move(rows), 10, ui::HAlign::leading)
            .padding(kPanelPadding)
            .frame(kSetDistancePanelWidth, std::nullopt)
            .testId("Set Distance panel");
    });
}

}  // namespace morvo
