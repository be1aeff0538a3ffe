// The document's drawing sheets: the two mutations every sheet edit goes
// through, the display list of a sheet, and the PDF and DXF exports.
#include <pwd.h>
#include <unistd.h>

#include <algorithm>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/mass/MassProperties.h"
#include "model/part/PartModel.h"
#include "platform/files/Files.h"
#include "platform/text/LengthText.h"
#include "sheets/scene/SceneRenderer.h"

namespace morvo {

namespace {

constexpr const char* kNoSheet = "There is no sheet to export";

SheetSet setOrDefault(const std::optional<SheetSet>& set) { return set ? *set : SheetSet::init(PaperSize::ansiB); }

// Applies the change to the first element with the id, if any.
template <class Element>
void editFirst(std::vector<Element>& list, std::int64_t id, const std::function<void(Element&)>& change) {
    for (auto& element : list)
        if (element.id == id) {
            change(element);
            return;
        }
}

}  // namespace

std::string Document::notDrawnSuffix(const std::vector<const SheetDisplayList*>& lists) {
    std::vector<std::string> names;
    for (const auto* list : lists)
        for (const auto& name : list->notDrawn)
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    if (names.empty()) return "";
    std::string joined;
    for (const auto& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return " \u2014 without " + joined + " (not available in this build yet)";
}

void Document::mutateSheet(std::optional<std::int64_t> sheetId, const SheetChange& change) {
    SheetSet set = setOrDefault(sheets.sheetSet.get());
    const std::int64_t target = sheetId.value_or(set.activeSheetId);
    auto found = std::find_if(set.sheets.begin(), set.sheets.end(), [&](const Sheet& s) { return s.id == target; });
    if (found == set.sheets.end()) return;
    const auto index = static_cast<std::size_t>(found - set.sheets.begin());
    pushUndoStep();
    Sheet sheet = set.sheets[index];
    change(sheet, set);
    // The change may have reordered the set's own list; the sheet goes back
    // where it was found when that place still exists.
    if (index < set.sheets.size()) set.sheets[index] = std::move(sheet);
    sheets.sheetSet.set(std::move(set));
    sheets.sheetVersionStorage.set(sheets.sheetVersionStorage.get() + 1);
    files.hasUnsavedChanges.set(true);
    files.autoSaver.noteChange();
}

void Document::mutateSheetSet(const std::function<void(SheetSet&)>& change) {
    SheetSet set = setOrDefault(sheets.sheetSet.get());
    pushUndoStep();
    change(set);
    sheets.sheetSet.set(std::move(set));
    sheets.sheetVersionStorage.set(sheets.sheetVersionStorage.get() + 1);
    files.hasUnsavedChanges.set(true);
    files.autoSaver.noteChange();
}

void Document::mutateSheetView(std::optional<std::int64_t> sheetId, std::int64_t viewId,
                               const std::function<void(ModelView&)>& change) {
    mutateSheet(sheetId, [&](Sheet& sheet, SheetSet&) { editFirst(sheet.views, viewId, change); });
}

void Document::mutateSheetDimension(std::optional<std::int64_t> sheetId, std::int64_t dimensionId,
                                    const std::function<void(SheetDimension&)>& change) {
    mutateSheet(sheetId, [&](Sheet& sheet, SheetSet&) { editFirst(sheet.dimensions, dimensionId, change); });
}

void Document::mutateSheetNote(std::optional<std::int64_t> sheetId, std::int64_t noteId,
                               const std::function<void(SheetNote&)>& change) {
    mutateSheet(sheetId, [&](Sheet& sheet, SheetSet&) { editFirst(sheet.notes, noteId, change); });
}

void Document::mutateSheetGdt(std::optional<std::int64_t> sheetId, std::int64_t gdtId,
                              const std::function<void(SheetGdt&)>& change) {
    mutateSheet(sheetId, [&](Sheet& sheet, SheetSet&) { editFirst(sheet.gdt, gdtId, change); });
}

std::optional<std::string> Document::sheetDrawnBy() const {
    std::string name;
    if (const passwd* account = ::getpwuid(::getuid()); account && account->pw_gecos) {
        name = account->pw_gecos;
        name = name.substr(0, name.find(','));
    }
    const auto first = name.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    return name.substr(first, name.find_last_not_of(" \t") + 1 - first);
}

std::optional<SheetDisplayList> Document::sheetScene(std::optional<std::int64_t> sheetId,
                                                     const std::set<SceneOwner>& selection,
                                                     std::optional<SceneOwner> hover, bool forPrint) {
    const SheetSet set = setOrDefault(sheets.sheetSet.get());
    if (set.sheets.empty()) return std::nullopt;
    const std::int64_t target = sheetId.value_or(set.activeSheetId);
    auto found = std::find_if(set.sheets.begin(), set.sheets.end(), [&](const Sheet& s) { return s.id == target; });
    if (found == set.sheets.end()) found = set.sheets.begin();

    SceneBuilder builder;
    builder.sheet = *found;
    builder.views = projectedViews(*found, false, 0.05);
    builder.sheetSet = set;
    builder.unit = lengthTextUnitNamed(lengthUnit.get()).value_or(LengthTextUnit::millimetres);
    builder.sheetIndex = found - set.sheets.begin();
    builder.sheetCount = static_cast<std::int64_t>(set.sheets.size());
    builder.partName = displayName();
    const auto material = PartMaterial::withId(part().partMaterialId.get());
    if (material) {
        builder.partMaterialName = material->name;
        if (massProperties.get()) builder.massGrams = massProperties.get()->volume / 1000 * material->density;
    }
    builder.drawnBy = sheetDrawnBy();
    builder.selection = selection;
    builder.hover = hover;
    builder.threads = sheetThreads();
    if (auto self = weak_from_this().lock())
        builder.calloutSource = std::static_pointer_cast<const SceneCalloutSource>(self);
    builder.plan = plan.get();
    builder.forPrint = forPrint;
    // Which dimensions may drive the model is not worked out in this build:
    // none are offered.
    builder.drivable = std::nullopt;
    builder.nextItemId = 1;
    return builder.build();
}

std::string Document::exportSheetsPDF(const std::filesystem::path& url, bool remember) {
    const SheetSet set = setOrDefault(sheets.sheetSet.get());
    std::vector<std::pair<SheetDisplayList, SheetStyle>> pages;
    for (const Sheet& sheet : set.sheets) {
        if (!sheet.print) continue;
        if (auto scene = sheetScene(sheet.id, {}, std::nullopt, true)) pages.emplace_back(std::move(*scene), set.style);
    }
    const std::string name = url.filename().string();
    std::string message;
    if (pages.empty()) {
        message = kNoSheet;
    } else if (SceneRenderer::writePDF(pages, url)) {
        std::vector<const SheetDisplayList*> lists;
        for (const auto& page : pages) lists.push_back(&page.first);
        const std::size_t n = pages.size();
        message =
            "Exported " + name + " \u2014 " + std::to_string(n) + " page" + (n == 1 ? "" : "s") + notDrawnSuffix(lists);
    } else {
        message = "Could not write " + name;
    }
    rememberSheetExport(remember, url, RememberedExport::Kind::pdfSheet);
    return message;
}

std::string Document::exportSheetDXF(const std::filesystem::path& url, bool remember) {
    const auto scene = sheetScene(std::nullopt, {}, std::nullopt, false);
    if (!scene) {
        rememberSheetExport(remember, url, RememberedExport::Kind::dxfSheet);
        return kNoSheet;
    }
    const SheetStyle style = setOrDefault(sheets.sheetSet.get()).style;
    const std::string name = url.filename().string();
    std::string message;
    try {
        writeFileAtomically(url, SceneRenderer::dxfText(*scene, style));
        message = "Exported " + name + notDrawnSuffix({&*scene});
    } catch (const std::exception& error) {
        message = "Could not write " + name + ": " + error.what();
    }
    rememberSheetExport(remember, url, RememberedExport::Kind::dxfSheet);
    return message;
}

void Document::rememberSheetExport(bool remember, const std::filesystem::path& url, RememberedExport::Kind kind) {
    rememberFreshExport(remember, url, kind, std::nullopt, std::nullopt);
}

}  // namespace morvo
