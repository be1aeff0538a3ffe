#include "model/persistence/drafts/Drafts.h"

#include <algorithm>

#include "model/persistence/autosave/Autosave.h"
#include "model/persistence/package/DocumentPackage.h"
#include "platform/files/Files.h"
#include "platform/paths/Paths.h"

namespace morvo::Drafts {
namespace fs = std::filesystem;

namespace {

bool isPlainName(const std::string& id) {
    return !id.empty() && id != "." && id != ".." && id.find('/') == std::string::npos &&
           id.find('\0') == std::string::npos;
}

void removeQuietly(const fs::path& url) {
    // remove_all looks at the item itself: a symbolic link is deleted as a
    // link and never walked through, so nothing outside the folder goes.
    std::error_code ignored;
    fs::remove_all(url, ignored);
}

}  // namespace

std::optional<fs::path> Draft::thumbnailURL() const {
    fs::path file = url / "thumbnail.png";
    std::error_code error;
    if (fs::exists(file, error)) return file;
    return std::nullopt;
}

fs::path folder() {
    fs::path drafts = applicationSupportFolder() / "Drafts";
    std::error_code error;
    fs::create_directories(drafts, error);
    if (error) throw PathError("Could not make the folder " + drafts.string() + ": " + error.message());
    return drafts;
}

std::optional<fs::path> packageFor(const std::string& id) {
    if (!isPlainName(id)) return std::nullopt;
    return folder() / (id + packageExtension);
}

std::vector<Draft> list() {
    adoptAutosaves();
    std::vector<Draft> drafts;
    try {
        const fs::path where = folder();
        const std::string extension = packageExtension;
        std::error_code error;
        for (fs::directory_iterator it(where, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.size() <= extension.size() || !name.ends_with(extension)) continue;
            Draft draft;
            draft.url = where / name;
            draft.id = name.substr(0, name.size() - extension.size());
            draft.name = "Untitled";
            if (auto header = DocumentPackage::readContainer(draft.url)) {
                if (header->draftName) draft.name = *header->draftName;
                draft.savedAt = header->lastWritten;
                draft.source = header->source;
            }
            drafts.push_back(std::move(draft));
        }
        if (error) return {};
    } catch (const std::exception&) {
        return {};
    }
    std::stable_sort(drafts.begin(), drafts.end(),
                     [](const Draft& a, const Draft& b) { return a.savedAt > b.savedAt; });
    return drafts;
}

void remove(const std::string& id) {
    try {
        if (auto url = packageFor(id)) removeQuietly(*url);
    } catch (const std::exception&) {}
}

void removeAt(const fs::path& url) { removeQuietly(url); }

void removeAll() {
    for (const auto& draft : list()) removeQuietly(draft.url);
}

void adoptAutosaves() {
    std::vector<Autosave::Pending> pending;
    try {
        pending = Autosave::pending();
    } catch (const std::exception&) {
        return;
    }
    for (const auto& copy : pending) {
        try {
            const DocumentFile document = DocumentFile::decode(readFile(copy.snapshotURL));
            std::string id = copy.key.starts_with("draft-") ? copy.key.substr(6) : std::string();
            if (!isPlainName(id)) id = newUuidText();
            const std::string name = copy.originalPath ? fs::path(*copy.originalPath).stem().string() : copy.partName;
            const auto stamp = DocumentPackage::currentWriterStamp();
            DocumentPackage::writeCoordinated(document, *packageFor(id), std::nullopt, name, copy.originalPath,
                                              stamp.writerId, stamp.writerHost, stamp.app);
            Autosave::remove(copy.key);
        } catch (const std::exception&) {
            // Left where it is for a later listing to try again.
        }
    }
}

}  // namespace morvo::Drafts
