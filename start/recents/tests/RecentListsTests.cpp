#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "model/script/ScriptRunner.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/files/Files.h"
#include "platform/gfx/image/Image.h"
#include "platform/json/Json.h"
#include "platform/tests/Scratch.h"
#include "platform/text/Base64.h"
#include "start/projects/Project.h"
#include "start/recents/RecentDocuments.h"
#include "start/recents/RecentProjects.h"
#include "start/recents/RecentsServices.h"

namespace morvo {
namespace {

namespace fs = std::filesystem;

using Record = RecentDocuments::StoredRecord;

struct RecentListsTest : ::testing::Test {
    test::ScratchFolder scratch;
    std::shared_ptr<UserDefaults> defaults = makeMemoryUserDefaults();
    std::string savedDataHome;

    void SetUp() override {
        if (const char* home = std::getenv("XDG_DATA_HOME")) savedDataHome = home;
        fs::create_directories(scratch / "data");
        setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    }
    void TearDown() override { setenv("XDG_DATA_HOME", savedDataHome.c_str(), 1); }

    fs::path file(const std::string& name) {
        const fs::path path = scratch / name;
        fs::create_directories(path.parent_path());
        writeFileAtomically(path, "{}");
        return path;
    }
    // The stored value as the JSON text it holds.
    std::string storedText(const char* key) {
        const auto text = defaults->get<std::string>(key);
        if (!text) return "<none>";
        return base64Decode(*text).value_or("<not base64>");
    }
    std::vector<std::string> names(const RecentDocuments& list) {
        std::vector<std::string> listed;
        for (const auto& entry : list.entries.get()) listed.push_back(entry.name);
        return listed;
    }
};

TEST_F(RecentListsTest, AnEmptyStoreListsNothingAndStoresAnEmptyArray) {
    const RecentDocuments documents(*defaults);
    EXPECT_TRUE(documents.entries->empty());
    EXPECT_EQ(defaults->get<std::string>(RecentDocuments::defaultsKey), "W10=");
    const RecentProjects projects(*defaults);
    EXPECT_TRUE(projects.entries->empty());
    EXPECT_EQ(storedText(RecentProjects::defaultsKey), "[]");
}

TEST_F(RecentListsTest, TheScriptReportsWhatIsStoredAndWhatResolves) {
    DocumentServices services;
    installRecents(services, *defaults);
    auto document = Document::make(nullptr, services);
    auto outcome = ScriptRunner::run("recents", document.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers, std::vector<std::string>{"0 stored · 0 resolve"});
    EXPECT_EQ(storedText(RecentDocuments::defaultsKey), "[]");

    const fs::path here = file("Bracket.morvo");
    RecentDocuments::saveRecords(*defaults, {{here.string(), "Bracket", fromReferenceSeconds(10), std::nullopt},
                                             {"elsewhere", "Gone", fromReferenceSeconds(86400.5), "/gone/Gone.morvo"},
                                             {"elsewhere", "Lost", fromReferenceSeconds(0), std::nullopt}});
    outcome = ScriptRunner::run("recents", document.get());
    ASSERT_FALSE(outcome.failure) << *outcome.failure;
    EXPECT_EQ(outcome.answers.at(0), "3 stored · 2 resolve\n"
                                     "  Bracket · 2001-01-01 00:00:10 +0000 · " + here.string() + "\n"
                                     "  Gone · 2001-01-02 00:00:00 +0000 · does not resolve\n"
                                     "  Lost · 2001-01-01 00:00:00 +0000 · does not resolve");
}

TEST_F(RecentListsTest, NotingKeepsEightNewestAndOneRecordPerDocument) {
    RecentDocuments list(*defaults);
    for (int index = 1; index <= 9; ++index) list.noteOpened(file("d" + std::to_string(index) + ".morvo"));
    EXPECT_EQ(names(list), (std::vector<std::string>{"d9", "d8", "d7", "d6", "d5", "d4", "d3", "d2"}));
    ASSERT_EQ(RecentDocuments::loadRecords(*defaults).size(), 8u);

    const auto before = RecentDocuments::loadRecords(*defaults);
    list.noteOpened(scratch / "d5.morvo");
    auto records = RecentDocuments::loadRecords(*defaults);
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records.front().path, (scratch / "d5.morvo").string());
    EXPECT_GE(records.front().openedAt, before.front().openedAt);
    EXPECT_EQ(std::count_if(records.begin(), records.end(), [](const auto& r) { return r.name == "d5"; }), 1);
    EXPECT_EQ(list.entries->front().url, scratch / "d5.morvo");
    EXPECT_FALSE(list.entries->front().needsPermission);

