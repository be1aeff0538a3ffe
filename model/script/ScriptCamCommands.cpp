// The machining rows: the stock and zero, a 3D surfacing operation, the job
// as text and the check of the whole job against the part. The CAM core does
// the machining; these rows turn words into its settings and its results
// into lines.
#include <algorithm>
#include <cmath>
#include <limits>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/cam/CAMStock.h"
#include "model/cam/MachiningTime.h"
#include "model/cam/ToolLibrary.h"
#include "model/cam/Toolpath.h"
#include "model/document/Document.h"
#include "model/part/PartModel.h"
#include "model/script/ScriptMakingCommands.h"
#include "platform/text/NumberText.h"

namespace morvo::ScriptRunner {

MakingServices& makingServices() {
    static MakingServices services;
    return services;
}

namespace making {
namespace {

constexpr const char* kSetupKeys = "? — margin= origin= material=";
constexpr const char* kSurfaceKeys = "? — stepover= stepdown= leave=";
constexpr const char* kNoSuchTool = "Pick a tool from the library";

// A word split at its first "=", empty pieces dropped: exactly a key and a
// value, or none.
std::optional<std::pair<std::string, std::string>> keyAndValue(const std::string& word) {
    const auto at = word.find('=');
    if (at == std::string::npos || at == 0 || at + 1 >= word.size()) return std::nullopt;
    return std::pair{word.substr(0, at), word.substr(at + 1)};
}

// The pieces between commas, empty ones dropped.
std::vector<std::string> commaPieces(const std::string& text) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

std::string materialList() {
    std::string list;
    for (CAMMaterial material : allCAMMaterials()) {
        if (!list.empty()) list += '|';
        list += storedName(material);
    }
    return list;
}

std::string zeroText(CAMOrigin origin) {
    switch (origin) {
    case CAMOrigin::topCentre:
        return "Top, centre";
    case CAMOrigin::bottomFrontLeft:
        return "Bottom, front-left corner";
    case CAMOrigin::bottomCentre:
        return "Bottom, centre";
    case CAMOrigin::topFrontLeft:
        break;
    }
    return "Top, front-left corner";
}

bool isCamKind(Feature::Kind kind) {
    switch (kind) {
    case Feature::Kind::camSetup:
    case Feature::Kind::camContour:
    case Feature::Kind::camPocket:
    case Feature::Kind::camDrill:
    case Feature::Kind::camFace:
    case Feature::Kind::camEngrave:
    case Feature::Kind::camManual:
    case Feature::Kind::camSurface:
        return true;
    default:
        return false;
    }
}

}  // namespace

MakingAnswer setup(Document* document, const Words& words) {
    MKVec3 margin{2, 2, 2};
    CAMOrigin origin = CAMOrigin::topFrontLeft;
    std::optional<CAMMaterial> material;
    for (const std::string& word : words) {
        auto pair = keyAndValue(word);
        if (!pair) throw Message{"setup: " + word + kSetupKeys};
        const auto& [key, value] = *pair;
        if (key == "margin") {
            std::vector<double> values;
            for (const std::string& piece : commaPieces(value)) {
                if (auto number = readNumber(piece)) values.push_back(*number);
            }
            // Not-a-number fails the "at least zero" test; infinity would
            // make a stock no kernel can build.
            const bool usable = std::all_of(values.begin(), values.end(),
                                            [](double v) { return v >= 0 && std::isfinite(v); });
            if ((values.size() != 1 && values.size() != 3) || !usable)
                throw Message{"setup: margin=3 or margin=3,3,2"};
            margin = values.size() == 1 ? MKVec3{values[0], values[0], values[0]}
                                        : MKVec3{values[0], values[1], values[2]};
        } else if (key == "origin") {
            if (value == "top")
                origin = CAMOrigin::topFrontLeft;
            else if (value == "centre" || value == "center")
                origin = CAMOrigin::topCentre;
            else if (value == "bottom")
                origin = CAMOrigin::bottomFrontLeft;
            else
                throw Message{"setup: origin=top|centre|bottom"};
        } else if (key == "material") {
            material = camMaterialNamed(value);
            if (!material) throw Message{"setup: material=" + materialList()};
        } else {
            throw Message{"setup: " + key + kSetupKeys};
        }
    }
    Document& doc = needDocument(document, "setup");
    if (!doc.shape()) throw Message{"setup: no part to set the stock round"};
    doc.setUpStock(origin, material, std::nullopt, std::nullopt, std::nullopt, margin, std::nullopt, std::nullopt);
    const auto stock = doc.camStock();
    if (!stock) throw Message{"setup: no stock"};
    return cformat("stock %.1f × %.1f × %.1f mm, zero ", stock->max.x - stock->min.x, stock->max.y - stock->min.y,
                   stock->max.z - stock->min.z) +
           zeroText(origin);
}

MakingAnswer surface(Document* document, const Words& words) {
    if (words.empty() || (words[0] != "rough" && words[0] != "finish")) throw Message{"surface rough|finish tool …"};
    const bool finish = words[0] == "finish";
    const double toolNumber = requiredNumber(words, 1, "surface needs a tool number");
    // No tool carries a number that is not finite or does not fit an int,
    // and converting one would be undefined: it is refused where it is read.
    const double whole = std::trunc(toolNumber);
    if (!(std::isfinite(whole) && whole >= std::numeric_limits<int>::min() &&
          whole <= std::numeric_limits<int>::max())) {
        if (document) document->messages.errorMessage.set(std::string(kNoSuchTool));
        throw Message{std::string("surface: ") + kNoSuchTool};
    }
    const int toolId = static_cast<int>(whole);

    bool cross = false;
    std::optional<double> stepover, stepdown, leave;
    std::vector<std::string> faceNames;
    for (std::size_t i = 2; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "cross") {
            cross = true;
            continue;
        }
        if (word.starts_with("faces=")) {
            faceNames = facesFromWords(commaPieces(word.substr(6)), needDocument(document, "surface"), "surface");
            continue;
        }
        auto pair = keyAndValue(word);
        auto number = pair ? readNumber(pair->second) : std::nullopt;
        // Infinity and not-a-number would be stored and then drive the
        // toolpath generator; they are no usable setting.
        if (!number || !std::isfinite(*number)) throw Message{"surface: " + word + kSurfaceKeys};
        if (pair->first == "stepover")
            stepover = *number;
        else if (pair->first == "stepdown")
            stepdown = *number;
        else if (pair->first == "leave")
            leave = *number;
        else
            throw Message{"surface: " + pair->first + kSurfaceKeys};
    }

