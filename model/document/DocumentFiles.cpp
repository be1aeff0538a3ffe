// The document's file verbs: reading document files with the refusals of a
// newer program's file, the drift note, reading a board out of a document,
// and renaming.
#include <cctype>
#include <system_error>

#include "kernel/MKKernel.h"
#include "model/document/Document.h"
#include "model/persistence/package/DocumentPackage.h"
#include "platform/files/Files.h"

namespace morvo {

namespace {

std::string lowerExtension(const std::filesystem::path& url) {
    auto extension = url.extension().string();
    for (auto& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Reads the value, or throws with the reason to show. A package still
// on its way from cloud storage throws Downloading with its message.
struct Downloading : std::runtime_error {
    using std::runtime_error::runtime_error;
};

DocumentFile readValue(const std::filesystem::path& url) {
    if (DocumentPackage::isPackage(url)) {
        if (auto message = DocumentPackage::ensureDownloaded(url)) throw Downloading(*message);
        return DocumentPackage::read(url);
    }
    return DocumentFile::decode(readFile(url));
}

std::string trimmed(const std::string& text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    std::size_t first = 0, last = text.size();
    while (first < last && blank(text[first])) ++first;
    while (last > first && blank(text[last - 1])) --last;
    return text.substr(first, last - first);
}

}  // namespace

bool Document::hasPackageExtension(const std::filesystem::path& url) { return lowerExtension(url) == ".morvodoc"; }

bool Document::isSavedAsPackage() const { return files.fileURL.get() && hasPackageExtension(*files.fileURL.get()); }

bool Document::isSavedAsFlatFile() const {
    return files.fileURL.get() && lowerExtension(*files.fileURL.get()) == ".morvo";
}

std::variant<DocumentFile, Document::OpenRefusal> Document::readDocumentFile(const std::filesystem::path& url) {
    DocumentFile file;
    try {
        file = readValue(url);
    } catch (const Downloading& message) {
        return OpenRefusal{message.what()};
    } catch (const std::exception& error) {
        return OpenRefusal{std::string("Open failed: ") + error.what()};
    }
    if (auto refusal = file.openRefusal(url.filename().string())) return OpenRefusal{*refusal};
    return file;
}

std::optional<std::string> Document::driftNote(const DocumentFile& file) {
    if (file.namingVersion && *file.namingVersion != DocumentFile::namingScheme) {
        return "this file was named by scheme v" + std::to_string(*file.namingVersion) +
               " and Morvo now uses v2 — check features that reference faces or edges";
    }
    const auto running = MKKernel::occtVersion();
    if (!file.occtVersion || *file.occtVersion == running) return std::nullopt;
    return "this file was built with OpenCascade " + *file.occtVersion + " and Morvo now uses " + running +
           " — check features that reference faces or edges";
}

std::variant<Json, Document::ReadBoardError> Document::readBoardFile(const std::filesystem::path& url) {
    using Case = ReadBoardError::Case;
    const auto name = url.filename().string();
    DocumentFile file;
    try {
        file = readValue(url);
    } catch (const Downloading& message) {
        return ReadBoardError{Case::downloading, message.what()};
    } catch (const std::exception& error) {
        return ReadBoardError{Case::unreadable, name + " could not be read: " + error.what()};
    }
    if (file.version > DocumentFile::newestVersion)
        return ReadBoardError{Case::newer, name + " was written by a newer version of Morvo"};
    if (!file.board) return ReadBoardError{Case::notABoard, name + " is not a board — a Morvo board file has one"};
    return *file.board;
}

std::optional<std::string> Document::rename(const std::string& newName) {
    const auto name = trimmed(newName);
    if (name.empty()) return "A name is needed.";
    if (name.find_first_of("/:") != std::string::npos) return "A name cannot contain / or :.";
    const auto& current = files.fileURL.get();
    if (!current) {
        files.draftName.set(name);
        return std::nullopt;
    }
    const auto target = current->parent_path() / (name + current->extension().string());
    if (target == *current) return std::nullopt;
    const auto taken = "There is already a file called " + name + " in that folder.";
    std::error_code error;
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) return taken;
    try {
        // Never replaces: an item that appears meanwhile is refused, not lost.
        moveWithoutReplacing(*current, target);
    } catch (const FileError& failure) {
        if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) return taken;
        return std::string("Could not rename the file — ") + failure.what() +
               " Use Save As to save it under the new name.";
    }
    files.fileURL.set(target);
    return std::nullopt;
}

}  // namespace morvo
