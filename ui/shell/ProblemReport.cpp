#include "ui/shell/ProblemReport.h"

#include <ctime>
#include <exception>
#include <string_view>
#include <system_error>
#include <vector>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/part/NotAvailable.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "platform/desktop/FileManager.h"
#include "platform/files/Files.h"
#include "platform/host/Host.h"
#include "platform/json/IsoDate.h"
#include "platform/paths/Paths.h"
#include "platform/text/NumberText.h"
#include "platform/ui/panels/FilePanel.h"
#include "ui/shell/ReleaseFeed.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kWrittenLead = "Report written to ";
constexpr std::string_view kFailedLead = "Could not write the report: ";

// ["F1", "F2|end"]: each name quoted, with quotes and backslashes escaped so
// the list reads back unambiguously.
std::string nameList(const std::vector<std::string>& names) {
    std::string text = "[";
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += '"';
        for (char c : names[i]) {
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (c == '\n') {
                text += "\\n";
            } else {
                text += c;
            }
        }
        text += '"';
    }
    return text + "]";
}

std::string featureLine(const Document& document, const Feature& feature, std::size_t position,
                        const std::optional<std::int64_t>& rollbackIndex) {
    std::optional<std::string> sketchLabel;
    if (feature.sketchId && document.sketchWithId(*feature.sketchId))
        sketchLabel = "Sketch " + std::to_string(*feature.sketchId);
    std::string line = "  " + std::to_string(position + 1) + ". #" + std::to_string(feature.id) + " " +
                       feature.displayName(sketchLabel) + " [" + std::string(storedName(feature.kind));
    if (feature.value != 0) line += " value=" + shortestText(feature.value);
    if (feature.endCondition != Feature::EndCondition::blind)
        line += " end=" + std::string(storedName(feature.endCondition));
    if (!feature.faceNames.empty()) line += " faces=" + nameList(feature.faceNames);
    if (!feature.edgeNames.empty()) line += " edges=" + std::to_string(feature.edgeNames.size());
    line += "]";
    if (rollbackIndex && static_cast<std::int64_t>(position) >= *rollbackIndex) line += " (rolled back)";
    return line;
}

std::string sketchLine(const Sketch& sketch) {
    std::string line = "  Sketch " + std::to_string(sketch.id) + ": " + sketch.plane->label();
    line +=
        " — " + std::to_string(sketch.points->size()) + " points, " + std::to_string(sketch.lines->size()) + " lines,";
    line +=
        " " + std::to_string(sketch.circles->size()) + " circles, " + std::to_string(sketch.arcs->size()) + " arcs,";
    line += " " + std::to_string(sketch.constraints->size()) + " constraints,";
    line += " " + std::to_string(sketch.degreesOfFreedom.get()) + " DOF";
    Sketch::Profile profile = sketch.profileLoops();
    if (const auto* error = std::get_if<Sketch::ProfileError>(&profile))
        line += " — profile: " + sketch.profileErrorMessage(*error);
    return line;
}

// The sentence of the first failure; the folder keeps what was written.
std::string failed(const std::string& reason) { return std::string(kFailedLead) + reason; }

// Copies the event trace when there is one; nothing depends on it.
void copyEventTrace(const fs::path& folder) {
    try {
        fs::path trace = temporaryFolder() / kEventTraceName;
        std::error_code error;
        if (!fs::exists(trace, error)) return;
        writeFileAtomically(folder / kProblemReportEventsName, readFile(trace));
    } catch (const std::exception&) {
        // A trace that cannot be copied is simply left out.
    }
}

}  // namespace

const std::string& problemReportReadme() {
    static const std::string readme = [] {
        const std::vector<std::string> lines{
            "This folder was written by Morvo.Co ▸ Help ▸ Report a Problem.",
            "",
            "document.morvo  the model as it was when the report was made",
            "report.txt      version, feature tree, selection, last error",
            "events.log      the viewport's event trace, when one existed",
            "",
            "If the app crashed, the crash record is NOT in here — the system keeps",
            "it apart from the app. On systemd systems, list the records with:",
            "    coredumpctl list morvo",
            "Attach what \"coredumpctl info\" prints for the newest one alongside this folder.",
        };
        std::string text;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i > 0) text += '\n';
            text += lines[i];
        }
        return text;
    }();
    return readme;
}

