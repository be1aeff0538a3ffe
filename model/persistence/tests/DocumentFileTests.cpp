#include <gtest/gtest.h>

#include <regex>

#include "model/persistence/DocumentFile.h"
#include "sheets/model/tests/SheetFixtures.h"

using namespace morvo;

namespace {

Json minimalFile() {
    return {{"version", 2},
            {"sketches", Json::array()},
            {"features", Json::array()},
            {"nextSketchId", 1},
            {"nextFeatureId", 1}};
}

Json featureRecord(int id, const char* kind, int op = 0) {
    return {{"id", id},
            {"kind", kind},
            {"value", 1.0},
            {"op", op},
            {"axisIsVertical", false},
            {"edgeNames", Json::array()},
            {"suppressed", false}};
}

Json sketchRecord(int id, Json constraints = Json::array()) {
    return {{"id", id},
            {"nextEntityId", 1},
            {"planeKind", "datum"},
            {"points", Json::array()},
            {"lines", Json::array()},
            {"arcs", Json::array()},
            {"circles", Json::array()},
            {"constraints", std::move(constraints)}};
}

Json constraintRecord(int id, int kind) {
    return {{"id", id}, {"kind", kind}, {"value", 0.0}, {"pointA", 0}, {"pointB", 0}, {"entityA", 0}, {"entityB", 0}};
}

// A document using every top-level key, with other workspaces' models as
// they might come from their owners.
DocumentFile fullDocument() {
    DocumentFile file;
    file.version = 3;
    file.namingVersion = 2;
    file.occtVersion = "7.6.3";
    DocumentFile::SketchFile sketch;
    sketch.id = 1;
    sketch.nextEntityId = 3;
    sketch.planeBase = "xz";
    sketch.planeOffset = 0.0;
    sketch.points = {{1, 0, 0}, {2, 10, 0}};
    sketch.lines = {{3, 1, 2, true}};
    file.sketches = {sketch};
    Feature extrude;
    extrude.id = 1;
    extrude.kind = Feature::Kind::extrude;
    extrude.sketchId = 1;
    extrude.value = 10;
    file.features = {DocumentFile::FeatureFile::fromFeature(extrude)};
    file.nextSketchId = 2;
    file.nextFeatureId = 2;
    file.rollbackIndex = 1;
    file.partMaterial = "pla";
    file.lengthUnit = "inches";
    file.drawing = Drawing{};
    Drawing second;
    second.title.partName = "B";
    file.extraSheets = std::vector<Drawing>{second};
    file.activeSheet = 0;
    file.cameraBookmarks = std::vector<DocumentFile::CameraBookmarkFile>{{1, 0, 0, 0, 120.5, 0.785, 0.5}};
    file.variables = std::vector<DocumentFile::VariableFile>{{"width", 40}, {"height", 12.5}};
    file.plan = Json{{"walls", Json::array()}, {"zLevel", 3}};
    file.board = Json{{"components", Json::array({Json{{"ref", "R1"}}})}};
    file.customFastenerSizes = std::vector<Json>{Json{{"name", "M2.5"}, {"clearance", 2.7}}};
    file.sheetSet = morvo::testing::everyKindSheetSet();
    file.enclosure = Json{{"wall", 2.0}};
    file.bodyColours = std::map<std::string, std::string>{{"F1", "#336699"}};
    file.layerChanges = std::vector<LayerChange>{{1, LayerChange::Kind::pause, 4, std::nullopt, std::nullopt, "drop the nut in"}};
    file.bodyNames = std::map<std::string, std::string>{{"F1", "Base"}};
    file.hiddenBodies = std::vector<std::string>{"F1"};
    file.assembly = AssemblyModel{};
    file.assembly->occurrences.push_back({1, "Bracket:1", "\x01\x02", "Parts/Bracket.morvodoc", "/p/Bracket.morvodoc",
                                          Placement({0, 0, 1, 1}, {1, 2, 3}), true, true});
    file.assembly->nextOccurrenceId = 2;
    return file;
}

std::string refusal(const Json& json) {
    try {
        DocumentFile::fromJson(json);
    } catch (const JsonError& error) {
        return error.what();
    }
    return "";
}

}  // namespace

