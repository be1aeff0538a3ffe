#include "model/assembly/Placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace morvo;

namespace {

constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

void expectNear(const MKVec3& actual, const MKVec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-12);
    EXPECT_NEAR(actual.y, expected.y, 1e-12);
    EXPECT_NEAR(actual.z, expected.z, 1e-12);
}

std::string refusalOf(const Json& json) {
    try {
        Placement::fromJson(json, "/p");
    } catch (const JsonError& error) {
        return error.what();
    }
    return "(read)";
}

}  // namespace

TEST(Placement, IdentityAndNormalisingConstructor) {
    EXPECT_EQ(Placement::identity(), Placement());
    EXPECT_EQ(&Placement::identity(), &Placement::identity());
    EXPECT_EQ(Placement::identity().rotation, (Quaternion{0, 0, 0, 1}));

    const Placement halved({0, 0, 0, 2}, {1, 2, 3});
    EXPECT_EQ(halved.rotation, (Quaternion{0, 0, 0, 1}));
    EXPECT_EQ(halved.translation, (MKVec3{1, 2, 3}));
    const Placement scaled({0, 3, 0, 4}, {});
    EXPECT_DOUBLE_EQ(scaled.rotation.y, 0.6);
    EXPECT_DOUBLE_EQ(scaled.rotation.w, 0.8);
    // Too short to have a direction: no turn at all.
    EXPECT_EQ(Placement({1e-13, 0, 0, 0}, {}).rotation, (Quaternion{0, 0, 0, 1}));
    EXPECT_EQ(Placement({0, 0, 0, 0}, {5, 0, 0}), Placement({}, {5, 0, 0}));
}

TEST(Placement, TurnsThenShiftsPointsAndOnlyTurnsDirections) {
    const double h = std::sqrt(0.5);
    const Placement quarter({0, 0, h, h}, {10, 0, 0});  // 90° about z
    expectNear(Placement({0, 0, h, h}, {}).transformPoint({1, 0, 0}), {0, 1, 0});
    expectNear(quarter.transformPoint({1, 0, 0}), {10, 1, 0});
    expectNear(quarter.transformDirection({1, 0, 0}), {0, 1, 0});
    expectNear(quarter.transformPoint({0, 0, 5}), {10, 0, 5});
    // Directions keep their length.
    expectNear(quarter.transformDirection({2, 0, 0}), {0, 2, 0});
    // Composition: a quarter turn after a quarter turn is a half turn.
    const Quaternion half = quarter.rotation * quarter.rotation;
    expectNear(half.rotate({1, 0, 0}), {-1, 0, 0});
}

TEST(Placement, NegatedQuaternionIsNearButNotEqual) {
    const Placement p({0.1, 0.2, 0.3, 0.9}, {1, 2, 3});
    Placement negated = p;
    negated.rotation = {-p.rotation.x, -p.rotation.y, -p.rotation.z, -p.rotation.w};
    EXPECT_NE(p, negated);
    EXPECT_TRUE(p.isNear(negated, 1e-12));
    EXPECT_FALSE(p.isNear(p, 0)) << "both comparisons are strict";
    EXPECT_FALSE(p.isNear(Placement(p.rotation, {1, 2, 3.1}), 0.05));
    EXPECT_TRUE(p.isNear(Placement(p.rotation, {1, 2, 3.1}), 0.2));
    EXPECT_FALSE(p.isNear(Placement::identity(), 1e-3));
}

TEST(Placement, ExactEqualityOfNumbers) {
    EXPECT_EQ(Placement({}, {0, 0, 0}), Placement({}, {-0.0, 0, 0}));
    Placement odd;
    odd.translation.x = kNan;
    EXPECT_NE(odd, odd);
    EXPECT_FALSE(odd.isFinite());
    EXPECT_TRUE(Placement::identity().isFinite());
}

TEST(Placement, JsonFormPutsTheRealPartFirst) {
    EXPECT_EQ(Placement::identity().toJson(), Json::parse(R"({"rotation":[1,0,0,0],"translation":[0,0,0]})"));
    const double h = std::sqrt(0.5);
    const Placement p({h, 0, 0, h}, {1, -2, 3.5});
    EXPECT_EQ(Placement::fromJson(p.toJson()), p);
    // A rotation of length 2 is read as the unit turn.
    const auto read = Placement::fromJson(Json::parse(R"({"rotation":[2,0,0,0],"translation":[4,5,6]})"));
    EXPECT_EQ(read.toJson(), Json::parse(R"({"rotation":[1.0,0.0,0.0,0.0],"translation":[4,5,6]})"));
}

TEST(Placement, ReadingBackWhatWasWrittenGivesTheSamePlacement) {
    const double h = std::sqrt(0.5);
    const Quaternion turns[] = {{0, 0, h, h}, {h, 0, 0, h}, {0.1, 0.2, 0.3, 0.9}, {-0.5, 0.5, 0.5, 0.5},
                                {1e-8, 2e-8, 0.3, 0.7}, {0.123456789, -0.987654321, 0.5, 1e-3}};
    for (const auto& q : turns) {
        Placement p(q, {1.1, -2.2, 3.3});
        for (int round = 0; round < 3; ++round) {
            const Placement back = Placement::fromJson(readJson(writeJson(p.toJson())));
            EXPECT_EQ(back, p) << round;
            p = back;
        }
    }
}

TEST(Placement, MalformedPlacementsAreRefused) {
    const Json bad[] = {
        Json::parse(R"({"rotation":[0,0,0,0],"translation":[0,0,0]})"),
        Json::parse(R"({"rotation":[1e-10,0,0,0],"translation":[0,0,0]})"),
        Json::parse(R"({"rotation":[1,0,0],"translation":[0,0,0]})"),
        Json::parse(R"({"rotation":[1,0,0,0,0],"translation":[0,0,0]})"),
        Json::parse(R"({"rotation":[1,0,0,0],"translation":[0,0,0,0]})"),
        Json::parse(R"({"rotation":[1,0,0,0],"translation":[0,0]})"),
        Json{{"rotation", {1, 0, 0, 0}}, {"translation", {kInf, 0, 0}}},
        Json{{"rotation", {kNan, 0, 0, 0}}, {"translation", {0, 0, 0}}},
    };
    for (const auto& json : bad) {
        const auto refusal = refusalOf(json);
        EXPECT_TRUE(refusal.starts_with(kPlacementRefusal)) << json.dump() << " → " << refusal;
        EXPECT_NE(refusal.find("/p/rotation"), std::string::npos) << refusal;
    }
    // Missing keys and wrong types say what was wrong, then what a placement is.
    const std::pair<const char*, const char*> wrong[] = {
        {R"({"rotation":[1,0,0,0]})", "The key “translation” is missing at /p."},
        {R"({"rotation":[1,0,0,0],"translation":[0,"a",0]})", "The value at /p/translation/1 is not a number."},
        {R"({"rotation":"none","translation":[0,0,0]})", "The value at /p/rotation is not"},
    };
    for (const auto& [text, start] : wrong) {
        const auto refusal = refusalOf(Json::parse(text));
        EXPECT_TRUE(refusal.starts_with(start)) << refusal;
        EXPECT_TRUE(refusal.ends_with(std::string(kPlacementRefusal) + ".")) << refusal;
    }
    EXPECT_NE(refusalOf(Json::parse("[1,0,0,0]")), "(read)");
    EXPECT_EQ(refusalOf(Json::parse(R"({"rotation":[1,0,0,1e-300],"translation":[0,0,0]})")), "(read)");
}
