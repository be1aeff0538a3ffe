#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "model/persistence/autosave/Autosave.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "platform/tests/Scratch.h"

using namespace morvo;
namespace fs = std::filesystem;

namespace {

class AutosaveTest : public ::testing::Test {
protected:
    test::ScratchFolder scratch;
    void SetUp() override { setApplicationSupportOverride(scratch / "support"); }
    void TearDown() override { setApplicationSupportOverride({}); }

    // A sidecar written by hand, dated `secondsSince2001`.
    void writeSidecar(const std::string& key, double secondsSince2001, const std::optional<fs::path>& original,
                      bool withCopy = true) {
        fs::create_directories(Autosave::folder());
        Json sidecar = {{"partName", key}, {"savedAt", secondsSince2001}};
        if (original) sidecar["originalPath"] = original->string();
        writeFileAtomically(Autosave::url(key, ".json"), writeCompactJson(sidecar));
        if (withCopy) writeFileAtomically(Autosave::url(key, ".morvo"), writeCompactJson(DocumentFile().toJson()));
    }
    static double nowSince2001() {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() - 978307200.0;
    }
};

}  // namespace

TEST_F(AutosaveTest, CopiesAreNamedByKeyWithTheLegacyKeyBare) {
    EXPECT_EQ(Autosave::url("legacy", ".morvo"), scratch / "support" / "Autosave" / "recovery.morvo");
    EXPECT_EQ(Autosave::url("draft-AB", ".json"), scratch / "support" / "Autosave" / "recovery-draft-AB.json");
}

TEST_F(AutosaveTest, AWrittenCopyIsOfferedWithItsSidecar) {
    DocumentFile document;
    document.nextFeatureId = 4;
    ASSERT_TRUE(Autosave::write(document, std::nullopt, "Bracket", "draft-AB"));

    const auto copy = readFile(Autosave::url("draft-AB", ".morvo"));
    EXPECT_EQ(copy, writeCompactJson(document.toJson())) << "compact, sorted keys";
    const auto sidecar = readJson(readFile(Autosave::url("draft-AB", ".json")));
    EXPECT_FALSE(sidecar.contains("originalPath"));
    EXPECT_NEAR(sidecar["savedAt"].get<double>(), nowSince2001(), 5.0) << "seconds since 2001";

    const auto pending = Autosave::pending();
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending[0].key, "draft-AB");
    EXPECT_EQ(pending[0].partName, "Bracket");
    EXPECT_FALSE(pending[0].originalPath.has_value());
    EXPECT_EQ(pending[0].snapshotURL, Autosave::url("draft-AB", ".morvo"));
    EXPECT_EQ(DocumentFile::decode(readFile(pending[0].snapshotURL)), document);

    Autosave::remove("draft-AB");
    EXPECT_TRUE(fs::is_empty(Autosave::folder()));
    Autosave::remove("draft-AB");  // nothing there: ignored
}

TEST_F(AutosaveTest, StaleCopiesAreDroppedAndTheRestListedNewestFirst) {
    const fs::path saved = scratch / "saved.morvo";
    writeFileAtomically(saved, "{}");  // modified now
    const double now = nowSince2001();
    writeSidecar("stale", now - 3600, saved);
    writeSidecar("newer", now + 3600, saved);  // the copy is newer than the file
    writeSidecar("gone", now - 7200, scratch / "missing.morvo");
    writeSidecar("unsaved", now - 60, std::nullopt);
    writeSidecar("nocopy", now, std::nullopt, false);
    writeSidecar("legacy", now - 10, std::nullopt);
    writeFileAtomically(Autosave::url("broken", ".json"), "{\"partName\": 3}");
    writeFileAtomically(Autosave::url("broken", ".morvo"), "{}");

    const auto entries = Autosave::entries();
    ASSERT_EQ(entries.size(), 7u);
    EXPECT_EQ(entries.back().key, "legacy");

    std::vector<std::string> keys;
    for (const auto& entry : Autosave::pending()) keys.push_back(entry.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"newer", "legacy", "unsaved", "gone"}));

    EXPECT_FALSE(fs::exists(Autosave::url("stale", ".morvo")));
    EXPECT_FALSE(fs::exists(Autosave::url("stale", ".json")));
    EXPECT_TRUE(fs::exists(Autosave::url("nocopy", ".json"))) << "a sidecar without its copy is left alone";
    EXPECT_TRUE(fs::exists(Autosave::url("broken", ".json")));
}

TEST_F(AutosaveTest, AnUnreadableFolderListsNothing) {
    EXPECT_TRUE(Autosave::entries().empty());
    EXPECT_TRUE(Autosave::pending().empty());
}