TEST(DocumentFile, EveryKeyAndEmbeddedModelSurvivesTheRoundTrip) {
    DocumentFile file = fullDocument();
    std::string text = file.encoded();
    Json json = readJson(text);
    EXPECT_EQ(json.size(), 25u);
    EXPECT_EQ(text.find("null"), std::string::npos);
    DocumentFile back = DocumentFile::decode(text);
    EXPECT_EQ(back, file);
    EXPECT_EQ(back.encoded(), text);
    // The other workspaces' models come back byte for byte.
    EXPECT_EQ(json.at("plan"), *file.plan);
    EXPECT_EQ(json.at("layerChanges").dump(), R"([{"featureId":4,"id":1,"kind":"pause","note":"drop the nut in"}])");

    // The least a file may hold, with an unknown key that is dropped.
    Json minimal = minimalFile();
    minimal["somethingNew"] = {{"a", 1}};
    DocumentFile small = DocumentFile::fromJson(minimal);
    EXPECT_EQ(small.toJson(), minimalFile());
    EXPECT_FALSE(small.variables);
    EXPECT_FALSE(small.cameraBookmarks);
}

TEST(DocumentFile, ASheetSetIsReadOnlyWhenPresentAndStrictly) {
    EXPECT_FALSE(DocumentFile::fromJson(minimalFile()).sheetSet);
    Json json = minimalFile();
    json["sheetSet"] = SheetSet::init(PaperSize::a3).toJson();
    EXPECT_EQ(DocumentFile::fromJson(json).sheetSet, SheetSet::init(PaperSize::a3));
    json["sheetSet"]["sheets"][0].erase("print");
    const std::string why = refusal(json);
    EXPECT_NE(why.find("“print”"), std::string::npos) << why;
    EXPECT_NE(why.find("/sheetSet/sheets/0"), std::string::npos) << why;
    json["sheetSet"] = Json::object();
    EXPECT_NE(refusal(json), "");
}

TEST(DocumentFile, MinimumVersion) {
    struct Case {
        bool assembly, board, enclosure, flat;
        std::int64_t version;
    };
    for (const Case& c :
         {Case{true, true, false, true, 5}, Case{true, false, false, false, 5}, Case{false, true, false, true, 4},
          Case{false, false, true, false, 4}, Case{false, false, true, true, 4}, Case{false, false, false, true, 2},
          Case{false, false, false, false, 3}}) {
        DocumentFile file;
        if (c.assembly) file.assembly = AssemblyModel{};
        if (c.board) file.board = Json::object();
        if (c.enclosure) file.enclosure = Json::object();
        // Other models do not raise the version.
        file.plan = Json::object();
        file.sheetSet = SheetSet::init(PaperSize::a4);
        EXPECT_EQ(file.minimumVersion(c.flat), c.version);
    }
}

TEST(DocumentFile, UnknownPartsAreListedOnceAndSorted) {
    Json json = minimalFile();
    json["features"] = {featureRecord(1, "x"), featureRecord(2, "x"), featureRecord(3, "extrude", 7)};
    EXPECT_EQ(DocumentFile::fromJson(json).unknownParts(),
              (std::vector<std::string>{"a combine mode it doesn't know", "a “x” feature"}));

    Json extent = featureRecord(4, "extrude");
    extent["endCondition"] = "toVertex";
    Json hole = featureRecord(5, "hole");
    hole["holeStyle"] = "rivet";  // optional names are not reported
    json["features"] = {extent, hole, featureRecord(6, "revolve", -1)};
    json["sketches"] = {sketchRecord(1, {constraintRecord(2, 30)}), sketchRecord(2, {constraintRecord(2, 21)}),
                        sketchRecord(3, {constraintRecord(5, 30), constraintRecord(6, -1)})};
    EXPECT_EQ(DocumentFile::fromJson(json).unknownParts(),
              (std::vector<std::string>{"a combine mode it doesn't know", "a sketch constraint it doesn't know",
                                        "a “toVertex” extent"}));

    EXPECT_TRUE(fullDocument().unknownParts().empty());
}

