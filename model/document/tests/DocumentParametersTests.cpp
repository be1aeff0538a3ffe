#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/document/tests/DirectEditTestSupport.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"

namespace morvo {
namespace {

using test::blockDocument;
using test::makeFeature;
using Kind = Feature::Kind;
using Target = EditableParameter::Target;
using TargetCase = decltype(Target::value);

void expectNear(MKVec3 got, MKVec3 expected) {
    EXPECT_NEAR(got.x, expected.x, 1e-9);
    EXPECT_NEAR(got.y, expected.y, 1e-9);
    EXPECT_NEAR(got.z, expected.z, 1e-9);
}

// The first face of the shape whose centre passes the test; 0 for none.
std::int64_t faceWhere(const Document& doc, const std::function<bool(MKVec3)>& test) {
    for (std::int64_t id = 1; id <= doc.shape()->faceCount(); ++id) {
        MKVec3 c;
        if (doc.shape()->centerOfFaceId(id, &c.x, &c.y, &c.z) && test(c)) return id;
    }
    return 0;
}

std::optional<EditableParameter> parameterOfFace(const Document& doc, std::int64_t id) {
    auto name = doc.shape()->nameForFaceId(id);
    if (!name) return std::nullopt;
    return doc.faceParameter(id, *name);
}

void pick(Document& doc, std::vector<std::string> faces, std::vector<std::string> edges = {}) {
    doc.selection.selectedFaceNames.set(std::move(faces));
    doc.selection.selectedEdgeNames.set(std::move(edges));
}

}  // namespace

TEST(EditableParameterReadout, FollowsTheLengthUnitForLengthsOnly) {
    EditableParameter length;
    length.label = "Height";
    length.unit = "mm";
    length.value = 25.4;
    EditableParameter turn = length;
    turn.label = "Angle";
    turn.unit = "\u00B0";
    turn.kind = EditableParameter::Kind::angular;
    turn.value = 30;
    struct Case {
        const EditableParameter* parameter;
        LengthTextUnit unit;
        std::string unitText, valueText;
    };
    const Case cases[] = {
        {&length, LengthTextUnit::millimetres, "mm", "25.4"},
        {&length, LengthTextUnit::centimetres, "cm", lengthText(LengthTextUnit::centimetres, 25.4)},
        {&length, LengthTextUnit::metres, "m", lengthText(LengthTextUnit::metres, 25.4)},
        {&length, LengthTextUnit::inches, "in", lengthText(LengthTextUnit::inches, 25.4)},
        {&length, LengthTextUnit::feetInches, "", lengthText(LengthTextUnit::feetInches, 25.4)},
        {&turn, LengthTextUnit::inches, "\u00B0", "30"},
    };
    for (const Case& c : cases) {
        const auto shown = c.parameter->readout(c.unit);
        EXPECT_EQ(shown.label, c.parameter->label);
        EXPECT_EQ(shown.value, c.parameter->value);  // never converted
        EXPECT_EQ(shown.unit, c.unitText);
        EXPECT_EQ(shown.valueText, c.valueText);
    }
    EXPECT_EQ(length.readout(LengthTextUnit::inches).valueText, "1");
}

TEST(ParameterNames, SegmentsAndCapRolesAreReadBack) {
    EXPECT_EQ(parseSegmentName("L0S3"), std::make_pair(0, 3));
    EXPECT_EQ(parseSegmentName("L12S3~1"), std::make_pair(12, 3));
    for (const char* bad : {"S3", "LS3", "L0", "L0S", "Lx0S1", "L0S~1", "l0S1", "L99999999999S1"})
        EXPECT_EQ(parseSegmentName(bad), std::nullopt) << bad;
    EXPECT_TRUE(faceNameHasRole("F2|end", "end"));
    EXPECT_TRUE(faceNameHasRole("F2|start~2", "start"));
    EXPECT_FALSE(faceNameHasRole("F2|endcap", "end"));
    EXPECT_FALSE(faceNameHasRole("F2|start", "end"));
}

TEST(ExtrudeCapParameters, TheCapsMoveTheDepthOrTheBase) {
    auto doc = blockDocument(10, {{0, 0, 40, 30}});
    const MKVec3 top{20, 15, 10};
    auto end = doc->faceParameter(doc->shape()->faceIdForName("F2|end"), "F2|end");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->label, "Height");
    EXPECT_EQ(end->value, 10);
    expectNear(end->axis, {0, 0, 1});
    expectNear(end->anchor, top);
    EXPECT_EQ(end->sense, 1);
    EXPECT_TRUE(end->spansAxis);
    EXPECT_FALSE(end->holdsSign);  // a new body has no join or cut
    EXPECT_EQ(end->target, Target{});

