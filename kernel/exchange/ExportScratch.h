#pragma once
// The kernel's file writers only write to a path. They write to a scratch
// file in the user's private temporary folder; the finished bytes then
// replace the target in one atomic write, so a failed or interrupted export
// never leaves a truncated file in place of a good one.

#include <optional>
#include <string>

namespace morvo {

class ExportScratch {
public:
    // Reserves a new, empty scratch file.
    ExportScratch();
    // Removes the scratch file.
    ~ExportScratch();
    ExportScratch(const ExportScratch&) = delete;
    ExportScratch& operator=(const ExportScratch&) = delete;

    // False when no scratch file could be made.
    bool ready() const { return !path_.empty(); }
    const std::string& path() const { return path_; }

    // Puts the scratch file's content at `target`; the sentence saying why
    // when that fails, and then whatever was at `target` is left as it was.
    std::optional<std::string> publish(const std::string& target) const;

    // Why nothing may be written to `target` (a device, a FIFO, a folder, a
    // read-only file), asked before the work of writing begins.
    static std::optional<std::string> refusal(const std::string& target);

private:
    std::string path_;
};

}  // namespace morvo
