// The Export menu: each file item asks for a path, runs the document's export
// there and toasts the line it answers; the three settings the exports use
// sit under the files, ticked where the stored value is exactly an option.

#include <array>
#include <cstdio>
#include <exception>
#include <utility>

#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "model/persistence/package/DocumentPackage.h"
#include "platform/files/Files.h"
#include "platform/ui/panels/FilePanel.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonMenus.h"

namespace morvo {

namespace fs = std::filesystem;
using ui::Menu;
using ui::MenuItem;

namespace {

constexpr const char* kTick = " \u2713";
constexpr double kCutSheetGap = 5;

struct MeshQuality {
    double deflection;
    const char* name;
};
constexpr MeshQuality kMeshQualities[] = {{0.02, "Fine"}, {0.05, "Normal"}, {0.2, "Coarse"}};
constexpr double kClearances[] = {0, 0.1, 0.15, 0.2, 0.3};
constexpr double kKerfs[] = {0, 0.1, 0.15, 0.2, 0.3, 0.5, 1.0};

std::string formatted(const char* format, double value) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), format, value);
    return text.data();
}

// The stored value is ticked only when it is the option itself: a value typed
// elsewhere that matches no option ticks none.
std::string ticked(std::string title, bool chosen) { return chosen ? title + kTick : title; }

MenuItem disabledIf(MenuItem item, bool disabled) {
    item.enabled = !disabled;
    for (MenuItem& inner : item.items) inner.enabled = item.enabled;
    return item;
}

Menu kerfItems(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    const double kerf = ribbon.cutKerf();
    Menu items;
    for (double option : kKerfs) {
        const std::string title = option == 0 ? std::string("None — the edge itself") : formatted("%.2f mm", option);
        items.push_back(ui::menuAction(ticked(title, kerf == option), [r, option] { r->setCutKerf(option); }));
    }
    return items;
}

}  // namespace

std::string kerfMenuTitle(double kerf) { return kerf <= 0 ? "Kerf — none" : "Kerf" + formatted(" %.2f mm", kerf); }

void saveThroughPanel(Ribbon& ribbon, const std::string& proposedName, const std::string& extension,
                      const std::function<std::string(const fs::path&)>& write) {
    ui::FilePanelRequest request;
    request.kind = ui::FilePanelRequest::Kind::save;
    request.proposedName = proposedName;
    request.allowedExtensions = {extension};
    const ui::FilePanelAnswer answer = ui::runFilePanel(request);
    std::string message;
    switch (answer.kind) {
    case ui::FilePanelAnswer::Kind::cancelled:
        return;
    case ui::FilePanelAnswer::Kind::unavailable:
        message = notAvailableIs("Choosing a file");
        break;
    case ui::FilePanelAnswer::Kind::chosen:
        message = write(answer.path);
        break;
    }
    if (ribbon.showToast) ribbon.showToast(message);
}

void saveCutProfile(Ribbon& ribbon, const std::string& proposedName, const std::string& extension) {
    std::shared_ptr<Document> document = ribbon.document;
    const double kerf = ribbon.cutKerf();
    saveThroughPanel(ribbon, proposedName, extension,
                     [document, kerf](const fs::path& url) { return document->exportCutProfile(url, kerf); });
}

void saveCutSheet(Ribbon& ribbon, const std::string& proposedName, const std::string& extension) {
    std::shared_ptr<Document> document = ribbon.document;
    const double kerf = ribbon.cutKerf();
    saveThroughPanel(ribbon, proposedName, extension, [document, kerf](const fs::path& url) {
        return document->exportCutSheet(url, kerf, kCutSheetGap, 1);
    });
}

std::string archivePackage(const fs::path& package, const fs::path& destination) {
    try {
        // Written through a temporary file beside the target, so a failure
        // leaves no half a zip behind.
        writeFileAtomically(destination, DocumentPackage::archive(package));
    } catch (const std::exception& error) {
        return std::string("Archive failed: ") + error.what();
    }
    return "Archived " + package.filename().string() + " as " + destination.filename().string();
}

Menu ribbonExportMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> document = ribbon.document;
    const std::string name = document->exportName();
    const double deflection = ribbon.exportDeflection();
    const double clearance = ribbon.exportClearance();
    auto save = [r](std::string proposed, std::string extension, std::function<std::string(const fs::path&)> write) {
        return [r, proposed = std::move(proposed), extension = std::move(extension), write = std::move(write)] {
            saveThroughPanel(*r, proposed, extension, write);
        };
    };

    Menu menu;
    menu.push_back(ui::menuAction("STEP…", save(name + ".step", "step", [document](const fs::path& url) {
                                      return document->exportSTEP(url, true);
                                  })));
    const std::optional<fs::path> file = document->files.fileURL.get();
    if (file && Document::hasPackageExtension(*file))
        menu.push_back(ui::menuAction("Archive (.zip)…", save(name + ".zip", "zip", [package = *file](const fs::path& url) {
                                          return archivePackage(package, url);
                                      })));
    menu.push_back(ui::menuAction("STL…", save(name + ".stl", "stl", [document, deflection, clearance](const fs::path& url) {
                                      return document->exportSTL(url, true, deflection, clearance);
                                  })));
    menu.push_back(ui::menuAction("3MF…", save(name + ".3mf", "3mf", [document, deflection, clearance](const fs::path& url) {
                                      return document->export3MF(url, true, deflection, clearance);
                                  })));

    menu.push_back(ui::menuSeparator());
    // Two faces disable the cut section as surely as none: a profile is of one face.
    const bool oneFace = document->selection.selectedFaceNames->size() == 1;
    menu.push_back(disabledIf(ui::menuHeader("Cut profile of the selected face"), !oneFace));
    menu.push_back(disabledIf(ui::menuAction("DXF…", [r] { saveCutProfile(*r, "cut.dxf", "dxf"); }), !oneFace));
    menu.push_back(disabledIf(ui::menuAction("SVG…", [r] { saveCutProfile(*r, "cut.svg", "svg"); }), !oneFace));
    menu.push_back(disabledIf(
        ui::menuAction("Cut sheet of every selected face — DXF…", [r] { saveCutSheet(*r, "sheet.dxf", "dxf"); }),
        !oneFace));
    menu.push_back(disabledIf(
        ui::menuAction("Cut sheet of every selected face — SVG…", [r] { saveCutSheet(*r, "sheet.svg", "svg"); }),
        !oneFace));
    menu.push_back(disabledIf(ui::submenu(kerfMenuTitle(ribbon.cutKerf()), kerfItems(ribbon)), !oneFace));

    menu.push_back(ui::menuSeparator());
    menu.push_back(ui::menuHeader("Mesh quality"));
    for (const MeshQuality& quality : kMeshQualities)
        menu.push_back(ui::menuAction(ticked(quality.name, deflection == quality.deflection),
                                      [r, value = quality.deflection] { r->setExportDeflection(value); }));
    menu.push_back(ui::menuHeader("Print clearance"));
    for (double option : kClearances)
        menu.push_back(ui::menuAction(ticked(option == 0 ? std::string("None") : formatted("%.2g mm", option),
                                             clearance == option),
                                      [r, option] { r->setExportClearance(option); }));
    return menu;
}

}  // namespace morvo
