#include <gtest/gtest.h>

#include "model/persistence/DocumentFile.h"
#include "model/sketch/Sketch.h"

using namespace morvo;
using SketchFile = DocumentFile::SketchFile;

namespace {

Json emptyRecord() {
    return {{"id", 3},
            {"nextEntityId", 1},
            {"planeKind", "datum"},
            {"points", Json::array()},
            {"lines", Json::array()},
            {"arcs", Json::array()},
            {"circles", Json::array()},
            {"constraints", Json::array()}};
}

Json constraintRecord(int id, int kind, int pointA, int pointB = 0, int entityA = 0) {
    return {{"id", id},         {"kind", kind},       {"value", 0.0}, {"pointA", pointA},
            {"pointB", pointB}, {"entityA", entityA}, {"entityB", 0}};
}

std::shared_ptr<Sketch> read(const Json& json) { return SketchFile::fromJson(json).makeSketch(); }

// A sketch using every entity, flag and optional key, already solved so
// that solving again changes nothing.
std::shared_ptr<Sketch> busySketch() {
    auto sketch = std::make_shared<Sketch>(7, SketchPlane::datum(SketchPlane::Base::yz, -2.5));
    auto a = sketch->addPoint(0, 0);
    auto b = sketch->addPoint(10, 0);
    auto c = sketch->addPoint(5, 5);
    auto line = sketch->addLine(a, b);
    sketch->addCircle(c, 2);
    auto centre = sketch->addPoint(20, 0);
    auto from = sketch->addPoint(25, 0);
    auto to = sketch->addPoint(20, 5);
    sketch->addArc(centre, from, to);
    auto s1 = sketch->addPoint(30, 0);
    auto s2 = sketch->addPoint(35, 4);
    auto s3 = sketch->addPoint(40, 0);
    sketch->splines.set({{sketch->allocateId(), {s1, s2, s3}, true, true}});
    auto e = sketch->addPoint(50, 0);
    sketch->ellipses.set({{sketch->allocateId(), e, 6, 3, -0.25, false}, {sketch->allocateId(), e, 4, 2, 5e-13, true}});
    sketch->circles.edit([](auto& all) { all[0].isInverted = true; });
    sketch->lines.edit([](auto& all) { all[0].isConstruction = true; });
    sketch->invertedSeeds.set({{5, 5}, {-1, 2}});
    SketchConstraint horizontal;
    horizontal.id = sketch->allocateId();
    horizontal.kind = MKConstraintKind::horizontal;
    horizontal.entityA = line;
    SketchConstraint distance;
    distance.id = sketch->allocateId();
    distance.kind = MKConstraintKind::distance;
    distance.value = 10;
    distance.pointA = a;
    distance.pointB = b;
    distance.isDriven = true;
    distance.offsetStored = 3.5;
    SketchConstraint midpoint;
    midpoint.id = sketch->allocateId();
    midpoint.kind = MKConstraintKind::sharedMidpoint;
    midpoint.other = static_cast<std::int32_t>(a);
    midpoint.other2 = static_cast<std::int32_t>(b);
    sketch->constraints.set({horizontal, distance, midpoint});
    sketch->solve();
    return sketch;
}

}  // namespace

TEST(SketchFile, PlaneKeysFollowThePlaneCase) {
    auto datum = std::make_shared<Sketch>(1, SketchPlane::datum(SketchPlane::Base::xz, 0));
    Json written = SketchFile::fromSketch(*datum).toJson();
    EXPECT_EQ(written.at("planeKind"), "datum");
    EXPECT_EQ(written.at("planeBase"), "xz");
    EXPECT_EQ(written.at("planeOffset"), 0.0);
    EXPECT_FALSE(written.contains("planeFaceName"));
    EXPECT_FALSE(written.contains("splines"));
    EXPECT_FALSE(written.contains("ellipses"));
    EXPECT_FALSE(written.contains("invertedSeeds"));
    EXPECT_EQ(written.at("points"), Json::array());

    auto face = Sketch::onFace(2, "F3|top");
    written = SketchFile::fromSketch(*face).toJson();
    EXPECT_EQ(written.at("planeKind"), "face");
    EXPECT_EQ(written.at("planeFaceName"), "F3|top");
    EXPECT_FALSE(written.contains("planeBase"));
    EXPECT_FALSE(written.contains("planeOffset"));
    auto back = read(written);
    EXPECT_EQ(back->planeRef.get(), PlaneRef::face("F3|top"));
    EXPECT_EQ(back->id, 2);
}

TEST(SketchFile, PlaneFallbacks) {
    struct Case {
        Json keys;
        PlaneRef plane;
    };
    const Case cases[] = {
        {{{"planeKind", "face"}, {"planeBase", "xz"}, {"planeOffset", 3}}, PlaneRef::datum(SketchPlane::Base::xz, 3)},
        {{{"planeKind", "face"}}, PlaneRef::datum(SketchPlane::Base::xy, 0)},
        {{{"planeKind", "datum"}, {"planeBase", "zx"}, {"planeOffset", -1.5}},
         PlaneRef::datum(SketchPlane::Base::xy, -1.5)},
        {{{"planeKind", "tilted"}, {"planeBase", "yz"}, {"planeFaceName", "F1|x"}},
         PlaneRef::datum(SketchPlane::Base::yz, 0)},
        {{{"planeKind", "face"}, {"planeFaceName", "F1|x"}, {"planeBase", "yz"}}, PlaneRef::face("F1|x")},
    };
    for (const Case& c : cases) {
        Json record = emptyRecord();
        record.update(c.keys);
        EXPECT_EQ(read(record)->planeRef.get(), c.plane) << c.keys.dump();
    }
}