TEST(DocumentFile, OpenRefusals) {
    Json json = minimalFile();
    json["features"] = {featureRecord(1, "x"), featureRecord(2, "extrude", 7)};
    EXPECT_EQ(DocumentFile::fromJson(json).openRefusal("Bracket.morvo"),
              "Bracket.morvo was made by a newer version of Morvo — it has a combine mode it doesn't know, "
              "a “x” feature. Update Morvo to open it; opening it here would lose them");

    // A newer version is refused even when everything in it is known.
    Json newer = minimalFile();
    newer["version"] = 6;
    EXPECT_EQ(DocumentFile::fromJson(newer).openRefusal("a.morvo"),
              "That file was written by a newer version of Morvo");
    Json sketchesOnly = minimalFile();
    sketchesOnly["version"] = 5;
    sketchesOnly["sketches"] = {sketchRecord(1, {constraintRecord(2, 0)})};
    sketchesOnly["nextSketchId"] = 2;
    EXPECT_EQ(DocumentFile::fromJson(sketchesOnly).openRefusal("a.morvo"), std::nullopt);
}

TEST(DocumentFile, DigestFollowsEveryStoredValue) {
    DocumentFile file = fullDocument();
    std::string digest = file.digest();
    EXPECT_TRUE(std::regex_match(digest, std::regex("[0-9a-f]{64}")));
    EXPECT_EQ(fullDocument().digest(), digest);

    DocumentFile bookmark = file;
    (*bookmark.cameraBookmarks)[0].azimuth += 0.01;
    EXPECT_NE(bookmark.digest(), digest);
    DocumentFile planChanged = file;
    (*planChanged.plan)["zLevel"] = 4;
    EXPECT_NE(planChanged.digest(), digest);

    // Hidden bodies are a set: their order changes neither file nor digest.
    DocumentFile a = file, b = file;
    a.hiddenBodies = std::vector<std::string>{"F2", "F1", "F10"};
    b.hiddenBodies = std::vector<std::string>{"F10", "F1", "F2"};
    EXPECT_EQ(a.digest(), b.digest());
    EXPECT_EQ(a.toJson().at("hiddenBodies"), Json::parse(R"(["F1","F10","F2"])"));

    // A value that cannot be written has no digest and no file.
    DocumentFile broken = file;
    broken.variables->push_back({"bad", std::numeric_limits<double>::quiet_NaN()});
    EXPECT_EQ(broken.digest(), "");
    EXPECT_THROW(broken.encoded(), JsonError);
}

TEST(DocumentFile, DecodingRefusesWhatIsNotADocumentFile) {
    Json missing = minimalFile();
    missing.erase("nextFeatureId");
    EXPECT_EQ(refusal(missing), "The key “nextFeatureId” is missing at /.");

    Json nested = minimalFile();
    nested["sketches"] = {sketchRecord(1, {constraintRecord(2, 3)})};
    nested["sketches"][0]["constraints"][0].erase("pointB");
    EXPECT_EQ(refusal(nested), "The key “pointB” is missing at /sketches/0/constraints/0.");

    Json wrong = minimalFile();
    wrong["cameraBookmarks"] = {{{"slot", 1},
                                 {"targetX", 0},
                                 {"targetY", 0},
                                 {"targetZ", "0"},
                                 {"distance", 1},
                                 {"azimuth", 0},
                                 {"elevation", 0}}};
    EXPECT_EQ(refusal(wrong), "The value at /cameraBookmarks/0/targetZ is not a number.");

    Json board = minimalFile();
    board["board"] = "a board";
    EXPECT_EQ(refusal(board), "The value at /board is not an object.");
    Json sizes = minimalFile();
    sizes["customFastenerSizes"] = {1, 2};
    EXPECT_EQ(refusal(sizes), "The value at /customFastenerSizes/0 is not an object.");
    Json colours = minimalFile();
    colours["bodyColours"] = {{"F1", 3}};
    EXPECT_EQ(refusal(colours), "The value at /bodyColours/F1 is not a text.");
    Json counter = minimalFile();
    counter["nextSketchId"] = 3000000000LL;
    EXPECT_EQ(refusal(counter), "The whole number at /nextSketchId is out of range.");
    EXPECT_EQ(refusal(Json::array()), "The value at / is not an object.");

    // Null is the same as absent, for optional keys only.
    Json nulls = minimalFile();
    nulls["assembly"] = nullptr;
    nulls["variables"] = nullptr;
    EXPECT_EQ(DocumentFile::fromJson(nulls), DocumentFile::fromJson(minimalFile()));
    nulls["features"] = nullptr;
    EXPECT_EQ(refusal(nulls), "The key “features” is missing at /.");
}

