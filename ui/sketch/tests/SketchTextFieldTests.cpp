#include <gtest/gtest.h>

#include "model/document/Document.h"
#include "model/sketch/SketchController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/sketch/SketchTextField.h"

using namespace morvo;

namespace {

TEST(SketchTextField, TheWordAndHeightGoStraightToTheController) {
    auto doc = Document::make(nullptr);
    SketchController& controller = doc->controller();
    controller.setTool(SketchTool::text);
    SketchTextField card{doc};
    ui::UiDriver driver([&] { return card.body(); }, {600, 100});
    mainQueue().drain();
    driver.window().update();

    auto hint = [&] {
        std::function<std::string(const ui::Node&)> look = [&](const ui::Node& n) {
            if (!ui::textOf(n).empty()) return ui::textOf(n);
            for (const auto& c : n.children)
                if (auto t = look(*c); !t.empty()) return t;
            return std::string();
        };
        return look(*driver.find("textHint"));
    };
    auto retype = [&](const std::string& text) {
        std::string error;
        ASSERT_TRUE(driver.click("Height field"));
        ASSERT_TRUE(driver.run("key A+ctrl", &error)) << error;
        driver.type(text);
        driver.press(ui::Key::returnKey);
    };
    EXPECT_EQ(hint(), "then click where it goes");
    EXPECT_EQ(driver.find("textHint")->help, kSketchTextToolTip);
    const auto word = driver.frameOf("Word to place");
    ASSERT_TRUE(word);
    EXPECT_GE(word->width, 140);
    EXPECT_LE(word->width, 260);

    // The word field has the focus as soon as the card shows.
    driver.type("AO");
    EXPECT_EQ(controller.textToPlace.get(), "AO");
    EXPECT_EQ(hint(), "click to place");

    retype("25");
    EXPECT_EQ(controller.textHeight.get(), 25);
    retype("0");
    EXPECT_EQ(controller.textHeight.get(), 0.1);  // stored at the floor, which letters nothing
    card.setHeight(-4);
    EXPECT_EQ(controller.textHeight.get(), 0.1);
}

}  // namespace
