// The custom sizes sheet as drawn: the list of own sizes by home on the
// left, the editor on the right, the last refusal and "Done" below.

#include <cmath>
#include <utility>

#include "model/document/Document.h"
#include "model/fasteners/FastenerLibrary.h"
#include "platform/text/LocaleNumber.h"
#include "platform/text/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/FormControls.h"
#include "platform/ui/controls/TextInputs.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/present/Sheet.h"
#include "ui/commands/CommandHeader.h"
#include "ui/fasteners/FastenerSizesSheet.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"

namespace morvo {

using namespace ui;

namespace {

constexpr double kLabelWidth = 64;
constexpr double kNumberWidth = 64;
constexpr double kListWidth = 250;
constexpr double kRowHighlightOpacity = 0.18;
constexpr const char* kMono = "JetBrains Mono";

using SizesSheetState = State<FastenerSizesSheet>;

// Runs one of the sheet's operations on a copy and stores the result, so the
// view is updated once.
template <class Operation>
void change(const SizesSheetState& state, Operation operation) {
    FastenerSizesSheet sheet = state.get();
    operation(sheet);
    state.set(std::move(sheet));
}

Color ink(MorvoInk::Role role, const Environment& env) { return MorvoInk{role}.resolve(env); }

std::string capitalTitle(FastenerHome home) {
    std::string title(fastenerHomeTitle(home));
    for (char& c : title) c = char(std::toupper(static_cast<unsigned char>(c)));
    return title;
}

// A required number: only a finite number typed in the user's way reaches
// the draft; anything else leaves the field's value as it was.
View numberField(const SizesSheetState& state, double FastenerSize::*member, const std::string& label) {
    Binding<double> value{[state, member] { return state.get().draft.*member; },
                          [state, member](const double& typed) {
                              if (!std::isfinite(typed)) return;
                              change(state, [&](FastenerSizesSheet& s) { s.draft.*member = typed; });
                          }};
    return NumberField(value, {.maxFractionDigits = 3, .placeholder = "mm"})
        .font(11, FontWeight::regular, kMono)
        .frame(kNumberWidth, std::nullopt)
        .accessibilityLabel(label);
}

// An optional number: emptied, the value is absent.
View optionalNumberField(const SizesSheetState& state, std::optional<double> FastenerSize::*member,
                         const std::string& label, const LocaleNumber& numbers) {
    Binding<std::string> text{[state, member, numbers] {
                                  const std::optional<double>& v = state.get().draft.*member;
                                  return v ? numbers.format(*v, 0, 3) : std::string();
                              },
                              [state, member, numbers](const std::string& typed) {
                                  std::optional<double> value;
                                  if (typed.find_first_not_of(" \t") != std::string::npos) {
                                      value = numbers.read(typed);
                                      if (!value || !std::isfinite(*value)) return;
                                  }
                                  change(state, [&](FastenerSizesSheet& s) { s.draft.*member = value; });
                              }};
    return TextField(text, {.placeholder = "\u2014", .alignment = HAlign::trailing, .updates = FieldUpdate::onCommit})
        .font(11, FontWeight::regular, kMono)
        .frame(kNumberWidth, std::nullopt)
        .accessibilityLabel(label);
}

View gridLabel(const std::string& text) {
    return Text(text).font(11).frame(kLabelWidth, std::nullopt, Alignment::leading());
}

View sizeRow(const SizesSheetState& state, const FastenerSize& size, FastenerHome home, const Environment& env) {
    const bool loaded = state.get().isLoaded(home, size.name);
    const std::string name = size.name;
    View text = HStack({Text(name).font(11),
                        Text(cformat("\u2300%.4g", size.clearanceNormal))
                            .font(11)
                            .foreground(ink(MorvoInk::Role::secondary, env)),
                        Spacer(0)},
                       8);
    View load = Button([state, size, home] { change(state, [&](FastenerSizesSheet& s) { s.load(size, home); }); },
                       text)
                    .testId(std::string(fastenerHomeRawValue(home)) + " " + name);
    View remove = Button([state, name, home] { change(state, [&](FastenerSizesSheet& s) { s.remove(name, home); }); },
                         Symbol("minus.circle", ink(MorvoInk::Role::secondary, env)))
                      .help("Remove " + name)
                      .accessibilityLabel("Remove " + name);
    View row = HStack({load, remove}, 6).padding(Insets{3, 6, 3, 6});
    if (!loaded) return row;
    return row.background(Fill(shapes::roundedRect(5), MorvoTheme::accent(env).base.withAlpha(kRowHighlightOpacity)));
}

View listColumn(const SizesSheetState& state, Document& document, const Environment& env) {
    std::vector<View> rows;
    for (FastenerHome home : allFastenerHomes()) {
        rows.push_back(HStack({Text(capitalTitle(home)).font(10, FontWeight::semibold),
                               Text(std::string(fastenerHomeNote(home)))
                                   .font(9)
                                   .foreground(ink(MorvoInk::Role::secondary, env))},
                              6)
                           .padding(Insets{6, 0, 2, 0}));
        std::vector<FastenerSize> sizes;
        if (home == FastenerHome::document) sizes = document.customFastenerSizes.get();
        else if (const auto& library = document.fastenerLibrary.get()) sizes = library->sizes();
        if (sizes.empty())
            rows.push_back(Text("none").font(11).foreground(ink(MorvoInk::Role::tertiary, env)).testId(std::string(fastenerHomeRawValue(home)) + " none"));
        for (const FastenerSize& size : sizes) rows.push_back(sizeRow(state, size, home, env));
    }
    rows.push_back(
        Button([state] { change(state, [](FastenerSizesSheet& s) { s.startNew(); }); },
               HStack({Symbol("plus"), Text("New Size")}, 4).font(11))
            .accessibilityLabel("New Size"));
    rows.push_back(RichText(gfx::AttributedText{{gfx::TextRun{kFixedSizesNote, {"Inter", 9}}}})
                       .foreground(ink(MorvoInk::Role::secondary, env)));
    return VStack(std::move(rows), 4, HAlign::leading).frame(kListWidth, std::nullopt, Alignment{HAlign::leading, VAlign::top});
}

View editorColumn(const SizesSheetState& state, const Environment& env) {
    const FastenerSizesSheet& sheet = state.get();
    const LocaleNumber numbers{env.get(decimalSeparatorKey)};
    std::vector<PickerOption> homes;
    for (FastenerHome home : allFastenerHomes())
        homes.push_back({std::string(fastenerHomeTitle(home)), std::string(fastenerHomeRawValue(home))});
    Binding<std::string> home{[state] { return std::string(fastenerHomeRawValue(state.get().home)); },
                              [state](const std::string& raw) {
                                  change(state, [&](FastenerSizesSheet& s) {
                                      s.home = raw == "library" ? FastenerHome::library : FastenerHome::document;
                                  });
                              }};
    Binding<std::string> name{[state] { return state.get().draft.name; },
                              [state](const std::string& typed) {
                                  change(state, [&](FastenerSizesSheet& s) { s.draft.name = typed; });
                              }};
    auto pair = [&](const char* leftLabel, View left, const char* rightLabel, std::optional<View> right) {
        std::vector<View> cells{gridLabel(leftLabel), left};
        if (right) {
            cells.push_back(gridLabel(rightLabel));
            cells.push_back(*right);
        }
        return HStack(std::move(cells), 6);
    };
    View grid = VStack(
        {HStack({gridLabel("Name"), TextField(name, {.placeholder = "1/4-20 tall cap", .expands = true})
                                        .font(11)
                                        .accessibilityLabel("Name")
                                        .frame(kNumberWidth * 2 + kLabelWidth + 12, std::nullopt)},
                6),
         pair("Thread", numberField(state, &FastenerSize::thread, "Thread"), "Pitch",
              numberField(state, &FastenerSize::pitch, "Pitch")),
         pair("Tap drill", numberField(state, &FastenerSize::tapDrill, "Tap drill"), "", std::nullopt),
         pair("Clearance", numberField(state, &FastenerSize::clearanceNormal, "Clearance"), "Close fit",
              numberField(state, &FastenerSize::clearanceClose, "Close fit")),
         pair("C'bore \u2300", numberField(state, &FastenerSize::cboreDiameter, "C'bore \u2300"), "depth",
              numberField(state, &FastenerSize::cboreDepth, "depth")),
         pair("C'sink \u2300", numberField(state, &FastenerSize::cskDiameter, "C'sink \u2300"), "", std::nullopt),
         pair("Insert \u2300",
              optionalNumberField(state, &FastenerSize::insertDiameterStored, "Insert \u2300", numbers), "length",
              optionalNumberField(state, &FastenerSize::insertLengthStored, "length", numbers))},
        6, HAlign::leading);

    std::vector<View> buttons;
    if (sheet.editing)
        buttons.push_back(Button([state] { change(state, [](FastenerSizesSheet& s) { s.startNew(); }); },
                                 Text("Cancel").font(11))
                              .accessibilityLabel("Cancel"));
    buttons.push_back(Spacer(0));
    buttons.push_back(buttonRole(Button([state] { change(state, [](FastenerSizesSheet& s) { s.save(); }); },
                                        Text(sheet.saveTitle()).font(11))
                                     .environment(buttonStyleKey, morvoProminent())
                                     .accessibilityLabel(sheet.saveTitle()),
                                 ButtonRole::defaultAction));

    return VStack({Text(sheet.editorTitle()).font(10, FontWeight::semibold).testId("editor title"),
                   Picker("Keep in", homes, home, {.style = PickerStyle::segmented}).disabled(bool(sheet.editing)),
                   Text(std::string(fastenerHomeNote(sheet.home)))
                       .font(9)
                       .foreground(ink(MorvoInk::Role::secondary, env)),
                   grid, HStack(std::move(buttons), 6)},
                  8, HAlign::leading)
        .fixedSize(true, false);
}

}  // namespace

View fastenerSizesSheetView(std::shared_ptr<Document> document, std::function<void()> dismiss) {
    return Component([document, dismiss](BuildContext& bc) -> View {
        // The lists follow every change, whoever made it.
        bc.observeProperty(document->customFastenerSizes);
        bc.observeProperty(document->fastenerLibrary);
        if (std::shared_ptr<FastenerLibrary> library = document->fastenerLibrary.get())
            bc.observeWith(library.get(), [library](std::function<void()> tell) {
                return library->observeSizes(std::move(tell));
            });
        FastenerSizesSheet opening;
        opening.document = document;
        SizesSheetState state = bc.state("sheet", std::move(opening));
        const Environment& env = bc.env();

        View header = HStack({CommandHeader{kCustomSizesHeading}.view(), Spacer(),
                              Text("millimetres").font(10).foreground(ink(MorvoInk::Role::secondary, env))},
                             8);
        View columns = HStack({listColumn(state, *document, env), Divider().frame(1, std::nullopt),
                               editorColumn(state, env)},
                              14, VAlign::top);
        const std::optional<std::string>& problem = state.get().problem;
        View bottom = HStack({RichText(gfx::AttributedText{{gfx::TextRun{problem.value_or(" "), {"Inter", 11}}}})
                                  .foreground(ink(MorvoInk::Role::warning, env))
                                  .frame(std::nullopt, std::nullopt, Alignment::leading())
                                  .testId("problem"),
                              Spacer(),
                              buttonRole(Button([dismiss] { if (dismiss) dismiss(); }, Text("Done").font(11))
                                             .accessibilityLabel("Done"),
                                         ButtonRole::cancel)},
                             8);
        return VStack({header, columns, bottom}, 12, HAlign::leading).padding(16).fixedSize().testId("fastener sizes");
    });
}

View withFastenerSizesSheet(View owner, std::shared_ptr<Document> document) {
    return Component([owner, document](BuildContext& bc) -> View {
        bc.observeProperty(document->view.showingFastenerSizes);
        Binding<bool> shown{[document] { return document->view.showingFastenerSizes.get(); },
                            [document](const bool& on) { document->view.showingFastenerSizes.set(on); }};
        return sheet(owner, shown, [document] {
            return fastenerSizesSheetView(document, [document] { document->view.showingFastenerSizes.set(false); });
        });
    });
}

}  // namespace morvo
