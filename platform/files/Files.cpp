#include "platform/files/Files.h"

#include "platform/digest/Digest.h"
#include "platform/paths/Paths.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ctime>
#include <utility>
#include <vector>

namespace morvo {
namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& path) { return "“" + path.string() + "”"; }

std::string reason(int error) { return std::strerror(error); }

// Closes a descriptor when it goes out of scope.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

mode_t processUmask() {
    // umask() can only be read by setting it, which races with other
    // threads creating files; the kernel shows it here instead.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    }
    return 022;
}

void syncFolder(const fs::path& folder) {
    Descriptor dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) ::fsync(dir.fd);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

constexpr std::string_view temporaryMark = ".morvo-";
constexpr std::size_t temporaryRandomLength = 6;

// "a/b/" names the item "b" too.
fs::path withoutTrailingSeparator(const fs::path& path) {
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) return path.parent_path();
    return path;
}

bool isTemporaryRandomCharacter(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// True when the item itself (never what a link points to) was last changed
// at least `age` ago. A date in the future is never old.
bool isOlderThan(const fs::path& item, std::chrono::seconds age) {
    struct stat info {};
    if (::lstat(item.c_str(), &info) != 0) return false;
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const auto changed = std::chrono::seconds(info.st_mtim.tv_sec) + std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    const auto current = std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
    return current - changed >= age;
}

// Removes a leftover: a file or a link by unlinking it, a folder (what a
// move across file systems copies into) with what it holds, links inside
// removed as links.
bool removeLeftover(const fs::path& item) {
    struct stat info {};
    if (::lstat(item.c_str(), &info) != 0) return false;
    if (S_ISDIR(info.st_mode)) {
        std::error_code error;
        fs::remove_all(item, error);
        return !error;
    }
    return ::unlink(item.c_str()) == 0;
}

FileRefusal notAFile(const fs::path& file) { return FileRefusal(quoted(file) + " is not a file Morvo can open."); }

// Sizes in binary megabytes, rounded up to a tenth so that a file just over
// the limit never reads as equal to it.
std::string megabytes(std::uintmax_t bytes) {
    const std::uintmax_t rest = bytes & ((std::uintmax_t{1} << 20) - 1);
    const std::uintmax_t tenths = (bytes >> 20) * 10 + ((rest * 10 + (std::uintmax_t{1} << 20) - 1) >> 20);
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text + " MB";
}

FileRefusal tooLarge(const fs::path& file, std::uintmax_t size, std::uintmax_t limit) {
    return FileRefusal(quoted(file) + " is too large to open (" + megabytes(size) + "; the limit is " +
                       megabytes(limit) + ").");
}

}  // namespace

std::string readFile(const fs::path& file, std::uintmax_t limit) {
    // A FIFO would block the open and a device could be read for ever, so
    // only a regular file is read, and the check is repeated on the opened
    // descriptor in case the name changed meanwhile.
    struct stat info {};
    if (::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) throw notAFile(file);
    Descriptor in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (in.fd < 0) throw FileError("The file " + quoted(file) + " cannot be opened: " + reason(errno) + ".");
    if (::fstat(in.fd, &info) != 0)
        throw FileError("The file " + quoted(file) + " cannot be read: " + reason(errno) + ".");
    if (!S_ISREG(info.st_mode)) throw notAFile(file);
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > limit) throw tooLarge(file, size, limit);

    // One byte more than the limit is asked for, so a file that grows while
    // it is read is refused instead of read without end.
    std::string bytes(static_cast<size_t>(size), '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled > limit) throw tooLarge(file, filled, limit);
            bytes.resize(static_cast<size_t>(std::min<std::uintmax_t>(limit + 1, filled + (size_t{1} << 16))));
        }
        ssize_t got = ::read(in.fd, bytes.data() + filled, bytes.size() - filled);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw FileError("The file " + quoted(file) + " cannot be read: " + reason(errno) + ".");
        if (got == 0) break;
        filled += static_cast<size_t>(got);
    }
    if (filled > limit) throw tooLarge(file, filled, limit);
    bytes.resize(filled);
    return bytes;
}

void checkWriteTarget(const fs::path& file) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return;
    if (S_ISLNK(info.st_mode)) return;
    if (!S_ISREG(info.st_mode))
        throw FileRefusal(quoted(file) + " is not a file Morvo can write over; nothing was written.");
    // The superuser may write anything, so the permission bits alone say
    // whether the file was meant to stay as it is.
    bool readOnly = (info.st_mode & 0222) == 0;
    if (!readOnly && ::geteuid() != 0 && ::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
        readOnly = errno == EACCES;
    if (readOnly) throw FileRefusal(quoted(file) + " is read-only.");
}

