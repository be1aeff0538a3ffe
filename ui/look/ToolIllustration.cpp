#include "ui/look/ToolIllustration.h"

#include <mutex>

namespace morvo {

namespace {

std::mutex& illustrationMutex() {
    static std::mutex m;
    return m;
}
ToolIllustrations& installedIllustrations() {
    static ToolIllustrations illustrations;
    return illustrations;
}

}  // namespace

void installToolIllustrations(ToolIllustrations illustrations) {
    std::lock_guard lock(illustrationMutex());
    installedIllustrations() = std::move(illustrations);
}

std::optional<ui::View> toolIllustration(const std::string& upperTitle) {
    ToolIllustrations illustrations;
    {
        std::lock_guard lock(illustrationMutex());
        illustrations = installedIllustrations();
    }
    if (!illustrations) return std::nullopt;
    return illustrations(upperTitle);
}

}  // namespace morvo
