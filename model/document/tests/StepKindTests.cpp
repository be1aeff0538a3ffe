#include <gtest/gtest.h>

#include "model/part/FeatureFields.h"
#include "model/persistence/DocumentFile.h"
#include "model/replay/StepGeometry.h"
#include "model/document/tests/BuildTestSupport.h"

namespace morvo {

using test::BuildFixture;
using test::loopBounds;
using test::makeFeature;
using Kind = Feature::Kind;
using EC = Feature::EndCondition;

namespace {

struct StepKind : BuildFixture {
    StepKind() { addRectangleSketch(1, 0, 0, 20, 20); }

    template <class T>
    T kindOf(const Feature& f) {
        auto kind = doc->stepKind(f);
        if (!kind) {
            ADD_FAILURE() << "no step";
            return {};
        }
        return std::get<T>(*kind);
    }
    ReplayStep::Extrude extrude(const std::function<void(Feature&)>& change, bool bodyBefore = true) {
        Feature f = makeFeature(2, Kind::extrude, 1, 5, MKBooleanOp::join);
        change(f);
        doc->planHasBodyBefore.set(bodyBefore);
        return kindOf<ReplayStep::Extrude>(f);
    }
};

}  // namespace

TEST_F(StepKind, TheBooleanOfASolidStepFollowsWhatStandsBeforeIt) {
    struct Case {
        MKBooleanOp op;
        double value;
        bool dragDirection, bodyBefore;
        MKBooleanOp expected;
    };
    const Case cases[] = {
        {MKBooleanOp::cut, 5, false, false, MKBooleanOp::none}, {MKBooleanOp::cut, 5, false, true, MKBooleanOp::cut},
        {MKBooleanOp::none, -4, true, true, MKBooleanOp::cut},  {MKBooleanOp::none, 4, true, true, MKBooleanOp::join},
        {MKBooleanOp::cut, -4, true, false, MKBooleanOp::none},
    };
    for (const auto& c : cases) {
        auto e = extrude(
            [&](Feature& f) {
                f.op = c.op;
                f.value = c.value;
                f.followsDragDirection = c.dragDirection;
            },
            c.bodyBefore);
        EXPECT_EQ(e.op, c.expected) << static_cast<int>(c.op) << " " << c.value << " " << c.bodyBefore;
    }
    // A revolve keeps its own boolean even as the first solid.
    doc->planHasBodyBefore.set(false);
    auto r = kindOf<ReplayStep::Revolve>(makeFeature(3, Kind::revolve, 1, 90, MKBooleanOp::cut));
    EXPECT_EQ(r.op, MKBooleanOp::cut);
    EXPECT_EQ(r.angleDegrees, 90);
}

TEST_F(StepKind, EndConditionsFillTheExtrudeFields) {
    auto offset = extrude([](Feature& f) {
        f.endCondition = EC::offsetFromSurface;
        f.faceNames = {"F3|end"};
        f.endOffset = 2;
    });
    EXPECT_EQ(offset.upTo, "F3|end");
    EXPECT_EQ(offset.endOffset, 2);

    auto blind = extrude([](Feature& f) {
        f.faceNames = {"F3|end"};
        f.endOffset = 2;
    });
    EXPECT_EQ(blind.upTo, std::nullopt);
    EXPECT_EQ(blind.endOffset, 0);
    EXPECT_EQ(blind.through, ReplayStep::ThroughAll::no);

    auto upToFaceWithoutFace = extrude([](Feature& f) { f.endCondition = EC::upToFace; });
    EXPECT_EQ(upToFaceWithoutFace.upTo, std::nullopt);

    auto both = extrude([](Feature& f) {
        f.endCondition = EC::throughAllBoth;
        f.startOffset = 3;
    });
    EXPECT_TRUE(both.symmetric);
    EXPECT_EQ(both.through, ReplayStep::ThroughAll::both);
    EXPECT_EQ(both.startOffset, 0);

    auto symmetric = extrude([](Feature& f) {
        f.endCondition = EC::symmetric;
        f.startOffset = 3;
        f.startFaceName = "F1|start";
    });
    EXPECT_TRUE(symmetric.symmetric);
    EXPECT_EQ(symmetric.startOffset, 0);
    EXPECT_EQ(symmetric.startFace, std::nullopt);

    auto started = extrude([](Feature& f) {
        f.startOffset = 3;
        f.startFaceName = "F1|start";
        f.secondDepth = 0;
    });
    EXPECT_EQ(started.startOffset, 3);
    EXPECT_EQ(started.startFace, "F1|start");

    auto twoSided = extrude([](Feature& f) {
        f.startOffset = 3;
        f.secondDepth = 4;
        f.draftAngle = 2;
    });
    EXPECT_EQ(twoSided.startOffset, 0);
    EXPECT_EQ(twoSided.secondDepth, 4);
    EXPECT_EQ(twoSided.draftAngle, 2);

    auto forward = extrude([](Feature& f) { f.endCondition = EC::throughAll; });
    EXPECT_EQ(forward.through, ReplayStep::ThroughAll::forward);
    EXPECT_FALSE(forward.symmetric);
    EXPECT_TRUE(extrude([](Feature& f) { f.endCondition = EC::upToNext; }).upToNext);
}

TEST_F(StepKind, ADirectionEdgeIsKeptOnlyForAPlainExtrude) {
    const std::pair<const char*, std::function<void(Feature&)>> lost[] = {
        {"start offset", [](Feature& f) { f.startOffset = 2; }},
        {"up to next", [](Feature& f) { f.endCondition = EC::upToNext; }},
        {"second depth", [](Feature& f) { f.secondDepth = 1; }},
        {"second through", [](Feature& f) { f.secondThroughAll = true; }},
        {"start face", [](Feature& f) { f.startFaceName = "F1|x"; }},
        {"draft", [](Feature& f) { f.draftAngle = 1; }},
    };
    Feature plain = makeFeature(2, Kind::extrude, 1, 5);
    plain.directionEdgeName = "F1|e3";
    plain.startOffset = 0;
    EXPECT_EQ(plainDirectionEdge(plain), "F1|e3");
    EXPECT_EQ(extrude([&](Feature& f) { f = plain; }).directionEdge, "F1|e3");
    for (const auto& [what, change] : lost) {
        Feature f = plain;
        change(f);
        EXPECT_EQ(plainDirectionEdge(f), std::nullopt) << what;
    }
}

TEST_F(StepKind, AThinExtrudeMakesAWallInsideALoopOrABandAlongAPath) {
    auto wall = extrude([](Feature& f) { f.thinThickness = 2; });
    ASSERT_EQ(wall.loops.size(), 2u);
    EXPECT_EQ(loopBounds(wall.loops[0]), (std::array<double, 4>{0, 0, 20, 20}));
    auto inner = loopBounds(wall.loops[1]);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(inner[i], i < 2 ? 2 : 18, 1e-9) << i;

    auto path = addSketch(2);
    path->addLine(path->addPoint(0, 0), path->addPoint(10, 0));
    auto band = extrude([](Feature& f) {
        f.sketchId = 2;
        f.thinThickness = 2;
    });
    ASSERT_EQ(band.loops.size(), 1u);
    auto b = loopBounds(band.loops[0]);
    EXPECT_NEAR(b[1], -1, 1e-9);
    EXPECT_NEAR(b[3], 1, 1e-9);

    // An open path without a thickness is no profile.
    Feature plain = makeFeature(3, Kind::extrude, 2, 5);
    EXPECT_FALSE(doc->stepKind(plain));
}

TEST_F(StepKind, TextAndArtworkStandOnTheirSketchAsOutlines) {
    doc->services().stepLookups.textOutlineLoops = [](const std::string& text, const std::optional<std::string>&,
                                                      double height, double x, double, double) {
        return text == "none" ? MKLoops{} : MKLoops{packRecords(std::vector{profileLine(x, 0, x + height, 0)})};
    };
    doc->planHasBodyBefore.set(true);
    Feature text = makeFeature(4, Kind::text, 1, 1.5, MKBooleanOp::cut);
    text.textString = "Hi";
    auto engraved = kindOf<ReplayStep::Extrude>(text);
    EXPECT_EQ(engraved.height, -1.5);
    EXPECT_EQ(engraved.op, MKBooleanOp::cut);
    EXPECT_EQ(engraved.loops.size(), 1u);

    text.textInlayColour = "#ff0000";
    auto inlay = kindOf<ReplayStep::Inlay>(text);
    EXPECT_EQ(inlay.depth, 1.5);
    EXPECT_EQ(inlay.sketchId, 1);

    text.textString = "none";
    EXPECT_FALSE(doc->stepKind(text));
    text.textString = "";
    EXPECT_FALSE(doc->stepKind(text));
}

TEST_F(StepKind, AGearExtrudesItsTeethOnceTheGeneratorAcceptsIt) {
    StepLookups& lookups = doc->services().stepLookups;
    lookups.gearProblem = [](double module, int teeth, double, double, double) -> std::optional<std::string> {
        if (teeth < 6 || module <= 0) return "Too few teeth";
        return std::nullopt;
    };
    lookups.involuteToothOutline = [](int, double, double, double) {
        return MKLoops{packRecords(std::vector{profileLine(0, 0, 1, 0)})};
    };
    Feature gear = makeFeature(4, Kind::gear, 1, 6, MKBooleanOp::cut);
    gear.gearModule = 1;
    gear.gearTeeth = 20;
    doc->planHasBodyBefore.set(false);
    EXPECT_EQ(kindOf<ReplayStep::Extrude>(gear).op, MKBooleanOp::none);
    doc->planHasBodyBefore.set(true);
    EXPECT_EQ(kindOf<ReplayStep::Extrude>(gear).op, MKBooleanOp::cut);
    EXPECT_EQ(kindOf<ReplayStep::Extrude>(gear).height, 6);
    gear.followsDragDirection = true;
    EXPECT_EQ(kindOf<ReplayStep::Extrude>(gear).op, MKBooleanOp::join);
    gear.gearTeeth = 3;
    EXPECT_FALSE(doc->stepKind(gear));
}

TEST_F(StepKind, FaceAndBodyFeaturesCarryTheirValues) {
    Feature lattice = makeFeature(5, Kind::lattice, std::nullopt, 4);
    lattice.faceNames = {"F2|end"};
    lattice.latticeDiameter = 2;
    EXPECT_EQ(kindOf<ReplayStep::Lattice>(lattice).style, LatticeStyle::dimples);
    lattice.value = 0;
    EXPECT_FALSE(doc->stepKind(lattice));

    Feature mirror = makeFeature(6, Kind::mirrorBody, std::nullopt, 5, MKBooleanOp::join);
    mirror.moveAxis = 1;
    auto joint = kindOf<ReplayStep::MirrorBody>(mirror);
    EXPECT_TRUE(joint.join);
    EXPECT_EQ(joint.plane, ReplayStep::PlaneSource::datum(MKPlane{0, 5, 0, 0, 1, 0, 0, 0, 1}));
    for (auto op : {MKBooleanOp::none, MKBooleanOp::cut}) {
        mirror.op = op;
        EXPECT_FALSE(kindOf<ReplayStep::MirrorBody>(mirror).join);
    }
    mirror.faceNames = {"F2|side"};
    EXPECT_EQ(mirrorPlaneSource(mirror), ReplayStep::PlaneSource::face("F2|side"));
    mirror.faceNames.clear();
    mirror.moveAxis = 0;
    EXPECT_EQ(mirrorPlaneSource(mirror), ReplayStep::PlaneSource::datum(MKPlane{5, 0, 0, 1, 0, 0, 0, 1, 0}));
    mirror.moveAxis = 7;
    EXPECT_EQ(mirrorPlaneSource(mirror), ReplayStep::PlaneSource::datum(MKPlane{0, 0, 5, 0, 0, 1, 1, 0, 0}));

    Feature dome = makeFeature(7, Kind::dome, std::nullopt, -2);
    dome.faceNames = {"F2|end", "F2|start"};
    dome.domeRadius = 8;
    EXPECT_EQ(kindOf<ReplayStep::Dome>(dome), (ReplayStep::Dome{"F2|end", -2, 8}));
    dome.value = 0;
    EXPECT_FALSE(doc->stepKind(dome));

    Feature thread = makeFeature(8, Kind::thread, std::nullopt, 0);
    thread.faceNames = {"F2|side"};
    EXPECT_FALSE(doc->stepKind(thread));

    Feature move = makeFeature(9, Kind::moveBody);
    move.moveX = 3;
    move.moveAngle = 45;
    EXPECT_EQ(kindOf<ReplayStep::MoveBody>(move), (ReplayStep::MoveBody{3, 0, 0, 2, 45, std::nullopt}));
    EXPECT_FALSE(doc->stepKind(makeFeature(10, Kind::moveFace, std::nullopt, 2)));
    EXPECT_FALSE(doc->stepKind(makeFeature(11, Kind::imported)));
    EXPECT_FALSE(doc->stepKind(makeFeature(12, Kind::camSetup)));
}

TEST_F(StepKind, AChannelFollowsTheSketchRunWithItsSection) {
    Feature channel = makeFeature(5, Kind::channel, 1, 3);
    EXPECT_FALSE(doc->stepKind(channel));  // no width and no profile
    channel.channelWidth = 4;
    auto plain = kindOf<ReplayStep::Channel>(channel);
    EXPECT_TRUE(plain.closed);
    EXPECT_EQ(plain.path.size(), 4u * 80u);
    EXPECT_FALSE(plain.section);

    channel.channelProfile = ChannelProfile::cradle;
    channel.channelCable = 6;
    channel.channelGrip = 0.2;
    auto cradle = kindOf<ReplayStep::Channel>(channel);
    ASSERT_TRUE(cradle.section);
    EXPECT_EQ(cradle.section->record.at("profile"), "cradle");
    EXPECT_EQ(cradle.section->record.at("size"), 6.0);
    EXPECT_EQ(cradle.section->record.at("requestedDepth"), 3.0);
    channel.channelProfile = ChannelProfile::groove;
    EXPECT_EQ(kindOf<ReplayStep::Channel>(channel).section->record.at("size"), 4.0);
}

TEST_F(StepKind, AHoleDrillsAtTheFreePointsWithItsSizesGeometry) {
    auto sketch = addSketch(2);
    sketch->addPoint(1, 1);
    sketch->addPoint(4, 1);
    sketch->addPoint(8, 3);
    sketch->addLine(sketch->addPoint(20, 0), sketch->addPoint(30, 0));
    Feature hole = makeFeature(3, Kind::hole, 2, 6);
    hole.holeSize = "M3";
    hole.holeStyle = HoleStyle::counterbore;
    hole.holeTeardrop = true;
    auto h = kindOf<ReplayStep::Hole>(hole);
    EXPECT_EQ(h.points.size(), 48u);
    EXPECT_EQ(h.diameter, 3.4);
    EXPECT_EQ(h.cboreDiameter, 6.5);
    EXPECT_EQ(h.cboreDepth, 3.4);
    EXPECT_EQ(h.depth, 6);
    EXPECT_TRUE(h.teardrop);

    // The rectangle's corners all belong to lines: nothing to drill.
    hole.sketchId = 1;
    EXPECT_FALSE(doc->stepKind(hole));
    hole.sketchId = 2;
    hole.holeStyle.reset();
    EXPECT_FALSE(doc->stepKind(hole));
}

TEST_F(StepKind, LoftsAndSweepsNeedEverySketchTheyName) {
    auto second = addSketch(2, SketchPlane::datum(SketchPlane::Base::xy, 10));
    second->addRectangle({5, 5}, {15, 15});
    auto path = addSketch(3, SketchPlane::datum(SketchPlane::Base::xz, 0));
    path->addLine(path->addPoint(0, 0), path->addPoint(0, 30));

    Feature loft = makeFeature(4, Kind::loft, 1);
    loft.secondSketchId = 2;
    loft.loftSectionIds = {2};
    loft.loftIsRuled = false;
    auto l = kindOf<ReplayStep::Loft>(loft);
    EXPECT_EQ(l.extraSections.size(), 1u);
    EXPECT_EQ(l.planeB, ReplayStep::PlaneSource::datum(MKPlane{0, 0, 10, 0, 0, 1, 1, 0, 0}));
    EXPECT_FALSE(l.ruled);
    loft.loftSectionIds = {2, 42};
    EXPECT_FALSE(doc->stepKind(loft));

    Feature sweep = makeFeature(5, Kind::sweep, 1);
    sweep.secondSketchId = 3;
    auto s = kindOf<ReplayStep::Sweep>(sweep);
    EXPECT_EQ(s.pathSegs.size(), 80u);
    EXPECT_EQ(s.pathSketchId, 3);
    sweep.secondSketchId = 2;  // closed: no open path
    EXPECT_FALSE(doc->stepKind(sweep));
}

// ---- step geometry

struct StepGeometry : BuildFixture {};

TEST_F(StepGeometry, SeedsPickRegionsAndTheirHoles) {
    auto sketch = addSketch(1);
    sketch->addRectangle({0, 0}, {20, 20});   // A
    sketch->addRectangle({30, 0}, {40, 10});  // B
    sketch->addCircle(sketch->addPoint(10, 10), 3);
    using Seeds = std::vector<std::pair<double, double>>;
    auto all = pickedRegionLoops(*sketch, {});
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 3u);
    auto bounds = [](const MKLoops& loops) {
        std::set<std::array<double, 4>> out;
        for (const auto& l : loops) out.insert(loopBounds(l));
        return out;
    };
    EXPECT_EQ(bounds(*pickedRegionLoops(*sketch, Seeds{{35, 5}})), (std::set{std::array<double, 4>{30, 0, 40, 10}}));
    auto inA = pickedRegionLoops(*sketch, Seeds{{2, 2}});
    EXPECT_EQ(inA->size(), 2u);
    EXPECT_TRUE(bounds(*inA).count(std::array<double, 4>{0, 0, 20, 20}));
    EXPECT_EQ(bounds(*pickedRegionLoops(*sketch, Seeds{{10, 10}})), bounds(*all));    // inside the hole
    EXPECT_EQ(bounds(*pickedRegionLoops(*sketch, Seeds{{-50, -50}})), bounds(*all));  // outside everything

