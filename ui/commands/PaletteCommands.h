#pragma once
// The registry behind the command palette: every command that fits the
// document at the moment the palette is shown, in a fixed order of sections
// (workspace tabs, the manufacturing job, the selection, help, navigation,
// style and units, the document's own commands, the plan workspace, model
// views, undo). The list is a snapshot: titles and the presence of rows
// reflect the document when it was built, while actions read the document
// when they run. Every action closes the palette first.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ui/commands/PaletteCommand.h"

namespace morvo {

class Document;
class UserDefaults;
class ViewportRenderer;
enum class PlanTool;
namespace ui {
class Window;
}

using PaletteToast = std::function<void(const std::string&)>;

// What the palette's builder is handed by its window.
struct PaletteHost {
    std::function<void()> dismiss;
    // Arms a plan tool in the window; handed on to the plan commands only.
    std::function<void(std::optional<PlanTool>)> setPlanTool;
    // None (a host without a window): messages go to the document's note line.
    PaletteToast showToast;
    // The window whose chrome animates a change of workspace; none changes at once.
    ui::Window* window = nullptr;
};

std::vector<PaletteCommand> paletteCommands(Document& document, ViewportRenderer& renderer, const PaletteHost& host);
// The same, reading the navigation scheme from the given settings.
std::vector<PaletteCommand> paletteCommands(Document& document, ViewportRenderer& renderer, const PaletteHost& host,
                                            UserDefaults& defaults);

// The settings of the ready-made parts the palette makes in one step.
struct PaletteKnob {
    double diameter = 30, height = 14;
    int flutes = 12;
    double fluteDepth = 2;
    std::string bore = "dShaft";
    double boreDiameter = 6, boreFlat = 2.5, boreAcrossFlats = 5.5, boreDepth = 10;
};
struct PaletteCableClip {
    double cableDiameter = 5, wall = 2, width = 8, footLength = 9, footThickness = 2.4;
    std::string fastener = "M3";
    double grip = 0.6;
};
struct PaletteBox {
    double outerLength = 80, outerWidth = 60, outerHeight = 30, wall = 2.4, floor = 2.4, lidThickness = 2.4,
           lipDepth = 4, lipClearance = 0.2;
};
struct PaletteSnapFit {
    double thickness = 2, undercut = 1, width = 8;
    std::string materialId = "pla";
    double entryAngle = 30, margin = 0.8;  // degrees; safety margin
};
struct PaletteSkadisClips {
    std::string faceName;
    std::vector<double> widths;
    int rows = 1;
    std::vector<double> clipSettings;  // the clearance, then the clip sheet's four fixed values
    bool flip = false;
};

// The work of other parts of the program that the commands call. The
// generators, the slicer hand-off, the problem report and the plan and board
// commands fill theirs; an empty member leaves its rows out, or, for a row
// offered regardless, answers the row title's not-available sentence.
struct PaletteServices {
    // The generators: each clears the error message, validates (the refusal
    // into errorMessage, false) and builds into the open document.
    struct Generators {
        std::function<bool(Document&, const PaletteSkadisClips&)> placeSkadisClips;
        std::function<bool(Document&, const PaletteKnob&)> generateKnob;
        std::function<bool(Document&, int across, int deep)> generateGridfinityBaseplate;
        std::function<bool(Document&, const PaletteCableClip&)> generateCableClip;
        std::function<bool(Document&, const PaletteBox&, bool lid)> generateBox;
        std::function<bool(Document&, double outer, double bore, double height)> generateSpacer;
        std::function<bool(Document&, int clips, bool upturnedLip, double clearance, double armLength)>
            generateSkadisHook;
        std::function<bool(Document&, bool flag, double clearance)> generateSkadisCoupon;
        std::function<bool(Document&, const PaletteSnapFit&)> generateSnapFit;
        std::function<bool(Document&, double pegDiameter)> generateFitCoupon;
        std::function<bool(Document&, bool labelled, double cableDiameter)> generateCableCoupon;
        // The allowed bending strain of a known material; none otherwise.
        std::function<std::optional<double>(const std::string& materialId)> allowedStrain;
    } generators;

    // The slicer applications installed here, as (case name, shown name), and
    // the sentence handing the part to one of them.
    struct Slicer {
        std::string caseName, name;
    };
    std::function<std::vector<Slicer>()> installedSlicers;
    std::function<std::string(const std::string& caseName, Document&)> sendToSlicer;

    // The CAM job's simulation switch: the report to show.
    std::function<std::string(Document&)> toggleSimulation;

    // The drawing sheets' verbs the sheet commands call.
    std::function<int(Document&, std::int64_t viewId)> autoDimensionView;
    std::function<void(Document&, std::optional<std::int64_t> sheetId)> addPartsList;
    std::function<void(Document&, std::optional<std::int64_t> sheetId, const std::string& style, bool everySheet)>
        setPaperStyle;

    // Asks for a folder and writes the problem report; the toast's line, or
    // none when the panel was cancelled.
    std::function<std::optional<std::string>(Document&)> chooseProblemReportFolder;

    // The floor-plan document's commands (in place of the part's), the board's,
    // and those of the plan workspace; each appends to the list.
    using Section = std::function<void(Document&, const PaletteHost&, std::vector<PaletteCommand>&)>;
    Section floorPlan, board, planWorkspace;

    // The running program's version text.
    std::function<std::string()> runningVersion;
};
PaletteServices& paletteServices();

}  // namespace morvo
