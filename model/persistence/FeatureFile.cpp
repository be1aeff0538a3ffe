#include <cmath>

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

// Zero (either sign) is the value a missing key reads as.
std::optional<double> unlessZero(double value) { return value != 0 ? std::optional(value) : std::nullopt; }
std::optional<int> unlessZero(int value) { return value != 0 ? std::optional(value) : std::nullopt; }
std::optional<bool> onlyWhenTrue(bool value) { return value ? std::optional(true) : std::nullopt; }

template <class Enum>
std::optional<std::string> nameOf(const std::optional<Enum>& value) {
    if (!value) return std::nullopt;
    return std::string(storedName(*value));
}

template <class Enum, class Lookup>
std::optional<Enum> named(const std::optional<std::string>& name, Lookup lookup) {
    if (!name) return std::nullopt;
    return lookup(*name);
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
    r.id = f.id;
    r.kind = std::string(storedName(f.kind));
    r.sketchId = f.sketchId;
    r.secondSketchId = f.secondSketchId;
    if (!f.loftSectionIds.empty()) r.loftSectionIds = f.loftSectionIds;
    if (!f.loftIsRuled) r.loftIsRuled = false;
    r.value = f.value;
    r.op = static_cast<int>(f.op);
    r.endCondition = std::string(storedName(f.endCondition));
    r.symmetric = isSymmetricName(r.endCondition);
    r.axisIsVertical = f.axisIsVertical;
    r.followsDragDirection = onlyWhenTrue(f.followsDragDirection);
    r.edgeNames = f.edgeNames;
    r.faceNames = f.faceNames;
    r.suppressed = f.suppressed;
    r.holeSize = f.holeSize;
    r.holeStyle = nameOf(f.holeStyle);
    r.patternSource = f.patternSource;
    r.patternKind = nameOf(f.patternKind);
    r.patternCount = unlessZero(f.patternCount);
    r.patternDX = unlessZero(f.patternDX);
    r.patternDY = unlessZero(f.patternDY);
    r.patternCX = unlessZero(f.patternCX);
    r.patternCY = unlessZero(f.patternCY);
    r.patternAngle = unlessZero(f.patternAngle);
    r.moveX = unlessZero(f.moveX);
    r.moveY = unlessZero(f.moveY);
    r.moveZ = unlessZero(f.moveZ);
    if (f.moveAxis != 2) r.moveAxis = f.moveAxis;
    r.moveAngle = unlessZero(f.moveAngle);
    if (f.textString) {
        r.textString = f.textString;
        r.textHeight = f.textHeight;
        r.textX = f.textX;
        r.textY = f.textY;
        r.textAngle = unlessZero(f.textAngle);
        r.textFont = f.textFont;
    }
    r.artworkName = f.artworkName;
    r.valueExpression = f.valueExpression;
    r.name = f.name;
    r.brep = f.brep;
    if (!f.regionSeeds.empty()) {
        std::vector<std::vector<double>> seeds;
        for (const auto& [x, y] : f.regionSeeds) seeds.push_back({x, y});
        r.regionSeeds = std::move(seeds);
    }
    r.thinThickness = f.thinThickness;
    r.draftNeutralZ = f.draftNeutralZ;
    r.latticeDiameter = unlessZero(f.latticeDiameter);
    r.domeRadius = unlessZero(f.domeRadius);
    r.channelProfile = nameOf(f.channelProfile);
    r.channelCable = unlessZero(f.channelCable);
    r.channelGrip = unlessZero(f.channelGrip);
    r.channelBendRadius = unlessZero(f.channelBendRadius);
    r.holeTeardrop = onlyWhenTrue(f.holeTeardrop);
    r.textInlayColour = f.textInlayColour;
    r.holeBridgeLayer = unlessZero(f.holeBridgeLayer);
    r.threadClearance = unlessZero(f.threadClearance);
    r.threadInside = onlyWhenTrue(f.threadInside);
    r.threadNominal = unlessZero(f.threadNominal);
    r.latticeStyle = nameOf(f.latticeStyle);
    r.latticeMargin = unlessZero(f.latticeMargin);
    r.latticeDepth = unlessZero(f.latticeDepth);
    r.splitKeep = unlessZero(f.splitKeep);
    r.ribFlip = onlyWhenTrue(f.ribFlip);
    r.channelWidth = unlessZero(f.channelWidth);
    r.channelCavityWidth = unlessZero(f.channelCavityWidth);
    r.channelLip = unlessZero(f.channelLip);
    r.gearModule = unlessZero(f.gearModule);
    r.gearTeeth = unlessZero(f.gearTeeth);
    if (f.gearModule != 0) r.gearPressureAngle = f.gearPressureAngle;
    r.gearBore = unlessZero(f.gearBore);
    r.radiusEnd = f.radiusEnd;
    r.endOffset = f.endOffset;
    r.startOffset = f.startOffset;
    r.startFaceName = f.startFaceName;
    r.directionEdgeName = f.directionEdgeName;
    r.secondDepth = f.secondDepth;
    r.secondThroughAll = onlyWhenTrue(f.secondThroughAll);
    r.draftAngle = f.draftAngle;
    r.cam = f.cam;
    r.generatedBy = f.generatedBy;
    return r;
}

