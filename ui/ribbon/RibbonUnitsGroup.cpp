// UNITS: the unit the part is read and typed in, and the one new parts of
// its project start in. Only the display and the reading of typed lengths
// follow: nothing in the model is converted.

#include <cctype>

#include "model/document/Document.h"
#include "platform/files/Files.h"
#include "platform/json/Json.h"
#include "ui/ribbon/Ribbon.h"
#include "ui/ribbon/RibbonGroups.h"
#include "ui/ribbon/RibbonHelpModifier.h"
#include "ui/ribbon/RibbonLabel.h"

namespace morvo {

using ui::Menu;
using ui::View;

namespace {

constexpr const char* kManifestFile = "Project.morvoproject";

ProjectUnitWriter& installedWriter() {
    static ProjectUnitWriter writer;
    return writer;
}

// The unit's name in lower case, as a sentence says it.
std::string unitWord(LengthUnit unit) {
    std::string word(unitFullName(unit));
    for (char& c : word) c = char(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

LengthUnit documentUnit(const Document& document) {
    return LengthUnit::fromRawValue(document.lengthUnit.get()).value_or(LengthUnit::millimetres);
}

}  // namespace

std::optional<ProjectUnit> readProjectUnit(const Document& document) {
    const auto& folder = document.files.projectFolder.get();
    if (!folder) return std::nullopt;
    try {
        // The folder is the document's own and the file name fixed: nothing
        // from outside builds this path.
        const Json manifest = readJson(readFile(*folder / kManifestFile));
        if (!manifest.is_object()) return std::nullopt;
        auto name = manifest.find("name");
        if (name == manifest.end() || !name->is_string()) return std::nullopt;
        ProjectUnit project{name->get<std::string>(), LengthUnit::millimetres};
        auto unit = manifest.find("lengthUnit");
        if (unit != manifest.end() && unit->is_string())
            project.unit = LengthUnit::fromRawValue(unit->get<std::string>()).value_or(LengthUnit::millimetres);
        return project;
    } catch (const std::exception&) {
        // A missing or broken manifest only hides the project's picker.
        return std::nullopt;
    }
}

std::string unitChangeMessage(const Document& document) {
    return "Read and typed in " + unitWord(documentUnit(document)) +
           " — the model is millimetres inside, and nothing moved";
}

void choosePartUnit(Ribbon& ribbon, LengthUnit unit) {
    Document& document = *ribbon.document;
    if (documentUnit(document) != unit) {
        document.pushUndoStep();
        document.lengthUnit.set(std::string(LengthUnit::rawValue(unit)));
    }
    if (ribbon.showToast) ribbon.showToast(unitChangeMessage(document));
}

void installProjectUnitWriter(ProjectUnitWriter writer) { installedWriter() = std::move(writer); }

void chooseProjectUnit(Ribbon& ribbon, const std::string& projectName, LengthUnit unit) {
    Document& document = *ribbon.document;
    const auto& folder = document.files.projectFolder.get();
    if (!folder || !ribbon.showToast) return;
    const ProjectUnitWriter& writer = installedWriter();
    if (!writer) {
        ribbon.showToast(kProjectUnitWriterMissing);
        return;
    }
    if (std::optional<std::string> failure = writer(*folder, unit)) {
        ribbon.showToast(*failure);
        return;
    }
    ribbon.showToast("New parts in " + projectName + " start in " + unitWord(unit) + " — this one is still " +
                     unitWord(documentUnit(document)));
}

Menu unitsMenu(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    Menu menu{ui::menuHeader("This part reads in")};
    std::vector<ui::PickerChoice> partChoices, projectChoices;
    for (LengthUnit unit : LengthUnit::allCases()) {
        const std::string raw(LengthUnit::rawValue(unit));
        partChoices.push_back({std::string(unitFullName(unit)) + " · " + std::string(unitMark(unit)), raw});
        projectChoices.push_back({std::string(unitFullName(unit)), raw});
    }
    auto unitOf = [](const std::string& raw) {
        return LengthUnit::fromRawValue(raw).value_or(LengthUnit::millimetres);
    };
    for (auto& item : ui::menuPicker(partChoices, std::string(LengthUnit::rawValue(documentUnit(*ribbon.document))),
                                     [r, unitOf](const std::string& raw) { choosePartUnit(*r, unitOf(raw)); }))
        menu.push_back(std::move(item));
    if (std::optional<ProjectUnit> project = readProjectUnit(*ribbon.document)) {
        menu.push_back(ui::menuHeader(project->name + " starts new parts in"));
        const std::string name = project->name;
        for (auto& item : ui::menuPicker(projectChoices, std::string(LengthUnit::rawValue(project->unit)),
                                         [r, unitOf, name](const std::string& raw) {
                                             chooseProjectUnit(*r, name, unitOf(raw));
                                         }))
            menu.push_back(std::move(item));
    }
    menu.push_back(ui::menuSeparator());
    menu.push_back(
        ui::menuText("Saved with the part. The model is always millimetres inside — this is how it is read and typed."));
    return menu;
}

View unitsGroup(Ribbon& ribbon) {
    Ribbon* r = &ribbon;
    std::shared_ptr<Document> document = ribbon.document;
    return ui::Component([r, document](ui::BuildContext& bc) {
        bc.observeProperty(document->lengthUnit);
        View face = ribbonHelp(UnitsRibbonLabel{documentUnit(*document)}.view(), "Units");
        return ui::HStack({ribbonMenuButton(face, "Units", [r] { return unitsMenu(*r); })}, 4);
    });
}

}  // namespace morvo
