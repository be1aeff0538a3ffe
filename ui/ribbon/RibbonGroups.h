#pragma once
// The groups of the modelling strip that start a sketch and make solids
// (SKETCH, CREATE with its Extrude and Generate menus) and the sketch strip's
// DRAW tools. Each menu's entries are plain data, so what is offered and what
// is enabled can be read without a window.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/ui/core/View.h"
#include "platform/ui/present/Menu.h"
#include "ui/ribbon/RibbonFlags.h"
#include "ui/units/LengthUnit.h"

namespace morvo {

class Document;
struct Ribbon;

// A menu shown as a plain ribbon button: the ribbon label of the title and
// symbol, opening `items` under itself; a disabled one ignores clicks.
ui::View ribbonMenuButton(const std::string& title, const std::string& symbol, std::function<ui::Menu()> items,
                          bool enabled = true);
// The same with a face of the group's own.
ui::View ribbonMenuButton(ui::View face, const std::string& title, std::function<ui::Menu()> items,
                          bool enabled = true);
// `control` with the panel installed for `flag` declared on it, open while
// the flag is up: the window's card in the light appearance, a popover on
// the control otherwise. Without an installed panel the control alone.
ui::View withRibbonPanel(Ribbon& ribbon, ui::View control, RibbonFlag flag);

// ---- SKETCH
// The three datum planes, then, with exactly one face selected, a divider
// and "On Selected Face".
ui::Menu newSketchMenu(const std::shared_ptr<Document>& document);
ui::View sketchGroup(Ribbon& ribbon);

// ---- CREATE
struct CreateEnablement {
    bool extrude = false, revolve = false, text = false, artwork = false, loft = false, sweep = false;
    bool rib = false, channel = false;  // entries of the Extrude menu
};
CreateEnablement createEnablement(Document& document);
ui::Menu extrudeMenu(Ribbon& ribbon);
// An extrusion of the pending sketch that ends on the first selected face.
void extrudeUpToFace(Ribbon& ribbon);
ui::View createGroup(Ribbon& ribbon);

// ---- Generate
// Exactly one flat face of the solid is selected.
bool skadisClipsEnabled(const Document& document);
ui::Menu generateMenu(Ribbon& ribbon);
// Rebuilds a generated enclosure from its board and answers the sentence to
// show. Until one is installed the answer is that it is not available.
using EnclosureRefresh = std::function<std::string(Document&)>;
void installEnclosureRefresh(EnclosureRefresh refresh);
inline constexpr const char* kEnclosureRefreshMissing =
    "Refreshing an enclosure from its board is not available in this build yet";

// ---- UNITS
// The project the document belongs to, read afresh from its manifest: its
// name and the unit its new parts start in (millimetres when the manifest
// names none or no unit it knows). None outside a project, or when the
// manifest is missing or is not a manifest.
struct ProjectUnit {
    std::string name;
    LengthUnit unit;
};
std::optional<ProjectUnit> readProjectUnit(const Document& document);
// "Read and typed in <word> — the model is millimetres inside, and nothing moved".
std::string unitChangeMessage(const Document& document);
// The part picker, then the project picker where there is a project, a
// divider and the caption.
ui::Menu unitsMenu(Ribbon& ribbon);
// One undo step when the unit changes; the toast either way.
void choosePartUnit(Ribbon& ribbon, LengthUnit unit);
// Writes the unit new parts of the project start in; answers none, or the
// sentence of the failure (the manifest then unchanged).
using ProjectUnitWriter = std::function<std::optional<std::string>(const std::filesystem::path& folder, LengthUnit)>;
void installProjectUnitWriter(ProjectUnitWriter writer);
inline constexpr const char* kProjectUnitWriterMissing =
    "Changing the project's unit is not available in this build yet";
void chooseProjectUnit(Ribbon& ribbon, const std::string& projectName, LengthUnit unit);
ui::View unitsGroup(Ribbon& ribbon);

// ---- the sketch strip's DRAW: one tool button for each drawing tool
ui::View drawGroup(Ribbon& ribbon);

}  // namespace morvo