namespace {

// Writes `bytes` to a fresh temporary file beside `file`, flushed to disk,
// then renames it to `file`, replacing what is there or, without `replace`,
// refusing when anything is.
void writeThroughTemporary(const fs::path& file, std::string_view bytes, bool replace) {
    std::string pattern = temporaryNameTemplate(file);
    Descriptor temp{::mkstemp(pattern.data())};
    if (temp.fd < 0) throw FileError("The file " + quoted(file) + " cannot be written: " + reason(errno) + ".");
    fs::path tempPath = pattern;

    struct stat existing {};
    mode_t mode = ::stat(file.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : (0666 & ~processUmask());
    bool ok = ::fchmod(temp.fd, mode) == 0 && writeAll(temp.fd, bytes) && ::fsync(temp.fd) == 0;
    int error = errno;
    if (ok) {
        ok = ::close(std::exchange(temp.fd, -1)) == 0 &&
             (replace ? ::rename(tempPath.c_str(), file.c_str())
                      : ::renameat2(AT_FDCWD, tempPath.c_str(), AT_FDCWD, file.c_str(), RENAME_NOREPLACE)) == 0;
        error = errno;
    }
    if (!ok) {
        ::unlink(tempPath.c_str());
        if (!replace && error == EEXIST)
            throw FileError("The file " + quoted(file) + " is there already; nothing was written.");
        throw FileError("The file " + quoted(file) + " cannot be written: " + reason(error) + ".");
    }
    syncFolder(file.parent_path());
}

}  // namespace

void writeFileAtomically(const fs::path& file, std::string_view bytes) {
    checkWriteTarget(file);
    writeThroughTemporary(file, bytes, true);
}

void writeNewFileAtomically(const fs::path& file, std::string_view bytes) { writeThroughTemporary(file, bytes, false); }

namespace {

// Copies `from` beside `to` under a temporary name, then renames the copy
// into place without replacing anything; whatever a failure leaves of the
// copy is removed. `verb` names the operation in the sentences.
void placeCopy(const fs::path& from, const fs::path& to, const std::string& verb) {
    auto refuseExisting = [&] {
        return FileError("Cannot " + verb + " to " + quoted(to) + ": something with that name is already there.");
    };
    auto failure = [&](const std::string& why) {
        return FileError("Cannot " + verb + " " + quoted(from) + " to " + quoted(to) + ": " + why + ".");
    };
    std::error_code error;
    fs::path copy;
    std::string pattern = temporaryNameTemplate(to);
    if (fs::is_directory(fs::symlink_status(from))) {
        if (!::mkdtemp(pattern.data())) throw failure(reason(errno));
        copy = pattern;
        fs::copy(from, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (!error) fs::permissions(copy, fs::status(from).permissions(), error);
    } else {
        Descriptor temp{::mkstemp(pattern.data())};
        if (temp.fd < 0) throw failure(reason(errno));
        copy = pattern;
        fs::copy_file(from, copy, fs::copy_options::overwrite_existing, error);
        if (!error) {
            Descriptor written{::open(copy.c_str(), O_RDONLY | O_CLOEXEC)};
            if (written.fd < 0 || ::fsync(written.fd) != 0) error = std::error_code(errno, std::generic_category());
        }
    }
    if (error) {
        fs::remove_all(copy);
        throw failure(error.message());
    }
    if (::renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        int failed = errno;
        fs::remove_all(copy);
        if (failed == EEXIST) throw refuseExisting();
        throw failure(reason(failed));
    }
    syncFolder(to.parent_path());
}

}  // namespace

void moveWithoutReplacing(const fs::path& from, const fs::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        syncFolder(to.parent_path());
        return;
    }
    if (errno == EEXIST)
        throw FileError("Cannot move to " + quoted(to) + ": something with that name is already there.");
    if (errno != EXDEV)
        throw FileError("Cannot move " + quoted(from) + " to " + quoted(to) + ": " + reason(errno) + ".");