    // Nothing there: nothing noted. The same file by another spelling: one record.
    list.noteOpened(scratch / "missing.morvo");
    list.noteOpened(scratch / "sub" / ".." / "d5.morvo");
    EXPECT_EQ(RecentDocuments::loadRecords(*defaults).size(), 8u);
    EXPECT_EQ(names(list).front(), "d5");

    list.forget(list.entries->front());
    EXPECT_EQ(names(list), (std::vector<std::string>{"d9", "d8", "d7", "d6", "d4", "d3", "d2"}));
}

TEST_F(RecentListsTest, ReloadKeepsUnresolvedPathsAndRewritesTheRecords) {
    const fs::path moved = file("Moved.morvo");
    RecentDocuments::saveRecords(*defaults, {{"lost token", "Lost", fromReferenceSeconds(5), std::nullopt},
                                             {"lost token", "Needs", fromReferenceSeconds(5), "/away/Needs.morvo"},
                                             {moved.string(), "Moved", fromReferenceSeconds(5), "/old/Moved.morvo"},
                                             {moved.string(), "Later", fromReferenceSeconds(9), std::nullopt}});
    RecentDocuments list(*defaults);
    const auto& entries = list.entries.get();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "Later");
    // Equal times keep their stored order.
    EXPECT_EQ(entries[1].name, "Needs");
    EXPECT_TRUE(entries[1].needsPermission);
    EXPECT_EQ(entries[1].url, fs::path("/away/Needs.morvo"));
    EXPECT_EQ(entries[1].id, "/away/Needs.morvo");
    EXPECT_EQ(entries[2].name, "Moved");
    EXPECT_FALSE(entries[2].needsPermission);

    const auto records = RecentDocuments::loadRecords(*defaults);
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].path, "/away/Needs.morvo");
    EXPECT_EQ(records[1].path, moved.string());
    EXPECT_EQ(storedText(RecentDocuments::defaultsKey),
              R"([{"bookmark":"bG9zdCB0b2tlbg==","name":"Needs","openedAt":5.0,"path":"/away/Needs.morvo"},)"
              R"({"bookmark":")" + base64Encode(moved.string()) + R"(","name":"Moved","openedAt":5.0,"path":")" +
                  moved.string() + R"("},)"
              R"({"bookmark":")" + base64Encode(moved.string()) + R"(","name":"Later","openedAt":9.0,"path":")" +
                  moved.string() + R"("}])");

    // An unchanged reload tells nobody; forgetting an entry does.
    int told = 0;
    auto watch = list.entries.observe([&] { ++told; });
    list.reload();
    EXPECT_EQ(told, 0);
    list.forget(entries[1]);
    EXPECT_EQ(told, 1);
    EXPECT_EQ(list.entries->size(), 2u);
}