    auto base = doc->faceParameter(doc->shape()->faceIdForName("F2|start"), "F2|start");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->label, "Base");
    EXPECT_EQ(base->value, 0);
    expectNear(base->axis, {0, 0, -1});
    EXPECT_EQ(base->sense, -1);
    EXPECT_EQ(base->target.value, TargetCase(Target::FeatureStart{2}));

    // Symmetric: the depth grows on both sides, and the start face pushes it
    // from the other side.
    doc->updateFeature(2, [](Feature& f) { f.endCondition = Feature::EndCondition::symmetric; });
    end = doc->faceParameter(doc->shape()->faceIdForName("F2|end"), "F2|end");
    ASSERT_TRUE(end);
    EXPECT_EQ(end->sense, 2);
    base = doc->faceParameter(doc->shape()->faceIdForName("F2|start"), "F2|start");
    ASSERT_TRUE(base);
    EXPECT_EQ(base->label, "Height");
    expectNear(base->axis, {0, 0, -1});

    // A through-all end gives nothing to drag.
    Feature through = doc->part().features.get().back();
    through.endCondition = Feature::EndCondition::throughAll;
    EXPECT_FALSE(doc->extrudeCapParameter(through, std::string("F2|end"), top));
}

TEST(ExtrudeCapParameters, AnUpToFaceEndIsDraggedAsABlindDepth) {
    auto doc = blockDocument(20, {{0, 0, 20, 20}});
    auto sketch = doc->addSketch(SketchPlane::datum(SketchPlane::Base::xy, 0));
    sketch->addRectangle({40, 0}, {60, 20});
    ASSERT_TRUE(doc->addExtrude(10, MKBooleanOp::join, false, Feature::EndCondition::upToFace, false,
                                std::string("F2|end")))
        << doc->messages.errorMessage->value_or("");
    doc->exitSketch();
    const int boss = doc->part().features.get().back().id;
    const std::string end = "F" + std::to_string(boss) + "|end";
    doc->selectFace(doc->shape()->faceIdForName(end), false);
    const auto& active = doc->selection.activeParameter.get();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->label, "Up to face");
    EXPECT_NEAR(active->value, 20, 1e-6);
    expectNear(active->axis, {0, 0, 1});
    EXPECT_TRUE(active->unlatchesOnDrag);
    EXPECT_TRUE(active->spansAxis);

    // The drag first lets go of the face, then works on the depth.
    doc->beginParameterDrag();
    doc->dragParameter(-5);
    doc->endParameterDrag();
    const Feature& dragged = test::featureOf(*doc, boss);
    EXPECT_EQ(dragged.endCondition, Feature::EndCondition::blind);
    EXPECT_TRUE(dragged.faceNames.empty());
    EXPECT_NEAR(dragged.value, 15, 1e-6);
    ASSERT_TRUE(doc->selection.activeParameter.get());
    EXPECT_EQ(doc->selection.activeParameter.get()->label, "Height");
}

