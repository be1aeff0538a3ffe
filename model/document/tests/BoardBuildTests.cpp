#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/document/DocumentServices.h"
#include "platform/dispatch/Dispatch.h"

using namespace morvo;

namespace {

Json boardWith(int corners, double width = 100, double height = 60, int components = 0) {
    const double xs[] = {0, width, width, 0}, ys[] = {0, 0, height, height};
    Json outline = Json::array();
    for (int i = 0; i < corners; ++i) outline.push_back({xs[i % 4], ys[i % 4]});
    Json parts = Json::array();
    for (int i = 0; i < components; ++i) parts.push_back(Json{{"id", i + 1}});
    return Json{{"outline", outline}, {"components", parts}, {"thickness", 1.6}};
}

// Builders standing in for the board's own: a slab the size of the
// outline, one drill per entry of "holes", and a full build that counts
// its calls and reports them as the number of part bodies.
struct TestBuilders {
    std::atomic<int> assembled{0};
    std::optional<Json> poursSeen;

    DocumentServices services() {
        DocumentServices services;
        services.boards.slab = [](const Json& board) {
            const double w = board["outline"][1][0].get<double>(), h = board["outline"][2][1].get<double>();
            return MKKernel::boxFromX(0, 0, 0, w, h, board["thickness"].get<double>());
        };
        services.boards.drills = [](const Json& board) {
            const Json* holes = jsonMember(board, "holes");
            return holes ? int(holes->size()) : 0;
        };
        services.boards.assemble = [this](const Json& board, const std::optional<Json>& pours,
                                          double) -> std::optional<BoardBuilt> {
            const int call = ++assembled;
            poursSeen = pours;
            BoardBuilt built;
            built.shape = MKKernel::boxFromX(0, 0, 0, 10, 10, board["thickness"].get<double>());
            built.mesh = MKKernel::tessellate(built.shape, 0.1);
            built.tints = {DocumentRenderer::FaceColour{1, {1, 0, 0, 1}}};
            built.bodies = call;
            built.copperItems = 3;
            return built;
        };
        return services;
    }
};

std::shared_ptr<Document> boardDocument(DocumentServices services, const Json& board, bool bare, bool sync = true) {
    auto doc = Document::make(nullptr, std::move(services));
    doc->rebuildState.rebuildsSynchronously.set(sync);
    doc->board.set(board);
    doc->boardModelBare.set(bare);
    return doc;
}

}  // namespace

TEST(BoardBuild, RefusalsAreOnlyAnswered) {
    auto none = Document::make(nullptr);
    EXPECT_EQ(none->buildBoard(), "Not a board");
    EXPECT_FALSE(none->boardNeedsBuild());

    TestBuilders builders;
    auto doc = boardDocument(builders.services(), boardWith(2), true);
    const auto status = doc->messages.statusMessage.get();
    EXPECT_FALSE(doc->boardNeedsBuild());
    EXPECT_EQ(doc->buildBoard(), "Draw the board's outline first");
    EXPECT_EQ(doc->messages.statusMessage.get(), status);
    EXPECT_FALSE(doc->messages.errorMessage->has_value());
    EXPECT_FALSE(doc->boardSolidSource->has_value());
}

TEST(BoardBuild, WithoutTheBoardBuildersBothRoadsSaySo) {
    const std::string missing = "The board could not be built: board solids are not available in this build yet";
    for (bool bare : {true, false}) {
        auto doc = boardDocument(DocumentServices{}, boardWith(3), bare);
        EXPECT_TRUE(doc->boardNeedsBuild());
        EXPECT_EQ(doc->buildBoard(), missing) << bare;
        EXPECT_EQ(doc->messages.errorMessage.get(), missing);
        EXPECT_EQ(doc->messages.statusMessage.get(), missing);
        EXPECT_TRUE(doc->boardNeedsBuild()) << "nothing was built";
    }
}

