#include "model/mass/StrengthCheck.h"

#include <gtest/gtest.h>

using namespace morvo;

namespace {

// A bar `length` long on X, 10 wide on Y (U) and 20 deep on Z (V), measured
// at n stations the way the kernel cuts it.
StrengthCheck bar(double length, StrengthCheck::Pull pull, std::string material = "pla", int n = 100) {
    StrengthCheck check;
    check.load.axis = 0;
    check.load.newtons = 50;
    check.load.pull = pull;
    check.load.materialId = std::move(material);
    check.span = {0, length};
    for (int i = 0; i < n; ++i)
        check.stations.push_back(
            {length * (i + 0.5) / n, 200, 10 * 20 * 20 * 20 / 12.0, 20 * 10 * 10 * 10 / 12.0, 10, 5, 60});
    return check;
}

}  // namespace

TEST(StrengthCheck, ABarHeldAtItsLowEndIsWorstNextToTheHold) {
    auto check = bar(100, StrengthCheck::Pull::acrossV);
    auto worst = check.worst();
    ASSERT_TRUE(worst);
    EXPECT_DOUBLE_EQ(worst->first.at, 0.5);
    EXPECT_NEAR(worst->second, 50 * 99.5 / (10 * 20 * 20 / 6.0), 1e-9);
    EXPECT_EQ(check.summary(),
              "worst at 0.50 · 200.0 mm² · Z 667 mm³ · σ 7.5 MPa · PLA yields at 50 · safety ×6.70");

    // The narrow way carries twice the stress; along the axis it is F ÷ A.
    EXPECT_NEAR(bar(100, StrengthCheck::Pull::acrossU).worst()->second, 2 * worst->second, 1e-9);
    auto along = bar(100, StrengthCheck::Pull::along);
    EXPECT_DOUBLE_EQ(along.worst()->second, 0.25);
    // Equal stresses everywhere: the first station wins.
    EXPECT_DOUBLE_EQ(along.worst()->first.at, 0.5);

    check.load.heldAtLowEnd = false;
    EXPECT_DOUBLE_EQ(check.worst()->first.at, 99.5);
}

TEST(StrengthCheck, NotesFollowSlendernessMaterialAndHowThePartIsRead) {
    const std::string concentrations =
        "Stress concentrations are not in this: an inside corner, a hole or a step will be worse than the figure "
        "above. Round them.";
    EXPECT_DOUBLE_EQ(bar(100, StrengthCheck::Pull::acrossV).slenderness(), 5);

    auto steel = bar(100, StrengthCheck::Pull::acrossV, "steel");
    EXPECT_EQ(steel.notes(), std::vector<std::string>{concentrations});

    auto stubby = bar(20, StrengthCheck::Pull::acrossV, "steel");
    ASSERT_EQ(stubby.notes().size(), 2u);
    EXPECT_EQ(stubby.notes()[0],
              "This part is only 1.0 times longer than it is thick. Beam theory wants three or more; take the number "
              "as an indication, not a result.");

    // An unknown id reads as PLA: both plastic notes, PLA's yield.
    auto unknown = bar(100, StrengthCheck::Pull::acrossV, "unobtainium");
    auto notes = unknown.notes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_TRUE(notes[1].starts_with("Read as SOLID."));
    EXPECT_EQ(notes[2],
              "PLA is quoted here along the layers. A printed part loaded ACROSS its layers is often half as strong — "
              "print it so the load runs along them, or halve the safety factor.");
    EXPECT_NE(unknown.summary().find("PLA yields at 50"), std::string::npos);

    auto printed = bar(100, StrengthCheck::Pull::acrossV, "petg");
    printed.load.skin = 0.84;
    printed.load.infill = 0.15;
    notes = printed.notes();
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[1],
              "Read as printed: a 0.84 skin round 15% infill, the infill counted at its density. A slicer's pattern "
              "is stronger one way than another; this is the average.");
    EXPECT_TRUE(notes[2].starts_with("PETG is quoted here"));
}

TEST(StrengthCheck, NothingToCarryTheLoadIsSaidNotFailed) {
    StrengthCheck empty;
    empty.span = {0, 10};
    EXPECT_FALSE(empty.worst());
    EXPECT_EQ(empty.summary(), "Nothing to carry the load — no section found");
    EXPECT_TRUE(empty.notes()[0].starts_with("This part is only 0.0 times longer"));

    // Stations the plane missed are skipped; a load of 0 N has σ 0.
    auto missed = bar(100, StrengthCheck::Pull::acrossV);
    for (auto& station : missed.stations) station = {station.at};
    EXPECT_FALSE(missed.worst());
    auto unloaded = bar(100, StrengthCheck::Pull::acrossV);
    unloaded.load.newtons = 0;
    ASSERT_TRUE(unloaded.worst());
    EXPECT_EQ(unloaded.worst()->second, 0);
    EXPECT_EQ(unloaded.summary(), "Nothing to carry the load — no section found");
}

TEST(StrengthCheck, PullsReadBackFromTheirRawStrings) {
    for (auto pull : {StrengthCheck::Pull::acrossU, StrengthCheck::Pull::acrossV, StrengthCheck::Pull::along})
        EXPECT_EQ(StrengthCheck::pullFromRaw(StrengthCheck::rawValue(pull)), pull);
    EXPECT_FALSE(StrengthCheck::pullFromRaw("sideways"));
}
