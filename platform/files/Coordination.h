#pragma once
// Writes to a document folder that other writers and watchers respect: an
// exclusive lock on the folder for the length of the write, then one word to
// every part of this process that shows the folder. Other processes hear of
// the write through their own folder watch.
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

// Something in this process that shows a file or folder and follows writes
// to it. Its notifications come on the writer's thread, so they should only
// hand the news on (to the main queue).
class FilePresenter {
public:
    virtual ~FilePresenter() = default;
    virtual std::filesystem::path presentedItemURL() const = 0;
    // The item itself was written.
    virtual void presentedItemDidChange() = 0;
    // Something inside the item was written.
    virtual void presentedSubitemDidChange(const std::filesystem::path& item) = 0;
    // Another version of the item appeared beside it.
    virtual void presentedItemDidGainVersion() {}
};

// A presenter is told of coordinated writes while registered. Removing one
// waits until no notification to it is running, so it may be destroyed after.
void addFilePresenter(FilePresenter* presenter);
void removeFilePresenter(FilePresenter* presenter);

// Runs `accessor` on `folder` (made with its parents when missing) while
// holding an exclusive flock on the folder's own descriptor, so no lock file
// appears inside it. Afterwards tells the presenters of the folder, of what
// holds it and of what lies in it, once, even when the accessor failed.
// Throws FileError when the folder cannot be made, opened or locked (the
// accessor does not run then); otherwise passes on the accessor's exception.
void coordinateWriting(const std::filesystem::path& folder,
                       const std::function<void(const std::filesystem::path&)>& accessor);

// A copy of an item kept by a sync service after two computers wrote it.
struct FileVersion {
    std::filesystem::path url;
    std::optional<std::string> savingComputer;
    std::optional<std::chrono::system_clock::time_point> modificationDate;
};

// The unresolved conflict copies of an item. This desktop keeps none, so the
// list is empty unless a test installs a source.
std::vector<FileVersion> unresolvedConflictVersions(const std::filesystem::path& item);
// Marks a conflict copy as dealt with.
void markVersionResolved(const FileVersion& version);

struct ConflictVersionSource {
    std::function<std::vector<FileVersion>(const std::filesystem::path&)> versions;
    std::function<void(const FileVersion&)> resolve;
};
// For tests; an empty source restores the plain behaviour.
void setConflictVersionSource(ConflictVersionSource source);

}  // namespace morvo
