#include "model/part/FeatureFields.h"
#include "model/sketch/SketchEntityFields.h"
#include "proofs/ModellingProofsB.h"
#include "proofs/closures/FieldsLeftAtDefault.h"

#include <gtest/gtest.h>

using namespace morvo;

namespace {

using Names = std::vector<std::string>;

const std::set<std::string> kIdentity{"id", "kind"};

}  // namespace

TEST(FieldsLeftAtDefault, NamesOnlyTheFieldsThatReadTheSameOutsideTheSkipSet) {
    SketchCircle set{4, 2, 7, true, true};
    const SketchCircle defaults{0, 0, 0, false, false};
    // Every compared field differs: nothing is left at its default.
    EXPECT_EQ(untouchedFieldNames(set, defaults, {"id", "center", "radius"}), Names{});
    // A skipped label equal in both values is not returned; an unskipped one is, in list order.
    set.id = 0;
    set.isInverted = false;
    set.isConstruction = false;
    EXPECT_EQ(untouchedFieldNames(set, defaults, {"id"}), (Names{"isConstruction", "isInverted"}));
}

TEST(FieldsLeftAtDefault, AnAbsentOptionalNeverReadsAsAPresentValue) {
    SketchConstraint stored;
    SketchConstraint defaults;
    stored.offsetStored = 0;  // present, equal to what an absent one would default to
    const auto untouched = untouchedFieldNames(stored, defaults, {});
    EXPECT_EQ(std::count(untouched.begin(), untouched.end(), "offsetStored"), 0);
    EXPECT_EQ(storedValueText(std::optional<std::string>("nil")), "\"nil\"");
    EXPECT_EQ(storedValueText(std::optional<double>()), "nil");
}

TEST(FieldsLeftAtDefault, ValuesReadInTheirPlainForms) {
    struct Case {
        std::string got, expected;
    };
    const Case cases[] = {
        {storedValueText(3000.0), "3000.0"},
        {storedValueText(-0.1), "-0.1"},
        {storedValueText(0.12), "0.12"},
        {storedValueText(std::vector<int>{9, 10}), "[9, 10]"},
        {storedValueText(std::vector<std::pair<double, double>>{{1.5, 2.5}}), "[(1.5, 2.5)]"},
        {storedValueText(Feature::EndCondition::throughAll), "throughAll"},
        {storedValueText(std::optional<HoleStyle>(HoleStyle::clearance)), "clearance"},
        {storedValueText(MKBooleanOp::cut), "2"},
        {storedValueText(true), "true"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(FieldsLeftAtDefault, TheFeatureFixtureMovesEveryFieldButItsIdentity) {
    Feature baseline;
    baseline.id = 42;
    baseline.kind = Feature::Kind::extrude;
    Feature fixture = featureFieldsFixture();
    EXPECT_EQ(untouchedFieldNames(fixture, baseline, kIdentity), Names{});
    EXPECT_EQ(storedFieldTexts(fixture).size(), 76u);

    // A field the fixture leaves at its default is named, whatever its type.
    fixture.axisIsVertical = baseline.axisIsVertical;
    fixture.moveAxis = baseline.moveAxis;
    fixture.cam = baseline.cam;
    EXPECT_EQ(untouchedFieldNames(fixture, baseline, kIdentity), (Names{"axisIsVertical", "cam", "moveAxis"}));
}

TEST(FieldsLeftAtDefault, ANewFeatureTurnsVerticalAboutItsSketchByDefault) {
    // The declared default every blank feature and the field proof rely on.
    EXPECT_TRUE(Feature{}.axisIsVertical);
}
