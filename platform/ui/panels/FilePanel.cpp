#include "platform/ui/panels/FilePanel.h"

#include <utility>

namespace morvo::ui {
namespace {

FilePanelResponder& installed() {
    static FilePanelResponder responder;
    return responder;
}

}  // namespace

FilePanelResponder setFilePanelResponder(FilePanelResponder responder) {
    return std::exchange(installed(), std::move(responder));
}

FilePanelAnswer runFilePanel(const FilePanelRequest& request) {
    // A copy, so a responder that installs another one while it runs is safe.
    FilePanelResponder responder = installed();
    if (!responder) return {};
    std::optional<std::filesystem::path> path = responder(request);
    if (!path || path->empty()) return FilePanelAnswer::cancelled();
    return FilePanelAnswer::chosen(std::move(*path));
}

}  // namespace morvo::ui