TEST(SketchLineParameters, ADimensionedSideMovesItsDimensionAnOtherSideItsLine) {
    auto doc = test::syncDocument();
    auto sketch = test::rectangleSketch(*doc, {{0, 0, 40, 30}});
    // The right side placed by a distance from the left side's lower corner.
    const auto& lines = sketch->lines.get();
    auto lineAtX = [&](double x) {
        for (const SketchLine& l : lines) {
            auto a = sketch->point(l.start), b = sketch->point(l.end);
            if (std::fabs(a->x - x) < 1e-9 && std::fabs(b->x - x) < 1e-9) return l;
        }
        throw std::runtime_error("no line");
    };
    const SketchLine left = lineAtX(0), right = lineAtX(40);
    SketchConstraint width;
    width.id = sketch->allocateId();
    width.kind = MKConstraintKind::distance;
    width.value = 40;
    width.pointA = left.start;
    width.pointB = sketch->point(right.start)->y == sketch->point(left.start)->y ? right.start : right.end;
    sketch->constraints.edit([&](auto& list) { list.push_back(width); });
    ASSERT_TRUE(doc->addExtrude(10, MKBooleanOp::none)) << doc->messages.errorMessage->value_or("");
    doc->exitSketch();
    ASSERT_TRUE(doc->shape());

    auto dimension = parameterOfFace(*doc, faceWhere(*doc, [](MKVec3 c) { return std::fabs(c.x - 40) < 1e-6; }));
    ASSERT_TRUE(dimension);
    EXPECT_EQ(dimension->label, "Dimension");
    EXPECT_EQ(dimension->value, 40);
    EXPECT_EQ(std::fabs(dimension->sense), 1);
    EXPECT_EQ(dimension->minimum, 0.01);
    expectNear(dimension->axis, {1, 0, 0});
    EXPECT_EQ(dimension->target.value,
              TargetCase(Target::SketchConstraint{static_cast<int>(sketch->id), static_cast<int>(width.id)}));
    ASSERT_TRUE(dimension->nudge);
    EXPECT_EQ(dimension->nudge->entityId, right.id);
    EXPECT_NEAR(dimension->nudge->normal.x, 1, 1e-9);

    auto bottom = parameterOfFace(*doc, faceWhere(*doc, [](MKVec3 c) { return std::fabs(c.y) < 1e-6; }));
    ASSERT_TRUE(bottom);
    EXPECT_EQ(bottom->label, "Offset");
    EXPECT_EQ(bottom->value, 0);
    EXPECT_FALSE(bottom->nudge);
    const auto* offset = std::get_if<Target::SketchOffset>(&bottom->target.value);
    ASSERT_TRUE(offset);
    EXPECT_NEAR(offset->normal.x, 0, 1e-9);
    EXPECT_NEAR(offset->normal.y, -1, 1e-9);  // out of the rectangle
    expectNear(bottom->axis, {0, -1, 0});

    // A segment past the profile names nothing.
    const Feature extrude = doc->part().features.get().back();
    EXPECT_FALSE(doc->sketchLineParameter("F2|s|L0S9", extrude, std::nullopt, {}));
    EXPECT_FALSE(doc->sketchLineParameter("F2|s|L3S0", extrude, std::nullopt, {}));
}