    auto open = addSketch(2);
    open->addLine(open->addPoint(0, 0), open->addPoint(5, 0));
    EXPECT_FALSE(pickedRegionLoops(*open, {}));
    auto bare = addSketch(3);
    bare->addPoint(1, 1);
    EXPECT_FALSE(pickedRegionLoops(*bare, {}));
}

TEST_F(StepGeometry, ASketchsSingleRunIsItsOpenPathOrItsOnlyLoop) {
    auto chain = addSketch(1);
    auto a = chain->addPoint(0, 0), b = chain->addPoint(10, 0), c = chain->addPoint(10, 10), d = chain->addPoint(0, 10);
    chain->addLine(a, b);
    chain->addLine(b, c);
    chain->addLine(c, d);
    auto run = sketchSingleRun(*chain);
    ASSERT_TRUE(run);
    EXPECT_FALSE(run->closed);
    EXPECT_EQ(run->path.size(), 3u);

    auto one = addRectangleSketch(2, 0, 0, 5, 5);
    run = sketchSingleRun(*one);
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->closed);
    EXPECT_EQ(run->path.size(), 4u);

    auto two = addRectangleSketch(3, 0, 0, 5, 5);
    two->addRectangle({10, 0}, {15, 5});
    EXPECT_FALSE(sketchSingleRun(*two));
}

