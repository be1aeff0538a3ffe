#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>

#include "platform/gfx/text/GlyphOutlines.h"

using namespace morvo::gfx;

namespace {

double topOf(const Path& path) {
    double top = -infinity;
    for (const auto& poly : path.flatten(0.01))
        for (Point p : poly) top = std::max(top, p.y);
    return top;
}

}  // namespace

TEST(PostScriptFaces, EveryFaceOfTheTableIsInstalledAndRegistered) {
    registerAppFonts();
    const auto files = FontRegistry::shared().files();
    for (const PostScriptEntry& entry : postScriptFaceTable()) {
        SCOPED_TRACE(entry.name);
        EXPECT_TRUE(std::filesystem::is_regular_file(entry.face.file)) << entry.face.file << " is missing";
        EXPECT_NE(std::find(files.begin(), files.end(), entry.face.file), files.end()) << "not registered";
        // Pango must pick that very face for its family and weight.
        auto line = glyphOutlines("H", entry.name);
        ASSERT_EQ(line.glyphs.size(), 1u);
        // The cap height is read from the table's file; the outline from the face Pango chose.
        EXPECT_NEAR(topOf(line.glyphs[0].outline), line.capHeight, 1e-6);
    }
}

TEST(PostScriptFaces, NamesOutsideTheTableOpenTheDefault) {
    EXPECT_TRUE(isKnownPostScriptName("Menlo-Bold"));
    EXPECT_FALSE(isKnownPostScriptName("Comic Sans"));
    EXPECT_FALSE(isKnownPostScriptName("helvetica-bold"));  // names are exact
    EXPECT_EQ(postScriptFace("Comic Sans").file, postScriptFace(kDefaultPostScriptName).file);
    EXPECT_EQ(postScriptFace("MarkerFelt-Wide").file, postScriptFace(kDefaultPostScriptName).file);
    EXPECT_NE(postScriptFace("Georgia-Bold").file, postScriptFace(kDefaultPostScriptName).file);
}

TEST(GlyphOutlines, ShapedAtSizeHundredWithBlanksLeftOut) {
    auto line = glyphOutlines("H H", kDefaultPostScriptName);
    EXPECT_GT(line.capHeight, 60);
    EXPECT_LT(line.capHeight, 80);
    ASSERT_EQ(line.glyphs.size(), 2u);  // the space draws nothing but still advances
    EXPECT_DOUBLE_EQ(line.glyphs[0].position.x, 0);
    EXPECT_GT(line.glyphs[1].position.x, 80);
    EXPECT_EQ(line.glyphs[1].outline.elements().size(), line.glyphs[0].outline.elements().size());
    EXPECT_TRUE(glyphOutlines("", kDefaultPostScriptName).glyphs.empty());
    // Every contour is closed.
    for (const auto& glyph : line.glyphs) EXPECT_EQ(glyph.outline.elements().back().kind, Path::Kind::close);
}

TEST(GlyphOutlines, CharactersTheFaceLacksTakeAFallbackFace) {
    // The symbol font is the only face of the private set with this code point.
    auto line = glyphOutlines("A\xEE\xA7\xBE", kDefaultPostScriptName);
    ASSERT_EQ(line.glyphs.size(), 2u);
    EXPECT_GT(line.glyphs[1].position.x, line.glyphs[0].position.x);
}

TEST(GlyphOutlines, ManyThreadsGetTheSameOutlines) {
    auto count = [] {
        std::size_t elements = 0;
        for (int i = 0; i < 20; ++i)
            for (const auto& glyph : glyphOutlines("Morvo 42", "Georgia-Bold").glyphs)
                elements += glyph.outline.elements().size();
        return elements;
    };
    std::vector<std::future<std::size_t>> runs;
    for (int i = 0; i < 4; ++i) runs.push_back(std::async(std::launch::async, count));
    const std::size_t first = runs[0].get();
    EXPECT_GT(first, 0u);
    for (std::size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].get(), first);
}
