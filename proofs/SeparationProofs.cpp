// Separating an extrude's regions, a hole feature's bores and a fillet's
// edges into features of their own; moving features in the history; and
// inverting an area bounded by a walked loop.
#include "proofs/ChainProofs.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "proofs/ChainSteps.h"
#include "proofs/FixedFacts.h"
#include "ui/commands/CommandPalette.h"
#include "ui/commands/PaletteCommands.h"
#include "ui/viewport/ViewportRenderer.h"

namespace morvo {

using namespace chainsteps;

namespace {

// Two 60 × 20 bars 10 apart in one sketch, extruded 8.5 as one feature.
std::shared_ptr<Document> twoBars(const DocumentServices& services) {
    auto document = syncDocument(services);
    auto sketch = rectangleSketch(*document, {0, 0}, {60, 20});
    sketch->addRectangle({0, 30}, {60, 50});
    extrude(*document, 8.5, MKBooleanOp::none);
    return document;
}

void checkTwoLumps(const Document& document, const std::string& label) {
    checkEqual(document.shape() ? MKKernel::solidCountOf(document.shape()) : -1, 2, label);
}

std::int64_t separableCount(const Document& document, int featureId) {
    const auto parts = document.separableParts(featureId);
    return parts ? parts->first : 0;
}
std::string separableKind(const Document& document, int featureId) {
    const auto parts = document.separableParts(featureId);
    return parts ? parts->second : std::string();
}

// A block of the size, sketched at the origin and extruded as the body.
std::shared_ptr<Document> block(const DocumentServices& services, double width, double depth, double height) {
    auto document = syncDocument(services);
    rectangleSketch(*document, {0, 0}, {width, depth});
    extrude(*document, height, MKBooleanOp::none);
    return document;
}

}  // namespace

void separateRegionsProof(const DocumentServices& services) {
    auto a = twoBars(services);
    checkNoError(*a, "separate: two bars in one sketch extrude cleanly");
    checkVolume(*a, "separate: both bars are 8.5 tall to begin with", 20400, 0.5);
    checkTwoLumps(*a, "separate: and they are two separate lumps");

    auto extrudes = featuresOfKind(*a, Feature::Kind::extrude);
    if (extrudes.empty()) return check(false, "separate: there is an extrude to work on");
    const int extrudeId = extrudes.front().id;
    checkEqual(static_cast<std::int64_t>(extrudes.size()), 1, "separate: driven by exactly one feature");
    checkEqual(separableCount(*a, extrudeId), 2, "separate: which the app can see covers two regions");
    checkEqualText(separableKind(*a, extrudeId), "Regions", "separate: and calls them regions");

    a->setFeatureValue(extrudeId, true, 15);
    checkVolumeTwice(*a, "separate: before separating, changing the height moves BOTH", 36000, 0.5);

    const std::string report = a->separateRegions(extrudeId);
    check(startsWith(report, "Separated 2 shapes"), "separate: the command reports what it did — got " + report);
    check(contains(report, "its own sketch"), "separate: and says each shape got a sketch of its own");

    extrudes = featuresOfKind(*a, Feature::Kind::extrude);
    std::set<std::optional<int>> sketchIds;
    for (const Feature& feature : extrudes) sketchIds.insert(feature.sketchId);
    checkEqual(static_cast<std::int64_t>(sketchIds.size()), 2, "separate: the two extrudes read from two different sketches");
    for (const Feature& feature : extrudes) {
        auto sketch = feature.sketchId ? a->sketchWithId(*feature.sketchId) : nullptr;
        if (!sketch) {
            check(false, "separate: (each piece has a sketch)");
            continue;
        }
        checkEqual(static_cast<std::int64_t>(sketch->regions().size()), 1, "separate: and each of those sketches holds one shape");
        checkEqual(static_cast<std::int64_t>(sketch->lines.get().size()), 4, "separate: the four sides of one bar, and no more");
        check(feature.regionSeeds.empty(), "separate: a one-shape sketch needs no region seed");
    }
    check(!featuresOfKind(*a, Feature::Kind::sketch).empty(), "separate: the new sketch appears in the feature tree");
    checkEqual(static_cast<std::int64_t>(extrudes.size()), 2, "separate: there are now two extrudes");
    checkNoError(*a, "separate: and separating them changes nothing about the solid");
    checkVolume(*a, "separate: the part is exactly what it was — got " + shortestText(shapeVolume(*a)), 36000, 0.5);
    checkTwoLumps(*a, "separate: still two lumps, not four and not one");

    extrudes = featuresOfKind(*a, Feature::Kind::extrude);
    // Feature ids start at 1, so 0 marks a part left without an extrude.
    const int firstPiece = extrudes.empty() ? 0 : extrudes.front().id;
    if (firstPiece) a->setFeatureValue(firstPiece, true, 20);
    checkNoError(*a, "separate: raising one bar rebuilds cleanly");
    const double raised = shapeVolume(*a);
    check(std::fabs(raised - 42000) <= 0.5, "separate: ONE bar moved and the other did not — got " + shortestText(raised) +
                                                ", both-moved would be " + shortestText(48000));
    checkTwoLumps(*a, "separate: and they are still two bars");

    const auto file = freshTemporaryFile("separated.morvo");
    const std::string saved = a->save(file);
    check(startsWith(saved, "Saved"), "separate: it saves — got " + saved);
    auto b = syncDocument(services);
    b->open(file);
    checkNoError(*b, "separate: and reopens with no complaint");
    checkVolume(*b, "separate: with both bars still at their own heights", 42000, 0.01);

    auto c = twoBars(services);
    check(!c->selectionCanSeparate(), "separate: with nothing selected there is nothing to offer");
    const char* offered = "separate: selecting a face of a two-region extrude offers it";
    if (!c->services().part.featuresOfSelection) {
        // The features behind a selection come from the direct-editing side.
        check(false, offered + kNotInThisBuild);
    } else {
        if (c->shape() && c->shape()->faceCount() >= 1)
            for (std::int64_t face = 1; face <= c->shape()->faceCount(); ++face) {
                c->selectFace(face, false);
                if (c->selectionCanSeparate()) break;
            }
        check(c->selectionCanSeparate(), offered);
    }
    {
        // The palette as a window without a toast would build it.
        auto renderer = makeLazyHeadlessRenderer();
        const std::vector<PaletteCommand> commands = paletteCommands(*c, *renderer, PaletteHost{});
        check(std::any_of(commands.begin(), commands.end(),
                          [](const PaletteCommand& command) { return command.id == "separate-regions"; }),
              "separate: and the command palette carries it too");
        const std::vector<PaletteCommand> ranked = CommandPalette::rank("separate", commands);
        check(!ranked.empty() && ranked.front().id == "separate-regions",
              "separate: typing \"separate\" finds it first");
    }

    if (firstPiece)
        check(contains(a->separateRegions(firstPiece), "one region"),
              "separate: separating an already-separated piece explains itself");

    auto d = block(services, 40, 30, 10);
    const auto single = featuresOfKind(*d, Feature::Kind::extrude);
    if (single.empty()) return;
    check(!d->separableParts(single.front().id), "separate: a one-region sketch offers nothing to separate");
    check(contains(d->separateRegions(single.front().id), "one region"),
          "separate: and refuses to separate what is already single");
}

void separateHolesProof(const DocumentServices& services) {
    auto a = block(services, 100, 60, 20);
    pointSketch(*a, 20, {{20, 20}, {45, 20}, {70, 20}, {90, 40}});
    placeHoles(*a, "M6");
    checkVolumeTwice(*a, "separate: four M6 bores to begin with", 117263.04448019258, 0.5);
    auto holes = featuresOfKind(*a, Feature::Kind::hole);
    if (holes.empty()) return check(false, "separate: there is a hole feature");
    const int holeId = holes.front().id;
    checkEqual(separableCount(*a, holeId), 4, "separate: the app sees four holes under one feature");
    checkEqualText(separableKind(*a, holeId), "Holes", "separate: and calls them holes");
    const std::string report = a->separateRegions(holeId);
    check(startsWith(report, "Separated 4 holes"), "separate: the command reports what it did — got " + report);
    holes = featuresOfKind(*a, Feature::Kind::hole);
    checkEqual(static_cast<std::int64_t>(holes.size()), 4, "separate: there are now four hole features");
    checkNoError(*a, "separate: and the part is untouched by the separation");
    checkVolume(*a, "separate: still exactly four M6 bores — got " + shortestText(shapeVolume(*a)), 117263.04448019258, 0.5);
    if (!holes.empty()) a->setHoleSize(holes.front().id, "M4");
    const double resized = shapeVolume(*a);
    check(std::fabs(resized - 117629.19710396846) <= 0.5, "separate: ONE hole is now an M4 and the others are not — got " +
                                                              shortestText(resized) + ", all-M6 would be " +
                                                              shortestText(117263.04448019258));
    checkNoError(*a, "separate: and resizing the one rebuilds cleanly");
    const auto file = freshTemporaryFile("sepholes.morvo");
    a->save(file);
    auto b = syncDocument(services);
    b->open(file);
    checkNoError(*b, "separate: the separated holes reopen cleanly");
    checkVolume(*b, "separate: with the odd one still an M4", 117629.19710396846, 0.01);

    auto c = block(services, 100, 60, 20);
    if (!c->shape()) return check(false, "separate: the box builds");
    const auto corners = cornerEdgeNames(c->shape());
    checkEqual(static_cast<std::int64_t>(corners.size()), 4, "separate: the box has four corners");
    c->addFillet(std::vector<std::string>(corners.begin(), corners.begin() + std::min<std::size_t>(2, corners.size())), 6);
    checkVolume(*c, "separate: two corners rounded at 6 — got " + shortestText(shapeVolume(*c)), 119690.97335529233, 0.5);
    auto fillets = featuresOfKind(*c, Feature::Kind::fillet);
    if (fillets.empty()) return check(false, "separate: there is a fillet feature");
    checkEqualText(separableKind(*c, fillets.front().id), "Edges", "separate: a two-edge fillet offers its edges");
    const std::string edges = c->separateRegions(fillets.front().id);
    check(startsWith(edges, "Separated 2 edges"), "separate: and reports it — got " + edges);
    checkNoError(*c, "separate: the SECOND round still finds its edge on a solid the first one already changed");
    checkVolume(*c, "separate: and the part is what it was — got " + shortestText(shapeVolume(*c)), 119690.97335529233, 0.5);
    fillets = featuresOfKind(*c, Feature::Kind::fillet);
    checkEqual(static_cast<std::int64_t>(fillets.size()), 2, "separate: two fillet features now");
    if (!fillets.empty()) c->setFeatureValue(fillets.front().id, true, 3);
    checkVolumeTwice(*c, "separate: one corner is now r3 and the other is still r6", 119806.8583470577, 0.5);

    auto d = block(services, 40, 30, 10);
    d->addFillet({}, 2);
    const auto everything = featuresOfKind(*d, Feature::Kind::fillet);
    if (everything.empty()) return;
    check(!d->separableParts(everything.front().id), "separate: a round-everything fillet offers nothing");
    check(contains(d->separateRegions(everything.front().id), "every edge"), "separate: and says why when asked anyway");
}

void moveFeatureProof(const DocumentServices& services) {
    auto a = block(services, 100, 60, 20);
    if (!a->shape()) return check(false, "move: the plate builds");
    const auto corners = cornerEdgeNames(a->shape());
    checkEqual(static_cast<std::int64_t>(corners.size()), 4, "move: four corners to work with");
    if (corners.size() >= 2) {
        a->addChamfer({corners[0]}, 4);
        a->addFillet({corners[1]}, 6);
    }
    checkVolumeTwice(*a, "move: both dress-ups are on", 119685.48667764616, 0.5);
    checkEqualText(filletChamferSignature(a->part()), "..CF", "move: chamfer then round to start with");

    const auto fillets = featuresOfKind(*a, Feature::Kind::fillet);
    if (fillets.empty()) return check(false, "move: there is a fillet");
    check(a->canMoveFeature(fillets.front().id, -1), "move: the round can move up");
    const std::string moved = a->moveFeature(fillets.front().id, -1);
    check(startsWith(moved, "Moved"), "move: it reports — got " + moved);
    checkEqualText(filletChamferSignature(a->part()), "..FC", "move: the round is now first");
    checkNoError(*a, "move: and the reordered history rebuilds cleanly");
    checkVolumeTwice(*a, "move: both are still on the part, on their own corners", 119685.48667764616, 0.5);
    a->undo();
    checkEqualText(filletChamferSignature(a->part()), "..CF", "move: undo restores the order");

    const auto sketches = featuresOfKind(*a, Feature::Kind::sketch);
    if (sketches.empty()) return check(false, "move: there is a sketch feature");
    const int sketchFeature = sketches.front().id;
    check(!a->canMoveFeature(sketchFeature, 1), "move: a sketch cannot move below the extrude that uses it");
    check(contains(a->moveFeature(sketchFeature, 1), "has to come before"), "move: and says which rule stopped it");

    const auto extrudes = featuresOfKind(*a, Feature::Kind::extrude);
    if (extrudes.empty()) return;
    const auto& features = a->part().features.get();
    std::optional<std::size_t> sketchAt, extrudeAt;
    for (std::size_t i = 0; i < features.size(); ++i) {
        if (!sketchAt && features[i].kind == Feature::Kind::sketch && features[i].sketchId == extrudes.front().sketchId)
            sketchAt = i;
        if (features[i].id == extrudes.front().id) extrudeAt = i;
    }
    if (!sketchAt || !extrudeAt)
        check(false, "move: (both features are still there)");
    else
        check(*sketchAt < *extrudeAt, "move: a sketch still comes before the feature using it");
    check(!a->canMoveFeature(extrudes.front().id, -1), "move: an extrude cannot rise above its sketch");
    check(contains(a->moveFeature(sketchFeature, -1), "already first"), "move: the first feature says it is first");
    if (a->part().features.get().empty()) return;
    check(contains(a->moveFeature(a->part().features.get().back().id, 1), "already last"),
          "move: and the last says it is last");

    auto b = block(services, 100, 60, 20);
    pointSketch(*b, 20, {{20, 30}});
    placeHoles(*b, "M6");
    const auto holes = featuresOfKind(*b, Feature::Kind::hole);
    if (holes.empty()) return check(false, "move: the patterned plate has a hole");
    b->addPattern(holes.front().id, Feature::PatternKind::linear, 3, 25, 0);
    const auto patterns = featuresOfKind(*b, Feature::Kind::pattern);
    if (patterns.empty()) return check(false, "move: there is a pattern");
    check(!b->canMoveFeature(patterns.front().id, -1), "move: a pattern cannot move above the hole it repeats");
    check(contains(b->moveFeature(patterns.front().id, -1), "has to come after"), "move: and names that rule too");
}

void invertLoopProof(const DocumentServices& services) {
    auto a = syncDocument(services);
    auto framed = rectangleSketch(*a, {0, 0}, {100, 60});
    framed->addRectangle({30, 20}, {70, 40});
    extrude(*a, 10, MKBooleanOp::none);
    checkVolumeTwice(*a, "invert: the inner rectangle is a hole to start with", 52000, 0.5);

    framed->toggleRegionSeeds({{50, 30}});
    a->rebuild();
    checkNoError(*a, "invert: inverting a walked loop rebuilds cleanly");
    checkVolume(*a, "invert: the hole fills in — got " + shortestText(shapeVolume(*a)), 60000, 0.5);
    framed->toggleRegionSeeds({{55, 25}});
    a->rebuild();
    checkVolumeTwice(*a, "invert: clicking the same area again restores the hole", 52000, 0.5);
    check(framed->invertedSeeds.get().empty(), "invert: the toggle left no seed behind");
    framed->toggleRegionSeeds({{50, 30}});
    a->rebuild();
    const double filled = shapeVolume(*a);
    check(a->shape() && filled > 52000,
          "invert: it dropped the INNER loop, not the boundary — got " + shortestText(filled) + ", boundary-dropped would be 0");
    const auto file = freshTemporaryFile("inverted-area.morvo");
    const std::string saved = a->save(file);
    check(startsWith(saved, "Saved"), "invert: it saves — got " + saved);

    auto b = syncDocument(services);
    b->open(file);
    checkNoError(*b, "invert: and reopens cleanly");
    checkVolume(*b, "invert: with the area still inverted — got " + shortestText(shapeVolume(*b)), 60000, 0.01);

    auto c = syncDocument(services);
    auto bored = rectangleSketch(*c, {0, 0}, {100, 60});
    const std::int64_t centre = bored->addPoint(50, 30);
    const std::int64_t circle = bored->addCircle(centre, 12);
    extrude(*c, 10, MKBooleanOp::none);
    checkVolume(*c, "invert: a circle still cuts a bore — got " + shortestText(shapeVolume(*c)), 55476.106578830695, 0.5);
    bored->toggleInverted({SketchSelection::circle(circle)});
    c->rebuild();
    checkVolumeTwice(*c, "invert: and inverting it still fills that bore in", 60000, 0.5);
}

void separateRegionsSuite(Document*, const DocumentServices& services) { separateRegionsProof(services); }
void separateHolesSuite(Document*, const DocumentServices& services) { separateHolesProof(services); }
void moveFeatureSuite(Document*, const DocumentServices& services) { moveFeatureProof(services); }
void invertLoopSuite(Document*, const DocumentServices& services) { invertLoopProof(services); }

}  // namespace morvo
