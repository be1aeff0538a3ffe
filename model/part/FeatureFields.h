#pragma once
// Every field of Feature, listed once: its key in the document file and
// whether the replay's cache key must follow it. The file record's write and
// read and the cache key walk this list, and the tests walk it through the
// file and the key, so a new field is one line here beside its member.
// Equality needs no list: Feature's defaulted == compares every member.
#include "model/part/Feature.h"

namespace morvo {

// Whether a change of the field must change the replay's cache key. A field
// the replay never reads (names, the expression behind a value that is kept
// resolved, suppression, which keeps the feature out of the plan) is not. A
// text that may be large (an imported body) is keyed by its size and digest.
// The key holds the keyed fields in the list's order.
enum class CacheKeyed { yes, no, byDigest };

// Calls visit(key, &Feature::member, keyed) once for every field.
template <class Visit>
void visitFeatureFields(Visit&& visit) {
    using K = CacheKeyed;
    visit("id", &Feature::id, K::yes);
    visit("kind", &Feature::kind, K::yes);
    visit("value", &Feature::value, K::yes);
    visit("op", &Feature::op, K::yes);
    visit("endCondition", &Feature::endCondition, K::yes);
    visit("followsDragDirection", &Feature::followsDragDirection, K::yes);
    visit("axisIsVertical", &Feature::axisIsVertical, K::yes);
    visit("holeSize", &Feature::holeSize, K::yes);
    visit("holeStyle", &Feature::holeStyle, K::yes);
    visit("sketchId", &Feature::sketchId, K::yes);
    visit("secondSketchId", &Feature::secondSketchId, K::yes);
    visit("loftSectionIds", &Feature::loftSectionIds, K::yes);
    visit("loftIsRuled", &Feature::loftIsRuled, K::yes);
    visit("generatedBy", &Feature::generatedBy, K::no);
    visit("regionSeeds", &Feature::regionSeeds, K::yes);
    visit("thinThickness", &Feature::thinThickness, K::yes);
    visit("draftNeutralZ", &Feature::draftNeutralZ, K::yes);
    visit("radiusEnd", &Feature::radiusEnd, K::yes);
    visit("draftAngle", &Feature::draftAngle, K::yes);
    visit("latticeDiameter", &Feature::latticeDiameter, K::yes);
    visit("domeRadius", &Feature::domeRadius, K::yes);
    visit("latticeStyle", &Feature::latticeStyle, K::yes);
    visit("latticeMargin", &Feature::latticeMargin, K::yes);
    visit("latticeDepth", &Feature::latticeDepth, K::yes);
    visit("splitKeep", &Feature::splitKeep, K::yes);
    visit("ribFlip", &Feature::ribFlip, K::yes);
    visit("channelWidth", &Feature::channelWidth, K::yes);
    visit("channelCavityWidth", &Feature::channelCavityWidth, K::yes);
    visit("channelLip", &Feature::channelLip, K::yes);
    visit("channelProfile", &Feature::channelProfile, K::yes);
    visit("channelCable", &Feature::channelCable, K::yes);
    visit("channelGrip", &Feature::channelGrip, K::yes);
    visit("channelBendRadius", &Feature::channelBendRadius, K::yes);
    visit("gearModule", &Feature::gearModule, K::yes);
    visit("gearTeeth", &Feature::gearTeeth, K::yes);
    visit("gearPressureAngle", &Feature::gearPressureAngle, K::yes);
    visit("gearBore", &Feature::gearBore, K::yes);
    visit("cam", &Feature::cam, K::yes);
    visit("endOffset", &Feature::endOffset, K::yes);
    visit("startOffset", &Feature::startOffset, K::yes);
    visit("startFaceName", &Feature::startFaceName, K::yes);
    visit("directionEdgeName", &Feature::directionEdgeName, K::yes);
    visit("secondDepth", &Feature::secondDepth, K::yes);
    visit("secondThroughAll", &Feature::secondThroughAll, K::yes);
    visit("edgeNames", &Feature::edgeNames, K::yes);
    visit("faceNames", &Feature::faceNames, K::yes);
    visit("brep", &Feature::brep, K::byDigest);
    visit("holeTeardrop", &Feature::holeTeardrop, K::yes);
    visit("textInlayColour", &Feature::textInlayColour, K::yes);
    visit("holeBridgeLayer", &Feature::holeBridgeLayer, K::yes);
    visit("threadClearance", &Feature::threadClearance, K::yes);
    // The thread step reads the face, pitch and clearance only.
    visit("threadInside", &Feature::threadInside, K::no);
    visit("threadNominal", &Feature::threadNominal, K::no);
    visit("patternSource", &Feature::patternSource, K::yes);
    visit("patternKind", &Feature::patternKind, K::yes);
    visit("patternCount", &Feature::patternCount, K::yes);
    visit("patternDX", &Feature::patternDX, K::yes);
    visit("patternDY", &Feature::patternDY, K::yes);
    visit("patternCX", &Feature::patternCX, K::yes);
    visit("patternCY", &Feature::patternCY, K::yes);
    visit("patternAngle", &Feature::patternAngle, K::yes);
    visit("moveX", &Feature::moveX, K::yes);
    visit("moveY", &Feature::moveY, K::yes);
    visit("moveZ", &Feature::moveZ, K::yes);
    visit("moveAxis", &Feature::moveAxis, K::yes);
    visit("moveAngle", &Feature::moveAngle, K::yes);
    visit("textString", &Feature::textString, K::yes);
    visit("textHeight", &Feature::textHeight, K::yes);
    visit("textX", &Feature::textX, K::yes);
    visit("textY", &Feature::textY, K::yes);
    visit("textAngle", &Feature::textAngle, K::yes);
    visit("textFont", &Feature::textFont, K::yes);
    visit("artworkName", &Feature::artworkName, K::yes);
    visit("valueExpression", &Feature::valueExpression, K::no);
    visit("suppressed", &Feature::suppressed, K::no);
    visit("name", &Feature::name, K::no);
}

}  // namespace morvo
