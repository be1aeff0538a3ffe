#include "model/assembly/ComponentLinks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace morvo;
namespace fs = std::filesystem;

namespace {

struct Scratch {
    fs::path path;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "morvo-links-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

TEST(ComponentLinks, RelativePathsGoUpAndAcrossOrDown) {
    struct Case {
        const char* file;
        const char* folder;
        std::optional<std::string> expected;
    };
    for (const Case& c : {
             Case{"/a/Shared/Bolt.morvodoc", "/a/Frames", "../Shared/Bolt.morvodoc"},
             Case{"/a/Frames/Parts/Bracket.morvodoc", "/a/Frames", "Parts/Bracket.morvodoc"},
             Case{"/a/Frames/Parts/Bracket.morvodoc", "/a/Frames/", "Parts/Bracket.morvodoc"},
             Case{"/a/Frames/x/../Bracket.morvodoc", "/a/Frames", "Bracket.morvodoc"},
             Case{"/Bolt.morvodoc", "/a/b", "../../Bolt.morvodoc"},
             Case{"/a/Frames", "/a/Frames", std::nullopt},
         }) {
        EXPECT_EQ(relativeFilePath(c.file, c.folder), c.expected) << c.file << " from " << c.folder;
    }
}

TEST(ComponentLinks, SymbolicLinksAreResolvedBeforeComparing) {
    Scratch scratch;
    fs::create_directories(scratch.path / "real" / "Parts");
    std::ofstream(scratch.path / "real" / "Parts" / "Bracket.morvo") << "x";
    fs::create_directory_symlink(scratch.path / "real", scratch.path / "link");
    EXPECT_EQ(relativeFilePath(scratch.path / "link" / "Parts" / "Bracket.morvo", scratch.path / "real"),
              "Parts/Bracket.morvo");
    EXPECT_EQ(resolvedFilePath(scratch.path / "link" / "Parts" / ".." / "Parts" / "Bracket.morvo"),
              resolvedFilePath(scratch.path / "real" / "Parts" / "Bracket.morvo"));
}

TEST(ComponentLinks, ProblemsReadAsTheirSentences) {
    EXPECT_EQ(ComponentProblem::missing("Bracket.morvodoc").description(), "Bracket.morvodoc is missing");
    EXPECT_EQ(ComponentProblem::refused("Open failed: bad").description(), "Open failed: bad");
    EXPECT_NE(ComponentProblem::missing("a"), ComponentProblem::refused("a"));
}
