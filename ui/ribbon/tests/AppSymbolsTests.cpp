#include <gtest/gtest.h>

#include "model/part/Feature.h"
#include "model/sketch/SketchAnnotations.h"
#include "platform/gfx/text/Fonts.h"
#include "platform/ui/symbols/Symbols.h"

using namespace morvo;

// Every symbol name the program's own tables hand to the drawing layer has
// an icon, and every font icon exists in the installed symbol font.
TEST(AppSymbols, EveryNameTheTablesUseIsRegistered) {
    for (int k = 0; k < Feature::kindCount; ++k) {
        Feature f;
        f.kind = static_cast<Feature::Kind>(k);
        EXPECT_TRUE(ui::findSymbol(f.symbolName())) << f.symbolName();
    }
    for (int k = 0; k <= int(MKConstraintKind::sharedMidpoint); ++k) {
        SketchAnnotation a;
        a.kind = static_cast<MKConstraintKind>(k);
        EXPECT_TRUE(ui::findSymbol(a.symbolName())) << a.symbolName();
    }
    SketchAnnotation label;
    label.kind = SketchAnnotation::Dimension{"12", 12};
    EXPECT_TRUE(ui::findSymbol(label.symbolName()));

    gfx::registerAppFonts();
    for (const auto& name : ui::symbolNames())
        if (const ui::SymbolEntry* e = ui::findSymbol(name); !e->recipe)
            EXPECT_TRUE(gfx::FontRegistry::shared().hasGlyph(gfx::kSymbolFamily, e->codepoint)) << name;
}
