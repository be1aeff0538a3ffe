// The rows that edit the part's solid and the rows that read the part back
// as text, so that a script can check what a modelling step produced.
#include "model/script/ScriptSolidCommands.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <map>

#include "kernel/MKKernel.h"
#include "kernel/MKShape.h"
#include "kernel/views/MKProjection.h"
#include "model/document/Document.h"
#include "model/mass/MassProperties.h"
#include "model/part/FilamentColours.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "sheets/projection/ViewPlanes.h"
#include "platform/text/NumberText.h"

namespace morvo::ScriptRunner {

std::optional<std::int64_t> wholeNumber(std::string_view word) {
    std::string_view digits = word;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return negative ? -value : value;
}

namespace {

using Answer = SolidAnswer;

ViewPlaneOf& installedViewPlaneOf() {
    static ViewPlaneOf planeOf = namedViewPlane;
    return planeOf;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string lowered(std::string_view word) {
    std::string text(word);
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string plural(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

double volumeOf(const Document& document) { return document.shape() ? MKKernel::volumeOf(document.shape()) : 0; }

std::int64_t faceCount(const Document& document) { return document.shape() ? document.shape()->faceCount() : 0; }

// The label of the part's last feature, or `fallback` for an empty history.
std::string lastFeatureLabel(Document& document, std::string_view fallback) {
    const auto& features = document.part().features.get();
    return features.empty() ? std::string(fallback) : features.back().displayName();
}

void failOnError(const Document& document, std::string_view prefix) {
    if (const auto& error = document.messages.errorMessage.get()) throw Message{std::string(prefix) + *error};
}

// The sentence the document gives for a fillet it could not fully make.
std::optional<std::string> rejectedFilletNote(Document& document) { return document.rejectedFilletMessage(); }

// Whether the document's rejected fillet concerns this selection: for every
// edge, a rejection naming none; else one sharing an edge with it.
bool rejectionConcerns(const Document& document, const std::vector<std::string>& selection) {
    const auto& rejected = document.messages.rejectedFillet.get();
    if (!rejected) return false;
    if (selection.empty()) return rejected->requested.empty();
    for (const auto& name : rejected->requested) {
        if (std::find(selection.begin(), selection.end(), name) != selection.end()) return true;
    }
    return false;
}

// Edges chosen by fillet and chamfer words: groups when every word is one,
// else names.
std::vector<std::string> selectedEdges(const Words& words, const Document& document, std::string_view command) {
    return isEdgeGroupList(words) ? edgesInGroups(words, document, command) : edgesFromWords(words, document, command);
}

std::size_t namedEdgeCount(const Document& document) {
    if (!document.shape()) return 0;
    const auto names = document.shape()->edgeNamesById();
    return static_cast<std::size_t>(
        std::count_if(names.begin(), names.end(), [](const auto& n) { return !n.empty(); }));
}

Words tail(const Words& words, std::size_t from) {
    return from < words.size() ? Words(words.begin() + static_cast<std::ptrdiff_t>(from), words.end()) : Words{};
}

// A wall so thick it fills the whole solid hollows nothing: refused before
// anything is recorded. Closed all round, the hollow is gone once two walls
// span the solid's shortest side; with faces open, once a wall reaches across
// the whole solid.
void refuseFillingWall(const Document& document, double thickness, bool closed) {
    if (!document.shape()) return;
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
    if (!MKKernel::tightBoundingBoxOf(document.shape(), min, max)) return;
    const double x = max[0] - min[0], y = max[1] - min[1], z = max[2] - min[2];
    const double shortest = std::min({x, y, z});
    const double across = std::sqrt(x * x + y * y + z * z);
    if (closed ? 2 * thickness < shortest : thickness < across) return;
    const std::string advice = closed ? cformat("keep the wall under %.3g mm", shortest / 2) : "try a thinner wall";
    throw Message{cformat("shell: a %.3g mm wall fills this %.3g × %.3g × %.3g mm solid, leaving nothing hollow — %s",
                          thickness, x, y, z, advice.c_str())};
}

}  // namespace

void setViewPlaneOf(ViewPlaneOf planeOf) { installedViewPlaneOf() = std::move(planeOf); }

namespace solid {

// ---- feature editing

Answer shell(Document* document, const Words& words) {
    const double thickness = finite(requiredNumber(words, 0, "shell needs a thickness"), words, 0);
    if (!(thickness > 0)) throw Message{"shell needs a thickness above zero"};
    Document& doc = needDocument(document, "shell");
    const auto open = facesFromWords(tail(words, 1), doc, "shell");
    refuseFillingWall(doc, thickness, open.empty());
    doc.messages.errorMessage.set(std::nullopt);
    doc.addShell(open, thickness);
    failOnError(doc, "shell: ");
    if (!doc.shape()) throw Message{"shell built nothing"};
    const std::string openText = open.empty() ? "none" : plural(open.size(), "face");
    return cformat("shelled %.3g · %s open · volume %.1f mm³ · %lld faces", thickness, openText.c_str(), volumeOf(doc),
                   static_cast<long long>(faceCount(doc)));
}

Answer taper(Document* document, const Words& words) {
    const double angle = requiredNumber(words, 0, "taper needs an angle");
    if (std::isnan(angle) || angle == 0 || std::fabs(angle) >= 60)
        throw Message{"taper: an angle between 0 and 60 degrees"};
    Words faceWords = tail(words, 1);
    std::optional<double> pivot;
    if (auto at = std::find(faceWords.begin(), faceWords.end(), "at");
        at != faceWords.end() && at + 1 != faceWords.end()) {
        if (auto z = readNumber(*(at + 1))) {
            if (!std::isfinite(*z)) throw Message{*(at + 1) + " is not a number"};
            pivot = *z;
            faceWords.erase(at, at + 2);
        }
    }
    Document& doc = needDocument(document, "taper");
    const auto faces = facesFromWords(faceWords, doc, "taper");
    if (faces.empty()) throw Message{"taper: name the faces to draft"};
    if (!doc.shape()) throw Message{"taper: no solid"};
    if (!pivot) {
        double min[3] = {0, 0, 0};
        double max[3] = {0, 0, 0};
        pivot = MKKernel::tightBoundingBoxOf(doc.shape(), min, max) ? min[2] : 0.0;
    }
    doc.messages.errorMessage.set(std::nullopt);
    doc.addDraftFeature(faces, angle, *pivot);
    failOnError(doc, "taper: ");
    if (!doc.shape()) throw Message{"taper built nothing"};
    return cformat("tapered %zu face%s %.3g° · volume %.1f mm³", faces.size(), faces.size() == 1 ? "" : "s", angle,
                   volumeOf(doc));
}

Answer dome(Document* document, const Words& words) {
    const double height = finite(requiredNumber(words, 0, "dome needs a height — negative for a dish"), words, 0);
    if (height == 0) throw Message{"dome needs a height above or below zero"};
    Document& doc = needDocument(document, "dome");
    if (!doc.shape()) throw Message{"dome: no solid"};
    const MKShape& shape = *doc.shape();
    double radius = 0;
    std::optional<std::string> face;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (auto value = readNumber(words[i]))
            radius = finite(*value, words, i);
        else
            face = words[i];
    }
    if (!face) {
        const auto names = shape.faceNamesById();
        double bestArea = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i].empty()) continue;
            const auto id = static_cast<std::int64_t>(i + 1);
            MKVec3 normal;
            if (!shape.normalOfFaceId(id, &normal.x, &normal.y, &normal.z) || !(normal.z > 0.99)) continue;
            const double area = shape.areaOfFaceId(id);
            if (!face || area > bestArea) {
                face = names[i];
                bestArea = area;
            }
        }
        if (!face) throw Message{"dome: no flat face pointing up — name one, `faces` lists them"};
    }
    if (shape.faceIdForName(*face) < 1) throw Message{"dome: no face is named " + *face + " — `faces` lists them"};
    const double before = volumeOf(doc);
    doc.messages.errorMessage.set(std::nullopt);
    doc.addDome({*face}, height, radius);
    failOnError(doc, "dome: ");
    if (!doc.shape()) throw Message{"dome built nothing"};
    return cformat("%s on %s · %+.3f mm³ · %lld faces", height < 0 ? "dished" : "domed", face->c_str(),
                   volumeOf(doc) - before, static_cast<long long>(faceCount(doc)));
}

Answer edges(Document* document, const Words& words) {
    Document& doc = needDocument(document, "edges");
    if (!doc.shape()) throw Message{"edges: no solid"};
    const MKShape& shape = *doc.shape();
    const std::int64_t count = shape.edgeCount();
    if (count < 1) return "no edges";
    const std::optional<std::string> match = words.empty() ? std::nullopt : std::optional(words[0]);
    const auto names = shape.edgeNamesById();
    std::vector<std::string> lines;
    for (std::int64_t id = 1; id <= count; ++id) {
        const std::string name = static_cast<std::size_t>(id) <= names.size() ? names[id - 1] : std::string();
        if (match && (name.empty() || name.find(*match) == std::string::npos)) continue;
        const char* kind = shape.edgeIsClosed(id)                                   ? "circle"
                           : shape.directionOfEdgeId(id, nullptr, nullptr, nullptr) ? "line"
                                                                                    : "arc";
        MKVec3 centre;
        shape.centerOfEdgeId(id, &centre.x, &centre.y, &centre.z);
        const std::string label = name.empty() ? "#" + std::to_string(id) : name;
        lines.push_back(cformat("%s · %s · length %.2f · centre %.2f %.2f %.2f", label.c_str(), kind,
                                shape.lengthOfEdgeId(id), centre.x, centre.y, centre.z));
    }
    if (lines.empty()) return "no edges match " + *match;
    return joinedLines(lines);
}

Answer fillet(Document* document, const Words& words) {
    const double radius = finite(requiredNumber(words, 0, "fillet needs a radius"), words, 0);
    if (!(radius > 0)) throw Message{"fillet needs a radius above zero"};
    Document& doc = needDocument(document, "fillet");
    const Words edgeWords = tail(words, 1);
    std::vector<std::string> selection;
    std::size_t seams = 0;
    if (!edgeWords.empty()) {
        selection = selectedEdges(edgeWords, doc, "fillet");
    } else {
        try {
            selection = edgesInGroups({"sharp"}, doc, "fillet");
        } catch (const Message&) {
            selection.clear();  // nothing sharp to pick: every edge then
        }
        const std::size_t named = namedEdgeCount(doc);
        if (selection.size() >= named)
            selection.clear();
        else
            seams = named - selection.size();
    }
    doc.messages.errorMessage.set(std::nullopt);
    const auto start = Clock::now();
    doc.addFillet(selection, radius);
    const double elapsed = millisecondsSince(start);
    failOnError(doc, "fillet: ");
    if (!doc.shape()) throw Message{"fillet built nothing"};
    std::string what = selection.empty() ? "all"
                       : seams > 0       ? "every sharp edge (" + std::to_string(selection.size()) + ")"
                                         : plural(selection.size(), "edge");
    std::string answer = cformat("filleted %s r%.3g · %lld faces · %.0f ms", what.c_str(), radius,
                                 static_cast<long long>(faceCount(doc)), elapsed);
    if (seams > 0) answer += " · " + plural(seams, "seam") + " between a curve's segments left as they are";
    if (rejectionConcerns(doc, selection)) {
        if (auto note = rejectedFilletNote(doc)) answer += " · " + *note;
    }
    return answer;
}

Answer chamfer(Document* document, const Words& words) {
    const double distance = finite(requiredNumber(words, 0, "chamfer needs a distance"), words, 0);
    if (!(distance > 0)) throw Message{"chamfer needs a distance above zero"};
    Document& doc = needDocument(document, "chamfer");
    const Words edgeWords = tail(words, 1);
    std::vector<std::string> selection;
    if (!edgeWords.empty()) {
        selection = selectedEdges(edgeWords, doc, "chamfer");
    } else if (doc.shape()) {
        for (auto& name : doc.shape()->edgeNamesById()) {
            if (!name.empty()) selection.push_back(std::move(name));
        }
    }
    if (selection.empty()) throw Message{"chamfer: the solid has no named edges"};
    doc.messages.errorMessage.set(std::nullopt);
    doc.addChamfer(selection, distance);
    failOnError(doc, "");
    if (!doc.shape()) throw Message{"chamfer built nothing"};
    return "chamfered: " + std::to_string(faceCount(doc)) + " faces";
}

Answer rib(Document* document, const Words& words) {
    std::optional<double> thickness = words.empty() ? std::nullopt : readNumber(words[0]);
    if (!thickness) throw Message{"rib needs a thickness"};
    finite(*thickness, words, 0);
    Document& doc = needDocument(document, "rib");
    const bool flip = std::find(words.begin(), words.end(), "flip") != words.end();
    doc.messages.errorMessage.set(std::nullopt);
    const auto start = Clock::now();
    doc.addRib(flip, *thickness);
    const double elapsed = millisecondsSince(start);
    failOnError(doc, "rib: ");
    return cformat("%s · build %.0f ms · volume %.1f mm³", lastFeatureLabel(doc, "rib").c_str(), elapsed,
                   volumeOf(doc));
}

namespace {

enum class BodyPlane { mirror, split };

Answer bodyPlaneFeature(Document* document, const Words& words, BodyPlane what) {
    const bool isMirror = what == BodyPlane::mirror;
    const std::string command = isMirror ? "mirror" : "split";
    const std::string needs = isMirror ? "mirror needs x, y or z" : "split needs x, y or z and an offset";
    const std::string axisWord = words.empty() ? std::string() : lowered(words[0]);
    const int axis = axisWord == "x" ? 0 : axisWord == "y" ? 1 : axisWord == "z" ? 2 : -1;
    if (axis < 0) throw Message{needs};
    double offset = 0;
    if (words.size() > 1) {
        if (auto value = readNumber(words[1]))
            offset = finite(*value, words, 1);
        else if (!isMirror)
            throw Message{needs};
    } else if (!isMirror) {
        throw Message{needs};
    }
    Document& doc = needDocument(document, command);
    doc.messages.errorMessage.set(std::nullopt);
    if (isMirror) {
        const bool copy = std::find(words.begin(), words.end(), "copy") != words.end();
        doc.addMirrorBody(axis, std::nullopt, !copy, offset);
    } else {
        const std::string keep = words.size() > 2 ? words[2] : std::string();
        doc.addSplitBody(axis, std::nullopt, keep == "+" ? 1 : keep == "-" ? -1 : 0, offset);
    }
    failOnError(doc, command + ": ");
    const long long lumps = doc.shape() ? static_cast<long long>(MKKernel::solidCountOf(doc.shape())) : 0;
    std::string answer = cformat("%s · %lld lump(s) · volume %.1f mm³",
                                 lastFeatureLabel(doc, isMirror ? "mirrored" : "split").c_str(), lumps, volumeOf(doc));
    if (!isMirror) {
        if (const auto& note = doc.messages.noteMessage.get()) answer += " · " + *note;
    }
    return answer;
}

}  // namespace

Answer mirror(Document* document, const Words& words) { return bodyPlaneFeature(document, words, BodyPlane::mirror); }
Answer split(Document* document, const Words& words) { return bodyPlaneFeature(document, words, BodyPlane::split); }

Answer channel(Document* document, const Words& words) {
    if (words.empty()) throw Message{"channel needs a width and a depth, or cradle/snap and a cable's diameter"};
    const std::string profile = words[0];
    Words rest = words;
    double bend = 0;
    if (auto found = std::find(rest.begin(), rest.end(), "bend"); found != rest.end()) {
        auto value = found + 1 != rest.end() ? readNumber(*(found + 1)) : std::nullopt;
        if (!value || !std::isfinite(*value)) throw Message{"channel: bend needs a radius"};
        bend = *value;
        rest.erase(found, found + 2);
    }
    ChannelProfile section = ChannelProfile::groove;
    double size = 0, depth = 0, grip = 0.1;
    if (profile == "snap") {
        section = ChannelProfile::keyhole;
        size = finite(requiredNumber(rest, 1, "channel snap needs the cable's diameter"), rest, 1);
        if (rest.size() > 2) grip = finite(optionalNumber(rest, 2, 0.1), rest, 2);
    } else if (profile == "cradle") {
        section = ChannelProfile::cradle;
        size = finite(requiredNumber(rest, 1, "channel cradle needs the cable's diameter"), rest, 1);
        if (rest.size() > 2) depth = finite(optionalNumber(rest, 2, 0), rest, 2);
    } else {
        const auto values = numbers(rest, 2, "channel");
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (!std::isfinite(values[i])) throw Message{"channel: " + rest[i] + " is not a number"};
        }
        size = values[0];
        depth = values[1];
    }
    Document& doc = needDocument(document, "channel");
    if (const auto& sketch = doc.controller().sketch.get()) sketch->solve();
    doc.messages.errorMessage.set(std::nullopt);
    const double before = volumeOf(doc);
    doc.addChannel(section, size, depth, grip, bend);
    failOnError(doc, "channel: ");
    if (!doc.shape()) throw Message{"channel built nothing"};
    std::string answer =
        cformat("channel · %.3f mm³ removed · %lld faces", before - volumeOf(doc), static_cast<long long>(faceCount(doc)));
    const auto& features = doc.part().features.get();
    if (!features.empty()) {
        const auto& warnings = doc.messages.featureWarnings.get();
        if (auto found = warnings.find(features.back().id); found != warnings.end()) answer += " · " + found->second;
    }
    return answer;
}

