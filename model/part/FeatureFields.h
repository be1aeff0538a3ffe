#pragma once
// Every field of Feature, listed once: its key in the document file, whether
// the replay's cache key must follow it, and how the file stores it. The
// file record's members, its write and read, its conversion from and to a
// Feature and the cache key are all made from this list, and the tests walk
// it through the file and the key, so a new field is one line here beside
// its member. Equality needs no list: Feature's defaulted == compares every
// member.
#include "model/part/Feature.h"
#include "model/part/StoredFields.h"

namespace morvo {

// Whether a change of the field must change the replay's cache key. A field
// the replay never reads (names, the expression behind a value that is kept
// resolved, suppression, which keeps the feature out of the plan) is not. A
// text that may be large (an imported body) is keyed by its size and digest.
// The key holds the keyed fields in the list's order.
enum class CacheKeyed { yes, no, byDigest };

// How the file record stores a field. Reading an absent key gives the
// field's default.
enum class FeatureStored {
    // Written when set, or for a plain value when it is not the default;
    // an enumeration by its stored name.
    sparse,
    // Always written, and required on reading.
    always,
    // An enumeration by its stored name, always written and required.
    byName,
    // An enumeration by its number, always written and required.
    byNumber,
    // Always written; an enumeration by its stored name.
    alwaysWritten,
    // Pairs as lists of two numbers; other entries are kept in the record
    // and skipped on reading.
    asPairs,
    // Written only with a text, then always.
    withText,
    // Written only with a text, then sparsely.
    sparseWithText,
    // Written only with a gear (a module set), then always.
    withGear,
};

// The list: field(member and key, CacheKeyed value, FeatureStored value).
// clang-format off
#define MORVO_FEATURE_FIELDS(field)                     \
    field(id, yes, always)                              \
    field(kind, yes, byName)                            \
    field(value, yes, always)                           \
    field(op, yes, byNumber)                            \
    field(endCondition, yes, alwaysWritten)             \
    field(followsDragDirection, yes, sparse)            \
    field(axisIsVertical, yes, always)                  \
    field(holeSize, yes, sparse)                        \
    field(holeStyle, yes, sparse)                       \
    field(sketchId, yes, sparse)                        \
    field(secondSketchId, yes, sparse)                  \
    field(loftSectionIds, yes, sparse)                  \
    field(loftIsRuled, yes, sparse)                     \
    field(generatedBy, no, sparse)                      \
    field(regionSeeds, yes, asPairs)                    \
    field(thinThickness, yes, sparse)                   \
    field(draftNeutralZ, yes, sparse)                   \
    field(radiusEnd, yes, sparse)                       \
    field(draftAngle, yes, sparse)                      \
    field(latticeDiameter, yes, sparse)                 \
    field(domeRadius, yes, sparse)                      \
    field(latticeStyle, yes, sparse)                    \
    field(latticeMargin, yes, sparse)                   \
    field(latticeDepth, yes, sparse)                    \
    field(splitKeep, yes, sparse)                       \
    field(ribFlip, yes, sparse)                         \
    field(channelWidth, yes, sparse)                    \
    field(channelCavityWidth, yes, sparse)              \
    field(channelLip, yes, sparse)                      \
    field(channelProfile, yes, sparse)                  \
    field(channelCable, yes, sparse)                    \
    field(channelGrip, yes, sparse)                     \
    field(channelBendRadius, yes, sparse)               \
    field(gearModule, yes, sparse)                      \
    field(gearTeeth, yes, sparse)                       \
    field(gearPressureAngle, yes, withGear)             \
    field(gearBore, yes, sparse)                        \
    field(cam, yes, sparse)                             \
    field(endOffset, yes, sparse)                       \
    field(startOffset, yes, sparse)                     \
    field(startFaceName, yes, sparse)                   \
    field(directionEdgeName, yes, sparse)               \
    field(secondDepth, yes, sparse)                     \
    field(secondThroughAll, yes, sparse)                \
    field(edgeNames, yes, always)                       \
    field(faceNames, yes, alwaysWritten)                \
    field(brep, byDigest, sparse)                       \
    field(holeTeardrop, yes, sparse)                    \
    field(textInlayColour, yes, sparse)                 \
    field(holeBridgeLayer, yes, sparse)                 \
    field(threadClearance, yes, sparse)                 \
    /* The thread step reads the face, pitch and clearance only. */ \
    field(threadInside, no, sparse)                     \
    field(threadNominal, no, sparse)                    \
    field(patternSource, yes, sparse)                   \
    field(patternKind, yes, sparse)                     \
    field(patternCount, yes, sparse)                    \
    field(patternDX, yes, sparse)                       \
    field(patternDY, yes, sparse)                       \
    field(patternCX, yes, sparse)                       \
    field(patternCY, yes, sparse)                       \
    field(patternAngle, yes, sparse)                    \
    field(moveX, yes, sparse)                           \
    field(moveY, yes, sparse)                           \
    field(moveZ, yes, sparse)                           \
    field(moveAxis, yes, sparse)                        \
    field(moveAngle, yes, sparse)                       \
    field(textString, yes, sparse)                      \
    field(textHeight, yes, withText)                    \
    field(textX, yes, withText)                         \
    field(textY, yes, withText)                         \
    field(textAngle, yes, sparseWithText)               \
    field(textFont, yes, withText)                      \
    field(artworkName, yes, sparse)                     \
    field(valueExpression, no, sparse)                  \
    field(suppressed, no, always)                       \
    field(name, no, sparse)
// clang-format on

// Calls visit(key, &Feature::member, keyed) once for every field.
template <class Visit>
void visitFeatureFields(Visit&& visit) {
#define MORVO_VISIT_FEATURE_FIELD(member, keyed, stored) visit(#member, &Feature::member, CacheKeyed::keyed);
    MORVO_FEATURE_FIELDS(MORVO_VISIT_FEATURE_FIELD)
#undef MORVO_VISIT_FEATURE_FIELD
}

// Calls visit(key, value) once for every field of the feature, in the list's order.
template <class Visit>
void forEachStoredField(const Feature& feature, Visit&& visit) {
    visitFeatureFields([&](const char* key, auto member, CacheKeyed) { visit(key, feature.*member); });
}

// A member added to Feature without its line in the list above stops the
// build here: the file form, the cache key and the field proofs would all
// miss it.
#define MORVO_COUNT_FEATURE_FIELD(member, keyed, stored) +1
static_assert(fields::memberCount<Feature>() == 0 MORVO_FEATURE_FIELDS(MORVO_COUNT_FEATURE_FIELD),
              "every member of Feature needs its line in MORVO_FEATURE_FIELDS");
#undef MORVO_COUNT_FEATURE_FIELD

}  // namespace morvo
