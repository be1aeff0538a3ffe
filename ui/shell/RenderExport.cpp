#include "ui/shell/RenderExport.h"

#include "platform/files/Files.h"
#include "platform/text/Base64.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace morvo {

namespace {

std::vector<std::string> selectedNames(const std::string& folderText, const std::optional<std::string>& filter) {
    std::vector<std::string> names;
    std::error_code error;
    std::filesystem::directory_iterator entries(folderText, error);
    // A folder that cannot be listed reads as empty.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        std::string name = entries->path().filename().string();
        if (!name.ends_with(".png")) continue;
        if (filter && name.find(*filter) == std::string::npos) continue;
        names.push_back(std::move(name));
    }
    if (error) names.clear();
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

int dumpRenders(const std::string& folderText, const std::optional<std::string>& filter, std::FILE* out) {
    const auto names = selectedNames(folderText, filter);
    if (names.empty()) {
        std::fprintf(out, "RENDER-EXPORT EMPTY: no .png in %s — run -UIProof first\n", folderText.c_str());
        return 0;
    }
    for (const auto& name : names) {
        std::string bytes;
        std::error_code error;
        try {
            // A folder, pipe or device of that name is no picture to read.
            if (!std::filesystem::is_regular_file(folderText + name, error)) throw FileError(name);
            bytes = readFile(folderText + name);
        } catch (const FileError&) {
            std::fprintf(out, "RENDER-EXPORT SKIP %s: unreadable\n", name.c_str());
            continue;
        }
        std::fprintf(out, "RENDER %s %s\n", name.c_str(), base64Encode(bytes).c_str());
    }
    std::fprintf(out, "RENDER-EXPORT OK: %zu\n", names.size());
    return 0;
}

}  // namespace morvo