    Document& doc = needDocument(document, "surface");
    doc.messages.errorMessage.set(std::nullopt);
    auto refuse = [&](const std::string& sentence) -> Message {
        doc.messages.errorMessage.set(sentence);
        return Message{"surface: " + sentence};
    };
    if (!doc.camSetupFeature()) throw refuse("Set up the stock first");
    if (!doc.shape()) throw refuse("There is no part to machine");
    if (!ToolLibrary::shared().tool(toolId)) throw refuse(kNoSuchTool);

    auto feature = doc.startFeatureStep(Feature::Kind::camSurface);
    if (!feature) throw Message{"surface: " + doc.messages.errorMessage->value_or("")};
    feature->faceNames = faceNames;
    CAMParameters settings;
    settings.toolId = toolId;
    settings.stepdown = stepdown;
    settings.stepover = stepover;
    if (!finish) settings.finishAllowance = leave;
    settings.surface = finish ? "finish" : "rough";
    if (finish && cross) settings.crossRaster = true;
    feature->cam = settings;
    const int id = feature->id;
    doc.addFeature(*feature);
    doc.rebuild(doc.rebuildState.rebuildsSynchronously.get());

    const auto& errors = doc.machining.toolpathErrors.get();
    if (auto error = errors.find(id); error != errors.end()) throw Message{"surface: " + error->second};
    const auto& paths = doc.machining.toolpaths.get();
    const auto path = paths.find(id);
    const std::size_t moves = path != paths.end() ? path->second.moves.size() : 0;
    const double cutting = path != paths.end() ? path->second.cuttingLength() : 0;
    return cformat("3D %s · %zu moves · %.0f mm cutting", words[0].c_str(), moves, cutting);
}

MakingAnswer cam(Document* document, const Words&) {
    Document& doc = needDocument(document, "cam");
    std::vector<std::string> lines{doc.camStatusLine()};
    const auto& paths = doc.machining.toolpaths.get();
    const auto& errors = doc.machining.toolpathErrors.get();
    const auto& warnings = doc.machining.camWarnings.get();
    for (const Feature& feature : doc.part().features.get()) {
        if (!isCamKind(feature.kind)) continue;
        std::string line = "  " + std::to_string(feature.id) + " " + feature.displayName();
        if (auto path = paths.find(feature.id); path != paths.end()) {
            const auto tool = ToolLibrary::shared().tool(path->second.toolId);
            line += " · " + formatMinutesSeconds(doc.operationMinutes(feature.id).value_or(0)) + " · " +
                    (tool ? "T" + std::to_string(tool->id) + " " + tool->name : std::string("drill")) + " · " +
                    std::to_string(path->second.moves.size()) + " moves";
        } else if (auto error = errors.find(feature.id); error != errors.end()) {
            line += " · not computed: " + error->second;
        }
        if (auto warning = warnings.find(feature.id); warning != warnings.end()) line += " · ⚠ " + warning->second;
        lines.push_back(std::move(line));
    }
    return joinedLines(lines);
}

MakingAnswer simulate(Document* document, const Words&) {
    Document& doc = needDocument(document, "simulate");
    const auto& check = makingServices().simulateAndCheck;
    if (!check) failNotBuilt("simulate");
    std::vector<std::string> lines{check(doc)};
    const auto& features = doc.part().features.get();
    // The map is ordered by id, lowest first, whatever order they came in.
    for (const auto& entry : doc.machining.camWarnings.get()) {
        const int id = entry.first;
        const std::string& warning = entry.second;
        auto feature = std::find_if(features.begin(), features.end(), [id](const Feature& f) { return f.id == id; });
        const std::string label = feature != features.end() ? feature->displayName() : std::to_string(id);
        lines.push_back("  " + std::to_string(id) + " " + label + ": " + warning);
    }
    return joinedLines(lines);
}

}  // namespace making
}  // namespace morvo::ScriptRunner
