#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "model/script/ScriptRunner.h"
#include "platform/apps/Apps.h"
#include "platform/paths/Paths.h"
#include "print/SlicerScript.h"
#include "proofs/AutoProof.h"
#include "proofs/Drivers.h"
#include "proofs/Headless.h"
#include "proofs/SketchProof.h"
#include "start/recents/RecentDocuments.h"
#include "start/recents/RecentProjects.h"
#include "start/recents/RecentsServices.h"
#include "start/screen/StartScreen.h"
#include "model/part/NotAvailable.h"
#include "ui/commands/PaletteCommands.h"
#include "ui/fasteners/HoleMenu.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/RibbonModelGroups.h"
#include "ui/shell/ProblemReport.h"
#include "ui/shell/ProgramEntry.h"
#include "ui/app/MorvoWindow.h"
#include "ui/shell/RenderExport.h"
#include "ui/window/MainWindowContent.h"
#include "ui/fasteners/FastenerSizesSheet.h"

using namespace morvo;

namespace {

[[noreturn]] void runScript(const std::string& path) {
    // The renderer opens its device only when a picture is asked for, so a
    // script that draws nothing runs without the graphics stack.
    DocumentServices services;
    installRecents(services, ScriptRunner::userDefaults());
    installSlicerScriptServices(ScriptRunner::makingServices(), systemAppLauncher());
    auto headless = makeHeadlessDocument(makeLazyHeadlessRenderer, std::move(services));
    // A script draws nothing: its rebuilds make no display mesh.
    headless.document->rebuildState.displayMeshOnDemand = true;
    ScriptRunner::runFile(path, headless.document.get());
}

[[noreturn]] void runRenderExport(const std::optional<std::string>& filter) {
    std::string folder;
    try {
        folder = temporaryFolderText();
    } catch (const PathError& error) {
        // A refused folder is never listed; the export still ends with 0.
        std::printf("RENDER-EXPORT EMPTY: %s\n", error.what());
        endProcess(0);
    }
    endProcess(dumpRenders(folder, filter));
}

// Home: the start screen over the window's recent lists, which are read
// again on going Home and give back their folder access when the window goes.
// What the page offers beyond moving between Home and the document says
// it is not available yet.
RootView::Hooks homeHooks() {
    static auto recents = std::make_shared<RecentDocuments>(standardUserDefaults());
    static RecentProjects projects(standardUserDefaults());
    RootView::Hooks hooks;
    hooks.reloadRecents = [] {
        recents->reload();
        projects.reload();
    };
    hooks.endRecentAccess = [] {
        recents->endAllAccess();
        projects.endAllAccess();
    };
    // A document shows in the main window's content, with the fastener sizes
    // sheet it can raise.
    hooks.contentView = [](const DocumentContent& content) {
        ContentView window;
        window.renderer = content.renderer;
        window.document = content.document;
        window.toast = content.toast;
        window.onGoHome = content.onGoHome;
        window.appearance = content.appearance;
        window.onToggleAppearance = content.onToggleAppearance;
        window.onSave = content.onSave;
        window.onRename = content.onRename;
        return withFastenerSizesSheet(window.view(), content.document);
    };
    hooks.startScreen = [](const HomeContent& home) {
        auto missing = [toast = home.showToast](const std::string& what) {
            return [toast, what] {
                if (toast) toast(notAvailableIs(what) + ".");
            };
        };
        StartScreen screen;
        screen.recents = recents;
        screen.projects = projects.entries.get();
        auto project = missing("Opening projects");
        screen.onNewProject = missing("Making a project");
        screen.onOpenProject = [project](const RecentProjects::Entry&) { project(); };
        screen.onForgetProject = [](const RecentProjects::Entry& entry) { projects.forget(entry); };
        screen.onDropIntoProject = [project](const std::vector<std::filesystem::path>&, const RecentProjects::Entry&) {
            project();
            return false;
        };
        screen.onNewPart = missing("Making a new part");
        screen.onNewPlan = missing("Making a new plan");
        screen.onNewElectrical = missing("Making a new electrical plan");
        screen.onNewBoard = missing("Making a new board");
        auto open = missing("Opening documents");
        screen.onOpen = open;
        screen.onOpenRecent = [open](const RecentDocuments::Entry&) { open(); };
        auto sample = missing("Opening samples");
        screen.onSample = [sample](StartScreen::SampleKind) { sample(); };
        screen.onWhatsNew = home.onWhatsNew;
        screen.onGuide = missing("The guided tour");
        screen.onGuides = home.onGuides;
        screen.guideIsNew = home.guideIsNew;
        screen.onResume = home.onResume;
        screen.resumeTitle = home.resumeTitle;
        screen.drafts = home.drafts;
        auto draft = missing("Opening drafts");
        screen.onOpenDraft = [draft](const Drafts::Draft&) { draft(); };
        screen.onDiscardDraft = [toast = home.showToast](const Drafts::Draft&) {
            if (toast) toast(notAvailableIs("Discarding drafts") + ".");
        };
        screen.appearance = home.appearance;
        return screen.view();
    };
    return hooks;
}

}  // namespace

int main(int argc, char** argv) {
    // Verdict and data lines reach a reading pipe as they are printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    MorvoTheme::registerAppFonts();
    installModelRibbonGroups();
    installFastenerHoleMenu();
    const std::vector<std::string> arguments(argv, argv + argc);

    // Before any driver: what a headless run writes into the application's
    // data folder must never reach the user's own; settings stay the user's.
    if (entry::redirectsStores(arguments)) redirectStoresForHeadlessRun();

    const entry::Choice choice = entry::chooseMode(arguments);
    switch (choice.mode) {
    case entry::Mode::sketchProof:
        runSketchProof();
    case entry::Mode::camProof:
        runCAMProof();
    case entry::Mode::assemblyProof:
        runAssemblyProof();
    case entry::Mode::doughnut:
        runDoughnutDemos();
    case entry::Mode::sketchScene:
        renderSketchScenes();
    case entry::Mode::snapshot:
        renderSnapshots();
    case entry::Mode::autoProof:
        runAutoProof();
    case entry::Mode::uiProof:
        runUIProof();
    case entry::Mode::moveProfile:
        runMoveProfile();
    case entry::Mode::script:
        runScript(choice.argument);
    case entry::Mode::dumpRenders:
        runRenderExport(choice.hasArgument ? std::optional<std::string>(choice.argument) : std::nullopt);
    case entry::Mode::application:
        break;
    }
    // The palette's "Report a Problem…" asks the shell for its folder.
    paletteServices().chooseProblemReportFolder = [](Document& document) {
        return chooseProblemReportFolder(document);
    };
    endProcess(runMorvoApplication(entry::fileArguments(arguments), homeHooks()));
}