TEST_F(StepGeometry, AFaceSketchFollowsItsFaceByName) {
    auto onFace = Sketch::onFace(1, "F7|end");
    EXPECT_EQ(planeSource(*onFace), ReplayStep::PlaneSource::face("F7|end"));
    auto datum = addSketch(2, SketchPlane::datum(SketchPlane::Base::yz, 4));
    EXPECT_EQ(planeSource(*datum), ReplayStep::PlaneSource::datum(datum->plane.get().kernelPlane()));
}

TEST_F(StepGeometry, SeparateBodiesAreExpectedOnlyBesideAnotherRegionPick) {
    Feature first = makeFeature(1, Kind::extrude, 1);
    first.regionSeeds = {{1, 1}};
    Feature second = first;
    second.id = 2;
    Feature fillet = makeFeature(3, Kind::fillet, 1);
    fillet.regionSeeds = {{1, 1}};
    Feature otherSketch = first;
    otherSketch.id = 4;
    otherSketch.sketchId = 9;
    EXPECT_TRUE(expectsSeparateBodies(first, {first, second}));
    EXPECT_FALSE(expectsSeparateBodies(first, {first, fillet, otherSketch}));
    Feature unseeded = second;
    unseeded.regionSeeds.clear();
    EXPECT_FALSE(expectsSeparateBodies(first, {first, unseeded}));
    EXPECT_FALSE(expectsSeparateBodies(unseeded, {first, unseeded}));
}