// ---- reading the part back

Answer measure(Document* document, const Words&) {
    Document& doc = needDocument(document, "measure");
    const auto shortfall = doc.rebuildShortfall();
    if (!doc.shape()) throw Message{"measure: no solid" + (shortfall ? " · " + *shortfall : std::string())};
    std::string answer = cformat("volume %.3f mm³", MKKernel::volumeOf(doc.shape()));
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
    if (MKKernel::tightBoundingBoxOf(doc.shape(), min, max))
        answer += cformat(" · %.3f × %.3f × %.3f mm", max[0] - min[0], max[1] - min[1], max[2] - min[2]);
    answer += " · " + std::to_string(doc.shape()->faceCount()) + " faces";

    std::vector<std::pair<int, double>> steps(doc.rebuildState.lastStepSeconds->begin(),
                                              doc.rebuildState.lastStepSeconds->end());
    std::stable_sort(steps.begin(), steps.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    if (steps.size() > 3) steps.resize(3);
    if (!steps.empty()) {
        const auto& features = doc.part().features.get();
        std::vector<std::string> entries;
        for (const auto& [id, seconds] : steps) {
            auto feature =
                std::find_if(features.begin(), features.end(), [id = id](const Feature& f) { return f.id == id; });
            const std::string label = feature != features.end() ? feature->displayName() : std::to_string(id);
            entries.push_back(cformat("%s %.0f ms", label.c_str(), seconds * 1000));
        }
        answer += " · slowest: ";
        for (std::size_t i = 0; i < entries.size(); ++i) answer += (i ? ", " : "") + entries[i];
    }
    if (shortfall) answer += " · " + *shortfall;
    return answer;
}

Answer faces(Document* document, const Words&) {
    Document& doc = needDocument(document, "faces");
    if (!doc.shape()) throw Message{"faces: no solid"};
    const MKShape& shape = *doc.shape();
    const auto names = shape.faceNamesById();
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto id = static_cast<std::int64_t>(i + 1);
        MKVec3 normal;
        if (!shape.normalOfFaceId(id, &normal.x, &normal.y, &normal.z)) continue;
        MKVec3 centre;
        shape.centerOfFaceId(id, &centre.x, &centre.y, &centre.z);
        const std::string label = names[i].empty() ? "#" + std::to_string(id) : names[i];
        std::string line = cformat("%s · area %.1f · normal %.2f %.2f %.2f · centre %.2f %.2f %.2f", label.c_str(),
                                   shape.areaOfFaceId(id), normal.x, normal.y, normal.z, centre.x, centre.y, centre.z);
        // With a setup, how much stock stands above each flat face.
        if (!names[i].empty()) {
            if (auto depth = doc.stockAboveFace(names[i])) line += cformat(" · through %.2f", *depth);
        }
        lines.push_back(std::move(line));
    }
    return joinedLines(lines);
}

