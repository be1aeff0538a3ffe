#include <gtest/gtest.h>

#include "model/persistence/DocumentFile.h"

using namespace morvo;
using FeatureFile = DocumentFile::FeatureFile;

namespace {

Json encode(const Feature& feature) { return FeatureFile::fromFeature(feature).toJson(); }

Feature decode(const Json& json) {
    auto feature = FeatureFile::fromJson(json).makeFeature();
    EXPECT_TRUE(feature.has_value());
    return feature.value_or(Feature{});
}

// The seven keys every record must have.
Json minimalRecord(const char* kind = "extrude") {
    return {{"id", 4},
            {"kind", kind},
            {"value", 10.0},
            {"op", 1},
            {"axisIsVertical", false},
            {"edgeNames", Json::array()},
            {"suppressed", false}};
}

Feature busyFeature() {
    Feature f;
    f.id = 12;
    f.kind = Feature::Kind::hole;
    f.sketchId = 3;
    f.secondSketchId = 0;
    f.loftSectionIds = {4, 5};
    f.loftIsRuled = false;
    f.value = -2.5;
    f.op = MKBooleanOp::cut;
    f.generatedBy = "enclosure";
    f.endCondition = Feature::EndCondition::offsetFromSurface;
    f.regionSeeds = {{1, 2}, {-3.25, 0}};
    f.thinThickness = 0.0;
    f.draftNeutralZ = 1;
    f.radiusEnd = 2;
    f.draftAngle = 3;
    f.latticeDiameter = 4;
    f.domeRadius = 5;
    f.latticeStyle = LatticeStyle::honeycomb;
    f.latticeMargin = 6;
    f.latticeDepth = 7;
    f.splitKeep = 1;
    f.ribFlip = true;
    f.channelWidth = 8;
    f.channelCavityWidth = 9;
    f.channelLip = 10;
    f.channelProfile = ChannelProfile::keyhole;
    f.channelCable = 11;
    f.channelGrip = 12;
    f.channelBendRadius = 13;
    f.gearModule = 1.5;
    f.gearTeeth = 17;
    f.gearPressureAngle = 0;
    f.gearBore = 5;
    f.cam = CAMParameters::fromJson(Json{{"depth", 2.0}, {"loops", "outer"}});
    f.endOffset = 0.5;
    f.startOffset = -0.5;
    f.startFaceName = "F1|top";
    f.directionEdgeName = "F1|e3";
    f.secondDepth = 4;
    f.secondThroughAll = true;
    f.edgeNames = {"F1|e1"};
    f.faceNames = {"F1|side0", "F1|side1"};
    f.brep = "DBRep_DrawableShape";
    f.holeSize = "M3";
    f.holeStyle = HoleStyle::counterbore;
    f.holeTeardrop = true;
    f.textInlayColour = "#ff0000";
    f.holeBridgeLayer = 0.2;
    f.threadClearance = 0.1;
    f.threadInside = true;
    f.threadNominal = 6;
    f.patternSource = 9;
    f.patternKind = Feature::PatternKind::circular;
    f.patternCount = 6;
    f.patternDX = 1;
    f.patternDY = 2;
    f.patternCX = 3;
    f.patternCY = 4;
    f.patternAngle = 60;
    f.moveX = 1;
    f.moveY = 2;
    f.moveZ = 3;
    f.moveAxis = 0;
    f.moveAngle = 45;
    f.textString = "Morvo";
    f.textHeight = 0;
    f.textX = 0;
    f.textY = 2;
    f.textAngle = 15;
    f.textFont = "Sans Bold";
    f.artworkName = "logo";
    f.valueExpression = "width / 2";
    f.axisIsVertical = false;
    f.followsDragDirection = true;
    f.suppressed = true;
    f.name = "Mount holes";
    return f;
}

}  // namespace

TEST(FeatureFile, EveryFieldSurvivesTheRoundTripThroughText) {
    Feature feature = busyFeature();
    Json written = encode(feature);
    EXPECT_EQ(written.size(), 77u) << written.dump();  // every key but brepRef
    EXPECT_EQ(decode(readJson(writeJson(written))), feature);
    EXPECT_EQ(FeatureFile::fromJson(written), FeatureFile::fromFeature(feature));

    // Every kind comes back as itself.
    for (int k = 0; k < Feature::kindCount; ++k) {
        Feature plain;
        plain.id = k + 1;
        plain.kind = static_cast<Feature::Kind>(k);
        EXPECT_EQ(decode(encode(plain)), plain) << storedName(plain.kind);
    }
}

