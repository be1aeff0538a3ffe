#include "platform/files/Coordination.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <mutex>

#include "platform/files/Files.h"

namespace fs = std::filesystem;

namespace morvo {
namespace {

std::mutex& presentersMutex() {
    static std::mutex mutex;
    return mutex;
}
std::vector<FilePresenter*>& presenters() {
    static std::vector<FilePresenter*> list;
    return list;
}

std::mutex& versionsMutex() {
    static std::mutex mutex;
    return mutex;
}
ConflictVersionSource& versionSource() {
    static ConflictVersionSource source;
    return source;
}

fs::path normalised(const fs::path& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path, error);
    if (error) absolute = path;
    fs::path result = fs::weakly_canonical(absolute, error);
    if (error) result = absolute.lexically_normal();
    // "a/b/" and "a/b" name the same folder.
    if (!result.has_filename() && result.has_parent_path() && result != result.root_path())
        result = result.parent_path();
    return result;
}

bool isInside(const fs::path& inner, const fs::path& outer) {
    auto i = inner.begin();
    for (auto o = outer.begin(); o != outer.end(); ++o, ++i)
        if (i == inner.end() || *i != *o) return false;
    return i != inner.end();
}

void tellPresenters(const fs::path& written) {
    const fs::path item = normalised(written);
    std::lock_guard lock(presentersMutex());
    for (FilePresenter* presenter : presenters()) {
        const fs::path shown = normalised(presenter->presentedItemURL());
        if (shown == item || isInside(shown, item))
            presenter->presentedItemDidChange();
        else if (isInside(item, shown))
            presenter->presentedSubitemDidChange(item);
    }
}

class FolderLock {
public:
    explicit FolderLock(const fs::path& folder) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) throw FileError("Could not make the folder " + folder.string() + ": " + error.message());
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) throw FileError("Could not open the folder " + folder.string() + ": " + std::strerror(errno));
        int result;
        do {
            result = ::flock(fd_, LOCK_EX);
        } while (result != 0 && errno == EINTR);
        if (result != 0) {
            const int saved = errno;
            ::close(fd_);
            throw FileError("Could not lock the folder " + folder.string() + ": " + std::strerror(saved));
        }
    }
    ~FolderLock() { ::close(fd_); }  // closing drops the lock
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace

void addFilePresenter(FilePresenter* presenter) {
    if (!presenter) return;
    std::lock_guard lock(presentersMutex());
    auto& list = presenters();
    if (std::find(list.begin(), list.end(), presenter) == list.end()) list.push_back(presenter);
}

void removeFilePresenter(FilePresenter* presenter) {
    std::lock_guard lock(presentersMutex());
    auto& list = presenters();
    list.erase(std::remove(list.begin(), list.end(), presenter), list.end());
}

void coordinateWriting(const fs::path& folder, const std::function<void(const fs::path&)>& accessor) {
    std::exception_ptr failure;
    {
        FolderLock lock(folder);
        try {
            accessor(folder);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    // What was written before a failure is on disk too, so watchers hear of it.
    tellPresenters(folder);
    if (failure) std::rethrow_exception(failure);
}

std::vector<FileVersion> unresolvedConflictVersions(const fs::path& item) {
    std::function<std::vector<FileVersion>(const fs::path&)> versions;
    {
        std::lock_guard lock(versionsMutex());
        versions = versionSource().versions;
    }
    return versions ? versions(item) : std::vector<FileVersion>{};
}

void markVersionResolved(const FileVersion& version) {
    std::function<void(const FileVersion&)> resolve;
    {
        std::lock_guard lock(versionsMutex());
        resolve = versionSource().resolve;
    }
    if (resolve) resolve(version);
}

void setConflictVersionSource(ConflictVersionSource source) {
    std::lock_guard lock(versionsMutex());
    versionSource() = std::move(source);
}

}  // namespace morvo
