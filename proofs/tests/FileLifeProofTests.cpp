#include "model/document/Document.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"
#include "proofs/FileLifeProofs.h"
#include "proofs/FixedFacts.h"
#include "proofs/ProofSteps.h"
#include "proofs/closures/StlTriangleCount.h"
#include "proofs/tests/ProofTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace morvo;

namespace {

std::vector<std::string> waiting(std::initializer_list<const char*> labels) {
    std::vector<std::string> out;
    for (const char* label : labels) out.push_back(label + kNotInThisBuild);
    return out;
}

}  // namespace

TEST(StlTriangleCount, ReadsTheCountAfterTheHeaderAndZeroForAnythingShorter) {
    test::ScratchFolder folder;
    struct Case {
        const char* name;
        std::string bytes;
        std::int64_t expected;
    };
    const std::string header(80, 'h');
    const std::vector<Case> cases = {
        {"empty.stl", "", 0},
        {"short.stl", header + std::string("\x07\x00\x00", 3), 0},
        {"bare.stl", header + std::string("\x07\x00\x00\x00", 4), 7},
        {"little-endian.stl", header + std::string("\x01\x02\x03\x04", 4) + std::string(50, '\0'), 0x04030201},
    };
    for (const auto& c : cases) {
        writeFileAtomically(folder / c.name, c.bytes);
        EXPECT_EQ(stlTriangleCount(folder / c.name), c.expected) << c.name;
    }
    EXPECT_EQ(stlTriangleCount(folder / "missing.stl"), 0);
}

// With none of the generators or the floor plan in this
// build, only the checks that need them fail, each saying why; and the
// proofs leave no draft and none of their folders behind.
TEST(FileLifeProofs, OnlyTheChecksOfMissingContentWaitAndNothingIsLeftBehind) {
    test::ScratchTemporaryFolder temp;
    redirectStoresForHeadlessRun();
    const std::string printed = test::printedBy([] {
        draftsProof();
        namingProof();
        checkpointsProof();
        lastGoodProof();
        exportsProof();
        externalChangeProof();
        dirtyFlagProof();
    });
    EXPECT_EQ(failures,
              waiting({"naming: a revolve alone is a turned part", "naming: a generator's name wins",
                       "naming: a gear says its numbers",
                       "checkpoints: a generator's burst is one record, named for its first real feature",
                       "dirty: a second wall is edited",
                       "dirty: a plan undoes back to clean — its snapshot round-trips"}))
        << printed;
    EXPECT_NE(printed.find("  ok  drafts: Home lists it under a proposed name — [\"Part\"]"), std::string::npos);
    EXPECT_NE(printed.find("  ok  checkpoints: one auto record per feature change, labelled like undo — [\"Start\", "
                           "\"Add Fillet\", \"Add Chamfer\"]"),
              std::string::npos);

    for (const auto& entry : std::filesystem::directory_iterator(headlessStoresFolder() / "Drafts"))
        EXPECT_NE(entry.path().extension(), ".morvodoc") << entry.path();
    for (const char* folder : {"drafts-proof", "checkpoint-proof", "lastgood-proof", "exports-proof", "sync-proof"})
        EXPECT_FALSE(std::filesystem::exists(temp.folder / folder)) << folder;
    EXPECT_TRUE(std::filesystem::exists(temp.folder / "dirty-flag.morvo"));
    setApplicationSupportOverride({});
}

// Started by hand without the headless stores, the drafts proof would delete
// the user's unsaved work: it says so and removes nothing.
TEST(FileLifeProofs, DraftsOutsideTheHeadlessStoresAreNeverRemoved) {
    test::ScratchFolder userData;
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const std::string keptData = savedData ? savedData : "";
    setenv("XDG_DATA_HOME", userData.path.c_str(), 1);
    test::ScratchTemporaryFolder temp;
    setApplicationSupportOverride({});

    auto user = proofsteps::syncDocument({});
    user->loadSamplePlate();
    user->files.hasUnsavedChanges.set(true);
    user->files.autoSaver.noteChange();
    user->files.autoSaver.flush();
    const auto draft = user->draftPackageURL();
    ASSERT_TRUE(std::filesystem::exists(draft));

    const std::string printed = test::printedBy([] { draftsProof(); });
    EXPECT_NE(std::find(failures.begin(), failures.end(), "drafts: the Drafts folder is the headless one"),
              failures.end())
        << printed;
    EXPECT_TRUE(std::filesystem::exists(draft / "document.json"));

    if (savedData)
        setenv("XDG_DATA_HOME", keptData.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}
