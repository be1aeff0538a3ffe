#include "model/assembly/AssemblyModel.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace morvo;

namespace {

std::string refusalOf(const Json& json) {
    try {
        AssemblyModel::fromJson(json, "/assembly");
    } catch (const JsonError& error) {
        return error.what();
    }
    return "(read)";
}

Occurrence occurrence(std::int64_t id, std::string name) {
    Occurrence o;
    o.id = id;
    o.name = std::move(name);
    o.path = "/parts/" + o.name + ".morvodoc";
    return o;
}

AssemblyConstraint constraint(std::int64_t id, AssemblyConstraint::Kind kind) {
    AssemblyConstraint c;
    c.id = id;
    c.kind = kind;
    c.a = {1, "F1.top", std::nullopt};
    c.b = {2, std::nullopt, "F1.top^F1.side0"};
    c.offset = 2.5;
    return c;
}

// A full model with an occurrence of every optional shape.
AssemblyModel sample() {
    AssemblyModel model;
    auto plate = occurrence(1, "Plate:1");
    plate.grounded = true;
    plate.bookmark = std::string("\0\x01\xff bytes", 9);
    plate.relativePath = "Parts/Plate.morvodoc";
    auto block = occurrence(2, "Block:1");
    block.visible = false;
    block.placement = Placement({0, 0, std::sqrt(0.5), std::sqrt(0.5)}, {10, -2, 0.25});
    model.occurrences = {plate, block};
    model.nextOccurrenceId = 3;
    model.constraints = {constraint(1, AssemblyConstraint::Kind::mate), constraint(2, AssemblyConstraint::Kind::angle)};
    model.constraints[1].aligned = true;
    model.constraints[1].suppressed = true;
    model.nextConstraintId = 3;
    return model;
}

}  // namespace

TEST(AssemblyModel, NewModelIsEmptyAndWrittenWithoutConstraintKeys) {
    const AssemblyModel model;
    EXPECT_TRUE(model.occurrences.empty());
    EXPECT_TRUE(model.constraints.empty());
    EXPECT_EQ(model.nextOccurrenceId, 1);
    EXPECT_EQ(model.nextConstraintId, 1);
    EXPECT_EQ(model.toJson(), Json::parse(R"({"occurrences":[],"nextOccurrenceId":1})"));

    const auto read = AssemblyModel::fromJson(Json::parse(R"({"occurrences":[],"nextOccurrenceId":1})"));
    EXPECT_EQ(read, model);
}

TEST(AssemblyModel, RoundTripsEveryField) {
    const auto model = sample();
    const auto json = model.toJson();
    EXPECT_EQ(json["occurrences"][0]["bookmark"], "AAH/IGJ5dGVz");
    EXPECT_EQ(json["constraints"][1]["kind"], "angle");
    EXPECT_EQ(json["nextConstraintId"], 3);
    const auto back = AssemblyModel::fromJson(readJson(writeJson(json)));
    EXPECT_EQ(back, model);
    EXPECT_EQ(back.toJson(), json);
}

TEST(AssemblyModel, OptionalKeysAreWrittenOnlyWhenPresent) {
    const auto json = sample().toJson();
    const auto& block = json["occurrences"][1];
    EXPECT_FALSE(block.contains("bookmark"));
    EXPECT_FALSE(block.contains("relativePath"));
    const auto read = Occurrence::fromJson(block);
    EXPECT_FALSE(read.bookmark);
    EXPECT_FALSE(read.relativePath);
    EXPECT_EQ(read.toJson(), block);
    // A reference keeps only the name it has.
    const auto& a = json["constraints"][0]["a"];
    EXPECT_EQ(a, Json::parse(R"({"occurrenceId":1,"face":"F1.top"})"));
    EXPECT_EQ(json["constraints"][0]["b"], Json::parse(R"({"occurrenceId":2,"edge":"F1.top^F1.side0"})"));
}

TEST(AssemblyModel, RemovingTheLastConstraintResetsItsCounter) {
    auto model = sample();
    model.constraints.clear();
    model.nextConstraintId = 9;
    const auto back = AssemblyModel::fromJson(model.toJson());
    EXPECT_EQ(back.nextConstraintId, 1);
    EXPECT_TRUE(back.constraints.empty());
}

TEST(AssemblyModel, CountersAreRaisedPastTheIdsTheyHold) {
    auto json = sample().toJson();
    json["constraints"][0]["id"] = 4;
    json["constraints"][1]["id"] = 7;
    json["nextConstraintId"] = 2;
    json["nextOccurrenceId"] = 1;
    auto model = AssemblyModel::fromJson(json);
    EXPECT_EQ(model.nextConstraintId, 8);
    EXPECT_EQ(model.nextOccurrenceId, 3);

    // Constraints without their counter, as only a foreign file would have.
    json.erase("nextConstraintId");
    EXPECT_EQ(AssemblyModel::fromJson(json).nextConstraintId, 8);

    // A sound counter stays as it was.
    json["nextConstraintId"] = 20;
    EXPECT_EQ(AssemblyModel::fromJson(json).nextConstraintId, 20);

    json["occurrences"][0]["id"] = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(refusalOf(json), "The ids at /assembly/occurrences leave no room for a new one.");
}

