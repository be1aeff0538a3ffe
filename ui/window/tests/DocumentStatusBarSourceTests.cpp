#include <gtest/gtest.h>

#include "kernel/MKShape.h"
#include "model/testing/Builders.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/ui/draw/Draw.h"
#include "platform/ui/testing/UiDriver.h"
#include "ui/window/DocumentStatusBarSource.h"
#include "ui/window/StatusBar.h"

using namespace morvo;

namespace {

// The bar over a real block document.
struct RealBar {
    std::shared_ptr<Document> doc = test::blockDocument(10, {{0, 0, 20, 20}});
    std::shared_ptr<DocumentStatusBarSource> source = std::make_shared<DocumentStatusBarSource>(doc);
    std::vector<std::string> toasts;

    ui::UiDriver driver() {
        return ui::UiDriver(
            [this] {
                StatusBar b;
                b.document = source;
                b.showToast = [this](const std::string& t) { toasts.push_back(t); };
                b.settings = makeMemoryUserDefaults();
                return b.view();
            },
            {1400, kStatusBarHeight});
    }
};

std::string textUnder(ui::UiDriver& d, const std::string& key) {
    ui::Node* node = d.find(key);
    if (!node) return "<absent>";
    std::string out;
    std::function<void(ui::Node&)> walk = [&](ui::Node& n) {
        if (std::string s = ui::textOf(n); !s.empty()) out += (out.empty() ? "" : " ") + s;
        for (auto& c : n.children) walk(*c);
    };
    walk(*node);
    return out;
}

}  // namespace

TEST(DocumentStatusBarSource, TheBarFollowsTheDocumentsSelectionAndStatus) {
    RealBar r;
    auto d = r.driver();
    EXPECT_EQ(textUnder(d, "status.text"), r.doc->statusText());
    EXPECT_FALSE(d.find("status.selection"));
    // Two opposite faces: the document's own measurement is the text.
    r.doc->selection.selectedFaceNames.set({"F2|end", "F2|start"});
    d.settle();
    auto reading = r.doc->measurementText();
    ASSERT_TRUE(reading);
    EXPECT_EQ(textUnder(d, "status.selection"), *reading);
    r.doc->messages.errorMessage.set(std::string("Pick a face first."));
    d.settle();
    EXPECT_EQ(textUnder(d, "status.error"), "Pick a face first.");
}

TEST(DocumentStatusBarSource, WhySaysSoWhenTheRefusedEdgesAreGone) {
    RealBar r;
    // Edge ids beyond the solid's count: nothing left to select.
    r.doc->messages.rejectedFillet.set(RejectedFillet{"F1", 5, {999}, {"gone"}});
    auto d = r.driver();
    ASSERT_TRUE(d.click("Why?"));
    ASSERT_EQ(r.toasts.size(), 1u);
    EXPECT_EQ(r.toasts[0], *r.doc->rejectedFilletMessage() + " (those edges no longer exist to show)");
    // An edge that exists is selected and the explanation stands alone.
    std::string edge = *r.doc->shape()->nameForEdgeId(1);
    r.doc->messages.rejectedFillet.set(RejectedFillet{"F1", 5, {1}, {edge}});
    d.settle();
    ASSERT_TRUE(d.click("Why?"));
    ASSERT_EQ(r.toasts.size(), 2u);
    EXPECT_EQ(r.toasts[1], *r.doc->rejectedFilletMessage());
    EXPECT_FALSE(r.doc->selection.selectedEdgeNames.get().empty());
}

TEST(DocumentStatusBarSource, APlanShowsNoOutOfSquareItemUntilItsWallsCanBeAskedFor) {
    RealBar r;
    r.doc->plan.set(Json{{"walls", Json::array({{{"id", 1}}})}, {"rooms", Json::array()}});
    EXPECT_TRUE(r.source->outOfSquareWalls(kOutOfSquareToleranceDegrees).empty());
    r.source->nearlySquareWalls = [](const Document&, double tolerance) {
        return tolerance == kOutOfSquareToleranceDegrees ? std::vector<WallOffset>{{1, 2}} : std::vector<WallOffset>{};
    };
    auto d = r.driver();
    EXPECT_EQ(textUnder(d, "status.outOfSquare"), "1 wall out of square (max 2 mm)");
}
