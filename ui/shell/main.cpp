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
#include "start/recents/RecentsServices.h"
#include "ui/commands/PaletteCommands.h"
#include "ui/fasteners/HoleMenu.h"
#include "ui/look/MorvoTheme.h"
#include "ui/ribbon/RibbonModelGroups.h"
#include "ui/shell/ProblemReport.h"
#include "ui/shell/ProgramEntry.h"
#include "ui/app/MorvoWindow.h"
#include "ui/shell/RenderExport.h"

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
    endProcess(runMorvoApplication());
}