TEST(AssemblyModel, BadFilesFailTheWholeModel) {
    const auto good = sample().toJson();
    struct Case {
        const char* pointer;  // what is removed or replaced
        Json value;           // null removes the key
        const char* expected;
    };
    const Case cases[] = {
        {"/occurrences", nullptr, "The key “occurrences” is missing at /assembly."},
        {"/nextOccurrenceId", nullptr, "The key “nextOccurrenceId” is missing at /assembly."},
        {"/occurrences/0/path", nullptr, "The key “path” is missing at /assembly/occurrences/0."},
        {"/occurrences/1/grounded", nullptr, "The key “grounded” is missing at /assembly/occurrences/1."},
        {"/occurrences/1/visible", "yes", "The value at /assembly/occurrences/1/visible is not true or false."},
        {"/occurrences/0/bookmark", "not base64!", "The bookmark at /assembly/occurrences/0/bookmark is not base64 text."},
        {"/constraints/0/aligned", nullptr, "The key “aligned” is missing at /assembly/constraints/0."},
        {"/constraints/0/kind", "glue", "The constraint kind “glue” at /assembly/constraints/0/kind is not known."},
        {"/constraints/0/kind", "Mate", "The constraint kind “Mate” at /assembly/constraints/0/kind is not known."},
        {"/constraints/1/a/occurrenceId", nullptr, "The key “occurrenceId” is missing at /assembly/constraints/1/a."},
        {"/constraints/1/offset", "2", "The value at /assembly/constraints/1/offset is not a number."},
        {"/nextConstraintId", "3", "The value at /assembly/nextConstraintId is not a whole number."},
    };
    for (const auto& c : cases) {
        Json json = good;
        const Json::json_pointer pointer(c.pointer);
        if (c.value.is_null()) {
            json[pointer.parent_pointer()].erase(pointer.back());
        } else {
            json[pointer] = c.value;
        }
        EXPECT_EQ(refusalOf(json), c.expected) << c.pointer;
    }

    Json badPlacement = good;
    badPlacement["occurrences"][1]["placement"]["rotation"] = {0, 0, 0, 0};
    EXPECT_TRUE(refusalOf(badPlacement).starts_with(kPlacementRefusal));
    EXPECT_NE(refusalOf(badPlacement).find("/assembly/occurrences/1/placement/rotation"), std::string::npos);
}

TEST(AssemblyModel, KindTextsInOrder) {
    const char* texts[] = {"mate", "flush", "insert", "angle"};
    for (size_t i = 0; i < 4; ++i) {
        const auto kind = AssemblyConstraint::allKinds()[i];
        EXPECT_EQ(static_cast<size_t>(kind), i);
        EXPECT_STREQ(AssemblyConstraint::kindText(kind), texts[i]);
        EXPECT_EQ(AssemblyConstraint::kindNamed(texts[i]), kind);
    }
    EXPECT_FALSE(AssemblyConstraint::kindNamed(""));
}

TEST(AssemblyModel, EqualityIsExactFieldByField) {
    const auto model = sample();
    auto other = model;
    EXPECT_EQ(other, model);
    other.occurrences[1].placement.rotation = {-other.occurrences[1].placement.rotation.x,
                                               -other.occurrences[1].placement.rotation.y,
                                               -other.occurrences[1].placement.rotation.z,
                                               -other.occurrences[1].placement.rotation.w};
    EXPECT_NE(other, model) << "the same turn, but not the same numbers";
    other = model;
    other.occurrences[0].bookmark = std::string("\0\x01\xff bytez", 9);
    EXPECT_NE(other, model);
    other = model;
    other.constraints[0].b.face = "F1.top";
    EXPECT_NE(other, model);
    other = model;
    std::swap(other.occurrences[0], other.occurrences[1]);
    EXPECT_NE(other, model) << "order counts";
}

TEST(AssemblyModel, OccurrenceWithIdTakesTheFirstInListOrder) {
    auto model = sample();
    model.occurrences.push_back(occurrence(2, "Late:1"));
    EXPECT_EQ(model.occurrenceWithId(2)->name, "Block:1");
    EXPECT_EQ(model.occurrenceWithId(1)->name, "Plate:1");
    EXPECT_FALSE(model.occurrenceWithId(5));
}

TEST(AssemblyModel, NextOccurrenceName) {
    AssemblyModel model;
    EXPECT_EQ(model.nextOccurrenceName("Bracket"), "Bracket:1");
    for (const char* name : {"Bracket:1", "Bracket:3", "Bracket:x", "Bracket:", "Brace:9"})
        model.occurrences.push_back(occurrence(1, name));
    EXPECT_EQ(model.nextOccurrenceName("Bracket"), "Bracket:4");
    EXPECT_EQ(model.nextOccurrenceName("Brace"), "Brace:10");
    EXPECT_EQ(model.nextOccurrenceName("Brac"), "Brac:1");

    const std::pair<const char*, const char*> single[] = {
        {"Bracket:+5", "Bracket:6"},
        {"Bracket:-5", "Bracket:-4"},
        {"Bracket:007", "Bracket:8"},
        {"Bracket:+-5", "Bracket:1"},
        {"Bracket:5 ", "Bracket:1"},
        {"Bracket:1.5", "Bracket:1"},
        {"Bracket:+", "Bracket:1"},
        {"Bracket:99999999999999999999", "Bracket:1"},
        {"Bracket:-9223372036854775808", "Bracket:-9223372036854775807"},
        {"Bracket:9223372036854775806", "Bracket:9223372036854775807"},
        {"Bracket:9223372036854775807", "Bracket:9223372036854775808"},
    };
    for (const auto& [name, next] : single) {
        AssemblyModel one;
        one.occurrences.push_back(occurrence(1, name));
        EXPECT_EQ(one.nextOccurrenceName("Bracket"), next) << name;
    }
}
