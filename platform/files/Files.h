#pragma once
// File operations that never leave a half-written or clobbered file behind.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvo {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The whole content of a file; throws FileError when it cannot be read.
std::string readFile(const std::filesystem::path& file);

// Writes through a temporary file in the same folder, flushed to disk, then
// renamed over `file`: readers see the old content or the new, never a mix,
// and a failed write leaves the old file as it was. A new file gets the
// usual permissions (0666 less the umask); a replaced one keeps its own.
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Moves a file or folder to `to`, refusing (FileError) when something is
// there already, even if it appears meanwhile. Across file systems the item
// is copied beside `to`, put in place the same way, then the original removed.
void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// An advisory lock on a file's name, held while the object lives, so the
// application and its thumbnailer do not read a document while the other
// writes it. The lock sits on a lock file in the temporary folder, since an
// atomic write replaces the file itself.
class FileLock {
public:
    enum class Mode { shared, exclusive };

    // Waits until the lock is had. Both throw FileError when no lock file can
    // be made.
    explicit FileLock(const std::filesystem::path& file, Mode mode = Mode::exclusive);
    // Nothing when someone else holds a conflicting lock.
    static std::optional<FileLock> tryLock(const std::filesystem::path& file, Mode mode = Mode::exclusive);

    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    ~FileLock();

private:
    FileLock() = default;
    bool acquire(const std::filesystem::path& file, Mode mode, bool wait);
    int fd_ = -1;
};

}  // namespace morvo