Answer strength(Document* document, const Words& words) {
    // Held at the low end, loaded up or down, read as solid PLA.
    StrengthCheck::Load load;
    load.axis = 0;
    load.newtons = words.empty() ? 50 : finite(optionalNumber(words, 0, 50), words, 0);
    load.pull = StrengthCheck::Pull::acrossV;
    load.heldAtLowEnd = true;
    load.materialId = "pla";
    load.skin = 0;
    load.infill = 1;
    const auto& materials = PartMaterial::builtIn();
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& word = words[i];
        if (word == "x" || word == "y" || word == "z") {
            load.axis = word[0] - 'x';
            continue;
        }
        if (word == "up" || word == "side" || word == "end") {
            load.pull = word == "up"     ? StrengthCheck::Pull::acrossV
                        : word == "side" ? StrengthCheck::Pull::acrossU
                                         : StrengthCheck::Pull::along;
            continue;
        }
        if (word == "held-high") {
            load.heldAtLowEnd = false;
            continue;
        }
        if (word.starts_with("printed")) {
            std::string rest = word.substr(7);
            rest.erase(0, rest.find_first_not_of('='));
            load.skin = 0.84;
            load.infill = 0.15;
            if (!rest.empty()) {
                try {
                    // Words for infinity or not-a-number leave the default.
                    const double infill = optionalNumber(Words{rest}, 0, 0.15);
                    if (std::isfinite(infill)) load.infill = infill;
                } catch (const Message&) {
                }
            }
            continue;
        }
        const std::string key = lowered(word);
        auto material = std::find_if(materials.begin(), materials.end(), [&](const PartMaterial& m) {
            return lowered(m.id) == key || lowered(m.name) == key;
        });
        if (material != materials.end()) {
            load.materialId = material->id;
            continue;
        }
        std::string ids;
        for (std::size_t m = 0; m < materials.size(); ++m) ids += (m ? ", " : "") + materials[m].id;
        throw Message{"strength: " + word + " is not an axis (x y z), a direction (up side end) or a material (" + ids +
                      ")"};
    }
    Document& doc = needDocument(document, "strength");
    doc.messages.errorMessage.set(std::nullopt);
    const auto check = doc.strengthCheck(load, 100);
    if (!check) throw Message{doc.messages.errorMessage.get().value_or("strength: nothing to load")};
    const char* pull = load.pull == StrengthCheck::Pull::acrossU   ? "sideways"
                       : load.pull == StrengthCheck::Pull::acrossV ? "up or down"
                                                                   : "end on";
    // The number reader has already refused a load that is not finite.
    std::string answer = std::string("loaded ") + pull + " by " + cformat("%.0f", std::trunc(load.newtons)) +
                         " N · " + check->summary();
    for (const std::string& note : check->notes()) answer += "\n  · " + note;
    return answer;
}

