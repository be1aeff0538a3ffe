// The printing rows: splitting for the bed, generated print-in-place and
// fit-test parts, pockets and filament changes, threads, ears, hole bridges
// and teardrops, the ways up, the bed chamfer, the print simulation and the
// slicers. The printing work belongs to the document's verbs and to the
// workspaces behind MakingServices; these rows read words and write lines.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/FilamentColours.h"
#include "model/part/PartModel.h"
#include "model/parttools/Threads.h"
#include "model/print/PrintSimulation.h"
#include "model/print/PrinterProfile.h"
#include "model/script/ScriptMakingCommands.h"
#include "platform/text/NumberText.h"

namespace morvo::ScriptRunner {

namespace {

constexpr std::array<const char*, 8> kNutSizes{"M2", "M2.5", "M3", "M4", "M5", "M6", "M8", "M10"};

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::optional<CaptivePocketKind> parsePocketKind(std::string_view first, std::string_view second) {
    const std::string kind = upper(first);
    if (kind == "NUT") {
        const std::string size = upper(second);
        if (std::find(kNutSizes.begin(), kNutSizes.end(), size) == kNutSizes.end()) return std::nullopt;
        return CaptivePocketKind{CaptivePocketKind::Shape::nut, size, 0, 0};
    }
    if (kind != "MAGNET") return std::nullopt;
    std::vector<double> values;
    const std::string text = upper(second);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('X', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) {
            if (auto value = readNumber(std::string_view(text).substr(start, end - start))) values.push_back(*value);
        }
        start = end + 1;
    }
    if (values.size() != 2) return std::nullopt;
    return CaptivePocketKind{CaptivePocketKind::Shape::magnet, "", values[0], values[1]};
}

std::string pocketKindText(const CaptivePocketKind& kind) {
    if (kind.shape == CaptivePocketKind::Shape::nut) return kind.size + " nut";
    return cformat("%g × %g magnet", kind.diameter, kind.thickness);
}

namespace making {
namespace {

// A number the kernel or a generator can use: optionalNumber, and infinity
// or not-a-number refused as not a number.
double finiteOptional(const Words& words, std::size_t index, double fallback) {
    return finite(optionalNumber(words, index, fallback), words, index);
}

// The refusal pattern: the prefix and the document's error, else its note
// (where the row looks at it), else the row's own sentence.
[[noreturn]] void refuse(const Document& doc, const std::string& prefix, const std::string& fallback,
                         bool withNote = false) {
    if (const auto& error = doc.messages.errorMessage.get()) throw Message{prefix + *error};
    if (withNote) {
        if (const auto& note = doc.messages.noteMessage.get()) throw Message{prefix + *note};
    }
    throw Message{prefix + fallback};
}

// A layer height of zero or less places nothing: stops would go unlisted
// and a bridge would be reported that the rebuild never makes.
double usableLayer(double layer, const char* command) {
    if (!(layer > 0)) throw Message{std::string(command) + ": the layer has to be above 0 mm"};
    return layer;
}

void clearMessages(Document& doc) {
    doc.messages.errorMessage.set(std::nullopt);
    doc.messages.noteMessage.set(std::nullopt);
}

std::int64_t solidCount(const Document& doc) { return doc.shape() ? MKKernel::solidCountOf(doc.shape()) : 0; }

// The last hole feature of the part, or none.
std::optional<Feature> lastHole(const Document& doc) {
    const auto& features = doc.part().features.get();
    for (auto it = features.rbegin(); it != features.rend(); ++it) {
        if (it->kind == Feature::Kind::hole) return *it;
    }
    return std::nullopt;
}

}  // namespace

MakingAnswer splitbed(Document* document, const Words& words) {
    PrinterProfile profile = PrinterProfile::load(userDefaults());
    if (words.size() >= 3) {
        const auto bed = numbers(words, 3, "splitbed");
        for (std::size_t i = 0; i < 3; ++i) {
            if (!std::isfinite(bed[i])) throw Message{"splitbed: " + words[i] + " is not a number"};
        }
        profile.bed = {bed[0], bed[1], bed[2]};
    }
    Document& doc = needDocument(document, "splitbed");
    clearMessages(doc);
    const int pieces = doc.splitForBed(profile);
    if (pieces < 1) refuse(doc, "splitbed: ", "nothing to split", true);
    return "split into " + std::to_string(pieces) + " pieces · " + std::to_string(solidCount(doc)) + " bodies";
}

MakingAnswer hinge(Document* document, const Words& words) {
    HingeSpec spec;
    spec.length = finiteOptional(words, 0, 40);
    spec.leaf = finiteOptional(words, 1, 18);
    spec.thickness = finiteOptional(words, 2, 2);
    // A count that is not finite or does not fit an int cannot be converted.
    const double knuckles = std::trunc(optionalNumber(words, 3, 5));
    if (!(std::isfinite(knuckles) && knuckles >= std::numeric_limits<int>::min() &&
          knuckles <= std::numeric_limits<int>::max()))
        throw Message{words[3] + " is not a number"};
    spec.knuckles = static_cast<int>(knuckles);
    Document& doc = needDocument(document, "hinge");
    const auto& generate = makingServices().generateHinge;
    if (!generate) failNotBuilt("hinge");
    clearMessages(doc);
    if (!generate(doc, spec, PrinterProfile::load(userDefaults()))) refuse(doc, "hinge: ", "it could not be made");
    const double volume = doc.shape() ? MKKernel::volumeOf(doc.shape()) : 0;
    return cformat("hinge %.0f × %.0f · %d knuckles · %d bodies · %.1f mm³", spec.length, 2 * spec.leaf, spec.knuckles,
                   static_cast<int>(solidCount(doc)), volume);
}

MakingAnswer pocket(Document* document, const Words& words) {
    constexpr const char* kUsage = "pocket: nut M2…M10, or magnet DxT, then a face or a point";
    if (words.size() < 3) throw Message{kUsage};
    const auto kind = parsePocketKind(words[0], words[1]);
    if (!kind) throw Message{kUsage};
    Document& doc = needDocument(document, "pocket");
    if (!doc.shape()) throw Message{"pocket: no solid"};
    std::string face = words[2];
    if (words.size() >= 5) {
        const Words pointWords(words.begin() + 2, words.end());
        const auto point = numbers(pointWords, 3, "pocket");
        for (std::size_t i = 0; i < 3; ++i) {
            if (!std::isfinite(point[i])) throw Message{"pocket: " + pointWords[i] + " is not a number"};
        }
        const MKShape& shape = *doc.shape();
        const auto names = shape.faceNamesById();
        std::optional<double> nearest;
        for (std::size_t i = 0; i < names.size(); ++i) {
            double c[3];
            if (names[i].empty() || !shape.centerOfFaceId(static_cast<std::int64_t>(i + 1), &c[0], &c[1], &c[2]))
                continue;
            const double d = (c[0] - point[0]) * (c[0] - point[0]) + (c[1] - point[1]) * (c[1] - point[1]) +
                             (c[2] - point[2]) * (c[2] - point[2]);
            if (!nearest || d < *nearest) {
                nearest = d;
                face = names[i];
            }
        }
    }
    const auto& add = makingServices().addCaptivePocket;
    if (!add) failNotBuilt("pocket");
    const PrinterProfile profile = PrinterProfile::load(userDefaults());
    clearMessages(doc);
    const auto id = add(doc, *kind, face, profile);
    if (!id) refuse(doc, "pocket: ", "it could not be made");
    std::string answer = pocketKindText(*kind) + " pocket F" + std::to_string(*id) + " on " + face;
    for (const auto& placed : doc.layerChangeHeights(profile.layerHeight)) {
        if (placed.change.featureId == *id) {
            answer += cformat(" · pause at %.2f mm", placed.z);
            break;
        }
    }
    return answer;
}

MakingAnswer colourchange(Document* document, const Words& words) {
    if (!words.empty() && words[0] == "clear") {
        Document& doc = needDocument(document, "colourchange");
        std::vector<int> ids;
        for (const LayerChange& change : doc.layerChanges.get()) {
            if (change.kind == LayerChange::Kind::colour) ids.push_back(change.id);
        }
        for (int id : ids) doc.removeLayerChange(id);
        return "no filament changes";
    }
    const double height = finite(requiredNumber(words, 0, "colourchange needs a height"), words, 0);
    const auto colour = words.size() >= 2 ? colourHex(words[1]) : std::nullopt;
    if (!colour) throw Message{"colourchange: name a colour — red, blue… or #rrggbb"};
    Document& doc = needDocument(document, "colourchange");
    doc.messages.errorMessage.set(std::nullopt);
    const auto id = doc.addColourChange(*colour, height);
    if (!id) refuse(doc, "colourchange: ", "it could not be added");
    double placedHeight = 0;
    for (const auto& placed : doc.layerChangeHeights(PrinterProfile::load(userDefaults()).layerHeight)) {
        if (placed.change.id == *id) {
            placedHeight = placed.z;
            break;
        }
    }
    return cformat("change to %s before the layer at %.2f mm", colour->c_str(), placedHeight);
}

MakingAnswer pauses(Document* document, const Words& words) {
    const double layer =
        usableLayer(finiteOptional(words, 0, PrinterProfile::load(userDefaults()).layerHeight), "pauses");
    Document& doc = needDocument(document, "pauses");
    std::vector<std::string> lines;
    for (const auto& placed : doc.layerChangeHeights(layer)) {
        const char* what = placed.change.kind == LayerChange::Kind::pause ? "pause" : "change filament";
        lines.push_back(cformat("%s at %.2f mm — ", what, placed.z) + placed.change.note);
    }
    if (lines.empty()) return "no stops";
    return joinedLines(lines);
}

MakingAnswer thread(Document* document, const Words& words) {
    Document& doc = needDocument(document, "thread");
    if (!doc.shape()) throw Message{"thread: no solid"};
    const MKShape& shape = *doc.shape();
    double radius = 0, length = 0;
    bool inside = false;
    std::string face;
    if (words.size() >= 3) {
        face = words[2];
    } else {
        for (const std::string& name : shape.faceNamesById()) {
            if (!name.empty() && shape.cylinderOfFaceNamed(name, &radius, &length, &inside)) {
                face = name;
                break;
            }
        }
        if (face.empty()) throw Message{"thread: there is no round face to thread"};
    }
    if (!shape.cylinderOfFaceNamed(face, &radius, &length, &inside)) throw Message{"thread: " + face + " is not round"};
    double pitch = finiteOptional(words, 0, 0);
    if (pitch == 0) pitch = defaultThreadPitch(inside, radius);
    const double clearance = finiteOptional(words, 1, 0);
    doc.messages.errorMessage.set(std::nullopt);
    if (!doc.addThread(face, pitch, clearance)) refuse(doc, "thread: ", "failed");
    if (const auto& error = doc.messages.errorMessage.get()) throw Message{"thread: " + *error};
    const auto& features = doc.part().features.get();
    return (features.empty() ? std::string("thread") : features.back().displayName()) + " on " + face;
}

MakingAnswer snapfit(Document* document, const Words& words) {
    SnapFitSpec spec;
    spec.thickness = finiteOptional(words, 0, 2);
    spec.undercut = finiteOptional(words, 1, 1);
    spec.width = finiteOptional(words, 2, 8);
    if (words.size() >= 4) spec.materialId = words[3];
    Document& doc = needDocument(document, "snapfit");
    const auto& services = makingServices();
    if (!services.generateSnapFit) failNotBuilt("snapfit");
    clearMessages(doc);
    if (!services.generateSnapFit(doc, spec)) refuse(doc, "snapfit: ", "failed");
    const auto strain = services.allowedStrain ? services.allowedStrain(spec.materialId) : std::nullopt;
    double arm = 0, bend = 0;
    if (strain && spec.margin * *strain > 0) {
        arm = std::sqrt(1.5 * spec.undercut * spec.thickness / (spec.margin * *strain));
        bend = 1.5 * spec.undercut * spec.thickness / (arm * arm) * 100;
    }
    return cformat("snap-fit · arm %.2f long · strain %.2f%% of %.1f%%", arm, bend, strain ? *strain * 100 : 0.0);
}

MakingAnswer fitcoupon(Document* document, const Words& words) {
    const double peg = finiteOptional(words, 0, 10);
    Document& doc = needDocument(document, "fitcoupon");
    const auto& generate = makingServices().generateFitCoupon;
    if (!generate) failNotBuilt("fitcoupon");
    clearMessages(doc);
    if (!generate(doc, peg)) refuse(doc, "fitcoupon: ", "failed");
    return cformat("fit coupon for ⌀%.3g · %d bodies", peg, static_cast<int>(solidCount(doc)));
}

MakingAnswer slicer(Document* document, const Words& words) {
    const auto& services = makingServices();
    if (!services.installedSlicers || !services.exportForSlicer) failNotBuilt("slicer");
    std::vector<std::string> lines;
    for (const InstalledSlicer& found : services.installedSlicers())
        lines.push_back(found.name + " → " + (found.application ? found.application->string() : std::string("?")));
    if (lines.empty()) lines.push_back("no slicer found");
    if (!words.empty() && words[0] == "write") {
        auto [message, file] = services.exportForSlicer(needDocument(document, "slicer"));
        if (!file) throw Message{"slicer: " + message};
        lines.push_back(message + " · " + file->string());
    }
    return joinedLines(lines);
}

MakingAnswer mouseears(Document* document, const Words& words) {
    const double diameter = finiteOptional(words, 0, 10);
    std::optional<double> thickness;
    if (words.size() >= 2) thickness = finiteOptional(words, 1, 0.4);
    const double angle = finiteOptional(words, 2, 100);
    Document& doc = needDocument(document, "mouseears");
    const auto& add = doc.services().printing.addMouseEars;
    if (!add) failNotBuilt("mouseears");
    clearMessages(doc);
    const int ears = add(doc, thickness, diameter, angle);
    if (ears == 0) refuse(doc, "mouseears: ", "none added", true);
    return std::to_string(ears) + " ears · " +
           (doc.shape() ? cformat("%.3f mm³", MKKernel::volumeOf(doc.shape())) : std::string());
}

MakingAnswer bridge(Document* document, const Words& words) {
    Document& doc = needDocument(document, "bridge");
    const auto hole = lastHole(doc);
    if (!hole) throw Message{"bridge: there is no hole"};
    if (hole->holeStyle != HoleStyle::counterbore) throw Message{"bridge: the last hole is not counterbored"};
    // The first word is the switch, whatever it says.
    const bool on = words.empty() || words[0] != "off";
    const Words rest(words.begin() + (words.empty() ? 0 : 1), words.end());
    double layer = finiteOptional(rest, 0, PrinterProfile::load(userDefaults()).layerHeight);
    if (on) layer = usableLayer(layer, "bridge");
    doc.messages.errorMessage.set(std::nullopt);
    doc.setHoleBridgeLayer(hole->id, on, layer);
    if (const auto& error = doc.messages.errorMessage.get()) throw Message{"bridge: " + *error};
    return on ? cformat("bridged on %.2f layers", layer) : std::string("not bridged");
}

MakingAnswer teardrop(Document* document, const Words& words) {
    Document& doc = needDocument(document, "teardrop");
    const auto hole = lastHole(doc);
    if (!hole) throw Message{"teardrop: there is no hole"};
    const bool on = words.empty() || words[0] != "off";
    const std::string label = hole->displayName();
    clearMessages(doc);
    doc.setHoleTeardrop(hole->id, on);
    if (const auto& error = doc.messages.errorMessage.get()) throw Message{"teardrop: " + *error};
    std::string answer = (on ? "teardrop: " : "round: ") + label;
    if (const auto& note = doc.messages.noteMessage.get()) answer += " · " + *note;
    return answer;
}

MakingAnswer orient(Document* document, const Words& words) {
    Document& doc = needDocument(document, "orient");
    if (!doc.shape()) throw Message{"orient: no solid"};
    const auto& services = makingServices();
    if (!services.rankedOrientations || !services.standBestWayUp) failNotBuilt("orient");
    const PrinterProfile profile = PrinterProfile::load(userDefaults());
    const auto ranked =
        services.rankedOrientations(doc.shape(), std::max(profile.layerHeight, 0.4), profile.overhangAngle);
    if (ranked.empty()) throw Message{"orient: no way up would slice"};
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        const OrientationChoice& choice = ranked[i];
        lines.push_back((i == 0 ? "→ " : "  ") + choice.name +
                        cformat(" · %.0f mm² over air · %.0f mm² on the bed · %.1f tall", choice.overhang,
                                choice.bedContact, choice.height));
    }
    if (!words.empty() && words[0] == "apply") {
        clearMessages(doc);
        if (services.standBestWayUp(doc, ranked.front()))
            lines.push_back("laid " + ranked.front().name);
        else if (const auto& note = doc.messages.noteMessage.get())
            lines.push_back(*note);
        else if (const auto& error = doc.messages.errorMessage.get())
            lines.push_back(*error);
        else
            lines.push_back("left as it stands");
    }
    return joinedLines(lines);
}

MakingAnswer bedchamfer(Document* document, const Words& words) {
    const double size = finiteOptional(words, 0, 0.4);
    Document& doc = needDocument(document, "bedchamfer");
    const auto& add = makingServices().addBedChamfer;
    if (!add) failNotBuilt("bedchamfer");
    doc.messages.errorMessage.set(std::nullopt);
    const int edges = add(doc, size);
    if (edges == 0) refuse(doc, "bedchamfer: ", "nothing to chamfer");
    return "bed edge chamfered: " + std::to_string(edges) + " edges";
}

MakingAnswer printsim(Document* document, const Words& words) {
    Words numbersOnly;
    bool perLayer = false;
    for (const std::string& word : words) {
        if (word == "layers")
            perLayer = true;
        else
            numbersOnly.push_back(word);
    }
    PrintSimulation::Settings settings;  // the fixed script settings, not the printer's
    settings.layerHeight = finiteOptional(numbersOnly, 0, 0.2);
    settings.infill = optionalNumber(numbersOnly, 1, 0.15);
    settings.overhangAngle = finiteOptional(numbersOnly, 2, 45);
    if (!(settings.infill >= 0 && settings.infill <= 1)) throw Message{"printsim: infill is a fraction, 0 to 1"};
    Document& doc = needDocument(document, "printsim");
    doc.messages.errorMessage.set(std::nullopt);
    const auto simulation = doc.runPrintCheck(settings);
    if (!simulation) {
        if (const auto& error = doc.messages.errorMessage.get()) throw Message{*error};
        throw Message{"printsim: nothing to slice"};
    }
    std::vector<std::string> lines{simulation->summary()};
    for (const auto& warning : simulation->warnings(1, 100))
        lines.push_back("  ⚠ " + warning.title + ": " + warning.detail);
    if (perLayer) {
        for (const auto& layer : simulation->layers) {
            if (!(layer.unsupported > 0.000001 || layer.thin > 0.000001)) continue;
            lines.push_back(cformat("  z %.2f · area %.2f · over %.3f · thin %.3f at %.2f, %.2f", layer.z, layer.area,
                                    layer.unsupported, layer.thin, layer.thinX, layer.thinY));
        }
    }
    return joinedLines(lines);
}

}  // namespace making
}  // namespace morvo::ScriptRunner
