#include "model/cam/Post.h"

#include <gtest/gtest.h>

#include <clocale>
#include <unistd.h>

#include "platform/files/Files.h"

namespace morvo {
namespace {
namespace fs = std::filesystem;

class PostLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("post-library-" + std::to_string(::getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
        file = folder / "posts.json";
    }
    void TearDown() override { fs::remove_all(folder); }

    static Post own(std::string id) {
        Post post = Post::builtIns()[0];
        post.id = std::move(id);
        post.name = "Mine";
        return post;
    }

    fs::path folder;
    fs::path file;
};

TEST(PostTest, BuiltInsAreGrblThenLinuxCncWithJoinedTemplates) {
    const auto& posts = Post::builtIns();
    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(posts[0].id, "grbl");
    EXPECT_EQ(posts[0].header, "G21 G90 G17 G94 G40 G49 G80\n(Morvo.Co — {name} — {date})");
    EXPECT_EQ(posts[0].toolChange, "M5\nT{t} M6\n(tool: {tool})\nS{s} M3");
    EXPECT_FALSE(posts[0].drill || posts[0].tap || posts[0].cycleEnd || posts[0].inches);
    EXPECT_EQ(posts[1].id, "linuxcnc");
    EXPECT_EQ(posts[1].decimals, 4);
    EXPECT_EQ(posts[1].footer, "M5\nM2");
    EXPECT_EQ(posts[1].toolChange, "M5\nT{t} M6\n(tool: {tool})\nG43 H{t}\nS{s} M3");
    EXPECT_EQ(posts[1].peck, "G98 G83 X{x} Y{y} Z{z} R{r} Q{q} F{f}");
    EXPECT_EQ(posts[1].cycleEnd, "G80");
}

TEST(PostTest, NumberDropsZerosAfterThePointInAnyLocale) {
    Post three = Post::builtIns()[0];
    Post none = three;
    none.decimals = 0;
    const std::pair<double, const char*> cases[] = {
        {12, "12"}, {12.5, "12.5"}, {12.0004, "12"}, {-0.0001, "0"}, {1000, "1000"}, {-2.25, "-2.25"}};
    auto check = [&] {
        for (const auto& [value, text] : cases) EXPECT_EQ(three.number(value), text) << value;
        EXPECT_EQ(none.number(12.25), "12");
        EXPECT_EQ(none.number(10), "10");
    };
    check();
    if (std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        check();
        std::setlocale(LC_ALL, "C");
    }
}

TEST(PostTest, ExpandFillsValuesAndProperties) {
    Post post = Post::builtIns()[0];
    EXPECT_EQ(post.expand("G0 Z{prop:up}", {}), "G0 Z");
    EXPECT_EQ(post.expand("G0 {prop:up", {}), "G0 {prop:up");
    EXPECT_EQ(post.expand("G1 X{x} R{r} X{x}", {{"x", "1"}}), "G1 X1 R{r} X1");
    post.properties = std::map<std::string, std::string>{{"up", "5"}};
    EXPECT_EQ(post.expand("G0 Z{prop:up} {prop:down}", {}), "G0 Z5 ");
}

TEST(PostTest, JsonHasOptionalKeysOnlyWhenSetAndRoundTrips) {
    for (const Post& post : Post::builtIns()) {
        const Json json = post.toJson();
        EXPECT_EQ(Post::fromJson(json), post);
        if (!post.inches) EXPECT_EQ(json.count("inches"), 0u);
        if (!post.drill) EXPECT_EQ(json.count("drill"), 0u);
    }
    Post inch = Post::builtIns()[1];
    inch.inches = false;
    inch.properties = std::map<std::string, std::string>{{"a", "b"}};
    EXPECT_EQ(Post::fromJson(readJson(writeJson(inch.toJson()))), inch);
    EXPECT_NE(Post::fromJson(inch.toJson()), Post::builtIns()[1]);  // false is not absent
}

TEST_F(PostLibraryTest, LookupFindsBuiltInsFirstAndAddRenamesTheirIds) {
    PostLibrary library(file);
    library.add(own("grbl"));
    ASSERT_EQ(library.custom().size(), 1u);
    const std::string renamed = library.custom()[0].id;
    ASSERT_TRUE(renamed.starts_with("grbl-"));
    EXPECT_LT(std::stol(renamed.substr(5)), 100000);
    EXPECT_EQ(library.post("grbl"), Post::builtIns()[0]);
    EXPECT_EQ(library.post(renamed)->name, "Mine");

    // A second copy in the same second must not replace the first.
    library.add(own("grbl"));
    ASSERT_EQ(library.custom().size(), 2u);
    EXPECT_NE(library.custom()[1].id, renamed);

    EXPECT_EQ(PostLibrary(file).custom(), library.custom());
    EXPECT_EQ(library.ids()[0], "grbl");
    EXPECT_EQ(library.ids()[1], "linuxcnc");
}

TEST_F(PostLibraryTest, AddReplacesInPlaceAndRemoveDropsEveryCopy) {
    PostLibrary library(file);
    library.add(own("a"));
    library.add(own("b"));
    Post changed = own("a");
    changed.decimals = 2;
    library.add(changed);
    ASSERT_EQ(library.custom().size(), 2u);
    EXPECT_EQ(library.custom()[0], changed);
    library.remove("a");
    library.remove("missing");
    ASSERT_EQ(library.custom().size(), 1u);
    EXPECT_EQ(PostLibrary(file).custom(), library.custom());
}

TEST_F(PostLibraryTest, OnePostLackingDecimalsEmptiesTheLibraryAndTheFileIsKeptAside) {
    Json list = Json::array({own("a").toJson(), own("b").toJson()});
    list[1].erase("decimals");
    writeFileAtomically(file, writeJson(list));
    PostLibrary library(file);
    EXPECT_TRUE(library.custom().empty());
    library.add(own("c"));
    int aside = 0;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("posts.json.unreadable-")) ++aside;
    EXPECT_EQ(aside, 1);
    EXPECT_EQ(PostLibrary(file).custom().size(), 1u);
}

}  // namespace
}  // namespace morvo