std::size_t facesDrawn(Document& doc) {
    const auto& mesh = doc.renderer().mesh();
    return mesh ? mesh->faces.size() : 0;
}

// The body a word numbers from 1, among the rows `bodies` lists; none for
// anything else.
std::optional<int> bodyNumber(Document& doc, const Words& words) {
    if (words.empty()) return std::nullopt;
    const auto n = wholeNumber(words[0]);
    if (!n || *n < 1 || *n > static_cast<std::int64_t>(doc.bodyRows().size())) return std::nullopt;
    return static_cast<int>(*n);
}

Answer bodies(Document* document, const Words&) {
    Document& doc = needDocument(document, "bodies");
    const auto rows = doc.bodyRows();
    if (rows.empty()) return std::string("one body");
    std::string answer;
    for (const BodyRow& row : rows) {
        answer += cformat("%d %s · %.1f mm³ · %d faces%s\n", row.lump + 1, row.name.c_str(), row.volume,
                          static_cast<int>(row.faceIds.size()), row.hidden ? " · hidden" : "");
    }
    return answer + std::to_string(facesDrawn(doc)) + " faces drawn";
}

Answer hidebody(Document* document, const Words& words) {
    Document& doc = needDocument(document, "hidebody");
    const auto n = bodyNumber(doc, words);
    if (!n) throw Message{"hidebody: no body " + (words.empty() ? std::string() : words[0])};
    doc.setBodyHidden(*n - 1, true);
    return "body " + std::to_string(*n) + " hidden · " + std::to_string(facesDrawn(doc)) + " faces drawn";
}