TEST_F(RecentListsTest, StoredValuesThatDoNotDecodeGiveNoRecords) {
    const std::string good = R"({"bookmark":"YQ==","name":"A","openedAt":1})";
    const std::vector<Json> values = {
        Json(3),
        Json("not base64!"),
        Json(base64Encode("{}")),
        Json(base64Encode("[" + good + ",{\"bookmark\":\"YQ==\",\"name\":\"B\"}]")),
        Json(base64Encode(R"([{"bookmark":"not base64!","name":"A","openedAt":1}])")),
        Json(base64Encode(R"([{"bookmark":"YQ==","name":"A","openedAt":"1"}])")),
    };
    for (const auto& value : values) {
        defaults->setValue(RecentDocuments::defaultsKey, value);
        defaults->setValue(RecentProjects::defaultsKey, value);
        EXPECT_TRUE(RecentDocuments::loadRecords(*defaults).empty()) << value;
        EXPECT_TRUE(RecentProjects::loadRecords(*defaults).empty()) << value;
    }
    // A path of the wrong type spoils a document record; projects keep no path.
    const std::string withPath = base64Encode(R"([{"bookmark":"YQ==","name":"A","openedAt":1,"path":4}])");
    defaults->setValue(RecentDocuments::defaultsKey, withPath);
    defaults->setValue(RecentProjects::defaultsKey, withPath);
    EXPECT_TRUE(RecentDocuments::loadRecords(*defaults).empty());
    EXPECT_EQ(RecentProjects::loadRecords(*defaults).size(), 1u);

    defaults->setValue(RecentDocuments::defaultsKey, base64Encode("[" + good + "]"));
    EXPECT_EQ(RecentDocuments::loadRecords(*defaults),
              (std::vector<Record>{{"a", "A", fromReferenceSeconds(1), std::nullopt}}));
}

TEST_F(RecentListsTest, PicturesAreCachedByAHashOfThePath) {
    const std::vector<std::tuple<std::string, std::uint64_t, std::string>> hashes = {
        {"", 5381, "1505.png"},
        {"abc", 193485963, "b885c8b.png"},
        {"\u00e9", 5381 * 33 + 0xe9, "2b68e.png"},
    };
    for (const auto& [path, hash, name] : hashes) {
        EXPECT_EQ(RecentDocuments::pathHash(path), hash) << path;
        EXPECT_EQ(RecentDocuments::thumbnailURL(path), scratch / "data" / "Morvo" / "Thumbnails" / name) << path;
    }
    EXPECT_TRUE(fs::is_directory(scratch / "data" / "Morvo" / "Thumbnails"));

    const fs::path pictured = file("Pictured.morvo");
    const fs::path fifo = file("Fifo.morvo");
    const fs::path junk = file("Junk.morvo");
    auto image = gfx::Image::make(336, 240);
    image->clear({10, 20, 30, 1});
    ASSERT_TRUE(image->writePng(RecentDocuments::thumbnailURL(pictured)->string()));
    ASSERT_EQ(::mkfifo(RecentDocuments::thumbnailURL(fifo)->c_str(), 0600), 0);
    writeFileAtomically(*RecentDocuments::thumbnailURL(junk), "not a picture");

    RecentDocuments list(*defaults);
    for (const auto& path : {junk, fifo, pictured}) list.noteOpened(path);
    const auto& entries = list.entries.get();
    ASSERT_EQ(entries.size(), 3u);
    ASSERT_TRUE(entries[0].thumbnail);
    EXPECT_EQ(entries[0].thumbnail->width(), 336);
    EXPECT_EQ(entries[0].thumbnail->pixel(5, 5), (gfx::Color{10, 20, 30, 1}));
    EXPECT_FALSE(entries[1].thumbnail);
    EXPECT_FALSE(entries[2].thumbnail);

    // Forgetting leaves the picture in the cache.
    list.forget(entries[0]);
    EXPECT_TRUE(fs::exists(*RecentDocuments::thumbnailURL(pictured)));
}

TEST_F(RecentListsTest, AccessIsStartedOnceAndEndedTogether) {
    RecentDocuments list(*defaults);
    const fs::path here = file("Here.morvo");
    EXPECT_TRUE(list.beginAccess(here));
    EXPECT_TRUE(list.beginAccess(here));
    EXPECT_FALSE(list.beginAccess(scratch / "missing.morvo"));
    EXPECT_EQ(list.scopedURLs.get(), std::set<fs::path>{here});
    list.endAllAccess();
    EXPECT_TRUE(list.scopedURLs->empty());
}