// ---- cache keys

namespace {

// A value unlike the given one, of the same type. Texts keep their length,
// so a key that reads only a text's size is caught; enumerations swap their
// first two values; lists grow by one element.
template <class T>
T changed(const T& value);

template <class T>
T made() {
    return changed(T{});
}

template <class T>
T changed(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return !value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<T>(static_cast<int>(value) == 0 ? 1 : 0);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return static_cast<T>(value + (std::is_integral_v<T> ? 1 : 1.5));
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.empty()) return "x";
        T out = value;
        out[0] = out[0] == '~' ? '^' : '~';
        return out;
    } else if constexpr (std::is_same_v<T, Json>) {
        Json out = value.is_object() ? value : Json::object();
        out["walked"] = out.size();
        return out;
    } else if constexpr (std::is_same_v<T, std::pair<double, double>>) {
        return {value.first + 1.5, value.second + 2.5};
    } else if constexpr (std::is_same_v<T, CAMParameters>) {
        T out = value;
        out.depth = out.depth.value_or(0) + 1.5;
        return out;
    } else if constexpr (requires { value.has_value(); }) {
        return value ? T(changed(*value)) : T(made<typename T::value_type>());
    } else {
        T out = value;
        out.push_back(made<typename T::value_type>());
        return out;
    }
}

