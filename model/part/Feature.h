#pragma once
// One step of a part's history: a plain value, copied freely, compared field
// by field, saved as one record of the document file.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"
#include "model/part/CAMParameters.h"
#include "model/part/HoleStyle.h"
#include "platform/json/Json.h"

namespace morvo {

enum class LatticeStyle { dimples, lattice, perforated, honeycomb };
enum class ChannelProfile { groove, cradle, keyhole };

std::string_view storedName(LatticeStyle style);
std::string_view storedName(ChannelProfile profile);
std::optional<LatticeStyle> latticeStyleNamed(std::string_view name);
std::optional<ChannelProfile> channelProfileNamed(std::string_view name);

struct Feature {
    enum class Kind {
        sketch,
        extrude,
        revolve,
        loft,
        sweep,
        fillet,
        chamfer,
        shell,
        draft,
        hole,
        pattern,
        text,
        imported,
        lattice,
        mirrorBody,
        splitBody,
        rib,
        dome,
        thread,
        channel,
        gear,
        artwork,
        moveFace,
        moveBody,
        camSetup,
        camContour,
        camPocket,
        camDrill,
        camFace,
        camEngrave,
        camManual,
        camSurface,
    };
    enum class EndCondition { blind, symmetric, throughAll, throughAllBoth, upToFace, upToNext, offsetFromSurface };
    enum class PatternKind { linear, circular, mirrorV, mirrorH };

    static constexpr int kindCount = 32;
    static const std::array<EndCondition, 7>& allEndConditions();

    int id = 0;
    Kind kind = Kind::sketch;
    std::optional<int> sketchId;
    std::optional<int> secondSketchId;
    std::vector<int> loftSectionIds;
    bool loftIsRuled = true;
    double value = 0;
    MKBooleanOp op = MKBooleanOp::none;
    std::optional<std::string> generatedBy;
    EndCondition endCondition = EndCondition::blind;
    std::vector<std::pair<double, double>> regionSeeds;
    std::optional<double> thinThickness;
    std::optional<double> draftNeutralZ;
    std::optional<double> radiusEnd;
    std::optional<double> draftAngle;
    double latticeDiameter = 0;
    double domeRadius = 0;
    std::optional<LatticeStyle> latticeStyle;
    double latticeMargin = 0;
    double latticeDepth = 0;
    int splitKeep = 0;
    bool ribFlip = false;
    double channelWidth = 0;
    double channelCavityWidth = 0;
    double channelLip = 0;
    std::optional<ChannelProfile> channelProfile;
    double channelCable = 0;
    double channelGrip = 0;
    double channelBendRadius = 0;
    double gearModule = 0;
    int gearTeeth = 0;
    double gearPressureAngle = 20;
    double gearBore = 0;
    // The machining settings of a CAM setup or operation.
    std::optional<CAMParameters> cam;
    std::optional<double> endOffset;
    std::optional<double> startOffset;
    std::optional<std::string> startFaceName;
    std::optional<std::string> directionEdgeName;
    std::optional<double> secondDepth;
    bool secondThroughAll = false;
    std::vector<std::string> edgeNames;
    std::vector<std::string> faceNames;
    std::optional<std::string> brep;
    std::optional<std::string> holeSize;
    std::optional<HoleStyle> holeStyle;
    bool holeTeardrop = false;
    std::optional<std::string> textInlayColour;
    double holeBridgeLayer = 0;
    double threadClearance = 0;
    bool threadInside = false;
    double threadNominal = 0;
    std::optional<int> patternSource;
    std::optional<PatternKind> patternKind;
    int patternCount = 0;
    double patternDX = 0;
    double patternDY = 0;
    double patternCX = 0;
    double patternCY = 0;
    double patternAngle = 0;
    double moveX = 0;
    double moveY = 0;
    double moveZ = 0;
    int moveAxis = 2;
    double moveAngle = 0;
    std::optional<std::string> textString;
    double textHeight = 8;
    double textX = 0;
    double textY = 0;
    double textAngle = 0;
    std::optional<std::string> textFont;
    std::optional<std::string> artworkName;
    std::optional<std::string> valueExpression;
    bool axisIsVertical = true;
    bool followsDragDirection = false;
    bool suppressed = false;
    std::optional<std::string> name;

    bool operator==(const Feature&) const = default;

    // Every field kept but the identity.
    Feature duplicated(int newId) const;

    // The plane a mirror or split uses: "the face F3|end", "XY", "XY +5".
    std::string mirrorPlaneLabel() const;
    // "X", "Y" or "Z" for moveAxis clamped to 0...2.
    std::string axisLabel() const;

    // The name value expressions know this feature by: its kind's stored
    // name with a capital first letter, then its id (Extrude3).
    std::string expressionName() const;

    // The one-line history label; sketchLabel is only read for sketch rows.
    std::string displayName(const std::optional<std::string>& sketchLabel = std::nullopt) const;

    // Symmetric or through all both ways.
    bool isTwoSided() const {
        return endCondition == EndCondition::symmetric || endCondition == EndCondition::throughAllBoth;
    }

    // The name of the symbol a history row shows for the feature's kind.
    std::string_view symbolName() const;
};

std::string_view storedName(Feature::Kind kind);
std::string_view storedName(Feature::EndCondition condition);
std::string_view storedName(Feature::PatternKind kind);
std::optional<Feature::Kind> featureKindNamed(std::string_view name);
std::optional<Feature::EndCondition> endConditionNamed(std::string_view name);
std::optional<Feature::PatternKind> patternKindNamed(std::string_view name);

// "Blind", "Through All — Both", …
std::string_view label(Feature::EndCondition condition);
// Up to a face and offset from a surface stop at a picked face.
bool needsFace(Feature::EndCondition condition);
// The refusal a verb gives when such an end condition has no face yet.
std::string needsFaceMessage(Feature::EndCondition condition);

// The sentence that refuses a proposed history order, or none when sound.
std::optional<std::string> featureOrderProblem(const std::vector<Feature>& features);

}  // namespace morvo