TEST(BoardBuild, BareBoardReportsItsSizeHolesAndVolume) {
    struct Case {
        int holes;
        std::string status;
    } cases[] = {
        {1, "100 × 60 × 1.6 mm · 1 hole · 9600 mm³"},
        {4, "100 × 60 × 1.6 mm · 4 holes · 9600 mm³"},
    };
    for (const auto& c : cases) {
        TestBuilders builders;
        Json board = boardWith(4);
        board["holes"] = Json::array();
        for (int i = 0; i < c.holes; ++i) board["holes"].push_back(Json{{"id", i + 1}});
        auto doc = boardDocument(builders.services(), board, true);
        EXPECT_TRUE(doc->boardNeedsBuild());
        EXPECT_EQ(doc->buildBoard(), c.status);
        EXPECT_TRUE(doc->shape());
        EXPECT_TRUE(doc->renderer().mesh());
        EXPECT_FALSE(doc->boardNeedsBuild()) << "built from this board";
        doc->board.set(boardWith(4, 120));
        EXPECT_TRUE(doc->boardNeedsBuild()) << "the board changed";
    }
}

TEST(BoardBuild, BareFailuresAndNothingToBuild) {
    TestBuilders builders;
    DocumentServices throwing = builders.services();
    throwing.boards.slab = [](const Json&) -> MKShapeRef { throw std::runtime_error("The outline crosses itself"); };
    auto doc = boardDocument(std::move(throwing), boardWith(3), true);
    EXPECT_EQ(doc->buildBoard(), "The board could not be built: The outline crosses itself");
    EXPECT_EQ(doc->messages.statusMessage.get(), "The board could not be built: The outline crosses itself");

    DocumentServices empty = builders.services();
    empty.boards.slab = [](const Json&) { return MKShapeRef{}; };
    auto nothing = boardDocument(std::move(empty), boardWith(3), true);
    nothing->renderer().faceTints = {DocumentRenderer::FaceColour{}};
    EXPECT_EQ(nothing->buildBoard(), "Nothing to build");
    EXPECT_FALSE(nothing->shape());
    EXPECT_TRUE(nothing->renderer().faceTints.empty());
    EXPECT_FALSE(nothing->boardNeedsBuild());
}

TEST(BoardBuild, FullBoardAtOnceWhenRebuildingSynchronously) {
    TestBuilders builders;
    Json board = boardWith(4, 100, 60, 3);
    board["holes"] = Json::array({Json{{"id", 1}}});
    auto doc = boardDocument(builders.services(), board, false);
    // Pours made for the board as it is are passed on; older ones are not.
    doc->boards.boardPourCache = Json{{"board", board}, {"pours", Json::array({1, 2})}};
    EXPECT_EQ(doc->buildBoard(), "100 × 60 × 1.6 mm · 1 hole · 1 part body · 3 copper");
    EXPECT_EQ(builders.poursSeen, Json::array({1, 2}));
    EXPECT_EQ(doc->renderer().faceTints.size(), 1u);
    EXPECT_FALSE(doc->boardNeedsBuild());

    doc->boards.boardPourCache = Json{{"board", boardWith(3)}, {"pours", Json::array({1})}};
    EXPECT_EQ(doc->buildBoard(), "100 × 60 × 1.6 mm · 1 hole · 2 part bodies · 3 copper");
    EXPECT_FALSE(builders.poursSeen);
}

TEST(BoardBuild, OnlyTheNewestQueuedBuildIsApplied) {
    TestBuilders builders;
    auto doc = boardDocument(builders.services(), boardWith(4, 100, 60, 3), false, false);
    std::vector<std::string> statuses;
    auto watch = doc->messages.statusMessage.observe([&] { statuses.push_back(doc->messages.statusMessage.get()); });

    EXPECT_EQ(doc->buildBoard(), "Building the board — 3 parts…");
    EXPECT_EQ(doc->buildBoard(), "Building the board — 3 parts…");
    EXPECT_EQ(doc->rebuildState.boardBuildGeneration, 2);
    ASSERT_TRUE(mainQueue().runUntil([&] { return doc->shape() != nullptr; }, std::chrono::seconds(30)));
    mainQueue().runUntil([&] { return builders.assembled == 2; }, std::chrono::seconds(30));
    mainQueue().drain();

    EXPECT_EQ(builders.assembled, 2) << "both ran on the queue";
    EXPECT_EQ(statuses, (std::vector<std::string>{"Building the board — 3 parts…",
                                                  "100 × 60 × 1.6 mm · 0 holes · 2 part bodies · 3 copper"}));
}