TEST_F(RecentListsTest, ProjectsAreListedByTheirManifests) {
    RecentProjects list(*defaults);
    const fs::path oak = Project::create("Oak Cottage", scratch.path);
    const fs::path shed = Project::create("Shed", scratch.path);
    writeFileAtomically(oak / "Ground Floor.morvo", "{}");
    writeFileAtomically(oak / "Roof.morvo", "{}");
    Project::addDocument(oak / "Ground Floor.morvo", std::nullopt, "plan", oak);
    Project::addDocument(oak / "Roof.morvo", std::nullopt, "part", oak);
    list.noteOpened(oak, "Oak Cottage");
    list.noteOpened(shed, "Shed");
    list.noteOpened(scratch / "Nowhere", "Nowhere");

    auto listed = [&] {
        std::vector<std::string> lines;
        for (const auto& entry : list.entries.get()) lines.push_back(entry.name + " · " + entry.summary);
        return lines;
    };
    EXPECT_EQ(listed(), (std::vector<std::string>{"Shed · Empty project", "Oak Cottage · 2 documents"}));
    EXPECT_EQ(list.entries->back().folder, oak);
    EXPECT_EQ(list.entries->back().id, oak.string());
    // The reload opened every folder it found.
    EXPECT_EQ(list.scopedURLs.get(), (std::set<fs::path>{oak, shed}));
    EXPECT_TRUE(list.beginAccess(oak));

    // The manifest's name and the disk are read at each reload.
    auto manifest = Project::readManifest(oak);
    manifest.name = "Oak Cottage, extended";
    Project::writeManifest(manifest, oak);
    fs::remove(oak / "Roof.morvo");
    list.noteOpened(oak, "Oak Cottage");
    EXPECT_EQ(listed(), (std::vector<std::string>{"Oak Cottage, extended · 2 documents · 1 missing", "Shed · Empty project"}));
    EXPECT_EQ(RecentProjects::loadRecords(*defaults).size(), 2u);
    EXPECT_EQ(RecentProjects::loadRecords(*defaults).front().name, "Oak Cottage");

    // A project that lost its manifest leaves for good.
    const std::string shedManifest = readFile(shed / Project::manifestFileName);
    fs::remove(shed / Project::manifestFileName);
    list.reload();
    writeFileAtomically(shed / Project::manifestFileName, shedManifest);
    list.reload();
    EXPECT_EQ(listed(), std::vector<std::string>{"Oak Cottage, extended · 2 documents · 1 missing"});
    EXPECT_EQ(RecentProjects::loadRecords(*defaults).size(), 1u);

    for (int index = 1; index <= 9; ++index) {
        const auto folder = Project::create("P" + std::to_string(index), scratch.path);
        list.noteOpened(folder, "P" + std::to_string(index));
    }
    EXPECT_EQ(list.entries->size(), 8u);
    EXPECT_EQ(list.entries->front().name, "P9");
    EXPECT_EQ(list.entries->back().name, "P2");

    list.forget(list.entries->front());
    EXPECT_EQ(list.entries->front().name, "P8");
    EXPECT_EQ(RecentProjects::loadRecords(*defaults).size(), 7u);
    list.endAllAccess();
    EXPECT_TRUE(list.scopedURLs->empty());
}

TEST_F(RecentListsTest, ProjectRecordsThatNoLongerResolveAreDropped) {
    const fs::path gone = Project::create("Gone", scratch.path);
    const fs::path broken = Project::create("Broken", scratch.path);
    RecentProjects list(*defaults);
    list.noteOpened(gone, "Gone");
    list.noteOpened(broken, "Broken");
    EXPECT_EQ(list.entries->size(), 2u);
    fs::remove_all(gone);
    writeFileAtomically(broken / Project::manifestFileName, "{ broken");
    list.reload();
    EXPECT_TRUE(list.entries->empty());
    EXPECT_EQ(storedText(RecentProjects::defaultsKey), "[]");
}

}  // namespace
}  // namespace morvo