Answer showbody(Document* document, const Words& words) {
    Document& doc = needDocument(document, "showbody");
    if (words.empty() || words[0] == "all") {
        if (!doc.part().hiddenBodies->empty()) {
            doc.pushUndoStep();
            doc.part().hiddenBodies.set({});
            doc.refreshBodyDisplay();
        }
    } else {
        const auto n = bodyNumber(doc, words);
        if (!n) throw Message{"showbody: no body " + words[0]};
        doc.setBodyHidden(*n - 1, false);
    }
    return std::to_string(facesDrawn(doc)) + " faces drawn";
}

Answer namebody(Document* document, const Words& words) {
    Document& doc = needDocument(document, "namebody");
    const auto n = bodyNumber(doc, words);
    if (!n || words.size() < 2) throw Message{"namebody: namebody n name"};
    std::string name;
    for (std::size_t i = 1; i < words.size(); ++i) name += (i > 1 ? " " : "") + words[i];
    doc.renameBody(*n - 1, name);
    const auto rows = doc.bodyRows();
    const std::string shown = static_cast<std::size_t>(*n) <= rows.size() ? rows[static_cast<std::size_t>(*n - 1)].name
                                                                           : name;
    return "body " + std::to_string(*n) + " is " + shown;
}

Answer colour(Document* document, const Words& words) {
    Document& doc = needDocument(document, "colour");
    if (!doc.shape()) throw Message{"colour: no solid"};
    if (words.empty()) throw Message{"colour: which colour?"};
    std::optional<std::string> hex;
    if (lowered(words[0]) != "none") {
        hex = colourHex(words[0]);
        if (!hex) throw Message{"colour: " + words[0] + " is not a colour"};
    }
    std::string face;
    if (words.size() >= 4) {
        const Words point(words.begin() + 1, words.begin() + 4);
        const auto at = numbers(point, 3, "colour");
        const auto names = doc.shape()->faceNamesById();
        double best = 0;
        for (std::size_t i = 0; i < names.size(); ++i) {
            double x = 0, y = 0, z = 0;
            if (names[i].empty() || !doc.shape()->centerOfFaceId(static_cast<std::int64_t>(i + 1), &x, &y, &z))
                continue;
            const double d = (x - at[0]) * (x - at[0]) + (y - at[1]) * (y - at[1]) + (z - at[2]) * (z - at[2]);
            if (face.empty() || d < best) {
                face = names[i];
                best = d;
            }
        }
    } else if (words.size() >= 2) {
        face = words[1];
    }
    if (face.empty()) throw Message{"colour: name a face, or a point near one"};
    doc.messages.errorMessage.set(std::nullopt);
    doc.colourBody(face, hex);
    if (const auto& refusal = doc.messages.errorMessage.get()) throw Message{"colour: " + *refusal};
    return face + "'s body " + hex.value_or("unpainted") + " · " + std::to_string(doc.part().bodyColours->size()) +
           " painted · " + std::to_string(doc.renderer().faceTints.size()) + " faces tinted";
}

