// The commands that read documents in, write them out, keep drafts, export
// and picture the part.
#include "model/script/ScriptFileCommands.h"

#include <cmath>
#include <filesystem>
#include <numbers>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/cam/Post.h"
#include "model/document/Document.h"
#include "model/document/DocumentRenderer.h"
#include "model/document/DocumentServices.h"
#include "model/persistence/package/DocumentPackage.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/text/Base64.h"
#include "platform/text/NumberText.h"
#include "sheets/scene/SceneRenderer.h"

namespace morvo::ScriptRunner {

namespace fs = std::filesystem;

namespace {

using Answer = std::optional<std::string>;

std::string pointText(Vec2 p) { return formatPlainNumber(p.x) + "," + formatPlainNumber(p.y); }

// One line per projected view of the active sheet: where it sits and the
// box its drawing covers on the sheet.
std::string viewLines(Document& document) {
    std::string lines;
    for (const ProjectedView& record : document.projectedViews()) {
        const Json kind = record.view.kind.toJson();
        const auto only = kind.begin();  // a kind is one case name and its payload
        lines += "\n  view " + std::to_string(record.view.id) + " " + only.key() + writeCompactJson(only.value());
        lines += " centre " + pointText(record.view.centre);
        lines += " anchor " + (record.view.planAnchor ? pointText(*record.view.planAnchor) : std::string("none"));
        lines +=
            " box " + pointText(record.pagePoint(record.modelMin)) + "…" + pointText(record.pagePoint(record.modelMax));
    }
    return lines;
}

// What open and load say of the drawing sheets: the active sheet's paper and
// what it holds, or "?" and nothing when no sheet is active. A document
// without sheets shows the set its first sheet would start from.
std::string sheetSummary(Document& document, bool withNotes) {
    const SheetSet set = document.sheets.sheetSet->value_or(SheetSet::init(PaperSize::ansiB));
    const auto sheet = set.activeSheet();
    std::string summary = " — sheet " + (sheet ? shortName(sheet->size) : std::string("?"));
    summary += " " + std::to_string(sheet ? sheet->views.size() : 0) + " views";
    summary += " " + std::to_string(sheet ? sheet->dimensions.size() : 0) + " dimensions";
    if (withNotes) summary += " " + std::to_string(sheet ? sheet->notes.size() : 0) + " notes";
    if (!withNotes) summary += viewLines(document);
    return summary;
}

bool existsAt(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

// A verb's answer counts only when it says it succeeded and the file is
// there: an old file of the same name is no proof of a new write.
Answer answerIfWritten(const std::string& message, std::initializer_list<const char*> successPrefixes,
                       const fs::path& path) {
    bool succeeded = false;
    for (const char* prefix : successPrefixes) succeeded = succeeded || message.starts_with(prefix);
    if (!succeeded || !existsAt(path)) throw Message{message};
    return message;
}

// A document that opened but did not fully rebuild says so on its own line.
std::string shortfallLine(const Document& document) {
    const auto shortfall = document.rebuildShortfall();
    return shortfall ? "\n" + *shortfall : std::string();
}

}  // namespace

Answer cmdOpen(Document* document, const Words& words) {
    const fs::path path = scriptPath(words, "open");
    if (!existsAt(path)) throw Message{"open: no file at " + path.string()};
    needDocument(document, "open");
    std::string message = document->open(path);
    if (!message.starts_with("Opened")) throw Message{message};
    return message + sheetSummary(*document, false) + shortfallLine(*document);
}

Answer cmdLoad(Document* document, const Words& words) {
    static const std::string needsBase64 = "load needs the file as base64";
    if (words.empty()) throw Message{needsBase64};
    auto bytes = base64Decode(words.front());
    if (!bytes) throw Message{needsBase64};
    DocumentFile file;
    try {
        file = DocumentFile::decode(*bytes);
    } catch (const std::exception& error) {
        throw Message{std::string("load: ") + error.what()};
    }
    if (file.version > DocumentFile::newestVersion) throw Message{"load: written by a newer version"};
    if (auto unknown = file.unknownParts(); !unknown.empty()) {
        std::string list;
        for (const auto& part : unknown) list += (list.empty() ? "" : ", ") + part;
        throw Message{"load: written by a newer version — it has " + list};
    }
    needDocument(document, "load");
    auto undo = document->history.undoStack.get();
    auto redo = document->history.redoStack.get();
    document->clearUndoHistory();
    try {
        document->applyDocumentFile(file);
    } catch (const DocumentContentError& error) {
        // Nothing was applied: the history the document had stays.
        document->history.undoStack.set(std::move(undo));
        document->history.redoStack.set(std::move(redo));
        throw Message{std::string("load: ") + error.what()};
    }
    document->markClean();
    return "Loaded v" + std::to_string(file.version) + sheetSummary(*document, true) + shortfallLine(*document);
}

Answer cmdSave(Document* document, const Words& words) {
    const fs::path path = scriptPath(words, "save");
    needDocument(document, "save");
    std::optional<std::string> thumbnail;
    if (path.extension() == ".morvodoc") thumbnail = document->checkpointThumbnail();
    return answerIfWritten(document->save(path, thumbnail), {"Saved "}, path);
}

Answer cmdDraft(Document* document, const Words& words) {
    std::string name;
    for (const auto& word : words) name += (name.empty() ? "" : " ") + word;
    const auto start = name.find_first_not_of("\" ");
    if (start == std::string::npos) throw Message{"draft needs a name"};
    name = name.substr(start, name.find_last_not_of("\" ") + 1 - start);
    needDocument(document, "draft");
    try {
        const fs::path location = draftsFolder() / (newUuidText() + ".morvodoc");
        const auto stamp = DocumentPackage::currentWriterStamp();
        // Inside the application's own Drafts folder this writes directly.
        DocumentPackage::writeCoordinated(document->makeDocumentFile(), location, document->checkpointThumbnail(), name,
                                          std::nullopt, stamp.writerId, stamp.writerHost, stamp.app);
    } catch (const std::exception& error) {
        throw Message{std::string("draft: ") + error.what()};
    }
    return "draft " + name + " · on Home under Drafts";
}

namespace {

// The current sheet as a picture of 3 pixels per millimetre on white paper.
// A plain name goes into the temporary folder, not the script output folder.
Answer exportSheetPicture(Document& document, const std::string& firstPathWord, const fs::path& resolved) {
    static const std::string nothing = "export png: nothing to draw";
    fs::path target = resolved;
    if (firstPathWord.find('/') == std::string::npos) {
        try {
            target = temporaryFolder() / resolved.filename();
        } catch (const std::exception&) {
            throw Message{nothing};
        }
    }
    const auto scene = document.sheetScene(std::nullopt, {}, std::nullopt, false);
    if (!scene) throw Message{nothing};
    const SheetStyle style = document.sheets.sheetSet->value_or(SheetSet::init(PaperSize::ansiB)).style;
    const auto picture = SceneRenderer::image(*scene, style, SceneRenderer::printPalette(), 3);
    if (!picture) throw Message{nothing};
    if (!picture->writePng(target.string())) throw Message{"export png: could not write " + target.string()};
    return "Exported " + target.string() + Document::notDrawnSuffix({&*scene});
}

}  // namespace

Answer cmdExport(Document* document, const Words& words) {
    if (words.empty()) throw Message{"export needs a kind and a path"};
    const fs::path path = scriptPath(Words(words.begin() + 1, words.end()), "export");
    const std::string& kind = words.front();
    constexpr double deflection = 0.05;
    if (kind == "step" || kind == "stl" || kind == "3mf") {
        needDocument(document, "export");
        std::string message = kind == "step"  ? document->exportSTEP(path, true)
                              : kind == "stl" ? document->exportSTL(path, true, deflection, 0)
                                              : document->export3MF(path, false, deflection, 0);
        return answerIfWritten(message, {"Exported", "Wrote"}, path);
    }
    if (kind == "dxf" || kind == "pdf") {
        needDocument(document, "export");
        const std::string message =
            kind == "dxf" ? document->exportSheetDXF(path, true) : document->exportSheetsPDF(path, true);
        return answerIfWritten(message, {"Exported"}, path);
    }
    if (kind == "png") {
        needDocument(document, "export");
        return exportSheetPicture(*document, words[1], path);
    }
    if (kind == "gcode" || kind.starts_with("gcode:")) {
        const std::string id = kind == "gcode" ? "grbl" : kind.substr(6);
        const auto post = PostLibrary::shared().post(id);
        if (!post) {
            std::string known;
            for (const auto& other : PostLibrary::shared().ids()) known += (known.empty() ? "" : ", ") + other;
            throw Message{"export gcode: no post named " + id + " — " + known};
        }
        needDocument(document, "export");
        return answerIfWritten(document->writeProgram(path, *post, true), {"Wrote"}, path);
    }
    throw Message{"export: " + kind + " is not step, stl, 3mf, dxf, pdf, png or gcode"};
}

Answer cmdRecents(Document* document, const Words&) {
    // The recent lists live above the document; the program installs them.
    if (!document || !document->services().recents.report) failNotBuilt("recents");
    return document->services().recents.report();
}

Answer cmdRender(Document* document, const Words& words) {
    static const std::string needs = "render needs a name, and a solid";
    if (!document || !document->shape() || words.empty()) throw Message{needs};
    // The name becomes a file in the temporary folder and must stay there.
    const std::string& name = words.front();
    if (name.find('/') != std::string::npos || name == "." || name == "..") throw Message{needs};
    const std::string view = words.size() > 1 ? words[1] : "iso";
    double low[3], high[3];
    if (!MKKernel::boundingBoxOf(document->shape(), low, high)) throw Message{"render: nothing to draw"};

    DocumentRenderer& renderer = document->renderer();
    OrbitView camera = renderer.camera();
    constexpr double pi = std::numbers::pi;
    if (view == "top" || view == "bottom") {
        camera.azimuth = -pi / 2;
        camera.elevation = (view == "top" ? 1 : -1) * (pi / 2 - 0.02);
        camera.target.z = 0;
    } else if (view == "front" || view == "right") {
        camera.azimuth = view == "front" ? -pi / 2 : 0;
        camera.elevation = 0.001;
    } else {
        camera.azimuth = -pi / 4;
        camera.elevation = pi / 7;
    }
    renderer.setCamera(camera);
    // Framed to fill the whole picture: the box's diagonal, 1.4 times over.
    camera.target = {(low[0] + high[0]) / 2, (low[1] + high[1]) / 2, (low[2] + high[2]) / 2};
    const double distance = std::hypot(high[0] - low[0], high[1] - low[1], high[2] - low[2]) * 1.4;
    camera.distance = distance > 1 ? distance : 1;
    renderer.setCamera(camera);

    document->displayMesh();  // a headless rebuild leaves the mesh for the first picture
    const auto picture = renderer.renderPng(1400, 1000);
    if (!picture) throw Message{"render: nothing to draw"};
    fs::path path;
    try {
        path = temporaryFolder() / (name + ".png");
        writeFileAtomically(path, *picture);
    } catch (const std::exception&) {
        throw Message{"render: nothing to draw"};
    }
    return "rendered " + path.string();
}

Answer cmdSample(Document* document, const Words& words) {
    if (words.empty() || words.front() != "bracket") throw Message{"sample: only bracket"};
    needDocument(document, "sample");
    document->loadSampleBracket();
    const auto& shape = document->shape();
    return "bracket: " + std::to_string(shape ? shape->faceCount() : 0) + " faces";
}

}  // namespace morvo::ScriptRunner
