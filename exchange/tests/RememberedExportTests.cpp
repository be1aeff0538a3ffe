#include <gtest/gtest.h>

#include "exchange/remembered/RememberedExport.h"

namespace morvo {
namespace {

RememberedExport stlRecord() {
    RememberedExport record;
    record.id = "0F6B2C1E-9A77-4E0B-8D3B-2D2C0C4F9A11";
    record.kind = RememberedExport::Kind::stl;
    record.path = "/home/me/prints/part.stl";
    record.bookmark = std::string("/home/me/prints/part.stl\0\xFF", 26);
    record.deflection = 0.05;
    record.clearance = 0.2;
    record.refresh = true;
    record.lastWritten = std::chrono::sys_days{std::chrono::year{2026} / 5 / 1} + std::chrono::hours{8} +
                         std::chrono::minutes{30};
    record.digestAtWrite = "ab12";
    record.writerId = "WRITER";
    return record;
}

TEST(RememberedExport, StoredUnderItsKeysAndReadBackEqual) {
    const RememberedExport record = stlRecord();
    const Json json = record.toJson();
    EXPECT_EQ(json["kind"], "stl");
    EXPECT_EQ(json["lastWritten"], "2026-05-01T08:30:00Z");
    EXPECT_EQ(json["bookmark"], "L2hvbWUvbWUvcHJpbnRzL3BhcnQuc3RsAP8=");
    EXPECT_EQ(json["writerId"], "WRITER");
    EXPECT_EQ(RememberedExport::fromJson(json), record);

    // Absent optional fields are left out, and read back absent.
    RememberedExport bare = record;
    bare.bookmark.reset();
    bare.deflection.reset();
    bare.clearance.reset();
    bare.writerId.reset();
    bare.kind = RememberedExport::Kind::gcode;
    bare.post = "Mill 2";
    const Json bareJson = bare.toJson();
    for (const char* key : {"bookmark", "deflection", "clearance", "writerId"})
        EXPECT_FALSE(bareJson.contains(key)) << key;
    EXPECT_EQ(bareJson["post"], "Mill 2");
    EXPECT_EQ(RememberedExport::fromJson(bareJson), bare);
}

TEST(RememberedExport, ARecordThatDoesNotDecodeMakesTheListUnreadable) {
    const Json good = stlRecord().toJson();
    EXPECT_EQ(RememberedExport::listFromJson({good, good})->size(), 2u);
    EXPECT_EQ(RememberedExport::listFromJson({})->size(), 0u);
    const struct {
        const char* what;
        void (*damage)(Json&);
    } cases[] = {
        {"unknown kind", [](Json& j) { j["kind"] = "usdz"; }},
        {"missing digest", [](Json& j) { j.erase("digestAtWrite"); }},
        {"missing refresh", [](Json& j) { j.erase("refresh"); }},
        {"date that does not read", [](Json& j) { j["lastWritten"] = "yesterday"; }},
        {"bookmark not Base64", [](Json& j) { j["bookmark"] = "%%"; }},
        {"path not text", [](Json& j) { j["path"] = 3; }},
    };
    for (const auto& c : cases) {
        Json bad = good;
        c.damage(bad);
        EXPECT_FALSE(RememberedExport::listFromJson({good, bad})) << c.what;
    }
}

TEST(RememberedExport, TitlesByKind) {
    using Kind = RememberedExport::Kind;
    const struct {
        Kind kind;
        std::optional<std::string> post;
        const char* title;
        const char* stored;
    } cases[] = {
        {Kind::stl, std::nullopt, "STL", "stl"},
        {Kind::step, std::nullopt, "STEP", "step"},
        {Kind::threeMF, std::nullopt, "3MF", "threeMF"},
        {Kind::pdfSheet, std::nullopt, "PDF drawing", "pdfSheet"},
        {Kind::dxfSheet, std::nullopt, "DXF sheet", "dxfSheet"},
        {Kind::gcode, std::nullopt, "G-code", "gcode"},
        {Kind::gcode, "grbl", "G-code (grbl)", "gcode"},
    };
    for (const auto& c : cases) {
        RememberedExport record;
        record.kind = c.kind;
        record.post = c.post;
        EXPECT_EQ(record.title(), c.title);
        EXPECT_EQ(RememberedExport::kindName(c.kind), c.stored);
        EXPECT_EQ(RememberedExport::kindNamed(c.stored), c.kind);
    }
}

}  // namespace
}  // namespace morvo
