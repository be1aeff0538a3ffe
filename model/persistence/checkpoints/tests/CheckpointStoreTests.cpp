#include <gtest/gtest.h>

#include <regex>

#include "model/persistence/checkpoints/CheckpointStore.h"
#include "model/testing/Builders.h"
#include "platform/files/Files.h"
#include "platform/json/IsoDate.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;
using Record = CheckpointRecord;

namespace {

std::chrono::sys_seconds at(const char* text) { return *readIsoDate(text); }

Record record(std::int64_t id, Record::Kind kind, std::string digest = "d") {
    Record r;
    r.id = id;
    r.kind = kind;
    r.date = at("2024-05-01T08:30:00Z");
    r.label = "Label " + std::to_string(id);
    r.digest = std::move(digest);
    r.metrics.features = id;
    return r;
}

DocumentFile part(int features) {
    DocumentFile file;
    for (int i = 1; i <= features; ++i) file.features.push_back(test::featureRecord(i, "extrude", 10));
    file.nextFeatureId = features + 1;
    return file;
}

struct StoreFixture : ::testing::Test {
    test::ScratchFolder scratch;
    CheckpointStore store{scratch / "Part.morvodoc"};
    void SetUp() override { fs::create_directories(store.folder()); }
    std::string indexText() const { return readFile(store.indexFile()); }
};

}  // namespace

TEST(IsoDate, WritesUtcWholeSecondsAndReadsOffsets) {
    EXPECT_EQ(isoDateText(at("2024-05-01T08:30:00Z")), "2024-05-01T08:30:00Z");
    EXPECT_EQ(isoDateText(*readIsoDate("2024-05-01T10:30:00+02:00")), "2024-05-01T08:30:00Z");
    EXPECT_EQ(isoDateText(*readIsoDate("2024-12-31T23:30:00-01:00")), "2025-01-01T00:30:00Z");
    for (const char* bad : {"", "2024-05-01", "2024-05-01T08:30:00", "2024-02-30T08:30:00Z", "2024-05-01T24:00:00Z",
                            "2024-05-01 08:30:00Z", "2024-05-01T08:30:00.5Z", "2024-05-01T08:30:00Zjunk"})
        EXPECT_FALSE(readIsoDate(bad)) << bad;
}

TEST_F(StoreFixture, SparseRecordRoundTripsWithSortedKeysAndNoOptionalKeys) {
    Record bare = record(1, Record::Kind::automatic);
    Record full = record(2, Record::Kind::external);
    full.note = "after the fit test";
    full.parentMilestoneId = 9;
    full.metrics.volumeMM3 = 1234.5;
    full.metrics.massG = 1.53;
    full.metrics.bbox = std::vector<double>{0, 0, 0, 10, 20, 5};
    full.health = Record::Health{false, {3, 5}, {2}};
    full.hasThumbnail = true;
    full.writer = "Studio Mac";
    store.writeIndex({bare, full});

    EXPECT_EQ(store.readIndex(), (std::vector<Record>{bare, full}));
    Json json = readJson(indexText());
    for (const char* key : {"note", "parentMilestoneId", "health", "writer"})
        EXPECT_FALSE(json[0].contains(key)) << key;
    for (const char* key : {"volumeMM3", "massG", "bbox"}) EXPECT_FALSE(json[0]["metrics"].contains(key)) << key;
    EXPECT_EQ(json[0]["date"], "2024-05-01T08:30:00Z");
    EXPECT_EQ(json[0]["kind"], "auto");

    // Keys of every object in alphabetical order, and the file pretty.
    std::string text = indexText();
    std::vector<std::string> keys = {"date",    "digest", "hasThumbnail",      "health", "id", "kind", "label",
                                     "metrics", "note",   "parentMilestoneId", "writer"};
    size_t last = 0;
    size_t start = text.find("\"date\"", text.find("\"date\"") + 1);  // the second record
    for (const auto& key : keys) {
        size_t found = text.find("\"" + key + "\"", start);
        ASSERT_NE(found, std::string::npos) << key;
        EXPECT_GT(found, last) << key;
        last = found;
    }
    EXPECT_NE(text.find("\n  "), std::string::npos);
}