TEST(FeatureFile, APlainFeatureWritesOnlyItsNeededKeys) {
    Feature plain;
    plain.id = 2;
    plain.kind = Feature::Kind::extrude;
    plain.value = 5;
    Json expected = {{"id", 2},
                     {"kind", "extrude"},
                     {"value", 5.0},
                     {"op", 0},
                     {"symmetric", false},
                     {"endCondition", "blind"},
                     {"axisIsVertical", true},
                     {"edgeNames", Json::array()},
                     {"faceNames", Json::array()},
                     {"suppressed", false}};
    EXPECT_EQ(encode(plain), expected);
    plain.cam = CAMParameters{};  // an empty record is stored as an empty object
    expected["cam"] = Json::object();
    EXPECT_EQ(encode(plain), expected);
    plain.cam.reset();
    expected.erase("cam");

    // Neutral values of every sparse kind stay out, -0 included.
    plain.moveX = -0.0;
    plain.moveAxis = 2;
    plain.textHeight = 5;
    plain.gearPressureAngle = 14.5;
    EXPECT_EQ(encode(plain), expected);
}

TEST(FeatureFile, SparseKeysAndTheirReadingDefaults) {
    Feature gear;
    gear.kind = Feature::Kind::gear;
    gear.gearModule = 1.5;
    gear.gearPressureAngle = 0;
    Json written = encode(gear);
    EXPECT_EQ(written.at("gearPressureAngle"), 0.0);
    EXPECT_EQ(decode(written).gearPressureAngle, 0);

    gear.gearModule = 0;
    gear.gearPressureAngle = 14.5;
    written = encode(gear);
    EXPECT_FALSE(written.contains("gearPressureAngle"));
    EXPECT_EQ(decode(written).gearPressureAngle, 20);

    Feature loft;
    loft.kind = Feature::Kind::loft;
    EXPECT_FALSE(encode(loft).contains("loftIsRuled"));
    loft.loftIsRuled = false;
    EXPECT_EQ(encode(loft).at("loftIsRuled"), false);

    Feature move;
    move.kind = Feature::Kind::moveBody;
    for (int axis : {0, 1}) {
        move.moveAxis = axis;
        EXPECT_EQ(encode(move).at("moveAxis"), axis);
    }

    // A text without a stored angle or height; text keys go with the text.
    Feature text;
    text.kind = Feature::Kind::text;
    text.textHeight = 5;
    EXPECT_FALSE(encode(text).contains("textHeight"));
    EXPECT_EQ(decode(encode(text)).textHeight, 8);
    text.textString = "A";
    written = encode(text);
    EXPECT_EQ(written.at("textHeight"), 5.0);
    EXPECT_EQ(written.at("textX"), 0.0);
    EXPECT_FALSE(written.contains("textAngle"));
    EXPECT_FALSE(written.contains("textFont"));

    // What a bare record reads as.
    Json bare = minimalRecord();
    bare["textString"] = "hand-edited";
    bare["gearModule"] = 2.0;
    Feature read = decode(bare);
    EXPECT_TRUE(read.loftIsRuled);
    EXPECT_EQ(read.moveAxis, 2);
    EXPECT_EQ(read.textHeight, 8);
    EXPECT_EQ(read.textAngle, 0);
    EXPECT_EQ(read.gearPressureAngle, 20);
    EXPECT_EQ(read.endCondition, Feature::EndCondition::blind);
    EXPECT_TRUE(read.faceNames.empty());
    EXPECT_EQ(read.op, MKBooleanOp::join);
}

TEST(FeatureFile, SymmetricKeyIsWrittenButNeverRead) {
    Feature f;
    f.kind = Feature::Kind::extrude;
    for (auto [condition, symmetric] : {std::pair{Feature::EndCondition::symmetric, true},
                                        {Feature::EndCondition::throughAllBoth, true},
                                        {Feature::EndCondition::throughAll, false}}) {
        f.endCondition = condition;
        EXPECT_EQ(encode(f).at("symmetric"), symmetric);
    }

    Json record = minimalRecord();
    record["endCondition"] = "symmetric";
    record["symmetric"] = false;
    EXPECT_EQ(decode(record).endCondition, Feature::EndCondition::symmetric);
    record.erase("endCondition");
    record["symmetric"] = "not even a bool";
    EXPECT_EQ(decode(record).endCondition, Feature::EndCondition::blind);
}

TEST(FeatureFile, UnknownNamesAndOddSeedsReadAsNothing) {
    Json record = minimalRecord();
    record["endCondition"] = "toTheMoon";
    record["holeStyle"] = "Counterbore";
    record["patternKind"] = "spiral";
    record["latticeStyle"] = "";
    record["channelProfile"] = "tube";
    record["regionSeeds"] = Json::parse("[[1, 2], [3], [4, 5, 6], [7, 8]]");
    Feature read = decode(record);
    EXPECT_EQ(read.endCondition, Feature::EndCondition::blind);
    EXPECT_FALSE(read.holeStyle);
    EXPECT_FALSE(read.patternKind);
    EXPECT_FALSE(read.latticeStyle);
    EXPECT_FALSE(read.channelProfile);
    EXPECT_EQ(read.regionSeeds, (std::vector<std::pair<double, double>>{{1, 2}, {7, 8}}));

    EXPECT_FALSE(FeatureFile::fromJson(minimalRecord("x")).makeFeature());
    EXPECT_FALSE(FeatureFile::fromJson(minimalRecord("Extrude")).makeFeature());
}

