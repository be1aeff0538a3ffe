#include "platform/files/Files.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace morvo;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

size_t entriesIn(const fs::path& folder) {
    return static_cast<size_t>(std::distance(fs::directory_iterator(folder), fs::directory_iterator()));
}

}  // namespace

TEST(Files, AtomicWriteCreatesAndReplacesLeavingNothingElse) {
    test::ScratchFolder scratch;
    fs::path file = scratch / "document.json";
    writeFileAtomically(file, "first");
    EXPECT_EQ(readFile(file), "first");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0022, 0u);  // created with mkstemp's 0600 widened to the umask's choice
    EXPECT_NE(info.st_mode & 0044, 0u);

    chmod(file.c_str(), 0600);
    std::string big(3'000'000, 'x');
    writeFileAtomically(file, big);
    EXPECT_EQ(readFile(file), big);
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);  // a replaced file keeps its permissions
    EXPECT_EQ(entriesIn(scratch.path), 1u);
}

TEST(Files, FailedWriteLeavesTheOldFileIntact) {
    test::ScratchFolder scratch;
    fs::path file = scratch / "settings.json";
    writeFileAtomically(file, "old content");

    // A file size limit makes the write fail halfway, as a full disk would.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    EXPECT_THROW(writeFileAtomically(file, std::string(100'000, 'n')), FileError);
    setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_EQ(readFile(file), "old content");
    EXPECT_EQ(entriesIn(scratch.path), 1u);

    try {
        writeFileAtomically(scratch / "missing" / "file.json", "x");
        FAIL() << "wrote into a missing folder";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find("file.json” cannot be written"), std::string::npos) << error.what();
    }
    EXPECT_THROW(readFile(scratch / "missing.json"), FileError);
}

TEST(Files, MoveNeverReplacesAndCarriesFolders) {
    test::ScratchFolder scratch;
    put(scratch / "a.txt", "a");
    put(scratch / "b.txt", "b");
    EXPECT_THROW(moveWithoutReplacing(scratch / "a.txt", scratch / "b.txt"), FileError);
    EXPECT_EQ(readFile(scratch / "a.txt"), "a");
    EXPECT_EQ(readFile(scratch / "b.txt"), "b");

    moveWithoutReplacing(scratch / "a.txt", scratch / "c.txt");
    EXPECT_FALSE(fs::exists(scratch / "a.txt"));
    EXPECT_EQ(readFile(scratch / "c.txt"), "a");

    fs::create_directories(scratch / "Part.morvo" / "checkpoints");
    put(scratch / "Part.morvo" / "document.json", "{}");
    moveWithoutReplacing(scratch / "Part.morvo", scratch / "Renamed.morvo");
    EXPECT_EQ(readFile(scratch / "Renamed.morvo" / "document.json"), "{}");
    EXPECT_THROW(moveWithoutReplacing(scratch / "Missing", scratch / "Elsewhere"), FileError);
}

TEST(Files, MoveAcrossFileSystemsCopiesThenRemoves) {
    test::ScratchFolder scratch;
    struct stat here {
    }, shm{};
    if (stat(scratch.path.c_str(), &here) != 0 || stat("/dev/shm", &shm) != 0 || here.st_dev == shm.st_dev)
        GTEST_SKIP() << "no second file system to move across";
    test::ScratchFolder other;
    std::string pattern = "/dev/shm/morvo-test-XXXXXX";
    fs::path away = ::mkdtemp(pattern.data());

    fs::create_directories(scratch / "Part.morvo" / "checkpoints");
    put(scratch / "Part.morvo" / "document.json", "{\"a\": 1}");
    put(scratch / "taken.json", "kept");
    put(away / "taken.json", "mine");
    put(away / "loose.json", "loose");

    moveWithoutReplacing(scratch / "Part.morvo", away / "Part.morvo");
    EXPECT_FALSE(fs::exists(scratch / "Part.morvo"));
    EXPECT_EQ(readFile(away / "Part.morvo" / "document.json"), "{\"a\": 1}");
    EXPECT_TRUE(fs::is_directory(away / "Part.morvo" / "checkpoints"));

    EXPECT_THROW(moveWithoutReplacing(scratch / "taken.json", away / "taken.json"), FileError);
    EXPECT_EQ(readFile(scratch / "taken.json"), "kept");
    EXPECT_EQ(readFile(away / "taken.json"), "mine");

    moveWithoutReplacing(away / "loose.json", scratch / "loose.json");
    EXPECT_EQ(readFile(scratch / "loose.json"), "loose");
    EXPECT_EQ(entriesIn(away), 2u);  // no copies left behind
    fs::remove_all(away);
}