Answer printcheck(Document* document, const Words& words) {
    Document& doc = needDocument(document, "printcheck");
    if (!doc.shape()) throw Message{"printcheck: no solid"};
    // A word that is not a finite number keeps the stored threshold.
    auto threshold = [&](std::size_t index) -> std::optional<double> {
        if (index >= words.size()) return std::nullopt;
        auto value = readNumber(words[index]);
        return value && std::isfinite(*value) ? value : std::nullopt;
    };
    if (auto angle = threshold(0)) doc.printing.printCheckOverhang.set(*angle);
    if (auto wall = threshold(1)) doc.printing.printCheckWall.set(*wall);
    doc.printing.showsPrintCheck.set(true);
    doc.refreshPrintCheck();
    const auto& check = doc.printing.printCheck.get();
    if (!check) throw Message{"printcheck: nothing to check"};
    std::vector<std::string> lines{check->summary()};
    for (const auto& finding : check->findings) {
        const std::string name = doc.shape()->nameForFaceId(finding.faceId).value_or("#" + std::to_string(finding.faceId));
        lines.push_back(finding.kind == PrintCheck::Finding::Kind::overhang
                            ? cformat("  %s overhangs %.0f\u00b0", name.c_str(), finding.measure)
                            : cformat("  %s wall %.2f", name.c_str(), finding.measure));
    }
    return joinedLines(lines);
}

