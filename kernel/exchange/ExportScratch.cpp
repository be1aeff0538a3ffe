#include "kernel/exchange/ExportScratch.h"

#include <stdlib.h>
#include <unistd.h>

#include "platform/files/Files.h"
#include "platform/paths/Paths.h"

namespace morvo {

ExportScratch::ExportScratch() {
    try {
        std::string pattern = (temporaryFolder() / "export-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return;
        ::close(fd);
        path_ = pattern;
    } catch (const PathError&) {}
}

ExportScratch::~ExportScratch() {
    if (!path_.empty()) ::unlink(path_.c_str());
}

bool ExportScratch::publish(const std::string& target) const {
    if (path_.empty()) return false;
    try {
        writeFileAtomically(target, readFile(path_));
        return true;
    } catch (const FileError&) {
        return false;
    }
}

}  // namespace morvo
