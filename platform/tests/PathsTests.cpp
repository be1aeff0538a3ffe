#include "platform/paths/Paths.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using namespace morvo;
namespace fs = std::filesystem;

namespace {

// Sets an environment variable for one test, restoring it afterwards.
struct EnvironmentValue {
    std::string name;
    std::optional<std::string> saved;
    EnvironmentValue(std::string variable, const char* value) : name(std::move(variable)) {
        if (const char* old = std::getenv(name.c_str())) saved = old;
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }
    ~EnvironmentValue() {
        if (saved)
            setenv(name.c_str(), saved->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
};

}  // namespace

TEST(Paths, XdgFoldersFollowTheEnvironmentAndIgnoreRelativeValues) {
    EnvironmentValue home("HOME", "/home/ada");
    EnvironmentValue config("XDG_CONFIG_HOME", "/etc/ada-config");
    EnvironmentValue data("XDG_DATA_HOME", "relative/data");
    EnvironmentValue cache("XDG_CACHE_HOME", nullptr);
    EXPECT_EQ(configFolder(), "/etc/ada-config");
    EXPECT_EQ(dataFolder(), "/home/ada/.local/share");
    EXPECT_EQ(cacheFolder(), "/home/ada/.cache");
}

TEST(Paths, ApplicationSupportIsMorvoInTheDataFolderUnlessOverridden) {
    test::ScratchFolder scratch;
    EnvironmentValue data("XDG_DATA_HOME", scratch.path.c_str());
    EXPECT_EQ(applicationSupportFolder(), scratch / "Morvo");
    EXPECT_TRUE(fs::is_directory(scratch / "Morvo"));

    setApplicationSupportOverride(scratch / "morvo-headless-stores" / "support");
    EXPECT_EQ(applicationSupportFolder(), scratch / "morvo-headless-stores" / "support");
    EXPECT_TRUE(fs::is_directory(scratch / "morvo-headless-stores" / "support"));
    setApplicationSupportOverride({});
    EXPECT_EQ(applicationSupportFolder(), scratch / "Morvo");
}

TEST(Paths, SupportSubfolderIsMadeOnceAndFoundAgain) {
    test::ScratchFolder scratch;
    EnvironmentValue data("XDG_DATA_HOME", (scratch / "data").c_str());
    const fs::path drafts = appSupportSubfolder("Drafts");
    EXPECT_EQ(drafts, scratch / "data" / "Morvo" / "Drafts");
    EXPECT_TRUE(fs::is_directory(drafts));
    EXPECT_EQ(appSupportSubfolder("Drafts"), drafts);

    // With the override set, nothing new appears under the data folder.
    setApplicationSupportOverride(scratch / "stores");
    EXPECT_EQ(appSupportSubfolder("Autosave"), scratch / "stores" / "Autosave");
    setApplicationSupportOverride({});
    EXPECT_TRUE(fs::is_directory(scratch / "stores" / "Autosave"));
    EXPECT_FALSE(fs::exists(scratch / "data" / "Morvo" / "Autosave"));
}

TEST(Paths, SupportSubfolderThatCannotBeMadeThrowsTheFileSystemsError) {
    test::ScratchFolder scratch;
    EnvironmentValue data("XDG_DATA_HOME", scratch.path.c_str());
    fs::create_directories(scratch / "Morvo");
    std::ofstream(scratch / "Morvo" / "Drafts") << "in the way";
    EXPECT_THROW(appSupportSubfolder("Drafts"), fs::filesystem_error);
    EXPECT_TRUE(fs::is_regular_file(scratch / "Morvo" / "Drafts"));
    if (getuid() != 0) {
        fs::create_directories(scratch / "Morvo" / "Locked");
        chmod((scratch / "Morvo" / "Locked").c_str(), 0500);
        EXPECT_THROW(appSupportSubfolder("Locked/Inner"), fs::filesystem_error);
        chmod((scratch / "Morvo" / "Locked").c_str(), 0700);
    }
}

TEST(Paths, OwnedFolderIsMadeForThisUserAndPlantedOnesAreRefused) {
    test::ScratchFolder scratch;
    const fs::path made = ownedFolderIn(scratch.path, "stores");
    struct stat info {};
    ASSERT_EQ(lstat(made.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ownedFolderIn(scratch.path, "stores"), made);

    fs::create_directory(scratch / "elsewhere");
    fs::create_directory_symlink(scratch / "elsewhere", scratch / "link");
    std::ofstream(scratch / "file") << "x";
    for (const char* name : {"link", "file"}) {
        EXPECT_THROW(ownedFolderIn(scratch.path, name), PathError) << name;
    }
    EXPECT_TRUE(fs::is_empty(scratch / "elsewhere"));
    if (getuid() == 0) {
        fs::create_directory(scratch / "theirs");
        ASSERT_EQ(chown((scratch / "theirs").c_str(), 12345, 12345), 0);
        EXPECT_THROW(ownedFolderIn(scratch.path, "theirs"), PathError);
    }
}

TEST(Paths, TemporaryFolderIsTmpdirWhenSet) {
    EnvironmentValue tmpdir("TMPDIR", "/var/tmp/ada");
    EXPECT_EQ(temporaryFolder(), "/var/tmp/ada");
}

TEST(Paths, TemporaryFolderTextEndsInOneSlash) {
    for (const auto& [set, text] : std::vector<std::pair<const char*, const char*>>{
             {"/var/tmp/ada", "/var/tmp/ada/"}, {"/var/tmp/ada//", "/var/tmp/ada/"}, {"/", "/"}}) {
        EnvironmentValue tmpdir("TMPDIR", set);
        EXPECT_EQ(temporaryFolderText(), text) << set;
    }
}

TEST(Paths, PrivateFolderIsMadeForThisUserAlone) {
    test::ScratchFolder scratch;
    fs::path folder = privateFolderIn(scratch.path);
    EXPECT_EQ(folder, scratch / ("morvo-" + std::to_string(getuid())));
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(privateFolderIn(scratch.path), folder);  // found again as it is
}

TEST(Paths, PrivateFolderPlantedByOthersIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> plant;
    };
    std::vector<Case> cases = {
        {"writable by the group",
         [](const fs::path& f) {
             fs::create_directory(f);
             chmod(f.c_str(), 0770);
         }},
        {"writable by all",
         [](const fs::path& f) {
             fs::create_directory(f);
             chmod(f.c_str(), 01777);
         }},
        {"a link to another folder",
         [](const fs::path& f) {
             fs::create_directory(f.parent_path() / "elsewhere");
             chmod((f.parent_path() / "elsewhere").c_str(), 0700);
             fs::create_directory_symlink(f.parent_path() / "elsewhere", f);
         }},
        {"a plain file", [](const fs::path& f) { std::ofstream(f) << "x"; }},
    };
    if (getuid() == 0) {
        cases.push_back({"owned by another user", [](const fs::path& f) {
                             fs::create_directory(f);
                             chmod(f.c_str(), 0700);
                             ASSERT_EQ(chown(f.c_str(), 12345, 12345), 0);
                         }});
    }
    for (const auto& c : cases) {
        test::ScratchFolder scratch;
        c.plant(scratch / ("morvo-" + std::to_string(getuid())));
        try {
            privateFolderIn(scratch.path);
            ADD_FAILURE() << "accepted a folder " << c.what;
        } catch (const PathError& error) {
            EXPECT_NE(std::string(error.what()).find("set TMPDIR"), std::string::npos) << c.what;
        }
    }
}
