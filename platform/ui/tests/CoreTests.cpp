#include <gtest/gtest.h>

#include <cmath>

#include "platform/gfx/paint/Canvas.h"
#include "platform/gfx/text/Fonts.h"
#include "platform/ui/core/KeyNames.h"
#include "platform/ui/core/RunFlags.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/symbols/Symbols.h"
#include "platform/ui/testing/UiDriver.h"

using namespace morvo::ui;

TEST(KeyNames, GlyphsBecomePlatformKeyNames) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"⌘K", "Ctrl+K"},
        {"Command palette (⌘K)", "Command palette (Ctrl+K)"},
        {"⇧⌘S", "Ctrl+Shift+S"},
        {"⌥⌘Z", "Ctrl+Alt+Z"},
        {"⌃⌘F", "Ctrl+F"},
        {"⌘,", "Ctrl+,"},
        {"⌥-drag pans", "Alt-drag pans"},
        {"Save (⌘S) or ⌘⇧S", "Save (Ctrl+S) or Ctrl+Shift+S"},
        {"No keys × here", "No keys × here"},
    };
    for (const auto& c : cases) EXPECT_EQ(platformKeyText(c.in), c.out) << c.in;
}

TEST(Environment, NearestWriterWinsAndDefaultsApplyElsewhere) {
    static const EnvironmentKey<int> numberKey{7};
    std::vector<int> seen;
    auto reader = [&seen](const char*) {
        return Component([&seen](BuildContext& bc) {
            seen.push_back(bc.env().get(numberKey));
            return EmptyView();
        });
    };
    UiDriver d(
        [&] {
            return HStack(
                {reader("default"), HStack({reader("outer"), HStack({reader("inner")}).environment(numberKey, 3)})
                                        .environment(numberKey, 2)});
        },
        {100, 100});
    d.window().update();
    EXPECT_EQ(seen, (std::vector<int>{7, 2, 3}));
}

TEST(State, KeptAcrossUpdatesAndDroppedWhenTheViewGoes) {
    bool show = true;
    std::function<void()> bump;
    int lastSeen = -1;
    UiDriver d(
        [&] {
            if (!show) return EmptyView();
            return Component([&](BuildContext& bc) {
                auto count = bc.state("count", 0);
                lastSeen = count.get();
                bump = [count] { count.set(count.get() + 1); };
                return EmptyView();
            });
        },
        {10, 10});
    d.window().update();
    bump();
    bump();
    EXPECT_TRUE(d.window().needsUpdate());
    d.window().update();
    EXPECT_EQ(lastSeen, 2);
    show = false;
    d.window().setNeedsUpdate();
    d.window().update();
    show = true;
    d.window().setNeedsUpdate();
    d.window().update();
    EXPECT_EQ(lastSeen, 0);
}

TEST(RunFlags, OnlyTheExactArgumentCounts) {
    const char* a[] = {"app", "-UIProofDump", "x"};
    const char* b[] = {"app", "-UIProof"};
    EXPECT_FALSE(RunFlags::parse(3, a).uiProof);
    EXPECT_TRUE(RunFlags::parse(2, b).uiProof);
}

TEST(Symbols, EveryRegisteredIconIsInTheSymbolFont) {
    morvo::gfx::registerAppFonts();
    for (const auto& name : symbolNames()) {
        const SymbolEntry* e = findSymbol(name);
        ASSERT_TRUE(e);
        if (!e->recipe) {
            EXPECT_TRUE(morvo::gfx::FontRegistry::shared().hasGlyph(morvo::gfx::kSymbolFamily, e->codepoint)) << name;
        }
    }
    EXPECT_EQ(findSymbol("no.such.symbol"), nullptr);
}

TEST(Symbols, EveryNameDrawsItsOwnInkNotThePlaceholder) {
    auto draw = [](const std::string& name) {
        auto img = morvo::gfx::Image::make(48, 48, 2);
        img->clear();
        morvo::gfx::Canvas c(*img);
        drawSymbol(c, name, {0, 0, 24, 24}, {0, 0, 0, 1});
        return img;
    };
    auto placeholder = draw("questionmark.square.dashed");
    for (const auto& name : symbolNames()) {
        if (name == "questionmark.square.dashed") continue;
        auto img = draw(name);
        int inked = 0, differs = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                inked += img->pixel(x, y).alpha > 0.5;
                differs += std::abs(img->pixel(x, y).alpha - placeholder->pixel(x, y).alpha) > 0.5;
            }
        EXPECT_GT(inked, 40) << name;
        EXPECT_GT(differs, 40) << name;
    }
}

TEST(Symbols, UnknownNameDrawsThePlaceholder) {
    auto draw = [](const char* name) {
        auto img = morvo::gfx::Image::make(48, 48, 2);
        img->clear();
        morvo::gfx::Canvas c(*img);
        drawSymbol(c, name, {0, 0, 24, 24}, {0, 0, 0, 1});
        return img;
    };
    auto unknown = draw("no.such.symbol"), placeholder = draw("questionmark.square.dashed");
    int inked = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            EXPECT_EQ(unknown->pixel(x, y), placeholder->pixel(x, y));
            inked += unknown->pixel(x, y).alpha > 0.5;
        }
    EXPECT_GT(inked, 50);
}