TEST_F(StoreFixture, OneBadRecordMakesTheWholeIndexReadEmpty) {
    store.writeIndex({record(1, Record::Kind::automatic), record(2, Record::Kind::milestone)});
    Json good = readJson(indexText());
    auto broken = [&](auto change) {
        Json json = good;
        change(json[1]);
        return json.dump();
    };
    std::vector<std::string> cases = {
        broken([](Json& r) { r["kind"] = "snapshot"; }),
        broken([](Json& r) { r.erase("label"); }),
        broken([](Json& r) { r["date"] = "yesterday"; }),
        broken([](Json& r) { r["metrics"].erase("features"); }),
        broken([](Json& r) {
            r["health"] = Json{{"clean", true}};
        }),
        "{not json",
        "{}",
    };
    for (const auto& text : cases) {
        writeFileAtomically(store.indexFile(), text);
        EXPECT_TRUE(store.readIndex().empty()) << text;
        // A note change then writes nothing.
        store.setNote(1, "x");
        EXPECT_EQ(readFile(store.indexFile()), text);
    }
    // Null means absent, and unknown keys are ignored.
    Json loose = good;
    loose[0]["note"] = nullptr;
    loose[0]["futureKey"] = 3;
    writeFileAtomically(store.indexFile(), loose.dump());
    EXPECT_EQ(store.readIndex().size(), 2u);
    EXPECT_FALSE(store.readIndex()[0].note);
    EXPECT_TRUE(CheckpointStore(scratch / "None.morvodoc").readIndex().empty());
}

TEST_F(StoreFixture, SetNoteRewritesOnlyForAKnownId) {
    store.writeIndex({record(1, Record::Kind::automatic), record(2, Record::Kind::milestone)});
    // An unknown id leaves the file as it was, byte for byte.
    writeFileAtomically(store.indexFile(), indexText() + "\n");
    std::string before = indexText();
    store.setNote(7, "ghost");
    EXPECT_EQ(indexText(), before);
    // The same note again still rewrites.
    store.setNote(2, std::nullopt);
    EXPECT_NE(indexText(), before);
    store.setNote(2, "painted");
    EXPECT_EQ(store.readIndex()[1].note, "painted");
    store.setNote(2, std::nullopt);
    EXPECT_FALSE(readJson(indexText())[1].contains("note"));
}

TEST_F(StoreFixture, SetHealthChangesOnlyDifferingRecordsAndWritesOnce) {
    Record::Health clean{true, {}, {}};
    Record::Health broken{false, {4}, {}};
    auto a = record(1, Record::Kind::automatic, "same");
    auto b = record(2, Record::Kind::automatic, "same");
    b.health = broken;
    auto c = record(3, Record::Kind::milestone, "same");
    c.health = Record::Health{false, {5}, {}};
    auto d = record(4, Record::Kind::automatic, "other");
    store.writeIndex({a, b, c, d});

    store.setHealth(broken, "same");
    auto records = store.readIndex();
    EXPECT_EQ(records[0].health, broken);
    EXPECT_EQ(records[1].health, broken);
    EXPECT_EQ(records[2].health, broken);
    EXPECT_FALSE(records[3].health);

    // Nothing differs: the file is not touched.
    writeFileAtomically(store.indexFile(), indexText() + "\n");
    std::string before = indexText();
    store.setHealth(broken, "same");
    store.setHealth(clean, "no such digest");
    EXPECT_EQ(indexText(), before);
}

TEST(CheckpointDigest, LeavesOutStampsBookmarksAndActiveSheet) {
    DocumentFile base = part(2);
    base.sheetSet = SheetSet::init(PaperSize::ansiB);
    base.sheetSet->sheets.push_back(Sheet{});
    base.sheetSet->sheets[1].id = 3;
    base.sheetSet->activeSheetId = 3;
    std::string digest = CheckpointStore::digest(base);
    ASSERT_EQ(digest.size(), 64u);
    EXPECT_TRUE(std::regex_match(digest, std::regex("[0-9a-f]{64}")));

    std::vector<std::function<void(DocumentFile&)>> same = {
        [](DocumentFile& f) { f.version = 5; },
        [](DocumentFile& f) { f.occtVersion = "7.6.3"; },
        [](DocumentFile& f) { f.cameraBookmarks = std::vector<DocumentFile::CameraBookmarkFile>{{}}; },
        [](DocumentFile& f) { f.sheetSet->activeSheetId = 1; },
    };
    for (auto& change : same) {
        DocumentFile copy = base;
        change(copy);
        EXPECT_EQ(CheckpointStore::digest(copy), digest);
    }
    std::vector<std::function<void(DocumentFile&)>> different = {
        [](DocumentFile& f) { f.namingVersion = 2; },
        [](DocumentFile& f) { f.sheetSet->sheets[1].id = 4; },
        [](DocumentFile& f) { f.features[0].value = 11; },
    };
    for (auto& change : different) {
        DocumentFile copy = base;
        change(copy);
        EXPECT_NE(CheckpointStore::digest(copy), digest);
    }
    DocumentFile unwritable = base;
    unwritable.features[0].value = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(CheckpointStore::digest(unwritable), "");
}

TEST_F(StoreFixture, FilesAreNamedByZeroPaddedIds) {
    EXPECT_EQ(store.snapshotFile(7).filename(), "000007.json");
    EXPECT_EQ(store.thumbnailFile(7).filename(), "000007.png");
    EXPECT_EQ(store.snapshotFile(1234567).filename(), "1234567.json");
    EXPECT_EQ(store.snapshotFile(7).parent_path().filename(), "checkpoints");
}

