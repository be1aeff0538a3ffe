#include "proofs/ModellingProofsB.h"

#include "model/part/FeatureFields.h"
#include "model/persistence/DocumentFile.h"
#include "model/sketch/Sketch.h"
#include "model/sketch/SketchEntityFields.h"
#include "platform/json/Json.h"
#include "proofs/Headless.h"
#include "proofs/closures/FieldsLeftAtDefault.h"

#include <algorithm>
#include <set>

namespace morvo {

namespace {

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i) text += (i ? ", " : "") + names[i];
    return text;
}

Feature fieldsBaseline() {
    Feature feature;
    feature.id = 42;
    feature.kind = Feature::Kind::extrude;
    return feature;
}

// The stored entity with that id, found in its list; its default when missing.
template <class Entity>
Entity entityWithId(const std::vector<Entity>& list, std::int64_t id) {
    auto found = std::find_if(list.begin(), list.end(), [&](const Entity& e) { return e.id == id; });
    return found == list.end() ? Entity{} : *found;
}

template <class Entity, class Change>
void editEntity(Observable<std::vector<Entity>>& list, std::int64_t id, Change&& change) {
    list.edit([&](std::vector<Entity>& all) {
        for (Entity& e : all)
            if (e.id == id) change(e);
    });
}

template <class Entity>
void gatherUntouched(std::vector<std::string>& untouched, const std::vector<Entity>& list, const Entity& defaults,
                     const std::set<std::string>& leftOut, const std::string& prefix) {
    // Without an entity of the kind there is nothing set to prove; every
    // compared field then counts as untouched.
    const Entity first = list.empty() ? defaults : list.front();
    for (const auto& name : untouchedFieldNames(first, defaults, leftOut)) untouched.push_back(prefix + name);
}

}  // namespace

Feature featureFieldsFixture() {
    Feature f = fieldsBaseline();
    f.sketchId = 7;
    f.secondSketchId = 8;
    f.loftSectionIds = {9, 10};
    f.loftIsRuled = false;
    f.value = 12.5;
    f.op = MKBooleanOp::cut;
    f.generatedBy = "enclosure";
    f.endCondition = Feature::EndCondition::throughAll;
    f.regionSeeds = {{1.5, 2.5}};
    f.thinThickness = 1.25;
    f.draftNeutralZ = 2.25;
    f.radiusEnd = 3.25;
    f.draftAngle = 4.25;
    f.latticeDiameter = 8;
    f.domeRadius = 11;
    f.latticeStyle = LatticeStyle::lattice;
    f.latticeMargin = 1;
    f.latticeDepth = 2;
    f.splitKeep = 1;
    f.ribFlip = true;
    f.channelWidth = 4;
    f.channelCavityWidth = 5;
    f.channelLip = 1;
    f.channelProfile = ChannelProfile::keyhole;
    f.channelCable = 6.5;
    f.channelGrip = 0.12;
    f.channelBendRadius = 21;
    f.gearModule = 2;
    f.gearTeeth = 20;
    f.gearPressureAngle = 14.5;
    f.gearBore = 5;
    CAMParameters cam;
    cam.stockMargin = MKVec3{1, 2, 3};
    cam.origin = CAMOrigin::topCentre;
    f.cam = cam;
    f.endOffset = 5.25;
    f.startOffset = 6.25;
    f.startFaceName = "F1|end";
    f.directionEdgeName = "F1|start^F1|s|e2";
    f.secondDepth = 7.25;
    f.secondThroughAll = true;
    f.edgeNames = {"edgeA", "edgeB"};
    f.faceNames = {"faceA"};
    f.brep = "DBRep_DrawableShape";
    f.holeSize = "M6";
    f.holeStyle = HoleStyle::clearance;
    f.holeTeardrop = true;
    f.textInlayColour = "#C8102E";
    f.holeBridgeLayer = 0.2;
    f.threadClearance = 0.15;
    f.threadInside = true;
    f.threadNominal = 8;
    f.patternSource = 3;
    f.patternKind = Feature::PatternKind::circular;
    f.patternCount = 4;
    f.patternDX = 11;
    f.patternDY = 12;
    f.patternCX = 13;
    f.patternCY = 14;
    f.patternAngle = 15;
    f.moveX = 18;
    f.moveY = 19;
    f.moveZ = 20;
    f.moveAxis = 0;
    f.moveAngle = 21;
    f.textString = "PART 1";
    f.textHeight = 9.5;
    f.textX = 16;
    f.textY = 17;
    f.textAngle = 18;
    f.textFont = "Georgia-Bold";
    f.artworkName = "logo";
    f.valueExpression = "width * 2";
    f.axisIsVertical = false;
    f.followsDragDirection = true;
    f.suppressed = true;
    f.name = "Boss";
    return f;
}