Answer projectionEdges(Document* document, const Words& words) {
    return ScriptRunner::projectionEdges(document, words, installedViewPlaneOf());
}

Answer tree(Document* document, const Words&) {
    Document& doc = needDocument(document, "tree");
    // Each feature's problem from the last rebuild follows its line, as the
    // history shows it.
    std::map<int, std::string> problems;
    for (auto& [id, problem] : doc.featureIssues()) problems.emplace(id, std::move(problem));
    std::vector<std::string> lines;
    for (const Feature& feature : doc.part().features.get()) {
        auto problem = problems.find(feature.id);
        lines.push_back("  " + std::to_string(feature.id) + " " + feature.displayName() +
                        " sketch=" + (feature.sketchId ? std::to_string(*feature.sketchId) : "-") +
                        (feature.suppressed ? " suppressed" : "") +
                        (problem != problems.end() ? " · " + problem->second : std::string()));
    }
    for (const auto& sketch : doc.part().sketches.get()) {
        const auto& sketchLines = sketch->lines.get();
        const auto construction =
            std::count_if(sketchLines.begin(), sketchLines.end(), [](const auto& line) { return line.isConstruction; });
        lines.push_back(
            cformat("  sketch %lld: %zu lines · %zu arcs · %zu circles · %zu points · %zu construction · plane %s",
                    static_cast<long long>(sketch->id), sketchLines.size(), sketch->arcs->size(),
                    sketch->circles->size(), sketch->points->size(), static_cast<std::size_t>(construction),
                    sketch->plane->faceNormal ? "face" : "datum"));
    }
    return joinedLines(lines);
}

}  // namespace solid