TEST(DocumentFile, CountersAreRaisedPastTheIdsInUse) {
    Json json = minimalFile();
    json["sketches"] = {sketchRecord(4), sketchRecord(2)};
    json["features"] = {featureRecord(9, "extrude"), featureRecord(3, "extrude")};
    json["nextSketchId"] = 2;
    json["nextFeatureId"] = 1;
    DocumentFile file = DocumentFile::fromJson(json);
    EXPECT_EQ(file.nextSketchId, 5);
    EXPECT_EQ(file.nextFeatureId, 10);

    // Counters already past every id are taken as stored.
    json["nextSketchId"] = 40;
    json["nextFeatureId"] = 10;
    file = DocumentFile::fromJson(json);
    EXPECT_EQ(file.nextSketchId, 40);
    EXPECT_EQ(file.nextFeatureId, 10);

    json["features"] = {featureRecord(2147483647, "extrude")};
    EXPECT_EQ(refusal(json), "The ids at /features leave no room for a new one.");
}

TEST(DocumentFile, TheAssemblyIsReadAndWrittenThroughItsModel) {
    Json json = minimalFile();
    json["assembly"] = Json::parse(R"({"occurrences":[],"nextOccurrenceId":1})");
    DocumentFile file = DocumentFile::fromJson(json);
    ASSERT_TRUE(file.assembly);
    EXPECT_EQ(*file.assembly, AssemblyModel{});
    EXPECT_EQ(file.assembly->nextConstraintId, 1);
    EXPECT_EQ(file.toJson()["assembly"], Json::parse(R"({"occurrences":[],"nextOccurrenceId":1})"));

    const Json occurrence = Json::parse(R"({"id":1,"name":"Bracket:1","path":"/p/Bracket.morvodoc",
        "placement":{"rotation":[2,0,0,0],"translation":[0,0,0]},"grounded":true,"visible":true})");
    json["assembly"]["occurrences"] = {occurrence};
    json["assembly"]["nextOccurrenceId"] = 2;
    file = DocumentFile::decode(writeJson(json));
    const Json written = readJson(file.encoded())["assembly"]["occurrences"][0];
    EXPECT_EQ(written["placement"]["rotation"], Json::parse("[1,0,0,0]"));
    EXPECT_FALSE(written.contains("bookmark"));
    EXPECT_FALSE(written.contains("relativePath"));

    // A bad placement anywhere fails the whole file.
    for (const char* placement : {R"({"rotation":[0,0,0,0],"translation":[0,0,0]})",
                                  R"({"rotation":[1,0,0],"translation":[0,0,0]})",
                                  R"({"rotation":[1,0,0,0],"translation":[0,"x",0]})"}) {
        Json bad = json;
        bad["assembly"]["occurrences"][0]["placement"] = Json::parse(placement);
        const auto why = refusal(bad);
        EXPECT_NE(why.find("A placement is a rotation [w, x, y, z] and a translation [x, y, z]"), std::string::npos)
            << placement << " → " << why;
    }
    Json unknownKind = json;
    unknownKind["assembly"]["constraints"] = Json::parse(R"([{"id":1,"kind":"weld","a":{"occurrenceId":1},
        "b":{"occurrenceId":1},"offset":0,"aligned":false,"suppressed":false}])");
    EXPECT_EQ(refusal(unknownKind), "The constraint kind “weld” at /assembly/constraints/0/kind is not known.");
    Json notAnObject = json;
    notAnObject["assembly"] = Json::array();
    EXPECT_EQ(refusal(notAnObject), "The value at /assembly is not an object.");
}
