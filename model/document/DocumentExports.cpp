// The document's exchange verbs: the export name, STEP, STL and 3MF exports
// of the built solid, and STEP import as an imported body.
#include <chrono>
#include <system_error>

#include "exchange/threemf/Export3MF.h"
#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/print/PrinterProfile.h"
#include "model/sketch/Sketch.h"
#include "platform/text/NumberText.h"

namespace morvo {

namespace {

constexpr const char* kNothingToExport = "Nothing to export";

std::string fileName(const std::filesystem::path& url) { return url.filename().string(); }

// A kernel writer's failure; one of the file names the file and the system's
// reason, as a save does.
std::string exportFailure(const KernelError& error) {
    return "Export failed: " + (error.fileReason.empty() ? error.sentence : error.fileReason);
}

// "Exported a.step (20.0 KB)" and the suffix; a size the file system cannot
// give counts as 0.
std::string exportedLine(const std::filesystem::path& url, const std::string& suffix) {
    std::error_code error;
    const auto size = std::filesystem::file_size(url, error);
    const double kilobytes = error ? 0.0 : static_cast<double>(size) / 1024.0;
    return cformat("Exported %s (%.1f KB)", fileName(url).c_str(), kilobytes) + suffix;
}

std::string clearanceSuffix(double clearance) {
    return clearance > 0 ? cformat(" · %.2g mm clearance applied", clearance) : std::string();
}

// The title field of the sheet set's active sheet, when it has one.
std::optional<std::string> activeSheetTitle(const std::optional<SheetSet>& sheetSet) {
    const auto sheet = sheetSet ? sheetSet->activeSheet() : std::nullopt;
    if (!sheet) return std::nullopt;
    const auto title = sheet->titleFields.find("title");
    if (title == sheet->titleFields.end()) return std::nullopt;
    return title->second;
}

}  // namespace

std::string Document::exportName() const {
    const auto title = displayName();
    if (title != "Untitled") return title;
    if (hasPlan()) {
        // A document without a sheet set reads a fresh one, whose title field is empty.
        if (auto sheetTitle = activeSheetTitle(sheets.sheetSet.get()); sheetTitle && !sheetTitle->empty())
            return *sheetTitle;
    }
    if (hasBoard()) return "board";
    if (hasPlan()) return "plan";
    return "part";
}

std::string Document::exportSTEP(const std::filesystem::path& url, bool remember) {
    if (!shape()) return kNothingToExport;
    if (auto refusal = exportRefusal()) return *refusal;
    KernelError error;
    if (!MKKernel::writeSTEP(shape(), url.string(), &error)) return exportFailure(error);
    // Only a file this export wrote is remembered: a failed write may have
    // left a partial file that must not be refreshed later as if it were good.
    rememberFreshExport(remember, url, RememberedExport::Kind::step, std::nullopt, std::nullopt);
    return exportedLine(url, "");
}

MKShapeRef Document::clearanceShape(const MKShapeRef& shape, double clearance, KernelError* error) {
    if (!(clearance > 0)) return shape;
    const double distance = -clearance * 0.5;
    const auto solids = MKKernel::solidsOf(shape);
    if (solids.size() < 2) return MKKernel::offsetShape(shape, distance, error);
    std::vector<MKShapeRef> offsets;
    for (const auto& solid : solids) {
        auto offset = MKKernel::offsetShape(solid, distance, error);
        if (!offset) return nullptr;
        offsets.push_back(std::move(offset));
    }
    return MKKernel::compoundOf(offsets);
}

std::string Document::exportSTL(const std::filesystem::path& url, bool remember, double deflection, double clearance) {
    if (!shape()) return kNothingToExport;
    if (auto refusal = exportRefusal()) return *refusal;
    KernelError error;
    auto body = clearanceShape(shape(), clearance, &error);
    if (!body) return "Export failed: " + error.sentence;
    if (!MKKernel::writeSTL(body, url.string(), deflection, &error)) return exportFailure(error);
    rememberFreshExport(remember, url, RememberedExport::Kind::stl, deflection, clearance);
    return exportedLine(url, clearanceSuffix(clearance));
}

std::string Document::export3MF(const std::filesystem::path& url, bool remember, double deflection, double clearance) {
    if (!shape()) return kNothingToExport;
    if (auto refusal = exportRefusal()) return *refusal;
    KernelError error;
    auto body = clearanceShape(shape(), clearance, &error);
    if (!body) return "Export failed: " + error.sentence;
    auto mesh = MKKernel::tessellate(body, deflection, &error);
    if (!mesh) return "Export failed: the solid would not mesh";
    std::vector<int> bodyOfEachFace;
    for (auto lump : body->lumpOfEachFace()) bodyOfEachFace.push_back(static_cast<int>(lump));
    // A clearance that merged or split solids leaves no body to carry a colour.
    std::map<int, std::string> colours;
    if (MKKernel::solidCountOf(body) == MKKernel::solidCountOf(shape())) colours = bodyColourByLump(shape());
    // The stops land on the layers of the printer the user prints on.
    const auto events = layerEvents(PrinterProfile::load().layerHeight);
    try {
        Export3MF::write(*mesh, url, bodyOfEachFace, colours, events);
    } catch (const std::exception& failure) {
        return std::string("Export failed: ") + failure.what();
    }
    rememberFreshExport(remember, url, RememberedExport::Kind::threeMF, deflection, clearance);
    std::string suffix = clearanceSuffix(clearance);
    for (const auto& event : events) {
        suffix += cformat(" · %s at %.2f mm (%s)", event.isColourChange ? "change filament" : "pause", event.z,
                          event.note.c_str());
    }
    return exportedLine(url, suffix);
}

void Document::rememberFreshExport(bool remember, const std::filesystem::path& url, RememberedExport::Kind kind,
                                   std::optional<double> deflection, std::optional<double> clearance) {
    if (!remember) return;
    std::error_code error;
    const auto written = std::filesystem::last_write_time(url, error);
    if (error) return;
    const auto age = std::filesystem::file_time_type::clock::now() - written;
    if (age >= std::chrono::seconds(5)) return;
    rememberExport(kind, url, deflection, clearance, std::nullopt);
}

void Document::addImportedBody(std::string brep) {
    Feature feature;
    feature.id = static_cast<int>(part().takeFeatureId());
    feature.kind = Feature::Kind::imported;
    feature.brep = std::move(brep);
    const auto marker = part().rollbackIndex.get();
    part().features.edit([&](std::vector<Feature>& list) {
        const auto at = marker && *marker >= 0 && static_cast<std::size_t>(*marker) < list.size()
                            ? list.begin() + *marker
                            : list.end();
        list.insert(at, std::move(feature));
    });
    // A new feature in front of the marker stays active.
    if (marker && static_cast<std::size_t>(*marker) < part().features->size() - 1)
        part().rollbackIndex.set(*marker + 1);
}

std::string Document::importSTEP(const std::filesystem::path& url) {
    KernelError error;
    auto imported = MKKernel::readSTEPFromPath(url.string(), &error);
    std::optional<std::string> brep;
    if (imported) brep = MKKernel::brepStringForShape(imported, &error);
    if (!imported || !brep) return "Import failed: " + (error.fileReason.empty() ? error.sentence : error.fileReason);
    // Unsaved edits reach the disk before the document changes this much.
    files.autoSaver.flush();
    pushUndoStep();
    addImportedBody(std::move(*brep));
    rebuild();
    return "Imported " + fileName(url) + " — " + std::to_string(imported->faceCount()) + " faces";
}

void Document::clearUndoHistory() {
    // Also forgets the redo history a dropped step would bring back.
    replaceUndoHistory(std::nullopt);
}

}  // namespace morvo
