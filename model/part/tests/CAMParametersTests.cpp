#include "model/part/CAMParameters.h"

#include <gtest/gtest.h>

namespace morvo {
namespace {

CAMParameters everyFieldSet() {
    CAMParameters p;
    p.stockMargin = MKVec3{2, 2, 1};
    p.stockSize = MKVec3{100, 80, 0};
    p.stockRounding = 5;
    p.origin = CAMOrigin::bottomCentre;
    p.toolId = 7;
    p.depth = 3.5;
    p.stepdown = 1;
    p.stepover = 0.4;
    p.feed = 800;
    p.plunge = 200;
    p.rpm = 12000;
    p.climb = false;
    p.leadIn = 2;
    p.finishAllowance = 0.2;
    p.finishFeed = 400;
    p.tabCount = 4;
    p.tabWidth = 6;
    p.tabHeight = 2;
    p.rampAngle = 3;
    p.rest = true;
    p.adaptive = true;
    p.peck = 1.5;
    p.chipBreak = true;
    p.tap = false;
    p.chamfer = 0.5;
    p.loops = "outer";
    p.bore = true;
    p.manualKind = "raw";
    p.note = "M8";
    p.dwell = 1.5;
    p.material = "mildSteel";
    p.maxRPM = 18000;
    p.rapidRate = 5000;
    p.clearance = 10;
    p.surface = "finish";
    p.crossRaster = true;
    return p;
}

TEST(CAMParameters, AnEmptyRecordIsAnEmptyObject) {
    EXPECT_EQ(CAMParameters{}.toJson(), Json::object());
    EXPECT_EQ(CAMParameters::fromJson(Json::object()), CAMParameters{});
}

TEST(CAMParameters, EveryFieldSurvivesTheFileText) {
    const CAMParameters p = everyFieldSet();
    const Json json = p.toJson();
    EXPECT_EQ(json.size(), 36u);
    EXPECT_EQ(json["stockMargin"], Json::array({2.0, 2.0, 1.0}));
    EXPECT_EQ(json["origin"], "bottomCentre");
    EXPECT_EQ(CAMParameters::fromJson(readJson(writeJson(json))), p);
    // A size with a zero side is kept as read; the stock rule decides later.
    EXPECT_EQ(CAMParameters::fromJson(json).stockSize, (MKVec3{100, 80, 0}));
}

TEST(CAMParameters, AbsentFieldsWriteNoKeyAndNullReadsAsAbsent) {
    CAMParameters p;
    p.depth = 2;
    p.climb = true;
    EXPECT_EQ(p.toJson(), (Json{{"climb", true}, {"depth", 2.0}}));
    EXPECT_EQ(CAMParameters::fromJson(Json{{"depth", 2.0}, {"climb", true}, {"feed", nullptr}}), p);
    CAMParameters other = p;
    other.feed = 0;
    EXPECT_NE(other, p);  // absent is never equal to present
}

TEST(CAMParameters, UnknownMaterialIsKeptUnknownOriginFailsTheRecord) {
    const auto p = CAMParameters::fromJson(Json{{"material", "titanium"}});
    EXPECT_EQ(p.material, "titanium");
    EXPECT_FALSE(p.camMaterial());
    EXPECT_EQ(p.toJson()["material"], "titanium");
    EXPECT_EQ(CAMParameters::fromJson(Json{{"material", "plywood"}}).camMaterial(), CAMMaterial::plywood);
    EXPECT_THROW(CAMParameters::fromJson(Json{{"origin", "middle"}}, "/cam"), JsonError);
    EXPECT_THROW(CAMParameters::fromJson(Json{{"stockSize", Json::array({1, 2, "3"})}}), JsonError);
    EXPECT_THROW(CAMParameters::fromJson(Json{{"climb", 1}}), JsonError);
}

TEST(CAMParameters, MaterialAndOriginNames) {
    EXPECT_FALSE(camMaterialNamed("Aluminium"));
    EXPECT_EQ(camMaterialNamed("mdf"), CAMMaterial::mdf);
    EXPECT_EQ(label(CAMMaterial::plastic), "Plastic (acrylic, HDPE)");
    EXPECT_EQ(label(CAMMaterial::mildSteel), "Mild steel");
    for (CAMMaterial m : allCAMMaterials()) EXPECT_EQ(camMaterialNamed(storedName(m)), m);
    for (CAMOrigin o : allCAMOrigins()) EXPECT_EQ(camOriginNamed(storedName(o)), o);
    EXPECT_EQ(storedName(allCAMOrigins()[1]), "topCentre");
}

}  // namespace
}  // namespace morvo
