#pragma once
// The sheet of one project: its name and summary, its documents with the
// missing ones marked, and the ways to open one, start a new part in the
// project, add the open document and reveal the folder. It reads the disk
// only to see which listed files exist, afresh on every drawing, and never
// reads or writes the manifest itself.

#include <filesystem>
#include <functional>

#include "platform/ui/core/View.h"
#include "start/projects/Project.h"

namespace morvo {

struct ProjectSheet {
    std::filesystem::path folder;
    ProjectManifest manifest;
    std::function<void(const std::filesystem::path&)> onOpen;
    // Optional: left empty, "Add the Open Document" is not offered.
    std::function<void()> onAddCurrent;
    // Optional: left empty, "New Part" is not offered.
    std::function<void()> onNewPart;
    std::function<void()> onClose;

    ui::View view() const;
};

inline constexpr double kProjectSheetWidth = 380;

}  // namespace morvo
