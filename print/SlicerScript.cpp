#include "print/SlicerScript.h"

#include "print/Slicer.h"

namespace morvo {

void installSlicerScriptServices(ScriptRunner::MakingServices& services, AppLauncher& apps) {
    services.installedSlicers = [&apps] {
        std::vector<ScriptRunner::InstalledSlicer> found;
        for (Slicer::Kind slicer : Slicer::installed(apps)) {
            ScriptRunner::InstalledSlicer entry{Slicer::displayName(slicer), std::nullopt};
            // A desktop entry is known by its id; a program by its path.
            if (auto app = Slicer::applicationURL(slicer, apps))
                entry.application = app->kind == AppLocation::Kind::desktopEntry
                                        ? std::filesystem::path(app->desktopId)
                                        : app->executable;
            found.push_back(std::move(entry));
        }
        return found;
    };
    services.exportForSlicer = [](Document& document) { return Slicer::exportPart(document); };
}

}  // namespace morvo
