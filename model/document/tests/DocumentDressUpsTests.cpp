#include <gtest/gtest.h>

#include <algorithm>

#include "kernel/MKShape.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/part/PartModel.h"
#include "model/sketch/Sketch.h"
#include "model/testing/Builders.h"

namespace morvo {

namespace {

using test::blockDocument;
using test::makeFeature;
using test::syncDocument;

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A vertical edge of the cube and a top edge that meets it.
struct CubeEdges {
    std::string vertical, top;
};
CubeEdges cubeEdges(const Document& doc) {
    CubeEdges edges;
    for (const std::string& name : doc.shape()->edgeNamesById()) {
        if (count(name, "|s|") == 2) {
            edges.vertical = name;
            break;
        }
    }
    const std::string side = edges.vertical.substr(0, edges.vertical.find('^'));
    for (const std::string& name : doc.shape()->edgeNamesById()) {
        if (name.find("|end") != std::string::npos && name.find(side) != std::string::npos) edges.top = name;
    }
    return edges;
}

// The cube with one vertical edge rounded at r2 (feature 3).
std::shared_ptr<Document> cubeWithRoundedCorner(CubeEdges& edges) {
    auto doc = blockDocument(10);
    edges = cubeEdges(*doc);
    doc->addFillet({edges.vertical}, 2);
    EXPECT_FALSE(doc->messages.errorMessage->has_value()) << doc->messages.errorMessage->value_or("");
    EXPECT_EQ(doc->part().features->size(), 3u);
    return doc;
}

}  // namespace

TEST(DocumentDressUps, UpdateFeatureRecordsAndRebuildsOnlyForAKnownId) {
    int rebuilds = 0;
    DocumentServices services;
    services.window.rebuild = [&](Document&) { ++rebuilds; };
    auto doc = Document::make(nullptr, services);
    // Should the list ever hold an id twice, only the first is changed.
    doc->part().features.set({makeFeature(1, Feature::Kind::sketch), makeFeature(4, Feature::Kind::fillet),
                              makeFeature(4, Feature::Kind::fillet)});
    const auto before = doc->part().features.get();

    doc->updateFeature(9, [](Feature& feature) { feature.value = 5; });
    EXPECT_EQ(doc->part().features.get(), before);
    EXPECT_TRUE(doc->history.undoStack->empty());
    EXPECT_EQ(rebuilds, 0);

    // A change that changes nothing still counts as an edit.
    doc->updateFeature(4, [](Feature&) {});
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    EXPECT_EQ(rebuilds, 1);

    doc->updateFeature(4, [](Feature& feature) { feature.value = 5; });
    EXPECT_EQ(doc->part().features.get()[1].value, 5);
    EXPECT_EQ(doc->part().features.get()[2].value, 0);
    EXPECT_EQ(doc->history.undoStack->size(), 2u);
    EXPECT_EQ(rebuilds, 2);
    doc->undo();
    EXPECT_EQ(doc->part().features.get()[1].value, 0);
}

TEST(DocumentDressUps, AFilletTakesTheWholeTangentChainInChainOrder) {
    CubeEdges edges;
    auto doc = cubeWithRoundedCorner(edges);
    const std::vector<std::string> chain = doc->expandTangentChains({edges.top});
    // The top edge, the rounded corner's arc and the next top edge.
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_NE(std::find(chain.begin(), chain.end(), edges.top), chain.end());
    EXPECT_EQ(std::count_if(chain.begin(), chain.end(),
                            [](const std::string& name) { return name.find("F3|") != std::string::npos; }),
              1);
    std::vector<std::string> expected;
    const MKShapeRef& solid = doc->shape();
    for (std::int64_t id : solid->tangentChainOfEdgeId(solid->edgeIdForName(edges.top)))
        expected.push_back(*solid->nameForEdgeId(id));
    EXPECT_EQ(chain, expected);
    // Names of the same chain, or that do not resolve, appear once each.
    EXPECT_EQ(doc->expandTangentChains({edges.top, chain[1], "nowhere", "nowhere"}),
              (std::vector<std::string>{chain[0], chain[1], chain[2], "nowhere"}));

    doc->addChamfer({edges.top}, 0.5);
    EXPECT_EQ(doc->part().features.get().back().kind, Feature::Kind::chamfer);
    EXPECT_EQ(doc->part().features.get().back().edgeNames, chain);
    EXPECT_EQ(doc->tools.lastChamferDistance.get(), 0.5);
}

TEST(DocumentDressUps, AFilletOfTheSameRadiusExtendsTheFilletItMeets) {
    struct Case {
        double radius;
        std::optional<double> radiusEnd;
        bool joins;
    };
    const Case cases[] = {
        {2, std::nullopt, true},
        {2.0000000001, std::nullopt, true},
        {2.1, std::nullopt, false},
        // A variable fillet never joins.
        {2, 3.0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        CubeEdges edges;
        auto doc = cubeWithRoundedCorner(edges);
        const auto chain = doc->expandTangentChains({edges.top});
        const auto steps = doc->history.undoStack->size();
        doc->addFillet({edges.top}, c.radius, c.radiusEnd);
        EXPECT_EQ(doc->history.undoStack->size(), steps + 1);
        EXPECT_EQ(doc->tools.lastFilletRadius.get(), c.radius);
        EXPECT_EQ(doc->tools.lastFilletRadiusEnd.get(), c.radiusEnd);
        const auto& features = doc->part().features.get();
        if (c.joins) {
            ASSERT_EQ(features.size(), 3u);
            std::vector<std::string> names{edges.vertical};
            for (const auto& name : chain)
                if (name != edges.vertical) names.push_back(name);
            EXPECT_EQ(features[2].edgeNames, names);
            EXPECT_EQ(features[2].value, 2);
            EXPECT_FALSE(doc->messages.errorMessage->has_value()) << doc->messages.errorMessage->value_or("");
            EXPECT_EQ(doc->messages.noteMessage.get(),
                      "Rounded with " + features[2].displayName() + " \u2014 the edges meet at a corner");
        } else {
            ASSERT_EQ(features.size(), 4u);
            EXPECT_EQ(features[2].edgeNames, std::vector<std::string>{edges.vertical});
            EXPECT_EQ(features[3].kind, Feature::Kind::fillet);
            EXPECT_EQ(features[3].value, c.radius);
            EXPECT_EQ(features[3].radiusEnd, c.radiusEnd);
            EXPECT_EQ(features[3].edgeNames, chain);
            EXPECT_FALSE(doc->messages.noteMessage->has_value());
        }
    }
}

TEST(DocumentDressUps, OnlyAnActiveFilletTouchingTheEdgesIsJoined) {
    CubeEdges edges;
    auto doc = cubeWithRoundedCorner(edges);
    EXPECT_EQ(doc->adjacentFillet({edges.top})->id, 3);
    // The bottom edge opposite the rounded corner touches no fillet face.
    std::string far;
    for (const std::string& name : doc->shape()->edgeNamesById()) {
        if (name.find("|start") != std::string::npos && name.find("F3|") == std::string::npos &&
            doc->expandTangentChains({name}).size() == 1)
            far = name;
    }
    ASSERT_FALSE(far.empty());
    EXPECT_FALSE(doc->adjacentFillet({far}).has_value());
    EXPECT_FALSE(doc->adjacentFillet({"nowhere"}).has_value());

    doc->part().features.edit([](std::vector<Feature>& features) { features[2].suppressed = true; });
    EXPECT_FALSE(doc->adjacentFillet({edges.top}).has_value());
}

TEST(DocumentDressUps, AFailedFilletBesideAnotherRadiusSaysHowToJoinThem) {
    struct Case {
        std::string message;
        std::optional<double> radiusEnd;
        std::string after;
    };
    CubeEdges edges;
    auto doc = cubeWithRoundedCorner(edges);
    const std::string label = doc->part().features.get()[2].displayName();
    const Case cases[] = {
        {"Fillet 3 edges r3 failed", std::nullopt,
         "Fillet 3 edges r3 failed \u2014 it meets " + label + " (r 2): round it at 2 to join them"},
        // Only a fillet's own failure gets the hint, and never a variable one.
        {"The sketch is open", std::nullopt, "The sketch is open"},
        {"Fillet 3 edges r3 failed", 4.0, "Fillet 3 edges r3 failed"},
    };
    for (const Case& c : cases) {
        doc->services().window.rebuild = [&](Document& d) { d.messages.errorMessage.set(c.message); };
        doc->addFillet({edges.top}, 3, c.radiusEnd);
        EXPECT_EQ(doc->messages.errorMessage.get(), c.after);
    }
}

TEST(DocumentDressUps, WithoutASolidNamesAreStoredAsGiven) {
    auto doc = syncDocument();
    EXPECT_EQ(doc->solidBottomZ(), 0);
    EXPECT_FALSE(doc->adjacentFillet({"a^b"}).has_value());
    doc->addFillet({"a^b", "a^b", "c^d"}, 2);
    EXPECT_EQ(doc->part().features.get().back().edgeNames, (std::vector<std::string>{"a^b", "a^b", "c^d"}));
    doc->addFillet({"a^b"}, 2);
    EXPECT_EQ(doc->part().features->size(), 2u);
    EXPECT_EQ(doc->history.undoStack->size(), 2u);
}

TEST(DocumentDressUps, ShellDomeAndDraftStoreTheFacesAsPassedAndRememberTheirSizes) {
    auto doc = syncDocument();
    const std::vector<std::string> faces{"F2|end", "F2|s|a"};
    doc->addShell(faces, 1.5);
    doc->addDome({"F2|end"}, -3, 12);
    doc->addDraftFeature(faces, 3, 0);
    const auto& features = doc->part().features.get();
    ASSERT_EQ(features.size(), 3u);
    EXPECT_EQ(features[0].kind, Feature::Kind::shell);
    EXPECT_EQ(features[0].value, 1.5);
    EXPECT_EQ(features[0].faceNames, faces);
    EXPECT_EQ(features[1].kind, Feature::Kind::dome);
    EXPECT_EQ(features[1].value, -3);
    EXPECT_EQ(features[1].domeRadius, 12);
    EXPECT_EQ(features[2].kind, Feature::Kind::draft);
    EXPECT_EQ(features[2].value, 3);
    EXPECT_EQ(features[2].draftNeutralZ, 0);
    EXPECT_EQ(features[2].faceNames, faces);
    EXPECT_EQ((std::vector<int>{features[0].id, features[1].id, features[2].id}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(doc->tools.lastShellThickness.get(), 1.5);
    EXPECT_EQ(doc->tools.lastDomeHeight.get(), -3);
    EXPECT_EQ(doc->tools.lastDomeRadius.get(), 12);
    EXPECT_EQ(doc->tools.lastDraftAngle.get(), 3);
    EXPECT_EQ(doc->history.undoStack->size(), 3u);
}

TEST(DocumentDressUps, ADraftWithoutFacesRecordsNothingAndKeepsTheRedoHistory) {
    auto doc = syncDocument();
    doc->addShell({"F1|end"}, 2);
    doc->addShell({"F1|end"}, 3);
    doc->undo();
    doc->markClean();
    const auto features = doc->part().features.get();
    doc->addDraftFeature({}, 7, 0);
    EXPECT_EQ(doc->messages.errorMessage.get(), "Select the faces to draft");
    EXPECT_EQ(doc->part().features.get(), features);
    EXPECT_EQ(doc->history.undoStack->size(), 1u);
    EXPECT_EQ(doc->history.redoStack->size(), 1u);
    EXPECT_FALSE(doc->files.hasUnsavedChanges.get());
    EXPECT_EQ(doc->tools.lastDraftAngle.get(), 3.0);
    EXPECT_EQ(doc->part().nextFeatureId.get(), 2);
    // Undo then takes back the edit made before the refusal.
    doc->undo();
    EXPECT_TRUE(doc->part().features->empty());
}

TEST(DocumentDressUps, ADraftLandsAtTheRollbackMarker) {
    auto doc = syncDocument();
    doc->part().features.set({makeFeature(1, Feature::Kind::sketch), makeFeature(2, Feature::Kind::extrude),
                              makeFeature(3, Feature::Kind::fillet)});
    doc->part().nextFeatureId.set(4);
    doc->part().rollbackIndex.set(2);
    doc->addDraftFeature({"F2|s|a"}, 2, 1);
    EXPECT_EQ(doc->part().features.get()[2].id, 4);
    EXPECT_EQ(doc->part().features.get()[2].kind, Feature::Kind::draft);
    EXPECT_EQ(doc->part().rollbackIndex.get(), 3);
}

TEST(DocumentDressUps, TheBottomOfTheSolidIsItsLowestZ) {
    auto doc = blockDocument(15, {{0, 0, 10, 10}}, -5);
    EXPECT_NEAR(doc->solidBottomZ(), -5, 1e-6);
}

}  // namespace morvo
