#include <gtest/gtest.h>

#include <cstdlib>

#include "model/document/Document.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/offscreen/Offscreen.h"
#include "ui/fields/LiveFields.h"
#include "ui/fields/LiveValueField.h"
#include "ui/look/MorvoInk.h"

using namespace morvo;
using namespace morvo::ui;
using MorvoTheme::Appearance;

// The entry fields and control looks together, rendered still in both
// appearances; set MORVO_PNG_DIR to keep the pictures.
TEST(LookGallery, RendersTheFieldsAndButtonsInBothAppearances) {
    for (Appearance a : {Appearance::light, Appearance::dark}) {
        double width = 12.5;
        std::int64_t count = 4;
        auto doc = Document::make(nullptr);
        auto entering = Document::make(nullptr);
        entering->selection.valueInputSeed.set("3");
        entering->setValueInputRequested(true);
        std::vector<SketchLiveInput::Field> fields{{"L", "mm", 4}, {"A", "°", 12.5}};
        auto root = [&] {
            const auto& p = MorvoTheme::palette(a);
            auto button = [](const std::string& title, ButtonStyle style, bool enabled = true) {
                return Button([] {}, Text(title)).disabled(!enabled).environment(buttonStyleKey, style);
            };
            View buttons = HStack({button("Cancel", MorvoSecondaryButtonStyle()),
                                   button("Bordered", morvoBordered(false)), button("Selected", morvoBordered(true)),
                                   button("Apply", morvoProminent()), button("Off", morvoProminent(), false)});
            View sheet =
                VStack({LiveNumberField{"Width", {[&] { return width; }, [&](const double& v) { width = v; }}, "mm", 60}
                            .view(),
                        LiveCountField{
                            "Teeth", {[&] { return count; }, [&](const std::int64_t& v) { count = v; }}, 1, 10, 60}
                            .view(),
                        buttons, LiveValueField{doc, fields, std::string("×2"), nullptr, nullptr}.view(),
                        LiveValueField{entering, fields, std::nullopt, nullptr, nullptr}.view(),
                        HStack({Text("warning").foreground(MorvoInk{MorvoInk::Role::warning}.resolve(a)),
                                Text("danger").foreground(MorvoInk{MorvoInk::Role::danger}.resolve(a)),
                                Text("success").foreground(MorvoInk{MorvoInk::Role::success}.resolve(a)),
                                Text("secondary").foreground(MorvoInk{MorvoInk::Role::secondary}.resolve(a)),
                                Text("tertiary").foreground(MorvoInk{MorvoInk::Role::tertiary}.resolve(a))})},
                       12, HAlign::leading)
                    .padding(16)
                    .font(12)
                    .foreground(p.fg1);
            return ZStack({ColorFill(p.background), sheet}, Alignment::leading());
        };
        auto img = renderOffscreen(
            root, {.width = 520, .environment = [a](Environment& e) { e.set(MorvoTheme::AppearanceKey, a); }});
        ASSERT_TRUE(img);
        EXPECT_EQ(img->width(), 1040);
        // The backdrop shows in the corner.
        EXPECT_EQ(img->pixel(1, 1).hex(), MorvoTheme::palette(a).background.hex());
        if (const char* dir = std::getenv("MORVO_PNG_DIR"))
            img->writePng(std::string(dir) + (a == Appearance::dark ? "/look-dark.png" : "/look-light.png"));
    }
    mainQueue().drain();
}