TEST(FeatureFile, NullReadsAsAbsentAndUnknownKeysAreIgnored) {
    Json record = minimalRecord();
    record["sketchId"] = nullptr;
    record["moveAxis"] = nullptr;
    record["faceNames"] = nullptr;
    record["futureKey"] = {{"anything", 1}};
    FeatureFile file = FeatureFile::fromJson(record);
    EXPECT_FALSE(file.sketchId);
    EXPECT_EQ(file, FeatureFile::fromJson(minimalRecord()));
    EXPECT_EQ(file.makeFeature()->moveAxis, 2);
}

TEST(FeatureFile, WrongTypesAndMissingKeysRefuseTheRecord) {
    struct Case {
        const char* key;
        Json value;  // null removes the key
        const char* message;
    };
    const Case cases[] = {
        {"id", nullptr, "The key “id” is missing at /."},
        {"edgeNames", nullptr, "The key “edgeNames” is missing at /."},
        {"id", 1.5, "The value at /id is not a whole number."},
        {"id", "4", "The value at /id is not a whole number."},
        {"id", 4294967296LL, "The whole number at /id is out of range."},
        {"op", -2147483649LL, "The whole number at /op is out of range."},
        {"value", "ten", "The value at /value is not a number."},
        {"suppressed", 0, "The value at /suppressed is not true or false."},
        {"edgeNames", Json::array({"a", 3}), "The value at /edgeNames/1 is not a text."},
        {"regionSeeds", Json::array({Json::array({1, "2"})}), "The value at /regionSeeds/0/1 is not a number."},
        {"regionSeeds", Json::array({3}), "The value at /regionSeeds/0 is not a list."},
        {"cam", Json::array(), "The value at /cam is not an object."},
        {"cam", Json{{"origin", "middle"}}, "The value at /cam/origin is not a program zero this program knows."},
        {"cam", Json{{"stockMargin", Json::array({1, 2})}}, "The value at /cam/stockMargin is not a list of three numbers."},
        {"cam", Json{{"toolId", 1.5}}, "The value at /cam/toolId is not a whole number."},
        {"gearTeeth", 12.5, "The value at /gearTeeth is not a whole number."},
    };
    for (const Case& c : cases) {
        Json record = minimalRecord();
        if (c.value.is_null())
            record.erase(c.key);
        else
            record[c.key] = c.value;
        try {
            FeatureFile::fromJson(record);
            ADD_FAILURE() << c.key << " was accepted";
        } catch (const JsonError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }

    // A whole number written with a zero fraction is still whole.
    Json record = minimalRecord();
    record["id"] = 7.0;
    EXPECT_EQ(FeatureFile::fromJson(record).id, 7);
}

TEST(FeatureFile, BrepRefIsCarriedButNeverConverted) {
    Json record = minimalRecord("imported");
    record["brepRef"] = "ab12";
    FeatureFile file = FeatureFile::fromJson(record);
    EXPECT_EQ(file.brepRef, "ab12");
    EXPECT_EQ(file.toJson().at("brepRef"), "ab12");
    Feature feature = *file.makeFeature();
    EXPECT_FALSE(feature.brep);
    EXPECT_FALSE(FeatureFile::fromFeature(feature).brepRef);
}

TEST(FeatureFile, ARecordFromAnotherWriterWritesBackByteForByte) {
    // Names and modes the program does not know, keys at their default
    // values, odd seeds, the record-only brepRef and a text placement
    // without a text all come back as they were read.
    Json odd = minimalRecord("warpDrive");
    odd["op"] = 7;
    odd["endCondition"] = "toTheMoon";
    odd["symmetric"] = false;
    odd["holeStyle"] = "Counterbore";
    odd["patternKind"] = "spiral";
    odd["latticeStyle"] = "";
    odd["channelProfile"] = "tube";
    odd["regionSeeds"] = Json::parse("[[1.0, 2.0], [3.0], [4.0, 5.0, 6.0], []]");
    odd["moveAxis"] = 2;
    odd["loftIsRuled"] = true;
    odd["followsDragDirection"] = false;
    odd["patternCount"] = 0;
    odd["textAngle"] = 0.0;
    odd["textFont"] = "Sans";
    odd["gearPressureAngle"] = 20.0;
    odd["faceNames"] = Json::array();
    odd["brepRef"] = "ab12";
    Json twoSided = minimalRecord();
    twoSided["id"] = 5;
    twoSided["endCondition"] = "throughAllBoth";
    twoSided["symmetric"] = true;

    const std::string record = writeJson(odd);
    EXPECT_EQ(writeJson(FeatureFile::fromJson(readJson(record)).toJson()), record);

    const std::string document = writeJson(Json{{"version", 3},
                                                {"sketches", Json::array()},
                                                {"features", {odd, twoSided}},
                                                {"nextSketchId", 1},
                                                {"nextFeatureId", 6}});
    EXPECT_EQ(DocumentFile::decode(document).encoded(), document);
}
