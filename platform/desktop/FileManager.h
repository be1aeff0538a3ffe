#pragma once
// The desktop's file manager, as far as the program points at things in it.
#include <filesystem>

namespace morvo {

// Shows the item selected in the user's file manager: the freedesktop
// FileManager1 "ShowItems" call on the session bus, else the parent folder
// opened with xdg-open (started with an argument vector, never through a
// shell). Returns once the request is handed over; failures are ignored, as
// nothing depends on the file manager answering.
void revealInFileManager(const std::filesystem::path& item);

}  // namespace morvo