TEST(ParameterBuilder, TheFeatureKindChoosesTheValue) {
    auto doc = blockDocument(10, {{0, 0, 40, 30}});
    std::vector<Feature> features = doc->part().features.get();
    Feature dome = makeFeature(5, Kind::dome, {}, -3);
    Feature text = makeFeature(6, Kind::text, 1, 1, MKBooleanOp::cut);
    Feature moved = makeFeature(7, Kind::moveFace, {}, 2);
    moved.faceNames = {"F2|end"};
    Feature later = makeFeature(8, Kind::moveFace, {}, 4);
    later.faceNames = {"F2|end"};
    features.insert(features.end(), {dome, text, moved, later, makeFeature(9, Kind::shell, {}, 2),
                                     makeFeature(10, Kind::fillet, {}, 1.5), makeFeature(11, Kind::pattern)});
    doc->part().features.set(features);
    const MKVec3 up{0, 0, 1}, at{1, 2, 3};

    // The later move of a face owns it, whoever made the face.
    auto p = doc->buildParameter("F2|end", std::string("F2|end"), up, at);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->label, "Move");
    EXPECT_EQ(p->featureId, 8);
    EXPECT_EQ(p->value, 4);

    p = doc->buildParameter("F5|a", std::string("F5|a"), up, at);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->label, "Depth");
    EXPECT_EQ(p->value, -3);

    p = doc->buildParameter("F6|a", std::string("F6|a"), up, at);
    ASSERT_TRUE(p);
    expectNear(p->axis, {0, 0, -1});  // engraved: into the face
    EXPECT_EQ(p->minimum, 0.05);

    // An edge between a fillet and an extruded side edits the fillet,
    // whichever face is named first.
    for (const char* edge : {"F2|s|L0S0^F10|f1", "F10|f1^F2|s|L0S0"}) {
        p = doc->buildParameter(edge, std::nullopt, up, at);
        ASSERT_TRUE(p) << edge;
        EXPECT_EQ(p->label, "Radius");
        EXPECT_EQ(p->minimum, 0.01);
    }
    // A shell ranks first and gives nothing without a face; the extrusion
    // is not tried.
    EXPECT_FALSE(doc->buildParameter("F9|a^F2|end", std::nullopt, up, at));
    p = doc->buildParameter("F9|a", std::string("F9|a"), up, at);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->label, "Face Offset");
    EXPECT_EQ(p->target.value, TargetCase(Target::MoveFacePending{"F9|a"}));

    EXPECT_FALSE(doc->buildParameter("F11|a", std::string("F11|a"), up, at));
    EXPECT_FALSE(doc->buildParameter("top", std::string("top"), up, at));
}

TEST(SelectionParameters, EveryPickedFaceMustOfferAValue) {
    auto doc = blockDocument(10, {{0, 0, 40, 30}});
    const std::string side = *doc->shape()->nameForFaceId(
        faceWhere(*doc, [](MKVec3 c) { return std::fabs(c.y) < 1e-6; }));

    pick(*doc, {"F2|end", side});
    auto offered = doc->editableParameters();
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered[0].label, "Height");
    EXPECT_EQ(offered[1].label, "Offset");
    EXPECT_EQ(doc->services().part.editableParametersOfSelection(*doc), offered);

    // The moved-face highlight: only the end cap carries the height.
    EXPECT_EQ(doc->facesSharingParameter(offered[0]),
              std::vector<std::int64_t>{doc->shape()->faceIdForName("F2|end")});

    // Two edges offer nothing.
    pick(*doc, {}, {*doc->shape()->nameForEdgeId(1), *doc->shape()->nameForEdgeId(2)});
    EXPECT_TRUE(doc->editableParameters().empty());

    // A face that offers nothing empties the whole list.
    doc->part().features.edit([](std::vector<Feature>& all) {
        all.back().endCondition = Feature::EndCondition::throughAll;
    });
    pick(*doc, {side, "F2|end"});
    EXPECT_TRUE(doc->editableParameters().empty());
}

TEST(SelectionParameters, APickedShellInTheTreeOffersItsThickness) {
    auto doc = blockDocument(10, {{0, 0, 40, 30}});
    doc->addShell({"F2|end"}, 2);
    ASSERT_TRUE(doc->shape());
    const int shellId = doc->part().features.get().back().id;
    doc->selection.treeParameterFeatureId.set(shellId);
    auto offered = doc->editableParameters();
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0].label, "Thickness");
    EXPECT_EQ(offered[0].value, 2);
    EXPECT_EQ(offered[0].minimum, 0.1);
    EXPECT_EQ(offered[0].featureId, shellId);
}

TEST(SelectionParameters, TheFaceMapIsKeptPerShapeObject) {
    auto doc = blockDocument(10, {{0, 0, 40, 30}});
    const auto& first = doc->faceParameters();
    EXPECT_EQ(first.size(), 6u);  // two caps and four sides
    EXPECT_EQ(doc->selection.faceParameterCacheShape.get(), doc->shape());

    // A marker left in the stored map survives a second ask for the same
    // shape, and is gone once a rebuild makes a new one.
    auto marked = doc->selection.faceParameterCache.get();
    marked[999] = EditableParameter{};
    doc->selection.faceParameterCache.set(marked);
    EXPECT_TRUE(doc->faceParameters().count(999));
    const MKShapeRef before = doc->shape();
    doc->updateFeature(2, [](Feature& f) { f.value = 12; });
    ASSERT_NE(doc->shape(), before);
    EXPECT_FALSE(doc->faceParameters().count(999));
    EXPECT_EQ(doc->faceParameters().size(), 6u);
    EXPECT_EQ(doc->faceParameters().at(doc->shape()->faceIdForName("F2|end")).value, 12);
}

