// Files a hostile user puts where a document, package member or export
// target is expected: each ends the script with one sentence naming the file
// and the reason, quickly, and leaves what is on disk as it was.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include "model/document/Document.h"
#include "model/persistence/package/tests/PackageTestSupport.h"
#include "model/script/ScriptRunner.h"
#include "platform/files/Files.h"

namespace morvo::ScriptRunner {
namespace {

namespace fs = std::filesystem;

using packagetest::processScratch;
using packagetest::ScratchEnvironment;
const auto* const scratchEnvironment = ::testing::AddGlobalTestEnvironment(new ScratchEnvironment);

std::string quotedPath(const fs::path& path) { return "“" + path.string() + "”"; }

void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct HostileFileTest : ::testing::Test {
    fs::path folder;
    std::shared_ptr<Document> doc = Document::make(nullptr);

    void SetUp() override {
        folder = processScratch() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(folder);
        fs::create_directories(folder);
        doc->rebuildState.rebuildsSynchronously.set(true);
        auto outcome = run("part\nsketch xy\nrect 0 0 40 30\nextrude 10", doc.get());
        ASSERT_FALSE(outcome.failure) << *outcome.failure;
    }

    // Runs one line and gives its failure, checking that it came quickly.
    std::optional<std::string> failureOf(const std::string& line) {
        const auto start = std::chrono::steady_clock::now();
        const auto outcome = run(line, doc.get());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << line;
        if (outcome.failure) {
            EXPECT_EQ(outcomeStatus(outcome), 1) << line;
        }
        return outcome.failure;
    }
};

TEST_F(HostileFileTest, OpeningWhatIsNotADocumentFileIsRefusedWithoutWaiting) {
    struct Case {
        const char* what;
        // Makes the hostile item; gives the path to open and the file the
        // sentence names.
        std::function<std::pair<fs::path, fs::path>(const fs::path&)> make;
        const char* reason;
    };
    auto saved = [this](const fs::path& package) { ASSERT_FALSE(run("save " + package.string(), doc.get()).failure); };
    const std::vector<Case> cases = {
        {"a FIFO",
         [](const fs::path& at) {
             fs::path file = at / "fifo.morvo";
             ::mkfifo(file.c_str(), 0644);
             return std::pair{file, file};
         },
         "is not a file Morvo can open."},
        {"a link to /dev/zero",
         [](const fs::path& at) {
             fs::path file = at / "zero.morvo";
             fs::create_symlink("/dev/zero", file);
             return std::pair{file, file};
         },
         "is not a file Morvo can open."},
        {"a folder with a document's name",
         [](const fs::path& at) {
             fs::path file = at / "folder.morvo";
             fs::create_directory(file);
             return std::pair{file, file};
         },
         "is not a file Morvo can open."},
        {"a file over the document limit",
         [](const fs::path& at) {
             // Sparse: it takes no room on disk.
             fs::path file = at / "huge.morvo";
             put(file, "{");
             fs::resize_file(file, documentReadLimit + 1);
             return std::pair{file, file};
         },
         "is too large to open (512.1 MB; the limit is 512 MB)."},
        {"a package whose document is a FIFO",
         [&](const fs::path& at) {
             fs::path package = at / "Fifo.morvodoc";
             saved(package);
             fs::remove(package / "document.json");
             ::mkfifo((package / "document.json").c_str(), 0644);
             return std::pair{package, package / "document.json"};
         },
         "is not a file Morvo can open."},
        {"a package whose document links to /dev/zero",
         [&](const fs::path& at) {
             fs::path package = at / "Zero.morvodoc";
             saved(package);
             fs::remove(package / "document.json");
             fs::create_symlink("/dev/zero", package / "document.json");
             return std::pair{package, package / "document.json"};
         },
         "is not a file Morvo can open."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [path, named] = c.make(folder);
        const auto failure = failureOf("open " + path.string());
        EXPECT_EQ(failure, "Open failed: " + quotedPath(named) + " " + c.reason);
    }
}

TEST_F(HostileFileTest, ImportingWhatIsNotAFileIsRefusedWithoutWaiting) {
    const fs::path fifo = folder / "fifo.step";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    for (const fs::path& path : {fifo, fs::path("/dev/zero")})
        EXPECT_EQ(doc->importSTEP(path), "Import failed: " + quotedPath(path) + " is not a file Morvo can open.");
}

TEST_F(HostileFileTest, SavingAndExportingRefuseWhatIsNotAFileAndLeaveIt) {
    auto sentenceFor = [](const fs::path& target) {
        return quotedPath(target) + " is not a file Morvo can write over; nothing was written.";
    };
    const fs::path folderTarget = folder / "taken";
    fs::create_directory(folderTarget);
    const fs::path fifo = folder / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);

    // Character devices: /dev/null and /dev/full are safe, and a node made
    // here (root only) is a third whose loss would show.
    std::vector<fs::path> devices = {"/dev/null", "/dev/full"};
    const fs::path made = folder / "full";
    if (::mknod(made.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) == 0)
        devices.push_back(made);
    else
        std::printf("[   NOTE   ] no device node of our own: mknod is not permitted here\n");

    std::vector<fs::path> targets = devices;
    targets.push_back(folderTarget);
    targets.push_back(fifo);
    for (const auto& target : targets) {
        for (const char* verb : {"save", "export step", "export stl", "export 3mf"}) {
            SCOPED_TRACE(std::string(verb) + " " + target.string());
            const auto failure = failureOf(std::string(verb) + " " + target.string());
            ASSERT_TRUE(failure);
            const std::string prefix = std::string(verb) == "save" ? "Save failed: " : "Export failed: ";
            EXPECT_EQ(*failure, prefix + sentenceFor(target));
        }
    }
    for (const auto& device : devices) {
        struct stat info {};
        ASSERT_EQ(::stat(device.c_str(), &info), 0);
        EXPECT_TRUE(S_ISCHR(info.st_mode)) << device << " is no longer a device";
    }
    EXPECT_TRUE(fs::is_directory(folderTarget));
    EXPECT_TRUE(fs::is_empty(folderTarget));
    EXPECT_EQ(fs::symlink_status(fifo).type(), fs::file_type::fifo);
}

TEST_F(HostileFileTest, AReadOnlyTargetIsRefusedAndKept) {
    const fs::path flat = folder / "kept.morvo";
    put(flat, "old");
    ::chmod(flat.c_str(), 0444);
    const fs::path stl = folder / "kept.stl";
    put(stl, "old");
    ::chmod(stl.c_str(), 0444);
    EXPECT_EQ(failureOf("save " + flat.string()), "Save failed: " + quotedPath(flat) + " is read-only.");
    EXPECT_EQ(failureOf("export stl " + stl.string()), "Export failed: " + quotedPath(stl) + " is read-only.");
    EXPECT_EQ(contentOf(flat), "old");
    EXPECT_EQ(contentOf(stl), "old");
    EXPECT_EQ(fs::status(flat).permissions() & fs::perms::all, fs::perms(0444));
}

TEST_F(HostileFileTest, PackageMembersThatCannotBeWrittenLeaveThePackageAsItWas) {
    // A saved package whose document is then made a FIFO: the save refuses
    // before it writes anything, so the header inside is the old one.
    const fs::path package = folder / "Plate.morvodoc";
    ASSERT_FALSE(run("save " + package.string(), doc.get()).failure);
    const std::string header = contentOf(package / "container.json");
    fs::remove(package / "document.json");
    ASSERT_EQ(::mkfifo((package / "document.json").c_str(), 0644), 0);
    ASSERT_FALSE(run("extrude 5", doc.get()).failure);
    EXPECT_EQ(failureOf("save " + package.string()), "Save failed: " + quotedPath(package / "document.json") +
                                                         " is not a file Morvo can write over; nothing was written.");
    EXPECT_EQ(contentOf(package / "container.json"), header);
    EXPECT_EQ(fs::symlink_status(package / "document.json").type(), fs::file_type::fifo);
    fs::remove(package / "document.json");

    // A FIFO header is neither waited on when it is read nor written into.
    fs::remove(package / "container.json");
    ASSERT_EQ(::mkfifo((package / "container.json").c_str(), 0644), 0);
    EXPECT_EQ(failureOf("save " + package.string()), "Save failed: " + quotedPath(package / "container.json") +
                                                         " is not a file Morvo can write over; nothing was written.");
    EXPECT_EQ(fs::symlink_status(package / "container.json").type(), fs::file_type::fifo);

    // A member linked outside the package is replaced, never written through.
    fs::remove(package / "container.json");
    const fs::path outside = folder / "outside.json";
    put(outside, "outside");
    fs::remove(package / "document.json");
    fs::create_symlink(outside, package / "document.json");
    ASSERT_FALSE(failureOf("save " + package.string()));
    EXPECT_EQ(contentOf(outside), "outside");
    EXPECT_EQ(fs::symlink_status(package / "document.json").type(), fs::file_type::regular);

    // A new package whose save fails goes again: a file size limit makes
    // the document's write fail, as a full disk would.
    const fs::path fresh = folder / "Fresh.morvodoc";
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const auto failure = run("save " + fresh.string(), doc.get()).failure;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ASSERT_TRUE(failure);
    EXPECT_NE(failure->find("File too large"), std::string::npos) << *failure;
    EXPECT_FALSE(fs::exists(fresh));
}

// A small file system of its own that is filled before the save, where the
// test may mount one (root in a namespace that allows it).
TEST_F(HostileFileTest, AFullDiskNamesTheSystemsReasonAndKeepsTheOldFiles) {
    const fs::path disk = folder / "disk";
    fs::create_directory(disk);
    if (::mount("morvo-test", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "no small tmpfs can be mounted here (" << std::strerror(errno) << ")";
    struct Unmount {
        fs::path at;
        ~Unmount() { ::umount2(at.c_str(), MNT_DETACH); }
    } unmount{disk};

    const fs::path flat = disk / "plate.morvo";
    const fs::path stl = disk / "plate.stl";
    const fs::path step = disk / "plate.step";
    put(flat, "old");
    put(stl, "old");
    put(step, "old");
    {
        std::ofstream filler(disk / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), block.size())) {}
    }
    const std::string full = "No space left on device";
    for (const auto& [line, target] :
         std::vector<std::pair<std::string, fs::path>>{{"save " + flat.string(), flat},
                                                       {"export stl " + stl.string(), stl},
                                                       {"export step " + step.string(), step}}) {
        SCOPED_TRACE(line);
        const auto failure = failureOf(line);
        ASSERT_TRUE(failure);
        EXPECT_NE(failure->find(full), std::string::npos) << *failure;
        EXPECT_NE(failure->find(quotedPath(target)), std::string::npos) << *failure;
        EXPECT_EQ(contentOf(target), "old");
    }
}

}  // namespace
}  // namespace morvo::ScriptRunner
