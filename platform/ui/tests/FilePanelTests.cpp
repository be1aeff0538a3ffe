#include <gtest/gtest.h>

#include "platform/ui/panels/FilePanel.h"

namespace morvo::ui {
namespace {

TEST(FilePanel, AnswersThroughTheInstalledResponderAndSaysWhenThereIsNone) {
    FilePanelRequest request;
    request.title = "Report a Problem";
    EXPECT_EQ(runFilePanel(request).kind, FilePanelAnswer::Kind::unavailable);

    std::vector<FilePanelRequest> asked;
    {
        ScopedFilePanelResponder responder([&](const FilePanelRequest& r) -> std::optional<std::filesystem::path> {
            asked.push_back(r);
            if (r.prompt == "cancel") return std::nullopt;
            if (r.prompt == "empty") return std::filesystem::path();
            return std::filesystem::path("/tmp/chosen");
        });
        FilePanelAnswer chosen = runFilePanel(request);
        EXPECT_TRUE(chosen.isChosen());
        EXPECT_EQ(chosen.path, "/tmp/chosen");
        request.prompt = "cancel";
        EXPECT_EQ(runFilePanel(request).kind, FilePanelAnswer::Kind::cancelled);
        request.prompt = "empty";
        EXPECT_EQ(runFilePanel(request).kind, FilePanelAnswer::Kind::cancelled);
    }
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].title, "Report a Problem");
    // The scope put the earlier state back: no panel.
    EXPECT_EQ(runFilePanel(request).kind, FilePanelAnswer::Kind::unavailable);
}

}  // namespace
}  // namespace morvo::ui
