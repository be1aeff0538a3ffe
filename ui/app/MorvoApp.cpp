#include "ui/app/MorvoApp.h"

#include "kernel/MKKernel.h"
#include "model/script/ScriptRunner.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/core/Window.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/draw/TextStyles.h"
#include "platform/ui/present/Overlay.h"
#include "ui/look/MorvoInk.h"
#include "ui/look/MorvoTheme.h"
#include "ui/sheets/FeatureSheets.h"

namespace morvo {

std::string kindName(FileCommands::Kind kind) {
    using K = FileCommands::Kind;
    switch (kind) {
    case K::new_: return "new";
    case K::open: return "open";
    case K::save: return "save";
    case K::saveAs: return "saveAs";
    case K::exportSTEP: return "exportSTEP";
    case K::exportSTL: return "exportSTL";
    case K::importSTEP: return "importSTEP";
    case K::importTerrain: return "importTerrain";
    case K::undo: return "undo";
    case K::redo: return "redo";
    case K::settings: return "settings";
    case K::reportProblem: return "reportProblem";
    case K::revertToMilestone: return "revertToMilestone";
    case K::revertToCheckpoint: return "revertToCheckpoint";
    }
    return "?";
}

std::vector<LinkedLibrary> linkedLibraries() {
    // Only what this build really links: the geometry kernel from the
    // distribution's packages. The 2D constraint solver is the project's own
    // (kernel/solver); no solver under the GPL is linked.
    return {{"Open CASCADE Technology", MKKernel::occtVersion(), "LGPL 2.1 with the Open CASCADE exception"}};
}

std::string aboutCredits() {
    std::string text = "Parametric CAD and architectural drafting.\n\n";
    for (const auto& lib : linkedLibraries())
        text += "Makes use of and is based on facilities provided by the " + lib.name + " software (OCCT " +
                lib.version + ", " + lib.licence + "). ";
    text += "Sketches are solved by Morvo.Co's own constraint solver.\n\n";
    text += "Full licence texts are installed with each library's package under /usr/share/doc.";
    return text;
}

MorvoApp::MorvoApp(UserDefaults& defaults, Startup startup) : defaults_(defaults), startup_(std::move(startup)) {
    // The ribbon finds the sheets behind its flags from the first window on.
    installFeatureSheets();
    traceSubscription_ = commands_.pending.observe([this] {
        if (commands_.pending.get()) say("pending " + kindName(*commands_.pending.get()));
    });
}

std::string MorvoApp::canvasRaw() const { return defaults_.get<std::string>(kCanvasKey, "auto"); }

void MorvoApp::setCanvasRaw(const std::string& value) {
    defaults_.set(kCanvasKey, value);
}

void MorvoApp::post(FileCommands::Kind kind) { commands_.pending.set(kind); }

std::vector<ui::TopMenu> MorvoApp::menus() {
    using K = FileCommands::Kind;
    auto command = [this](std::string title, K kind, std::string shortcut = {}) {
        return ui::menuAction(std::move(title), [this, kind] { post(kind); }, std::move(shortcut));
    };
    auto inWindow = [this](std::function<void(ui::Window&)> show) {
        return [this, show] {
            if (ui::Window* w = keyWindow ? keyWindow() : nullptr) show(*w);
        };
    };
    ui::Menu app{ui::menuAction("About Morvo.Co", inWindow([this](ui::Window& w) { showAbout(w); })),
                 command("Settings…", K::settings, "⌘,"), ui::menuSeparator(),
                 ui::menuAction("Quit Morvo.Co", [this] {
                     say("quit");
                     if (onQuit) onQuit();
                 }, "⌘Q")};
    ui::Menu file{command("New", K::new_, "⌘N"),
                  command("Open…", K::open, "⌘O"),
                  command("Save", K::save, "⌘S"),
                  command("Save As…", K::saveAs, "⇧⌘S"),
                  ui::submenu("Revert To", {command("Last Milestone", K::revertToMilestone),
                                            command("Last Checkpoint", K::revertToCheckpoint)}),
                  ui::menuSeparator(),
                  command("Import STEP…", K::importSTEP),
                  command("Import Brenno Terrain…", K::importTerrain),
                  ui::submenu("Export", {command("STEP…", K::exportSTEP), command("STL…", K::exportSTL)}),
                  ui::menuAction("Script Output Folder…", inWindow([this](ui::Window& w) {
                      // Answers false while no folder panel is installed.
                      if (!ScriptRunner::chooseOutputFolder()) showNotice(w, kNoFolderChooser);
                  }))};
    ui::Menu edit{command("Undo", K::undo, "⌘Z"), command("Redo", K::redo, "⇧⌘Z")};
    ui::Menu view{ui::submenu("Canvas", ui::menuPicker({{"Match Appearance", "auto"},
                                                        {"Day — White", "day"},
                                                        {"Night — Dark", "night"}},
                                                       canvasRaw(),
                                                       [this](const std::string& value) { setCanvasRaw(value); }))};
    ui::Menu help{command("Report a Problem…", K::reportProblem)};
    return {{"Morvo", app}, {"File", file}, {"Edit", edit}, {"View", view}, {"Help", help}};
}

ui::View MorvoApp::content() {
    return StartupFailureView(startup_.failure.value_or(kNoDocumentWindow))
        .frame({.minWidth = 520, .maxWidth = gfx::infinity, .minHeight = 300, .maxHeight = gfx::infinity});
}

ui::Size MorvoApp::minimumSize() const { return startup_.ready() ? ui::Size{1000, 660} : ui::Size{520, 300}; }

namespace {
// Our own About look: a rounded panel centred on the modal layer.
ui::View panel(std::vector<ui::View> rows, std::function<void()> close) {
    const auto& p = MorvoTheme::palette(MorvoTheme::Appearance::light);
    rows.push_back(ui::Button(std::move(close), ui::Text("OK")).testId("OK"));
    return ui::VStack(std::move(rows), 12)
        .padding(24)
        .frame({.maxWidth = 400})
        .background(ui::Fill(ui::shapes::roundedRect(10), p.panelRaised));
}
}  // namespace

void MorvoApp::showAbout(ui::Window& window) {
    say("about");
    ui::Window* w = &window;
    window.overlays().presentModal("about", [w] {
        ui::Color secondary = MorvoInk{MorvoInk::Role::secondary}.resolve(MorvoTheme::Appearance::light);
        return panel({ui::Text("Morvo.Co").font(17, gfx::FontWeight::semibold).accessibilityLabel("Morvo.Co"),
                      ui::WrappedText(aboutCredits(), {.font = ui::fontFor(ui::TextStyleName::footnote),
                                                       .width = 340,
                                                       .centred = true,
                                                       .color = secondary})
                          .testId("credits")},
                     [w] { w->overlays().closeTopModal(); })
            .testId("About Morvo.Co");
    });
}

void MorvoApp::showNotice(ui::Window& window, const std::string& sentence) {
    say("notice " + sentence);
    ui::Window* w = &window;
    window.overlays().presentModal("notice", [w, sentence] {
        return panel({ui::WrappedText(sentence, {.font = ui::fontFor(ui::TextStyleName::body), .width = 340,
                                                 .centred = true})},
                     [w] { w->overlays().closeTopModal(); })
            .testId("notice");
    });
}

ui::View StartupFailureView(const std::string& reason) {
    auto light = MorvoTheme::Appearance::light;
    ui::Color secondary = MorvoInk{MorvoInk::Role::secondary}.resolve(light);
    ui::Color tertiary = MorvoInk{MorvoInk::Role::tertiary}.resolve(light);
    gfx::FontSpec title = ui::fontFor(ui::TextStyleName::title2);
    return ui::VStack({ui::Symbol("exclamationmark.triangle").font(34, gfx::FontWeight::regular, "Inter"),
                       ui::Text("Morvo.Co cannot start").font(title.size, gfx::FontWeight::semibold),
                       ui::WrappedText(reason, {.font = ui::fontFor(ui::TextStyleName::callout),
                                                .width = 420,
                                                .centred = true,
                                                .color = secondary})
                           .testId("reason"),
                       ui::Text("OCCT " + MKKernel::occtVersion(), {.color = tertiary})
                           .font(10, gfx::FontWeight::regular, "JetBrains Mono")},
                      16)
        .padding(40)
        .testId("StartupFailureView");
}

}  // namespace morvo
