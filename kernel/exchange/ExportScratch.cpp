#include "kernel/exchange/ExportScratch.h"

#include <stdlib.h>
#include <unistd.h>

#include "platform/files/Files.h"
#include "platform/paths/Paths.h"

namespace morvo {

ExportScratch::ExportScratch() {
    try {
        const auto name = temporaryFolder() / "morvo-export";
        removeLeftovers(name);
        std::string pattern = temporaryNameTemplate(name);
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return;
        ::close(fd);
        path_ = pattern;
    } catch (const PathError&) {}
}

ExportScratch::~ExportScratch() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

std::optional<std::string> ExportScratch::publish(const std::string& target) const {
    if (path_.empty()) return "no scratch file could be made";
    try {
        writeFileAtomically(target, readFile(path_));
        return std::nullopt;
    } catch (const FileError& failure) {
        return failure.what();
    }
}

std::optional<std::string> ExportScratch::refusal(const std::string& target) {
    try {
        checkWriteTarget(target);
        return std::nullopt;
    } catch (const FileError& failure) {
        return failure.what();
    }
}

}  // namespace morvo
