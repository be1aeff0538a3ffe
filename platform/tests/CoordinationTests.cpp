#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/utsname.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "platform/files/Coordination.h"
#include "platform/files/Files.h"
#include "platform/files/FolderWatch.h"
#include "platform/host/Host.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;

namespace morvo {
namespace {

fs::path scratch(const std::string& name) {
    auto folder = temporaryFolder() / ("coordination-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

struct RecordingPresenter : FilePresenter {
    fs::path item;
    int changes = 0;
    std::vector<fs::path> subitems;
    explicit RecordingPresenter(fs::path shown) : item(std::move(shown)) { addFilePresenter(this); }
    ~RecordingPresenter() override { removeFilePresenter(this); }
    fs::path presentedItemURL() const override { return item; }
    void presentedItemDidChange() override { ++changes; }
    void presentedSubitemDidChange(const fs::path& sub) override { subitems.push_back(sub); }
};

bool lockedByOthers(const fs::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return locked;
}

TEST(Coordination, HoldsTheFolderLockWhileWritingAndTellsPresentersOnce) {
    const fs::path root = scratch("write");
    const fs::path package = root / "New" / "Part.morvodoc";
    RecordingPresenter same(package / "");
    RecordingPresenter holder(root);
    RecordingPresenter elsewhere(root / "Other.morvodoc");
    bool lockedDuringWrite = false;
    coordinateWriting(package, [&](const fs::path& at) {
        lockedDuringWrite = lockedByOthers(at);
        writeFileAtomically(at / "document.json", "{}");
    });
    EXPECT_TRUE(lockedDuringWrite);
    EXPECT_FALSE(lockedByOthers(package)) << "released afterwards";
    EXPECT_TRUE(fs::exists(package / "document.json"));
    EXPECT_TRUE(fs::directory_iterator(package) != fs::directory_iterator() &&
                std::distance(fs::directory_iterator(package), fs::directory_iterator()) == 1)
        << "no lock file inside the package";
    EXPECT_EQ(same.changes, 1);
    EXPECT_EQ(holder.subitems.size(), 1u);
    EXPECT_EQ(elsewhere.changes + elsewhere.subitems.size(), 0u);

    // A failing write is passed on, and what it left is still announced.
    EXPECT_THROW(coordinateWriting(package, [](const fs::path&) { throw FileError("disk full"); }), FileError);
    EXPECT_EQ(same.changes, 2);
    fs::remove_all(root);
}

TEST(Coordination, AWriterWaitsForAnotherHoldingTheLock) {
    const fs::path package = scratch("wait") / "A.morvodoc";
    fs::create_directories(package);
    int fd = ::open(package.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    std::atomic<bool> wrote{false};
    std::thread writer([&] { coordinateWriting(package, [&](const fs::path&) { wrote = true; }); });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(wrote.load());
    ::close(fd);
    writer.join();
    EXPECT_TRUE(wrote.load());
    fs::remove_all(package.parent_path());
}

TEST(Coordination, AFolderThatCannotBeMadeIsRefusedBeforeWriting) {
    const fs::path root = scratch("refuse");
    writeFileAtomically(root / "file", "x");
    bool ran = false;
    EXPECT_THROW(coordinateWriting(root / "file" / "P.morvodoc", [&](const fs::path&) { ran = true; }), FileError);
    EXPECT_FALSE(ran);
    fs::remove_all(root);
}

TEST(Coordination, ConflictVersionsAreNoneHere) { EXPECT_TRUE(unresolvedConflictVersions("/tmp").empty()); }

TEST(FolderWatch, ReportsWritesRenamesAndDeletesInsideTheFolderOnly) {
    const fs::path folder = scratch("watch");
    fs::create_directories(folder / "sub");
    std::mutex mutex;
    std::set<std::string> seen;
    {
        FolderWatch watch(folder, [&](const fs::path& item) {
            std::lock_guard lock(mutex);
            seen.insert(item.filename().string());
        });
        ASSERT_TRUE(watch.watching());
        writeFileAtomically(folder / "container.json", "{}");
        writeFileAtomically(folder / "sub" / "deep.json", "{}");
        fs::remove(folder / "container.json");
        for (int i = 0; i < 200; ++i) {
            {
                std::lock_guard lock(mutex);
                if (seen.count("container.json")) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    std::lock_guard lock(mutex);
    EXPECT_TRUE(seen.count("container.json"));
    EXPECT_FALSE(seen.count("deep.json"));
    fs::remove_all(folder);
}

TEST(FolderWatch, AMissingFolderWatchesNothing) {
    FolderWatch watch("/nonexistent/folder/for/morvo", [](const fs::path&) {});
    EXPECT_FALSE(watch.watching());
}

TEST(Host, NamesTheComputerAndTheVersion) {
    auto name = computerName();
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->empty());
    EXPECT_FALSE(applicationVersion().empty());
    EXPECT_NE(applicationVersion(), "dev") << "this build sets a project version";
    EXPECT_FALSE(applicationBuildNumber().has_value()) << "no build number is stamped by default";
}

TEST(Host, DescribesTheSystemByItsDistributionAndKernel) {
    struct utsname system {};
    ASSERT_EQ(::uname(&system), 0);
    const std::string text = operatingSystemDescription();
    EXPECT_TRUE(text.ends_with(std::string(", Linux ") + system.release)) << text;
    // PRETTY_NAME unquoted, as os-release's own reader would give it.
    std::ifstream osRelease("/etc/os-release");
    std::string line;
    while (std::getline(osRelease, line)) {
        if (line.rfind("PRETTY_NAME=\"", 0) == 0 && line.back() == '"') {
            EXPECT_TRUE(text.starts_with(line.substr(13, line.size() - 14) + ", ")) << text;
        }
    }
}

}  // namespace
}  // namespace morvo