TEST(Files, LocksExcludeWritersAndAdmitReaders) {
    test::ScratchFolder scratch;
    fs::path file = scratch / "document.json";
    {
        FileLock writer(file);
        EXPECT_FALSE(FileLock::tryLock(file));
        EXPECT_FALSE(FileLock::tryLock(scratch.path / "." / "document.json", FileLock::Mode::shared));
        EXPECT_TRUE(FileLock::tryLock(scratch / "other.json"));
    }
    auto reader = FileLock::tryLock(file, FileLock::Mode::shared);
    ASSERT_TRUE(reader);
    EXPECT_TRUE(FileLock::tryLock(file, FileLock::Mode::shared));
    EXPECT_FALSE(FileLock::tryLock(file));
    reader.reset();
    EXPECT_TRUE(FileLock::tryLock(file));
}

TEST(Files, ReadingTakesOnlyRegularFilesWithinTheLimit) {
    test::ScratchFolder scratch;
    put(scratch / "ten.json", "0123456789");
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", scratch / "zero");
    fs::create_directory(scratch / "folder");
    fs::path sparse = scratch / "sparse";
    put(sparse, "");
    fs::resize_file(sparse, settingsReadLimit + 1);

    auto quoted = [](const fs::path& path) { return "“" + path.string() + "”"; };
    struct Case {
        fs::path file;
        std::uintmax_t limit;
        std::string refusal;  // empty: read
    };
    const std::vector<Case> cases = {
        {scratch / "ten.json", 10, ""},
        {scratch / "ten.json", 9,
         quoted(scratch / "ten.json") + " is too large to open (0.1 MB; the limit is 0.1 MB)."},
        {scratch / "fifo", documentReadLimit, quoted(scratch / "fifo") + " is not a file Morvo can open."},
        {scratch / "zero", documentReadLimit, quoted(scratch / "zero") + " is not a file Morvo can open."},
        {"/dev/zero", documentReadLimit, "“/dev/zero” is not a file Morvo can open."},
        {scratch / "folder", documentReadLimit, quoted(scratch / "folder") + " is not a file Morvo can open."},
        {sparse, settingsReadLimit, quoted(sparse) + " is too large to open (64.1 MB; the limit is 64 MB)."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        try {
            EXPECT_EQ(readFile(c.file, c.limit), "0123456789");
            EXPECT_EQ(c.refusal, "");
        } catch (const FileRefusal& refusal) {
            EXPECT_EQ(refusal.what(), c.refusal);
        }
    }
}

TEST(Files, WritingRefusesWhatIsNotAFileAndWhatIsReadOnly) {
    test::ScratchFolder scratch;
    ASSERT_EQ(::mkfifo((scratch / "fifo").c_str(), 0600), 0);
    fs::create_directory(scratch / "folder");
    put(scratch / "kept", "kept");
    ::chmod((scratch / "kept").c_str(), 0444);
    put(scratch / "outside", "outside");
    fs::create_symlink(scratch / "outside", scratch / "link");

    for (const fs::path& target : {scratch / "fifo", scratch / "folder", fs::path("/dev/null")}) {
        SCOPED_TRACE(target.string());
        EXPECT_THROW(writeFileAtomically(target, "new"), FileRefusal);
    }
    try {
        writeFileAtomically(scratch / "kept", "new");
        FAIL() << "replaced a read-only file";
    } catch (const FileRefusal& refusal) {
        EXPECT_EQ(std::string(refusal.what()), "“" + (scratch / "kept").string() + "” is read-only.");
    }
    EXPECT_EQ(readFile(scratch / "kept"), "kept");
    EXPECT_EQ(fs::symlink_status(scratch / "fifo").type(), fs::file_type::fifo);

    // A link is replaced by the file, and what it pointed at stays.
    writeFileAtomically(scratch / "link", "new");
    EXPECT_EQ(fs::symlink_status(scratch / "link").type(), fs::file_type::regular);
    EXPECT_EQ(readFile(scratch / "outside"), "outside");
}

TEST(Files, WritingANewFileNeverReplacesOne) {
    test::ScratchFolder scratch;
    writeNewFileAtomically(scratch / "000001.json", "first");
    EXPECT_EQ(readFile(scratch / "000001.json"), "first");
    EXPECT_THROW(writeNewFileAtomically(scratch / "000001.json", "second"), FileError);
    fs::create_symlink(scratch / "elsewhere", scratch / "link");
    EXPECT_THROW(writeNewFileAtomically(scratch / "link", "through the link"), FileError);
    EXPECT_EQ(readFile(scratch / "000001.json"), "first");
    EXPECT_FALSE(fs::exists(scratch / "elsewhere"));
    EXPECT_EQ(entriesIn(scratch.path), 2u) << "no temporary file stays";
}

TEST(Files, TemporaryNamesAreRecognisedByTheirOneShape) {
    const std::string made = fs::path(temporaryNameTemplate("/work/P.morvo")).filename().string();
    EXPECT_EQ(made, ".P.morvo.morvo-XXXXXX");
    EXPECT_EQ(temporaryNameTemplate("/work/P.morvodoc/"), "/work/.P.morvodoc.morvo-XXXXXX");
    struct Case {
        const char* name;
        std::optional<std::string> owner;
    };
    const Case cases[] = {
        {".P.morvo.morvo-a1B2c3", "P.morvo"},    {".document.json.morvo-Zz0000", "document.json"},
        {"..hidden.morvo-a1B2c3", ".hidden"},    {".P.morvo.morvo-a1B2c", std::nullopt},  // too short
        {".P.morvo.morvo-a1B2c_", std::nullopt},                                          // not mkstemp's letters
        {"P.morvo.morvo-a1B2c3", std::nullopt},                                           // no leading dot
        {".P.morvo.tmp", std::nullopt},          {"..morvo-a1B2c3", std::nullopt},        // made for no name
        {".P.morvo.partial-12-0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(temporaryNameOwner(c.name), c.owner) << c.name;
}

TEST(Files, LeftoversOfTheDocumentAloneAreRemovedOnceOld) {
    test::ScratchFolder scratch;
    const fs::path work = scratch / "work";
    const fs::path package = work / "Pkg.morvodoc";
    const fs::path outside = scratch / "outside";
    fs::create_directories(package / "imported");
    fs::create_directories(package / "checkpoints");
    fs::create_directories(outside);
    put(outside / "secret.txt", "not ours");
    put(outside / ".secret.txt.morvo-a1B2c3", "not inside the document");
    put(work / "P.morvo", "{}");
    put(package / "document.json", "{}");

    enum class Kind { file, folder, link };
    struct Case {
        fs::path item;
        Kind kind;
        bool old;
        bool removed;
        const char* what;
    };
    const Case cases[] = {
        {work / ".P.morvo.morvo-a1B2c3", Kind::file, true, true, "the flat file's own old leftover"},
        {work / ".P.morvo.morvo-Fresh1", Kind::file, false, false, "a fresh one: another process may be saving"},
        {work / ".Q.morvo.morvo-a1B2c3", Kind::file, true, false, "another document's leftover"},
        {work / ".P.morvo.tmp", Kind::file, true, false, "a name not of the pattern"},
        {work / "P.morvo.morvo-a1B2c3", Kind::file, true, false, "no leading dot"},
        {work / ".P.morvo.morvo-L1nk00", Kind::link, true, true, "a link named like a leftover, removed as a link"},
        {work / ".P.morvo.morvo-D1r000", Kind::folder, true, true, "a folder a move copied into"},
        {work / ".Pkg.morvodoc.morvo-a1B2c3", Kind::folder, true, true, "the package's own leftover beside it"},
        {package / ".document.json.morvo-a1B2c3", Kind::file, true, true, "a leftover inside the package"},
        {package / ".lastgood.stl.morvo-a1B2c3", Kind::file, true, true, "the last good mesh's leftover"},
        {package / "imported" / ".x.brep.morvo-a1B2c3", Kind::file, true, true, "a leftover deeper inside"},
        {package / "checkpoints" / ".000002.json.morvo-a1B2c3", Kind::file, true, true, "a checkpoint's leftover"},
        {package / ".thumbnail.png.morvo-Fresh1", Kind::file, false, false, "a fresh one inside the package"},
        {package / "notes.txt", Kind::file, true, false, "the package's own file"},
        {package / "elsewhere", Kind::link, true, false, "a link out of the package"},
    };
    const auto longAgo = std::chrono::system_clock::now() - std::chrono::hours(1);
    const timespec stamp{std::chrono::system_clock::to_time_t(longAgo), 0};
    for (const auto& c : cases) {
        switch (c.kind) {
        case Kind::file:
            put(c.item, "partial");
            break;
        case Kind::folder:
            fs::create_directories(c.item);
            put(c.item / "document.json", "copied");
            fs::create_directory_symlink(outside, c.item / "link");
            break;
        case Kind::link:
            if (c.item.filename() == "elsewhere")
                fs::create_directory_symlink(outside, c.item);
            else
                fs::create_symlink(outside / "secret.txt", c.item);
            break;
        }
        const timespec times[2] = {stamp, stamp};
        if (c.old) {
            ASSERT_EQ(::utimensat(AT_FDCWD, c.item.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << c.item;
        }
    }
    // Old too: only where it lies keeps it.
    const timespec times[2] = {stamp, stamp};
    ASSERT_EQ(::utimensat(AT_FDCWD, (outside / ".secret.txt.morvo-a1B2c3").c_str(), times, 0), 0);

    EXPECT_EQ(removeLeftovers(work / "P.morvo"), 3u);
    EXPECT_EQ(removeLeftovers(package), 5u);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(fs::symlink_status(c.item)), !c.removed) << c.what << ": " << c.item;
    EXPECT_EQ(readFile(outside / "secret.txt"), "not ours");
    EXPECT_TRUE(fs::exists(outside / ".secret.txt.morvo-a1B2c3")) << "nothing outside the package is looked at";
    EXPECT_EQ(readFile(work / "P.morvo"), "{}");
    EXPECT_EQ(readFile(package / "document.json"), "{}");

    // A test may pass the age: then the fresh one goes too.
    EXPECT_EQ(removeLeftovers(work / "P.morvo", std::chrono::seconds(0)), 1u);
    EXPECT_FALSE(fs::exists(work / ".P.morvo.morvo-Fresh1"));
}

TEST(Files, CopyNeverReplacesAndLeavesNothingOfAFailedCopy) {
    test::ScratchFolder scratch;
    fs::create_directories(scratch / "Part.morvodoc" / "checkpoints");
    put(scratch / "Part.morvodoc" / "document.json", "{}");
    put(scratch / "a.txt", "a");
    put(scratch / "b.txt", "b");

    copyWithoutReplacing(scratch / "Part.morvodoc", scratch / "Copy.morvodoc");
    EXPECT_EQ(readFile(scratch / "Copy.morvodoc" / "document.json"), "{}");
    EXPECT_TRUE(fs::is_directory(scratch / "Copy.morvodoc" / "checkpoints"));
    EXPECT_EQ(readFile(scratch / "Part.morvodoc" / "document.json"), "{}");

    EXPECT_THROW(copyWithoutReplacing(scratch / "a.txt", scratch / "b.txt"), FileError);
    EXPECT_EQ(readFile(scratch / "b.txt"), "b");
    EXPECT_THROW(copyWithoutReplacing(scratch / "Missing", scratch / "Elsewhere"), FileError);
    EXPECT_THROW(copyWithoutReplacing(scratch / "Part.morvodoc", scratch / "Part.morvodoc" / "Inner"), FileError);
    EXPECT_FALSE(fs::exists(scratch / "Part.morvodoc" / "Inner"));

    // A member that cannot be copied fails the copy half-way: no copy, no
    // temporary.
    ASSERT_EQ(::mkfifo((scratch / "Part.morvodoc" / "fifo").c_str(), 0600), 0);
    EXPECT_THROW(copyWithoutReplacing(scratch / "Part.morvodoc", scratch / "Half.morvodoc"), FileError);
    EXPECT_FALSE(fs::exists(scratch / "Half.morvodoc"));
    EXPECT_EQ(entriesIn(scratch.path), 4u);  // Part, Copy, a.txt, b.txt
}