TEST(SelectionParameters, PressPullOnARoundedEdgeHandsOverTheRadius) {
    auto doc = blockDocument(10, {{0, 0, 40, 30}});
    // The vertical edge at the origin.
    std::optional<std::string> corner;
    for (std::int64_t id = 1; id <= doc->shape()->edgeCount(); ++id) {
        MKVec3 m;
        if (doc->shape()->centerOfEdgeId(id, &m.x, &m.y, &m.z) && std::fabs(m.x) < 1e-6 && std::fabs(m.y) < 1e-6)
            corner = doc->shape()->nameForEdgeId(id);
    }
    ASSERT_TRUE(corner);
    doc->addFillet({*corner}, 3);
    ASSERT_TRUE(doc->shape());
    const int filletId = doc->part().features.get().back().id;
    std::optional<std::string> rounded;
    for (std::int64_t id = 1; id <= doc->shape()->faceCount(); ++id) {
        auto name = doc->shape()->nameForFaceId(id);
        if (name && !doc->shape()->planeForFaceNamed(*name)) rounded = name;
    }
    ASSERT_TRUE(rounded);
    doc->selectFace(doc->shape()->faceIdForName(*rounded), false);
    const std::size_t features = doc->part().features->size();
    doc->pressPull();
    EXPECT_FALSE(doc->messages.errorMessage->has_value()) << doc->messages.errorMessage->value_or("");
    EXPECT_EQ(doc->part().features->size(), features);
    const auto& active = doc->selection.activeParameter.get();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->label, "Radius");
    EXPECT_EQ(active->value, 3);
    EXPECT_EQ(active->featureId, filletId);
    EXPECT_TRUE(doc->valueInputRequested());
}

TEST(SelectionParameters, ALoftSideMovesTheMatchingLineOfEverySection) {
    auto doc = test::syncDocument();
    std::vector<int> sketchIds;
    for (double z : {0.0, 10.0, 20.0}) {
        auto sketch = test::rectangleSketch(*doc, {{0, 0, 20, 20}}, z);
        sketchIds.push_back(static_cast<int>(sketch->id));
        doc->exitSketch();
    }
    Feature loft = makeFeature(9, Kind::loft, sketchIds[0]);
    loft.loftSectionIds = {sketchIds[1]};
    loft.secondSketchId = sketchIds[2];
    doc->part().features.edit([&](std::vector<Feature>& all) { all.push_back(loft); });

    EditableParameter offset;
    offset.featureId = 9;
    offset.label = "Offset";
    offset.value = 0;
    const auto first = doc->sketchWithId(sketchIds[0])->profileLoopEntityIds().at(0).at(1);
    offset.target.value = Target::SketchOffset{sketchIds[0], static_cast<int>(first), {1, 0}};
    auto companions = doc->loftCompanionParameters(offset);
    ASSERT_EQ(companions.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const auto* target = std::get_if<Target::SketchOffset>(&companions[i].target.value);
        ASSERT_TRUE(target);
        EXPECT_EQ(target->sketchId, sketchIds[i + 1]);
        EXPECT_EQ(target->entity, doc->sketchWithId(sketchIds[i + 1])->profileLoopEntityIds().at(0).at(1));
        EXPECT_NEAR(target->normal.x, 1, 1e-9);
        EXPECT_EQ(companions[i].label, "Offset");
    }
    // A dimension target carries no companions.
    offset.target.value = Target::SketchConstraint{sketchIds[0], 1};
    EXPECT_TRUE(doc->loftCompanionParameters(offset).empty());
}

}  // namespace morvo