std::optional<Feature> FeatureFile::makeFeature() const {
    auto featureKind = featureKindNamed(kind);
    if (!featureKind) return std::nullopt;
    Feature f;
    f.id = id;
    f.kind = *featureKind;
    f.sketchId = sketchId;
    f.secondSketchId = secondSketchId;
    f.loftSectionIds = loftSectionIds.value_or(std::vector<int>{});
    f.loftIsRuled = loftIsRuled.value_or(true);
    f.value = value;
    // Modes outside none, join and cut are refused by the unknown-parts
    // check before a file gets here.
    f.op = static_cast<MKBooleanOp>(op);
    f.endCondition = named<Feature::EndCondition>(endCondition, endConditionNamed).value_or(Feature::EndCondition::blind);
    f.axisIsVertical = axisIsVertical;
    f.followsDragDirection = followsDragDirection.value_or(false);
    f.edgeNames = edgeNames;
    f.faceNames = faceNames.value_or(std::vector<std::string>{});
    f.suppressed = suppressed;
    f.holeSize = holeSize;
    f.holeStyle = named<HoleStyle>(holeStyle, holeStyleNamed);
    f.patternSource = patternSource;
    f.patternKind = named<Feature::PatternKind>(patternKind, patternKindNamed);
    f.patternCount = patternCount.value_or(0);
    f.patternDX = patternDX.value_or(0);
    f.patternDY = patternDY.value_or(0);
    f.patternCX = patternCX.value_or(0);
    f.patternCY = patternCY.value_or(0);
    f.patternAngle = patternAngle.value_or(0);
    f.moveX = moveX.value_or(0);
    f.moveY = moveY.value_or(0);
    f.moveZ = moveZ.value_or(0);
    f.moveAxis = moveAxis.value_or(2);
    f.moveAngle = moveAngle.value_or(0);
    f.textString = textString;
    f.textHeight = textHeight.value_or(8);
    f.textX = textX.value_or(0);
    f.textY = textY.value_or(0);
    f.textAngle = textAngle.value_or(0);
    f.textFont = textFont;
    f.artworkName = artworkName;
    f.valueExpression = valueExpression;
    f.name = name;
    f.brep = brep;
    if (regionSeeds)
        for (const auto& seed : *regionSeeds)
            if (seed.size() == 2) f.regionSeeds.emplace_back(seed[0], seed[1]);
    f.thinThickness = thinThickness;
    f.draftNeutralZ = draftNeutralZ;
    f.latticeDiameter = latticeDiameter.value_or(0);
    f.domeRadius = domeRadius.value_or(0);
    f.channelProfile = named<ChannelProfile>(channelProfile, channelProfileNamed);
    f.channelCable = channelCable.value_or(0);
    f.channelGrip = channelGrip.value_or(0);
    f.channelBendRadius = channelBendRadius.value_or(0);
    f.holeTeardrop = holeTeardrop.value_or(false);
    f.textInlayColour = textInlayColour;
    f.holeBridgeLayer = holeBridgeLayer.value_or(0);
    f.threadClearance = threadClearance.value_or(0);
    f.threadInside = threadInside.value_or(false);
    f.threadNominal = threadNominal.value_or(0);
    f.latticeStyle = named<LatticeStyle>(latticeStyle, latticeStyleNamed);
    f.latticeMargin = latticeMargin.value_or(0);
    f.latticeDepth = latticeDepth.value_or(0);
    f.splitKeep = splitKeep.value_or(0);
    f.ribFlip = ribFlip.value_or(false);
    f.channelWidth = channelWidth.value_or(0);
    f.channelCavityWidth = channelCavityWidth.value_or(0);
    f.channelLip = channelLip.value_or(0);
    f.gearModule = gearModule.value_or(0);
    f.gearTeeth = gearTeeth.value_or(0);
    f.gearPressureAngle = gearPressureAngle.value_or(20);
    f.gearBore = gearBore.value_or(0);
    f.radiusEnd = radiusEnd;
    f.endOffset = endOffset;
    f.startOffset = startOffset;
    f.startFaceName = startFaceName;
    f.directionEdgeName = directionEdgeName;
    f.secondDepth = secondDepth;
    f.secondThroughAll = secondThroughAll.value_or(false);
    f.draftAngle = draftAngle;
    f.cam = cam;
    f.generatedBy = generatedBy;
    return f;
}

}  // namespace morvo
