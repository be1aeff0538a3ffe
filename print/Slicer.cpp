#include "print/Slicer.h"

#include <algorithm>
#include <system_error>

#include "model/document/Document.h"
#include "model/print/PrinterProfile.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/paths/Paths.h"
#include "platform/text/NumberText.h"

namespace morvo {

using Kind = Slicer::Kind;

const std::vector<Kind>& Slicer::all() {
    static const std::vector<Kind> slicers{Kind::bambuStudio, Kind::orcaSlicer, Kind::prusaSlicer, Kind::cura};
    return slicers;
}

std::string Slicer::rawValue(Kind slicer) {
    switch (slicer) {
    case Kind::bambuStudio:
        return "bambuStudio";
    case Kind::orcaSlicer:
        return "orcaSlicer";
    case Kind::prusaSlicer:
        return "prusaSlicer";
    case Kind::cura:
        return "cura";
    }
    return {};
}

std::string Slicer::displayName(Kind slicer) {
    switch (slicer) {
    case Kind::bambuStudio:
        return "Bambu Studio";
    case Kind::orcaSlicer:
        return "OrcaSlicer";
    case Kind::prusaSlicer:
        return "PrusaSlicer";
    case Kind::cura:
        return "Cura";
    }
    return {};
}

const std::vector<std::string>& Slicer::desktopIds(Kind slicer) {
    static const std::vector<std::string> bambu{"com.bambulab.BambuStudio.desktop", "bambu-studio.desktop",
                                                "BambuStudio.desktop"};
    static const std::vector<std::string> orca{"io.github.softfever.OrcaSlicer.desktop", "OrcaSlicer.desktop",
                                               "orca-slicer.desktop"};
    static const std::vector<std::string> prusa{"com.prusa3d.PrusaSlicer.desktop", "PrusaSlicer.desktop",
                                                "prusa-slicer.desktop"};
    static const std::vector<std::string> cura{"com.ultimaker.cura.desktop", "cura.desktop", "UltiMaker-Cura.desktop"};
    switch (slicer) {
    case Kind::bambuStudio:
        return bambu;
    case Kind::orcaSlicer:
        return orca;
    case Kind::prusaSlicer:
        return prusa;
    case Kind::cura:
        return cura;
    }
    return cura;
}

const std::vector<std::string>& Slicer::appNames(Kind slicer) {
    static const std::vector<std::string> bambu{"BambuStudio.AppImage", "Bambu_Studio.AppImage",
                                                "BambuStudio/bambu-studio"};
    static const std::vector<std::string> orca{"OrcaSlicer.AppImage", "OrcaSlicer/orca-slicer"};
    static const std::vector<std::string> prusa{"PrusaSlicer.AppImage", "PrusaSlicer/prusa-slicer"};
    static const std::vector<std::string> cura{"UltiMaker-Cura.AppImage", "Ultimaker-Cura.AppImage",
                                               "UltiMaker-Cura/UltiMaker-Cura"};
    switch (slicer) {
    case Kind::bambuStudio:
        return bambu;
    case Kind::orcaSlicer:
        return orca;
    case Kind::prusaSlicer:
        return prusa;
    case Kind::cura:
        return cura;
    }
    return cura;
}

std::optional<AppLocation> Slicer::applicationURL(Kind slicer, AppLauncher& apps) {
    for (const auto& id : desktopIds(slicer)) {
        if (auto entry = apps.desktopEntry(id)) return entry;
    }
    for (const auto& folder : apps.applicationFolders()) {
        for (const auto& name : appNames(slicer)) {
            const auto path = folder / name;
            if (apps.isProgram(path)) return AppLocation{AppLocation::Kind::executable, {}, path};
        }
    }
    return std::nullopt;
}

std::vector<Kind> Slicer::installed(AppLauncher& apps) {
    std::vector<Kind> found;
    for (Kind slicer : all()) {
        if (applicationURL(slicer, apps)) found.push_back(slicer);
    }
    return found;
}

std::pair<std::string, std::optional<std::filesystem::path>> Slicer::exportPart(Document& document) {
    if (!document.shape()) return {"There is no solid to print", std::nullopt};
    std::filesystem::path folder;
    try {
        folder = temporaryFolder() / "Send to Slicer";
        std::filesystem::create_directories(folder);
    } catch (const std::exception& failure) {
        return {std::string("Could not make a place to write the part: ") + failure.what(), std::nullopt};
    }
    std::string name = document.exportName();
    std::replace(name.begin(), name.end(), '/', '-');
    if (name.empty()) name = "Part";
    const auto file = folder / (name + ".3mf");
    std::string message = document.export3MF(file, false, 0.05, 0);
    if (!message.starts_with("Exported")) return {std::move(message), std::nullopt};
    return {std::move(message), file};
}

std::string Slicer::send(Kind slicer, Document& document, AppLauncher& apps, const UserDefaults& defaults) {
    const std::string name = displayName(slicer);
    const auto app = applicationURL(slicer, apps);
    if (!app) return name + " is not installed on this computer";
    auto [message, file] = exportPart(document);
    if (!file) return message;
    std::weak_ptr<Document> weak = document.weak_from_this();
    apps.open(*app, *file, [weak, name](const std::string& reason) {
        mainQueue().post([weak, name, reason] {
            if (auto doc = weak.lock()) doc->messages.errorMessage.set(name + " would not open it: " + reason);
        });
    });
    const PrinterProfile printer = PrinterProfile::load(defaults);
    std::vector<std::pair<LayerChange::Kind, double>> stops;
    for (const auto& [change, z] : document.layerChangeHeights(printer.layerHeight)) stops.emplace_back(change.kind, z);
    return sentSentence(name, file->filename().string(), stops);
}

std::string Slicer::sentSentence(const std::string& name, const std::string& fileName,
                                 const std::vector<std::pair<LayerChange::Kind, double>>& stops) {
    if (stops.empty()) return "Sent to " + name + " \u2014 " + fileName;
    std::string listed;
    for (const auto& [kind, z] : stops) {
        listed += (listed.empty() ? "" : ", ") +
                  cformat("%s at %.2f mm", kind == LayerChange::Kind::pause ? "pause" : "filament change", z);
    }
    return "Sent to " + name + ". Add the stops on its layer slider \u2014 " + listed;
}

std::string Slicer::send(Kind slicer, Document& document) {
    return send(slicer, document, systemAppLauncher(), standardUserDefaults());
}

}  // namespace morvo