    // Another file system: copy beside the destination first, so the final
    // step is again a rename that refuses to replace.
    placeCopy(from, to, "move");
    std::error_code error;
    fs::remove_all(from, error);
    if (error)
        throw FileError("Moved " + quoted(from) + " to " + quoted(to) +
                        " but the original cannot be removed: " + error.message() + ".");
}

void copyWithoutReplacing(const fs::path& from, const fs::path& to) {
    std::error_code error;
    if (!fs::exists(fs::symlink_status(from, error)))
        throw FileError("Cannot copy " + quoted(from) + ": there is nothing at that place.");
    // A folder copied into itself would copy its own copy without end.
    const fs::path source = fs::weakly_canonical(fs::absolute(from), error);
    const fs::path target = fs::weakly_canonical(fs::absolute(to), error);
    if (!error && fs::is_directory(fs::symlink_status(from))) {
        const auto [inSource, inTarget] = std::mismatch(source.begin(), source.end(), target.begin(), target.end());
        if (inSource == source.end())
            throw FileError("Cannot copy " + quoted(from) + " into itself.");
    }
    if (fs::exists(fs::symlink_status(to, error)))
        throw FileError("Cannot copy to " + quoted(to) + ": something with that name is already there.");
    placeCopy(from, to, "copy");
}

std::string temporaryNameTemplate(const fs::path& target) {
    const fs::path item = withoutTrailingSeparator(target);
    return (item.parent_path() / ("." + item.filename().string() + std::string(temporaryMark) + "XXXXXX")).string();
}

std::optional<std::string> temporaryNameOwner(std::string_view fileName) {
    const std::size_t tail = temporaryMark.size() + temporaryRandomLength;
    if (fileName.size() < 1 + 1 + tail || fileName.front() != '.') return std::nullopt;
    const std::string_view random = fileName.substr(fileName.size() - temporaryRandomLength);
    if (fileName.substr(fileName.size() - tail, temporaryMark.size()) != temporaryMark ||
        !std::all_of(random.begin(), random.end(), isTemporaryRandomCharacter))
        return std::nullopt;
    return std::string(fileName.substr(1, fileName.size() - 1 - tail));
}

std::size_t removeLeftovers(const fs::path& document, std::chrono::seconds age) {
    const fs::path item = withoutTrailingSeparator(document);
    const std::string name = item.filename().string();
    if (name.empty() || name == "." || name == "..") return 0;
    std::vector<fs::path> leftovers;
    std::error_code error;

    // Beside the document: only what was made from its own name.
    const fs::path folder = item.has_parent_path() ? item.parent_path() : fs::path(".");
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (temporaryNameOwner(it->path().filename().string()) == name) leftovers.push_back(it->path());
    }

    // Inside a package (a real folder, not a link to one): any depth, never
    // through a link.
    struct stat info {};
    if (::lstat(item.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
        error.clear();
        fs::recursive_directory_iterator it(item, fs::directory_options::skip_permission_denied, error), end;
        for (; !error && it != end; it.increment(error)) {
            if (!temporaryNameOwner(it->path().filename().string())) continue;
            leftovers.push_back(it->path());
            it.disable_recursion_pending();
        }
    }

    std::size_t removed = 0;
    for (const auto& leftover : leftovers) {
        if (isOlderThan(leftover, age) && removeLeftover(leftover)) ++removed;
    }
    return removed;
}

FileLock::FileLock(const fs::path& file, Mode mode) { acquire(file, mode, true); }

std::optional<FileLock> FileLock::tryLock(const fs::path& file, Mode mode) {
    FileLock lock;
    if (!lock.acquire(file, mode, false)) return std::nullopt;
    return lock;
}

bool FileLock::acquire(const fs::path& file, Mode mode, bool wait) {
    // One lock file per real path, so two spellings of one file share it.
    fs::path key = fs::weakly_canonical(fs::absolute(file));
    fs::path folder;
    try {
        folder = temporaryFolder() / "morvo-locks";
    } catch (const PathError& error) {
        throw FileError("The file " + quoted(file) + " cannot be locked: " + error.what());
    }
    std::error_code error;
    fs::create_directories(folder, error);
    fs::path lockFile = folder / (sha256Hex(key.string()) + ".lock");
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) throw FileError("The file " + quoted(file) + " cannot be locked: " + reason(errno) + ".");
    int operation = (mode == Mode::exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    int result;
    while ((result = ::flock(fd_, operation)) != 0 && errno == EINTR) {}
    if (result == 0) return true;
    int failure = errno;
    ::close(std::exchange(fd_, -1));
    if (failure == EWOULDBLOCK && !wait) return false;
    throw FileError("The file " + quoted(file) + " cannot be locked: " + reason(failure) + ".");
}

FileLock::FileLock(FileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace morvo
