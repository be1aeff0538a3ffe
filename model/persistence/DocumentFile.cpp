#include "model/persistence/DocumentFile.h"

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <set>

#include "kernel/solver/MKSolveRecords.h"
#include "model/persistence/RecordFields.h"
#include "platform/digest/Digest.h"

namespace morvo {

using DF = DocumentFile;

template <class V>
static void visitFields(records::Either<DF::VariableFile> auto& r, V& v) {
    v("name", r.name);
    v("value", r.value);
}

template <class V>
static void visitFields(records::Either<DF::CameraBookmarkFile> auto& r, V& v) {
    v("slot", r.slot);
    v("targetX", r.targetX);
    v("targetY", r.targetY);
    v("targetZ", r.targetZ);
    v("distance", r.distance);
    v("azimuth", r.azimuth);
    v("elevation", r.elevation);
}

template <class V>
static void visitFields(records::Either<DF> auto& r, V& v) {
    v("version", r.version);
    v("namingVersion", r.namingVersion);
    v("occtVersion", r.occtVersion);
    v("sketches", r.sketches);
    v("features", r.features);
    v("nextSketchId", r.nextSketchId);
    v("nextFeatureId", r.nextFeatureId);
    v("rollbackIndex", r.rollbackIndex);
    v("partMaterial", r.partMaterial);
    v("lengthUnit", r.lengthUnit);
    v("drawing", r.drawing);
    v("extraSheets", r.extraSheets);
    v("activeSheet", r.activeSheet);
    v("cameraBookmarks", r.cameraBookmarks);
    v("variables", r.variables);
    v("plan", r.plan);
    v("board", r.board);
    v("customFastenerSizes", r.customFastenerSizes);
    v("sheetSet", r.sheetSet);
    v("enclosure", r.enclosure);
    v("bodyColours", r.bodyColours);
    v("layerChanges", r.layerChanges);
    v("bodyNames", r.bodyNames);
    v("hiddenBodies", r.hiddenBodies);
    v("assembly", r.assembly);
}

Json DF::VariableFile::toJson() const { return records::encodeRecord(*this); }
DF::VariableFile DF::VariableFile::fromJson(const Json& json, const std::string& path) {
    return records::decodeRecord<VariableFile>(json, path);
}

Json DF::CameraBookmarkFile::toJson() const { return records::encodeRecord(*this); }
DF::CameraBookmarkFile DF::CameraBookmarkFile::fromJson(const Json& json, const std::string& path) {
    return records::decodeRecord<CameraBookmarkFile>(json, path);
}

namespace {

// A counter that would hand out an id already in use would let two things
// share it, so a damaged file's counter is raised past its largest id.
int counterAbove(int counter, int largestId, const char* place) {
    if (largestId < counter) return counter;
    if (largestId == std::numeric_limits<int>::max())
        throw JsonError(std::string("The ids at ") + place + " leave no room for a new one.");
    return largestId + 1;
}

}  // namespace

Json DF::toJson() const {
    Json out = records::encodeRecord(*this);
    if (hiddenBodies) {
        auto sorted = *hiddenBodies;
        std::sort(sorted.begin(), sorted.end());
        out["hiddenBodies"] = sorted;
    }
    return out;
}

DF DF::fromJson(const Json& json) {
    auto file = records::decodeRecord<DocumentFile>(json, "");
    int largestSketch = 0;
    for (const auto& sketch : file.sketches) largestSketch = std::max(largestSketch, sketch.id);
    int largestFeature = 0;
    for (const auto& feature : file.features) largestFeature = std::max(largestFeature, feature.id);
    file.nextSketchId = counterAbove(file.nextSketchId, largestSketch, "/sketches");
    file.nextFeatureId = counterAbove(file.nextFeatureId, largestFeature, "/features");
    return file;
}

std::string DF::encoded() const { return writeJson(toJson()); }

DF DF::decode(const std::string& text) { return fromJson(readJson(text)); }

std::int64_t DF::minimumVersion(bool flatFile) const {
    if (assembly) return 5;
    if (board || enclosure) return 4;
    return flatFile ? 2 : 3;
}

std::vector<std::string> DF::unknownParts() const {
    constexpr int lastKnownConstraint = static_cast<int>(MKConstraintKind::sharedMidpoint);
    std::set<std::string> found;
    for (const auto& feature : features) {
        if (!featureKindNamed(feature.kind)) found.insert("a “" + feature.kind + "” feature");
        if (feature.op < 0 || feature.op > 2) found.insert("a combine mode it doesn't know");
        if (feature.endCondition && !endConditionNamed(*feature.endCondition))
            found.insert("a “" + *feature.endCondition + "” extent");
    }
    for (const auto& sketch : sketches)
        for (const auto& constraint : sketch.constraints)
            if (constraint.kind < 0 || constraint.kind > lastKnownConstraint)
                found.insert("a sketch constraint it doesn't know");
    return {found.begin(), found.end()};
}

std::optional<std::string> DF::openRefusal(const std::string& fileName) const {
    if (version > newestVersion) return "That file was written by a newer version of Morvo";
    auto unknown = unknownParts();
    if (unknown.empty()) return std::nullopt;
    std::string sentence = fileName + " was made by a newer version of Morvo — it has ";
    for (size_t i = 0; i < unknown.size(); ++i) sentence += (i ? ", " : "") + unknown[i];
    return sentence + ". Update Morvo to open it; opening it here would lose them";
}

std::string DF::digest() const {
    try {
        return sha256Hex(writeCompactJson(toJson()));
    } catch (const JsonError&) {
        return "";
    }
}

std::string newUuidText() {
    std::random_device entropy;
    std::array<unsigned char, 16> bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        unsigned int word = entropy();
        for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<unsigned char>(word >> (8 * k));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace morvo