void featureFieldsProof() {
    const Feature baseline = fieldsBaseline();
    const Feature fixture = featureFieldsFixture();

    const auto fixtureFields = storedFieldTexts(fixture);
    const auto baselineFields = storedFieldTexts(baseline);
    check(!fixtureFields.empty() && fixtureFields.size() == baselineFields.size(),
          "fields: the two features have the same shape to compare");

    const auto untouched = untouchedFieldNames(fixture, baseline, {"id", "kind"});
    check(untouched.empty(),
          "fields: every field on Feature is set to a NON-default value in this fixture, or the checks below would "
          "pass for a dropped field — untouched: " +
              joined(untouched));

    check(fixture.duplicated(fixture.id) == fixture,
          "fields: copied(as:) carries every field — it names them by hand, and has dropped one before");

    const auto back = DocumentFile::FeatureFile::fromFeature(fixture).makeFeature();
    if (!back) {
        check(false, "fields: a feature survives its own file form");
        return;
    }
    check(*back == fixture, "fields: and so does the file form, out and back");

    std::optional<Feature> decoded;
    try {
        const std::string text = writeJson(DocumentFile::FeatureFile::fromFeature(fixture).toJson());
        decoded = DocumentFile::FeatureFile::fromJson(readJson(text)).makeFeature();
    } catch (const std::exception&) {
        decoded.reset();
    }
    if (!decoded) {
        check(false, "fields: the file form encodes and decodes");
        return;
    }
    check(*decoded == fixture, "fields: and through JSON, which is the form that is actually saved");
}