// ---- the sheet's typed projection

std::string projectionEdgeLines(const MKTypedProjection& projection) {
    static constexpr std::array<const char*, 4> kinds{"line", "arc", "ellipse", "polyline"};
    static constexpr std::array<const char*, 4> classes{"sharp", "smooth", "outline", "iso"};
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    std::vector<std::string> lines;
    for (std::int64_t i = 0; i < projection.count(); ++i) {
        const MKProjectedEdge edge = projection.edgeAt(i);
        const bool curved = edge.kind == MKProjectedEdge::circle || edge.kind == MKProjectedEdge::ellipse;
        std::string line = edge.kind >= 0 && edge.kind < 4 ? kinds[edge.kind] : "?";
        line += ' ';
        line += edge.edgeClass >= 0 && edge.edgeClass < 4 ? classes[edge.edgeClass] : "?";
        line += edge.hidden ? " hidden" : " visible";
        if (edge.full) line += " full";
        line += ' ';
        if (curved) {
            const std::string minor = edge.kind == MKProjectedEdge::ellipse ? cformat("minor %.2f", edge.minor) : "";
            line += cformat("c(%.2f,%.2f) r%.2f %s %.0f°→%.0f°", edge.cx, edge.cy, edge.r, minor.c_str(),
                            edge.a0 * kDegrees, edge.a1 * kDegrees);
        } else {
            line += cformat("(%.2f,%.2f)→(%.2f,%.2f)", edge.x1, edge.y1, edge.x2, edge.y2);
        }
        line += ' ';
        if (edge.sourceEdgeId < 1) {
            line += "outline";
        } else {
            auto name = projection.edgeNames.find(edge.sourceEdgeId);
            line += name != projection.edgeNames.end() ? name->second : "?";
        }
        line += cformat(" facing %.2f", edge.facing);
        lines.push_back(std::move(line));
    }
    return joinedLines(lines);
}

Answer projectionEdges(Document* document, const Words& words, const ViewPlaneOf& planeOf) {
    Document& doc = needDocument(document, "edges");
    if (!doc.shape()) throw Message{"edges needs a solid"};
    static constexpr std::array<const char*, 6> named{"front", "back", "left", "right", "top", "bottom"};
    std::string direction = "isometric";
    if (!words.empty()) {
        for (const char* word : named) {
            if (words[0] == word) direction = word;
        }
    }
    if (!planeOf) failNotBuilt("edges");
    const auto plane = planeOf(direction);
    if (!plane) failNotBuilt("edges");
    const auto projection = MKKernel::typedProjectionOf(doc.shape(), *plane, 0.05);
    if (!projection) throw Message{"no projection"};
    return projectionEdgeLines(*projection);
}

}  // namespace morvo::ScriptRunner
