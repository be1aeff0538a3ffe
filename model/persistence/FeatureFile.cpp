#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "model/part/FeatureFields.h"
#include "model/persistence/DocumentFile.h"
#include "model/persistence/RecordFields.h"

namespace morvo {

using FeatureFile = DocumentFile::FeatureFile;

// Every key but `symmetric`, which is written apart and never read.
template <class Self, class V>
static void visitFields(Self& f, V& v) {
    v("id", f.id);
    v("kind", f.kind);
    v("sketchId", f.sketchId);
    v("secondSketchId", f.secondSketchId);
    v("loftSectionIds", f.loftSectionIds);
    v("loftIsRuled", f.loftIsRuled);
    v("value", f.value);
    v("op", f.op);
    v("endCondition", f.endCondition);
    v("axisIsVertical", f.axisIsVertical);
    v("followsDragDirection", f.followsDragDirection);
    v("edgeNames", f.edgeNames);
    v("faceNames", f.faceNames);
    v("suppressed", f.suppressed);
    v("holeSize", f.holeSize);
    v("holeStyle", f.holeStyle);
    v("patternSource", f.patternSource);
    v("patternKind", f.patternKind);
    v("patternCount", f.patternCount);
    v("patternDX", f.patternDX);
    v("patternDY", f.patternDY);
    v("patternCX", f.patternCX);
    v("patternCY", f.patternCY);
    v("patternAngle", f.patternAngle);
    v("moveX", f.moveX);
    v("moveY", f.moveY);
    v("moveZ", f.moveZ);
    v("moveAxis", f.moveAxis);
    v("moveAngle", f.moveAngle);
    v("textString", f.textString);
    v("textHeight", f.textHeight);
    v("textX", f.textX);
    v("textY", f.textY);
    v("textAngle", f.textAngle);
    v("textFont", f.textFont);
    v("artworkName", f.artworkName);
    v("valueExpression", f.valueExpression);
    v("name", f.name);
    v("brep", f.brep);
    v("brepRef", f.brepRef);
    v("regionSeeds", f.regionSeeds);
    v("thinThickness", f.thinThickness);
    v("draftNeutralZ", f.draftNeutralZ);
    v("latticeDiameter", f.latticeDiameter);
    v("domeRadius", f.domeRadius);
    v("channelProfile", f.channelProfile);
    v("channelCable", f.channelCable);
    v("channelGrip", f.channelGrip);
    v("channelBendRadius", f.channelBendRadius);
    v("holeTeardrop", f.holeTeardrop);
    v("textInlayColour", f.textInlayColour);
    v("holeBridgeLayer", f.holeBridgeLayer);
    v("threadClearance", f.threadClearance);
    v("threadInside", f.threadInside);
    v("threadNominal", f.threadNominal);
    v("latticeStyle", f.latticeStyle);
    v("latticeMargin", f.latticeMargin);
    v("latticeDepth", f.latticeDepth);
    v("splitKeep", f.splitKeep);
    v("ribFlip", f.ribFlip);
    v("channelWidth", f.channelWidth);
    v("channelCavityWidth", f.channelCavityWidth);
    v("channelLip", f.channelLip);
    v("gearModule", f.gearModule);
    v("gearTeeth", f.gearTeeth);
    v("gearPressureAngle", f.gearPressureAngle);
    v("gearBore", f.gearBore);
    v("radiusEnd", f.radiusEnd);
    v("endOffset", f.endOffset);
    v("startOffset", f.startOffset);
    v("startFaceName", f.startFaceName);
    v("directionEdgeName", f.directionEdgeName);
    v("secondDepth", f.secondDepth);
    v("secondThroughAll", f.secondThroughAll);
    v("draftAngle", f.draftAngle);
    v("cam", f.cam);
    v("generatedBy", f.generatedBy);
}

namespace {

bool isSymmetricName(const std::optional<std::string>& endCondition) {
    return endCondition == "symmetric" || endCondition == "throughAllBoth";
}

template <class Enum>
std::optional<std::string> nameOf(const std::optional<Enum>& value) {
    if (!value) return std::nullopt;
    return std::string(storedName(*value));
}

std::optional<Feature::Kind> enumNamed(std::string_view name, Feature::Kind*) { return featureKindNamed(name); }
std::optional<Feature::EndCondition> enumNamed(std::string_view name, Feature::EndCondition*) {
    return endConditionNamed(name);
}
std::optional<Feature::PatternKind> enumNamed(std::string_view name, Feature::PatternKind*) {
    return patternKindNamed(name);
}
std::optional<LatticeStyle> enumNamed(std::string_view name, LatticeStyle*) { return latticeStyleNamed(name); }
std::optional<ChannelProfile> enumNamed(std::string_view name, ChannelProfile*) { return channelProfileNamed(name); }
std::optional<HoleStyle> enumNamed(std::string_view name, HoleStyle*) { return holeStyleNamed(name); }

template <class Enum>
std::optional<Enum> named(const std::optional<std::string>& name) {
    if (!name) return std::nullopt;
    return enumNamed(*name, static_cast<Enum*>(nullptr));
}

template <class T>
constexpr bool isOptionalEnum = false;
template <class E>
constexpr bool isOptionalEnum<std::optional<E>> = std::is_enum_v<E>;

// Fields whose stored form is not read off their type: the kind and the
// boolean are stored by name and number, the end condition and the faces are
// always written, seeds are pairs, text placement goes with a text and the
// pressure angle with a gear.
constexpr std::array<std::string_view, 11> storedApart = {
    "kind",  "op",    "endCondition", "faceNames", "regionSeeds",      "textHeight",
    "textX", "textY", "textAngle",    "textFont",  "gearPressureAngle"};

bool isStoredApart(std::string_view key) {
    return std::find(storedApart.begin(), storedApart.end(), key) != storedApart.end();
}

// Every other field by its type: the same type is copied; a plain value
// stored as an optional one is written only when it is not the default and
// read back as the default when absent; an enumeration is stored by name.
template <class Slot, class Value>
void store(Slot& slot, const Value& value, const Value& fallback) {
    if constexpr (std::is_same_v<Slot, Value>) {
        slot = value;
    } else if constexpr (std::is_same_v<Slot, std::optional<Value>>) {
        if (!(value == fallback)) slot = value;
    } else if constexpr (isOptionalEnum<Value> && std::is_same_v<Slot, std::optional<std::string>>) {
        slot = nameOf(value);
    }
}

template <class Slot, class Value>
void load(const Slot& slot, Value& value, const Value& fallback) {
    if constexpr (std::is_same_v<Slot, Value>) {
        value = slot;
    } else if constexpr (std::is_same_v<Slot, std::optional<Value>>) {
        value = slot.value_or(fallback);
    } else if constexpr (isOptionalEnum<Value> && std::is_same_v<Slot, std::optional<std::string>>) {
        value = named<typename Value::value_type>(slot);
    }
}

// Calls act(slot, value, fallback) for every field not stored apart, with the
// record's member of the same key.
template <class Record, class FeatureRef, class Act>
void pairFields(Record& record, FeatureRef& feature, Act act) {
    static const Feature defaults;
    visitFeatureFields([&](const char* key, auto member, CacheKeyed) {
        if (isStoredApart(key)) return;
        auto match = [&](const char* fileKey, auto& slot) {
            if (std::string_view(fileKey) == key) act(slot, feature.*member, defaults.*member);
        };
        visitFields(record, match);
    });
}

}  // namespace

Json FeatureFile::toJson() const {
    Json out = records::encodeRecord(*this);
    out["symmetric"] = symmetric;
    return out;
}

FeatureFile FeatureFile::fromJson(const Json& json, const std::string& path) {
    auto record = records::decodeRecord<FeatureFile>(json, path);
    record.symmetric = isSymmetricName(record.endCondition);
    return record;
}

FeatureFile FeatureFile::fromFeature(const Feature& f) {
    FeatureFile r;
    pairFields(r, f, [](auto& slot, const auto& value, const auto& fallback) { store(slot, value, fallback); });
    r.kind = std::string(storedName(f.kind));
    r.op = static_cast<int>(f.op);
    r.endCondition = std::string(storedName(f.endCondition));
    r.symmetric = isSymmetricName(r.endCondition);
    r.faceNames = f.faceNames;
    if (f.textString) {
        r.textHeight = f.textHeight;
        r.textX = f.textX;
        r.textY = f.textY;
        if (f.textAngle != 0) r.textAngle = f.textAngle;
        r.textFont = f.textFont;
    }
    if (!f.regionSeeds.empty()) {
        std::vector<std::vector<double>> seeds;
        for (const auto& [x, y] : f.regionSeeds) seeds.push_back({x, y});
        r.regionSeeds = std::move(seeds);
    }
    if (f.gearModule != 0) r.gearPressureAngle = f.gearPressureAngle;
    return r;
}

std::optional<Feature> FeatureFile::makeFeature() const {
    auto featureKind = featureKindNamed(kind);
    if (!featureKind) return std::nullopt;
    Feature f;
    pairFields(*this, f, [](const auto& slot, auto& value, const auto& fallback) { load(slot, value, fallback); });
    f.kind = *featureKind;
    // Modes outside none, join and cut are refused by the unknown-parts
    // check before a file gets here.
    f.op = static_cast<MKBooleanOp>(op);
    f.endCondition = named<Feature::EndCondition>(endCondition).value_or(Feature::EndCondition::blind);
    f.faceNames = faceNames.value_or(std::vector<std::string>{});
    f.textHeight = textHeight.value_or(8);
    f.textX = textX.value_or(0);
    f.textY = textY.value_or(0);
    f.textAngle = textAngle.value_or(0);
    f.textFont = textFont;
    if (regionSeeds)
        for (const auto& seed : *regionSeeds)
            if (seed.size() == 2) f.regionSeeds.emplace_back(seed[0], seed[1]);
    f.gearPressureAngle = gearPressureAngle.value_or(20);
    return f;
}

}  // namespace morvo
