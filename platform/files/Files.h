#pragma once
// File operations that never leave a half-written or clobbered file behind.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace morvo {

struct FileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A file that is there but is refused for what it is: not a regular file,
// too large, or read-only. Readers that treat a missing file as absent still
// pass this one on.
struct FileRefusal : FileError {
    using FileError::FileError;
};

// The largest file each kind of reader takes in: documents, packages and
// what they hold, imports; settings and libraries.
inline constexpr std::uintmax_t documentReadLimit = std::uintmax_t{512} << 20;
inline constexpr std::uintmax_t settingsReadLimit = std::uintmax_t{64} << 20;

// The whole content of a file; throws FileError when it cannot be read. The
// file is opened without blocking and refused unless it is a regular file
// (a FIFO, device, socket or folder) or when it holds more than `limit`
// bytes, so no read can hang or fill the memory.
std::string readFile(const std::filesystem::path& file, std::uintmax_t limit = documentReadLimit);

// Throws FileError when `file` exists and may not be replaced by a write:
// anything but a regular file or a symbolic link (which a write replaces,
// never follows), and a file nobody may write to. Nothing at `file` passes.
void checkWriteTarget(const std::filesystem::path& file);

// Writes through a temporary file in the same folder, flushed to disk, then
// renamed over `file`: readers see the old content or the new, never a mix,
// and a failed write leaves the old file as it was. A new file gets the
// usual permissions (0666 less the umask); a replaced one keeps its own.
// The target is checked first (checkWriteTarget).
void writeFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Writes like writeFileAtomically, but refuses (FileError) when something is
// at `file` already, even if it appears meanwhile; a new file gets 0666 less
// the umask.
void writeNewFileAtomically(const std::filesystem::path& file, std::string_view bytes);

// Moves a file or folder to `to`, refusing (FileError) when something is
// there already, even if it appears meanwhile. Across file systems the item
// is copied beside `to`, put in place the same way, then the original removed.
void moveWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Copies a file or folder (with all it holds) to `to`, refusing (FileError)
// when something is there already or when a folder would be copied into
// itself. The copy is made beside `to` and renamed into place, so a copy
// that fails half-way leaves nothing behind.
void copyWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// Every temporary file or folder the program makes is named from the item it
// is made for: ".<name>.morvo-XXXXXX" beside it, the X's filled in by mkstemp
// or mkdtemp. What a crash leaves behind is then recognised by its name.
std::string temporaryNameTemplate(const std::filesystem::path& target);

// The name of the item a temporary file was made for ("P.morvo" for
// ".P.morvo.morvo-a1B2c3"); none when `fileName` is not of that pattern.
std::optional<std::string> temporaryNameOwner(std::string_view fileName);

// How old a temporary file must be before it counts as left over by a
// crash: a younger one may belong to a write still going on elsewhere.
inline constexpr std::chrono::seconds leftoverAge = std::chrono::minutes(10);

// Removes what crashed writes left of `document` (a flat file or a package
// folder) when it is older than `age`: beside it, the temporary files made
// from its own name; inside a package folder, every temporary file at any
// depth. Nothing else is touched: symbolic links are never followed (one
// named like a leftover is removed as a link), and nothing outside the
// document's folder or package is looked at. Failures are ignored, since
// the cleanup must never stop an open or a save. Returns how many items
// were removed.
std::size_t removeLeftovers(const std::filesystem::path& document, std::chrono::seconds age = leftoverAge);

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
