#include "platform/bookmarks/Bookmarks.h"

#include "Scratch.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace morvo;
namespace fs = std::filesystem;

TEST(Bookmarks, ATokenIsTheNormalisedPathAndResolvesWhileSomethingIsThere) {
    test::ScratchFolder scratch;
    fs::create_directory(scratch / "sub");
    std::ofstream(scratch / "Bracket.morvo") << "x";
    const auto token = bookmarks::make(scratch.path / "sub" / ".." / "Bracket.morvo");
    ASSERT_TRUE(token);
    EXPECT_EQ(*token, (scratch.path / "Bracket.morvo").lexically_normal().string());
    EXPECT_EQ(bookmarks::resolve(*token), fs::path(*token));
    EXPECT_TRUE(bookmarks::startAccess(*bookmarks::resolve(*token)));
    bookmarks::stopAccess(*bookmarks::resolve(*token));

    fs::remove(scratch / "Bracket.morvo");
    EXPECT_FALSE(bookmarks::resolve(*token));
    EXPECT_FALSE(bookmarks::make(scratch / "Bracket.morvo"));
    EXPECT_FALSE(bookmarks::startAccess(scratch / "Bracket.morvo"));
}

TEST(Bookmarks, BytesThatAreNoWholeNormalPathDoNotResolve) {
    test::ScratchFolder scratch;
    std::ofstream(scratch / "a.morvo") << "x";
    const std::string existing = (scratch.path / "a.morvo").lexically_normal().string();
    for (const std::string& bytes :
         {std::string(), std::string("a.morvo"), (scratch.path / "." / "a.morvo").string(),
          existing + std::string(1, '\0') + "tail", std::string("book\x01\x02mark data from elsewhere")}) {
        EXPECT_FALSE(bookmarks::resolve(bytes)) << bytes;
    }
    EXPECT_TRUE(bookmarks::resolve(existing));
}