TEST(SketchFile, EverythingSurvivesTheRoundTripThroughText) {
    auto sketch = busySketch();
    SketchFile file = SketchFile::fromSketch(*sketch);
    Json written = readJson(writeJson(file.toJson()));
    EXPECT_EQ(writeJson(written).find("false"), std::string::npos) << "flags are written only when true";

    // The tiny rotation is left out; the other one is kept.
    EXPECT_EQ(written.at("ellipses")[0].at("rotation"), -0.25);
    EXPECT_FALSE(written.at("ellipses")[1].contains("rotation"));
    // Unused references are 0, and zero further references are left out.
    const Json& horizontal = written.at("constraints")[0];
    EXPECT_EQ(horizontal.at("pointA"), 0);
    EXPECT_FALSE(horizontal.contains("other"));
    EXPECT_FALSE(horizontal.contains("offset"));
    EXPECT_EQ(written.at("constraints")[1].at("driven"), true);
    EXPECT_EQ(written.at("constraints")[1].at("offset"), 3.5);

    auto back = SketchFile::fromJson(written).makeSketch();
    EXPECT_EQ(back->ellipses.get()[1].rotation, 0);
    file.ellipses->at(1).rotation.reset();
    EXPECT_EQ(SketchFile::fromSketch(*back), file);
    // Every entity list compares whole, so a field the conversion misses shows.
    EXPECT_EQ(back->points.get(), sketch->points.get());
    EXPECT_EQ(back->lines.get(), sketch->lines.get());
    EXPECT_EQ(back->arcs.get(), sketch->arcs.get());
    EXPECT_EQ(back->circles.get(), sketch->circles.get());
    auto ellipses = sketch->ellipses.get();
    ellipses[1].rotation = 0;
    EXPECT_EQ(back->ellipses.get(), ellipses);
    // A reference of 0 or below means none; the file holds none as 0.
    auto constraints = sketch->constraints.get();
    for (auto& c : constraints)
        for (auto* reference : {&c.pointA, &c.pointB, &c.entityA, &c.entityB})
            if (*reference <= 0) *reference = 0;
    EXPECT_EQ(back->constraints.get(), constraints);
    EXPECT_EQ(back->splines.get(), sketch->splines.get());
    EXPECT_EQ(back->invertedSeeds.get(), sketch->invertedSeeds.get());
    EXPECT_EQ(back->planeRef.get(), sketch->planeRef.get());
    EXPECT_EQ(back->nextId.get(), sketch->nextId.get());

    // False flags and empty optional lists read like absent ones.
    Json record = emptyRecord();
    record["points"] = {{{"id", 1}, {"x", 0}, {"y", 0}}, {{"id", 2}, {"x", 1}, {"y", 0}}};
    record["lines"] = {{{"id", 3}, {"start", 1}, {"end", 2}, {"construction", false}}};
    record["splines"] = Json::array();
    record["invertedSeeds"] = {{1, 2}, {3}, {4, 5, 6}};
    auto plain = read(record);
    EXPECT_FALSE(plain->lines.get()[0].isConstruction);
    EXPECT_TRUE(plain->splines.get().empty());
    EXPECT_EQ(plain->invertedSeeds.get(), (std::vector<Point2D>{{1, 2}}));
    Json rewritten = SketchFile::fromSketch(*plain).toJson();
    EXPECT_FALSE(rewritten.contains("splines"));
    EXPECT_FALSE(rewritten.at("lines")[0].contains("construction"));
}

TEST(SketchFile, ConstraintsOnMissingIdsAreDroppedAfterTheSolve) {
    Json record = emptyRecord();
    record["nextEntityId"] = 9;
    record["points"] = {{{"id", 1}, {"x", 0}, {"y", 0}}, {{"id", 2}, {"x", 10}, {"y", 0}}};
    record["lines"] = {{{"id", 3}, {"start", 1}, {"end", 2}}};
    Json midpoint = constraintRecord(8, 21, 0);
    midpoint["other"] = 1;
    midpoint["other2"] = 44;
    record["constraints"] = {constraintRecord(4, 1, 0, 0, 3), constraintRecord(5, 3, 1, 12),
                             constraintRecord(6, 2, 0, 0, 77), constraintRecord(7, 9, 1), midpoint};
    auto sketch = read(record);
    std::vector<std::int64_t> kept;
    for (const auto& c : sketch->constraints.get()) kept.push_back(c.id);
    EXPECT_EQ(kept, (std::vector<std::int64_t>{4, 7}));
}

TEST(SketchFile, IdCounterIsTakenAsStoredUnlessItWouldReuseAnId) {
    Json record = emptyRecord();
    record["points"] = {{{"id", 1}, {"x", 0}, {"y", 0}}, {{"id", 12}, {"x", 1}, {"y", 0}}};
    record["nextEntityId"] = 40;
    EXPECT_EQ(read(record)->nextId.get(), 40);

    // A damaged counter would hand out 12 again.
    for (int counter : {5, 12, 0, -3}) {
        record["nextEntityId"] = counter;
        auto sketch = read(record);
        EXPECT_EQ(sketch->nextId.get(), 13) << counter;
        EXPECT_EQ(sketch->addPoint(2, 2), 13);
    }

    record["points"] = {{{"id", 2147483647}, {"x", 0}, {"y", 0}}};
    record["nextEntityId"] = 1;
    EXPECT_EQ(read(record)->nextId.get(), 2147483648LL);

    record["nextEntityId"] = 2147483648LL;
    EXPECT_THROW(SketchFile::fromJson(record), JsonError);
}
