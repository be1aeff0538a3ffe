#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/text/TextLayout.h"
#include "sheets/scene/SceneRenderer.h"

namespace morvo {
namespace {

SceneText text(std::string characters, double height = 5, bool bold = false) {
    return {{0, 0}, std::move(characters), height, 0, TextAnchor::left, bold};
}

// The width of a line in the sheet face, measured on its own.
double faceWidth(const std::string& characters, double height, bool bold = false) {
    gfx::TextStyle style;
    style.font = {"Nimbus Sans", height / 0.72, bold ? gfx::FontWeight::bold : gfx::FontWeight::regular};
    return gfx::TextLayout(characters, style).size().width;
}

TEST(SceneText, SymbolsKeepTheirWidthAndMarginsBetweenTextRuns) {
    const double h = 5;
    const auto runs = SceneRenderer::textRuns(text("\u230012", h));
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].kind, SceneRenderer::TextRun::Kind::symbol);
    EXPECT_DOUBLE_EQ(runs[0].x, 0.12 * h);
    EXPECT_DOUBLE_EQ(runs[0].width, 1.05 * h);
    EXPECT_EQ(runs[1].kind, SceneRenderer::TextRun::Kind::text);
    EXPECT_DOUBLE_EQ(runs[1].x, 1.29 * h);
    const double digits = faceWidth("12", h);
    EXPECT_GT(digits, 0);
    EXPECT_NEAR(runs[1].width, digits, 1e-9);
    EXPECT_NEAR(SceneRenderer::textWidth(text("\u230012", h)), 1.29 * h + digits, 1e-9);

    // A symbol at the end counts the space before it, not the one after.
    EXPECT_NEAR(SceneRenderer::textWidth(text("\u2316", h)), 1.17 * h, 1e-9);
    // Every drafting symbol is drawn, none is set in a face.
    for (const char* symbol : {"\u2300", "\u2334", "\u2335", "\u21A7", "\u2316", "\u2312"}) {
        const auto only = SceneRenderer::textRuns(text(symbol, h));
        ASSERT_EQ(only.size(), 1u) << symbol;
        EXPECT_EQ(only[0].kind, SceneRenderer::TextRun::Kind::symbol) << symbol;
        EXPECT_FALSE(SceneRenderer::symbolPath(symbol, h, {0, 0}).isEmpty()) << symbol;
    }
    EXPECT_TRUE(SceneRenderer::symbolPath("A", h, {0, 0}).isEmpty());
}

TEST(SceneText, OrdinaryTextIsOneRunInTheHelveticaStandIn) {
    const auto runs = SceneRenderer::textRuns(text("THIRD ANGLE", 3));
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].x, 0);
    EXPECT_NEAR(runs[0].width, faceWidth("THIRD ANGLE", 3), 1e-9);
    ASSERT_TRUE(runs[0].line);
    EXPECT_EQ(runs[0].line->unknownGlyphCount(), 0);
    // Bold sets wider, and sizes scale the width.
    EXPECT_GT(SceneRenderer::textWidth(text("THIRD ANGLE", 3, true)), runs[0].width);
    EXPECT_NEAR(SceneRenderer::textWidth(text("THIRD ANGLE", 6)), 2 * runs[0].width, 0.05);

    EXPECT_TRUE(SceneRenderer::textRuns(text("")).empty());
    EXPECT_EQ(SceneRenderer::textWidth(text("")), 0);
}

TEST(SceneText, TheDiameterOutlineIsACircleCrossedByAStroke) {
    const gfx::Rect box = SceneRenderer::symbolPath("\u2300", 10, {100, 50}).bounds();
    EXPECT_NEAR(box.minX(), 101, 0.05);
    EXPECT_NEAR(box.maxX(), 109.4, 0.05);
    EXPECT_NEAR(box.minY(), 49, 1e-9);
    EXPECT_NEAR(box.maxY(), 61, 1e-9);
    // The arc-length mark spans 27° to 153° above its centre.
    const gfx::Rect arc = SceneRenderer::symbolPath("\u2312", 10, {0, 0}).bounds();
    EXPECT_NEAR(arc.maxY(), 3.5 + 5, 0.05);
    EXPECT_NEAR(arc.minY(), 3.5 + 5 * std::sin(0.15 * 3.141592653589793), 0.05);
}

}  // namespace
}  // namespace morvo