void sketchFieldsProof() {
    Sketch sketch(3, SketchPlane::datum(SketchPlane::Base::xz, 12));
    const std::int64_t p1 = sketch.addPoint(1, 2);
    const std::int64_t p2 = sketch.addPoint(30, 2);
    const std::int64_t p3 = sketch.addPoint(30, 40);

    const std::int64_t line = sketch.addLine(p1, p2);
    editEntity(sketch.lines, line, [](SketchLine& l) { l.isConstruction = true; });

    const std::int64_t arc = sketch.addArc(p1, p2, p3);
    editEntity(sketch.arcs, arc, [](SketchArc& a) { a.isConstruction = true; });

    const std::int64_t circle = sketch.addCircle(p3, 7);
    editEntity(sketch.circles, circle, [](SketchCircle& c) {
        c.isConstruction = true;
        c.isInverted = true;
    });

    if (auto spline = sketch.addSpline({p1, p2, p3}, false)) {
        editEntity(sketch.splines, *spline, [](SketchSpline& s) {
            s.isClosed = true;
            s.isConstruction = true;
        });
    }

    SketchEllipse ellipse;
    ellipse.id = sketch.allocateId();
    ellipse.center = p1;
    ellipse.majorRadius = 17.5;
    ellipse.minorRadius = 6.25;
    ellipse.rotation = 0.35;
    ellipse.isConstruction = false;
    sketch.ellipses.edit([&](std::vector<SketchEllipse>& all) { all.push_back(ellipse); });
    editEntity(sketch.ellipses, ellipse.id, [](SketchEllipse& e) { e.isConstruction = true; });

    SketchConstraint distance;
    distance.id = sketch.allocateId();
    distance.kind = MKConstraintKind::distance;
    distance.value = 29;
    distance.pointA = p1;
    distance.pointB = p2;
    distance.entityA = -1;
    distance.entityB = -1;
    distance.other = 0;
    distance.other2 = 0;
    distance.offsetStored.reset();
    distance.isDriven = false;
    sketch.constraints.edit([&](std::vector<SketchConstraint>& all) { all.push_back(distance); });
    editEntity(sketch.constraints, distance.id, [&](SketchConstraint& c) {
        c.entityA = line;
        c.entityB = arc;
        c.other = 3;
        c.other2 = 4;
        c.offsetStored = -7.25;
        c.isDriven = true;
    });

    sketch.invertedSeeds.set({{5.5, 6.5}});

    // The defaults the first entity of each kind is held against.
    SketchLine lineDefault{0, 0, 0, false};
    SketchArc arcDefault{0, 0, 0, 0, false};
    SketchCircle circleDefault{0, 0, 0, false, false};
    SketchEllipse ellipseDefault{0, 0, 0, 0, 0, false};
    SketchSpline splineDefault{0, {}, false, false};
    SketchConstraint constraintDefault;
    constraintDefault.id = 0;
    constraintDefault.kind = MKConstraintKind::distance;
    constraintDefault.value = 0;
    constraintDefault.pointA = constraintDefault.pointB = constraintDefault.entityA = constraintDefault.entityB = -1;
    constraintDefault.other = constraintDefault.other2 = 0;
    constraintDefault.offsetStored.reset();
    constraintDefault.isDriven = false;

    std::vector<std::string> untouched;
    gatherUntouched(untouched, sketch.lines.get(), lineDefault, {"id", "start", "end"}, "line.");
    gatherUntouched(untouched, sketch.arcs.get(), arcDefault, {"id", "center", "start", "end"}, "arc.");
    gatherUntouched(untouched, sketch.circles.get(), circleDefault, {"id", "center", "radius"}, "circle.");
    gatherUntouched(untouched, sketch.ellipses.get(), ellipseDefault, {"id", "center"}, "ellipse.");
    gatherUntouched(untouched, sketch.splines.get(), splineDefault, {"id", "points"}, "spline.");
    gatherUntouched(untouched, sketch.constraints.get(), constraintDefault, {"id", "kind"}, "constraint.");
    check(untouched.empty(),
          "sketch fields: every flag on every entity is set to a NON-default value here, or the round trip below "
          "would pass for a field it drops — untouched: " +
              joined(untouched));

    const auto copy = DocumentFile::SketchFile::fromSketch(sketch).makeSketch();
    check(copy->points.get() == sketch.points.get(), "sketch fields: every point survives the file");
    check(copy->lines.get() == sketch.lines.get(), "sketch fields: every line, construction flag included");
    check(copy->arcs.get() == sketch.arcs.get(), "sketch fields: every arc, construction flag included");
    check(copy->circles.get() == sketch.circles.get(),
          "sketch fields: every circle — construction AND inverted, and inverted is the one that changes which side "
          "of the loop is material");
    check(copy->splines.get() == sketch.splines.get(), "sketch fields: every spline, closed and construction");
    check(copy->constraints.get() == sketch.constraints.get(),
          "sketch fields: every constraint — driven, both entities and both tangency endpoints");
    check(copy->invertedSeeds.get() == sketch.invertedSeeds.get(), "sketch fields: and the inverted-region seeds");
    check(copy->planeRef.get() == sketch.planeRef.get(), "sketch fields: and the plane it was drawn on");
    check(copy->nextId.get() == sketch.nextId.get(),
          "sketch fields: and the next id, so a reopened sketch cannot hand out an id something already holds");

    const auto onFace = Sketch::onFace(4, "F1|end");
    const auto faceCopy = DocumentFile::SketchFile::fromSketch(*onFace).makeSketch();
    check(faceCopy->planeRef.get() == onFace->planeRef.get(),
          "sketch fields: a face-anchored sketch keeps its face — the plane mapping has two branches and only one is "
          "exercised by a datum sketch");
}

void fieldsSuite(Document*, const DocumentServices&) { featureFieldsProof(); }
void sketchFieldsSuite(Document*, const DocumentServices&) { sketchFieldsProof(); }

}  // namespace morvo
