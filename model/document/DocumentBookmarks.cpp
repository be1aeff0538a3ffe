// Camera bookmarks saved with the document, and the viewport's grid step.
#include <algorithm>

#include "model/document/Document.h"
#include "model/document/DocumentServices.h"

namespace morvo {

void Document::saveCameraBookmark(int slot) {
    const OrbitView camera = renderer_->camera();
    std::vector<CameraBookmark> bookmarks = view.cameraBookmarks.get();
    std::erase_if(bookmarks, [&](const CameraBookmark& bookmark) { return bookmark.slot == slot; });
    bookmarks.push_back(CameraBookmark{slot, camera});
    view.cameraBookmarks.set(std::move(bookmarks));
    // Not a modelling step, so no undo; but it travels with the file.
    markUnsaved();
}

bool Document::restoreCameraBookmark(int slot) {
    const auto& bookmarks = view.cameraBookmarks.get();
    auto found = std::find_if(bookmarks.begin(), bookmarks.end(),
                              [&](const CameraBookmark& bookmark) { return bookmark.slot == slot; });
    if (found == bookmarks.end()) return false;
    renderer_->setCamera(found->view);
    return true;
}

void Document::noteGridStep(double step) {
    view.lastGridStep.set(step);
    view.gridStepReadout.set(gridStepText(step));
    if (controller_->gridSpacingFollowsZoom.get()) controller_->gridSpacing.set(step);
    if (services_->window.gridStepReport) services_->window.gridStepReport(*this, step);
}

}  // namespace morvo