Feature throughTheFile(const Feature& feature) {
    const Json written = DocumentFile::FeatureFile::fromFeature(feature).toJson();
    return DocumentFile::FeatureFile::fromJson(readJson(writeJson(written))).makeFeature().value_or(Feature{});
}

}  // namespace

TEST_F(StepKind, EveryKeyedFieldChangesTheKeyAndNothingElseDoes) {
    Feature base = makeFeature(2, Kind::extrude, 1, 5);
    doc->planHasBodyBefore.set(true);
    const std::string key = doc->featureKey(base);
    EXPECT_EQ(key.rfind("2;extrude;5.0;0;blind;false;0;true;;;;", 0), 0u) << key;

    // Text placement and the pressure angle are stored only with a text or a
    // gear; every other field is walked from its default and from a set value.
    Feature plain = base;
    plain.textString = "A";
    plain.gearModule = 1;
    Feature busy = plain;
    visitFeatureFields([&](const char*, auto member, CacheKeyed) {
        if constexpr (requires { (busy.*member).has_value(); }) busy.*member = changed(busy.*member);
    });
    busy.sketchId = 1;
    busy.brep = "DBRep_DrawableShape";

    for (const Feature& start : {plain, busy}) {
        ASSERT_EQ(throughTheFile(start), start);
        const std::string startKey = doc->featureKey(start);
        visitFeatureFields([&](const char* field, auto member, CacheKeyed keyed) {
            Feature f = start;
            f.*member = changed(f.*member);
            EXPECT_FALSE(f == start) << field;
            EXPECT_EQ(throughTheFile(f), f) << field;
            if (keyed != CacheKeyed::no)
                EXPECT_NE(doc->featureKey(f), startKey) << field;
            else
                EXPECT_EQ(doc->featureKey(f), startKey) << field;
        });
    }
}

TEST_F(StepKind, AHoleKeyReadsItsSizesNumbers) {
    Feature hole = makeFeature(3, Kind::hole, 1, 6);
    hole.holeSize = "M3";
    hole.holeStyle = HoleStyle::counterbore;
    EXPECT_NE(doc->featureKey(hole).find(";M3;counterbore;3.4|3.2|2.5|6.5|3.4|6.0|0.5;"), std::string::npos);
}

}  // namespace morvo