std::string problemReportText(const Document& document, std::chrono::system_clock::time_point date) {
    std::vector<std::string> lines;
    lines.push_back("Morvo.Co problem report");
    lines.push_back("Written: " + isoDateText(std::chrono::floor<std::chrono::seconds>(date)));
    lines.push_back("Version: " + runningVersion().description());
    lines.push_back("Build: " + applicationBuildNumber().value_or("?"));
    lines.push_back("OS: " + operatingSystemDescription());
    lines.push_back("OCCT: " + MKKernel::occtVersion());
    lines.push_back("");

    const std::optional<fs::path>& file = document.files.fileURL.get();
    lines.push_back("Document: " + document.displayName() + (file ? " — " + file->string() : " — unsaved"));
    lines.push_back(std::string("Kind: ") + (document.hasPlan() ? "plan" : "part"));
    lines.push_back("Mode: " + std::string(storedName(document.mode())));
    lines.push_back("Units: " + document.lengthUnit.get());
    lines.push_back(std::string("Unsaved changes: ") + (document.files.hasUnsavedChanges.get() ? "true" : "false"));
    lines.push_back("");
    lines.push_back("Status: " + document.messages.statusMessage.get());
    lines.push_back("Error: " + document.messages.errorMessage.get().value_or("none"));
    lines.push_back("");

    const PartModel& part = document.part();
    const std::vector<Feature>& features = part.features.get();
    lines.push_back("Features (" + std::to_string(features.size()) + "):");
    for (std::size_t i = 0; i < features.size(); ++i)
        lines.push_back(featureLine(document, features[i], i, part.rollbackIndex.get()));
    lines.push_back("");
    const auto& sketches = part.sketches.get();
    lines.push_back("Sketches (" + std::to_string(sketches.size()) + "):");
    for (const auto& sketch : sketches)
        if (sketch) lines.push_back(sketchLine(*sketch));
    lines.push_back("");

    lines.push_back("Selection: faces " + nameList(document.selection.selectedFaceNames.get()) + ", edges " +
                    nameList(document.selection.selectedEdgeNames.get()));
    if (const auto& grip = document.selection.activeParameter.get())
        lines.push_back("Grip: " + grip->label + " = " + shortestText(grip->value) + " " + grip->unit);
    if (const MKShapeRef& shape = document.shape()) {
        lines.push_back(cformat("Solid: %lld faces, volume %.3f mm³", static_cast<long long>(shape->faceCount()),
                                MKKernel::volumeOf(shape)));
    } else {
        lines.push_back("Solid: none");
    }

    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
}

std::string writeProblemReport(const fs::path& folder, const Document& document) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error || !fs::is_directory(folder)) {
        std::string reason = error ? error.message() : std::string("something else is there");
        return failed("The folder “" + folder.string() + "” cannot be made: " + reason + ".");
    }
    try {
        writeFileAtomically(folder / kProblemReportDocumentName, document.makeDocumentFile().encoded());
        writeFileAtomically(folder / kProblemReportTextName,
                            problemReportText(document, std::chrono::system_clock::now()));
        writeFileAtomically(folder / kProblemReportReadmeName, problemReportReadme());
    } catch (const std::exception& failure) {
        return failed(failure.what());
    }
    copyEventTrace(folder);
    fs::path named = folder.has_filename() ? folder : folder.parent_path();
    return std::string(kWrittenLead) + named.filename().string();
}

std::string proposedProblemReportName(std::chrono::system_clock::time_point now) {
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    return cformat("Morvo Report %04d-%02d-%02d %02d.%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                   local.tm_hour, local.tm_min);
}

const std::string& chooseFolderNotAvailable() {
    static const std::string sentence = notAvailableIs("Choosing a folder") + ".";
    return sentence;
}

std::optional<std::string> chooseProblemReportFolder(Document& document) {
    return chooseProblemReportFolder(document, std::chrono::system_clock::now(), revealInFileManager);
}

std::optional<std::string> chooseProblemReportFolder(Document& document, std::chrono::system_clock::time_point now,
                                                     const std::function<void(const fs::path&)>& reveal) {
    ui::FilePanelRequest request;
    request.kind = ui::FilePanelRequest::Kind::save;
    request.title = kProblemReportPanelTitle;
    request.prompt = kProblemReportPanelPrompt;
    request.message = kProblemReportPanelMessage;
    request.canCreateFolders = true;
    request.proposedName = proposedProblemReportName(now);
    ui::FilePanelAnswer answer = ui::runFilePanel(request);
    switch (answer.kind) {
    case ui::FilePanelAnswer::Kind::unavailable:
        return chooseFolderNotAvailable();
    case ui::FilePanelAnswer::Kind::cancelled:
        return std::nullopt;
    case ui::FilePanelAnswer::Kind::chosen:
        break;
    }
    std::string message = writeProblemReport(answer.path, document);
    if (reveal) reveal(answer.path);
    return message;
}

}  // namespace morvo