TEST_F(StoreFixture, AppendWritesSnapshotThumbnailAndIndex) {
    fs::remove_all(store.folder());
    auto first = store.append(record(0, Record::Kind::automatic), part(1), std::nullopt);
    EXPECT_EQ(first.id, 1);
    EXPECT_FALSE(first.hasThumbnail);
    EXPECT_FALSE(fs::exists(store.thumbnailFile(1)));
    EXPECT_EQ(DocumentFile::decode(readFile(store.snapshotFile(1))), part(1));

    auto second = store.append(record(0, Record::Kind::automatic), part(2), std::string("\x89PNG"));
    EXPECT_EQ(second.id, 2);
    EXPECT_TRUE(second.hasThumbnail);
    EXPECT_EQ(readFile(store.thumbnailFile(2)), "\x89PNG");
    EXPECT_EQ(store.readIndex(), (std::vector<Record>{first, second}));
    // No partial files are left beside them.
    for (const auto& entry : fs::directory_iterator(store.folder()))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST_F(StoreFixture, MilestoneAdoptsLooseRecordsBeforeIt) {
    auto m1 = record(1, Record::Kind::milestone);
    auto a = record(2, Record::Kind::automatic);
    a.parentMilestoneId = 1;
    auto m2 = record(3, Record::Kind::milestone);
    auto loose1 = record(4, Record::Kind::automatic);
    auto loose2 = record(5, Record::Kind::prerestore);
    auto loose3 = record(6, Record::Kind::external);
    store.writeIndex({m1, a, m2, loose1, loose2, loose3});
    auto milestone = store.append(record(0, Record::Kind::milestone), part(1), std::nullopt);
    EXPECT_EQ(milestone.id, 7);
    auto records = store.readIndex();
    ASSERT_EQ(records.size(), 7u);
    EXPECT_FALSE(records[0].parentMilestoneId);
    EXPECT_EQ(records[1].parentMilestoneId, 1);
    EXPECT_FALSE(records[2].parentMilestoneId);
    for (int i : {3, 4, 5}) EXPECT_EQ(records[i].parentMilestoneId, 7) << i;
    EXPECT_FALSE(records[6].parentMilestoneId);
}

// An index that cannot be read must not cost the history it described: it is
// kept aside, and no existing snapshot or thumbnail is written over.
TEST_F(StoreFixture, UnreadableIndexIsMovedAsideAndNoSnapshotIsOverwritten) {
    store.writeIndex({record(1, Record::Kind::automatic), record(2, Record::Kind::automatic)});
    writeFileAtomically(store.snapshotFile(1), "first");
    writeFileAtomically(store.snapshotFile(2), "second");
    writeFileAtomically(store.thumbnailFile(3), "orphan picture");
    std::string damaged = indexText();
    damaged.replace(damaged.find("\"auto\""), 6, "\"later\"");
    writeFileAtomically(store.indexFile(), damaged);

    auto next = store.append(record(0, Record::Kind::automatic), part(1), std::string("png"));
    EXPECT_EQ(next.id, 4);
    EXPECT_EQ(readFile(store.snapshotFile(1)), "first");
    EXPECT_EQ(readFile(store.snapshotFile(2)), "second");
    EXPECT_EQ(readFile(store.thumbnailFile(3)), "orphan picture");
    EXPECT_EQ(store.readIndex(), std::vector<Record>{next});

    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(store.folder()))
        if (entry.path().filename().string().rfind("index.unreadable-", 0) == 0) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(readFile(aside[0]), damaged);
    EXPECT_TRUE(std::regex_match(aside[0].filename().string(), std::regex(R"(index\.unreadable-\d{8}T\d{6}Z\.json)")));

    // A missing index with snapshots left: the ids go on above them.
    fs::remove(store.indexFile());
    EXPECT_EQ(store.append(record(0, Record::Kind::automatic), part(2), std::nullopt).id, 5);
    // A second unreadable index in the same second gets its own name.
    writeFileAtomically(store.indexFile(), "[");
    EXPECT_EQ(store.prepareAppend().nextId, 6);
    writeFileAtomically(store.indexFile(), "[");
    store.prepareAppend();
    int asideCount = 0;
    for (const auto& entry : fs::directory_iterator(store.folder()))
        asideCount += entry.path().filename().string().rfind("index.unreadable-", 0) == 0;
    EXPECT_EQ(asideCount, 3);
}

TEST_F(StoreFixture, WriteNewFileRefusesATakenName) {
    writeFileAtomically(store.snapshotFile(1), "kept");
    EXPECT_THROW(CheckpointStore::writeNewFile(store.snapshotFile(1), "new"), FileError);
    EXPECT_EQ(readFile(store.snapshotFile(1)), "kept");
}
