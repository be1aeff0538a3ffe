#pragma once
// The drawing strip's groups: SHEET, VIEWS, DIMENSION, ANNOTATE (with its
// Table menu), DRAFT and OUTPUT. Menus and actions are plain code over the
// ribbon and its document, so each can be read and chosen without a window;
// the groups only draw them.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/geometry/Vec2.h"
#include "platform/ui/core/View.h"
#include "platform/ui/present/Menu.h"
#include "ui/ribbon/RibbonStrips.h"

namespace morvo {

class Document;
struct Ribbon;
struct Sheet;
struct ViewDirection;

// The builder of a drawing strip group this file provides, or none.
RibbonGroupBuilder drawingStripGroup(const std::string& key);

// ---- the sheet verbs these groups call, which live with the sheet editor.
// A verb not installed leaves the drawing as it is and its item toasts that
// it is not available.
struct DrawingSheetVerbs {
    // Makes the sheet current, without an undo step.
    std::function<void(Document&, std::int64_t sheetId)> selectSheet;
    // A new sheet of the last sheet's paper size, made current.
    std::function<void(Document&)> addSheet;
    std::function<void(Document&, std::int64_t sheetId)> deleteSheet;
    std::function<void(Document&, std::optional<std::int64_t> sheetId, bool show)> setSheetShowZones;
    std::function<void(Document&, std::optional<std::int64_t> sheetId, const std::string& rev, const std::string& note,
                       const std::string& date)>
        addSheetRevision;
    // Each answers the new table's id, or none when no table was added.
    std::function<std::optional<std::int64_t>(Document&, std::optional<std::int64_t> sheetId, std::int64_t viewId)>
        addHoleTable;
    std::function<std::optional<std::int64_t>(Document&, std::optional<std::int64_t> sheetId)> addPartsList;
    // How many dimensions were placed on the view.
    std::function<int(Document&, std::int64_t viewId)> autoDimensionView;
    // Each answers whether a copy was added.
    std::function<bool(Document&, std::optional<std::int64_t> sheetId, std::int64_t entityId, double distance)>
        offsetDraftEntity;
    // Mirrors about the line through the two sheet points.
    std::function<bool(Document&, std::optional<std::int64_t> sheetId, std::int64_t entityId, Vec2 a, Vec2 b)>
        mirrorDraftEntity;
    // Writes the electrical take-off list and answers the line to show.
    std::function<std::string(Document&, const std::filesystem::path&)> writeElectricalTakeoff;
};
void installDrawingSheetVerbs(DrawingSheetVerbs verbs);
const DrawingSheetVerbs& drawingSheetVerbs();

// The current sheet's page in millimetres (portrait swapped), halved.
Vec2 sheetCentre(const Sheet& sheet);

// ---- SHEET
ui::Menu sheetsMenu(Ribbon& ribbon);
ui::View sheetGroup(Ribbon& ribbon);

// ---- VIEWS
inline constexpr const char* kStandardSetThere =
    "The standard set is on this sheet already — drag a view to move it, or add a view from the menu";
inline constexpr const char* kStandardSetDoesNotFit = "The part will not fit a sheet at 1:100";
void placeStandardSet(Ribbon& ribbon);
// A base view of the direction at the current sheet's centre.
void addBaseView(Ribbon& ribbon, const ViewDirection& direction);
ui::Menu addViewMenu(Ribbon& ribbon);
ui::View viewsGroup(Ribbon& ribbon);

// ---- DIMENSION and ANNOTATE
inline constexpr const char* kSelectAViewToDimension = "Select a view to dimension";
void autoDimension(Ribbon& ribbon);
ui::View dimensionGroup(Ribbon& ribbon);
inline constexpr const char* kSelectAViewFirst = "Select a view first — the holes are read from it";
using DrawingClock = std::function<std::chrono::system_clock::time_point()>;
// "2025-03-14", in the local calendar.
std::string isoCalendarDate(std::chrono::system_clock::time_point when);
ui::Menu tableMenu(Ribbon& ribbon, DrawingClock now = std::chrono::system_clock::now);
ui::View annotateGroup(Ribbon& ribbon);

// ---- DRAFT
ui::Menu hatchMenu(Ribbon& ribbon);
inline constexpr double kDraftOffset = 5;
inline constexpr const char* kOffsetDone = "Offset 5 mm — set the distance in the inspector";
inline constexpr const char* kMirrorDone = "Mirrored about the sheet's centre line";
inline constexpr const char* kNothingCopied = "Nothing was copied — select drafting lines on this sheet";
void offsetDraftSelection(Ribbon& ribbon);
void mirrorDraftSelection(Ribbon& ribbon);
ui::View draftGroup(Ribbon& ribbon);

// ---- OUTPUT
void exportSheetsPDFWithPanel(Ribbon& ribbon);
void exportSheetDXFWithPanel(Ribbon& ribbon);
void saveElectricalTakeoff(Ribbon& ribbon);
// Takeoff shows on an electrical plan and is enabled with a device on it.
bool takeoffShown(const Document& document);
bool takeoffEnabled(const Document& document);
ui::View outputGroup(Ribbon& ribbon);

}  // namespace morvo
