// Remembered exports: every file exported from a packaged document is kept in
// the package header, and written again on request or when the model changed.
#include <algorithm>
#include <chrono>
#include <exception>

#include "model/cam/Post.h"
#include "model/document/Document.h"
#include "model/persistence/package/DocumentPackage.h"
#include "model/persistence/package/PackagePresenter.h"
#include "platform/bookmarks/Bookmarks.h"

namespace morvo {

namespace {

std::chrono::sys_seconds now() {
    return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
}

bool wasWritten(const std::string& sentence) {
    return sentence.starts_with("Exported") || sentence.starts_with("Wrote");
}

// The header's list, or none when the header or any of its records does not
// read: such a list is never written over.
std::optional<std::vector<RememberedExport>> readExports(const std::filesystem::path& package) {
    const auto header = DocumentPackage::readContainer(package);
    if (!header) return std::nullopt;
    if (!header->exports) return std::vector<RememberedExport>{};
    return RememberedExport::listFromJson(*header->exports);
}

}  // namespace

std::vector<RememberedExport> Document::rememberedExports() const {
    const auto package = packageURL();
    if (!package) return {};
    return readExports(*package).value_or(std::vector<RememberedExport>{});
}

std::string Document::currentDigest() const { return CheckpointStore::digest(makeDocumentFile()); }

void Document::saveExports(const std::vector<RememberedExport>& exports) {
    const auto package = packageURL();
    if (!package) return;
    if (readExports(*package)) {
        try {
            DocumentPackage::writeExports(RememberedExport::listToJson(exports), *package);
        } catch (const std::exception&) {
            // The header keeps what it had; remembering is never worth an error.
        }
    }
    history.historyVersion.set(history.historyVersion.get() + 1);
}

void Document::rememberExport(RememberedExport::Kind kind, const std::filesystem::path& url,
                              std::optional<double> deflection, std::optional<double> clearance,
                              std::optional<std::string> post) {
    if (!packageURL()) return;
    auto list = rememberedExports();
    const auto bookmark = bookmarks::make(url);
    const std::string digest = currentDigest();
    const std::string path = url.string();
    const std::string writer = PackagePresenter::writerId();
    auto found = std::find_if(list.begin(), list.end(), [&](const RememberedExport& record) {
        return record.path == path && record.kind == kind;
    });
    if (found != list.end()) {
        found->lastWritten = now();
        found->digestAtWrite = digest;
        found->deflection = deflection;
        found->clearance = clearance;
        found->post = std::move(post);
        if (bookmark) found->bookmark = bookmark;
        // Written here just now, at the user's word: this installation's own.
        found->writerId = writer;
    } else {
        RememberedExport record;
        record.id = newUuidText();
        record.kind = kind;
        record.path = path;
        record.bookmark = bookmark;
        record.deflection = deflection;
        record.clearance = clearance;
        record.post = std::move(post);
        record.refresh = true;
        record.lastWritten = now();
        record.digestAtWrite = digest;
        record.writerId = writer;
        list.push_back(std::move(record));
    }
    saveExports(list);
}

void Document::setExportRefresh(const std::string& id, bool refresh) {
    auto list = rememberedExports();
    auto found = std::find_if(list.begin(), list.end(), [&](const RememberedExport& r) { return r.id == id; });
    if (found == list.end()) return;
    found->refresh = refresh;
    saveExports(list);
}

void Document::forgetExport(const std::string& id) {
    auto list = rememberedExports();
    std::erase_if(list, [&](const RememberedExport& record) { return record.id == id; });
    saveExports(list);
}

std::optional<std::string> Document::refreshExports(bool all) {
    const auto list = rememberedExports();
    std::vector<RememberedExport> chosen;
    if (all) {
        chosen = list;
    } else if (!list.empty()) {
        const std::string digest = currentDigest();
        const std::string writer = PackagePresenter::writerId();
        for (const auto& record : list)
            if (record.refresh && record.digestAtWrite != digest && record.writerId == writer)
                chosen.push_back(record);
    }
    if (chosen.empty()) return std::nullopt;

    int written = 0;
    std::vector<std::string> failures;
    for (const auto& record : chosen) {
        std::optional<std::filesystem::path> location;
        if (record.bookmark) location = bookmarks::resolve(*record.bookmark);
        if (!location) location = std::filesystem::path(record.path);
        const bool accessed = bookmarks::startAccess(*location);
        const std::string sentence = reexport(record, *location);
        if (wasWritten(sentence)) {
            ++written;
            rememberExport(record.kind, *location, record.deflection, record.clearance, record.post);
        } else {
            failures.push_back(std::filesystem::path(record.path).filename().string() + ": " + sentence);
        }
        if (accessed) bookmarks::stopAccess(*location);
    }
    std::string answer = "Refreshed " + std::to_string(written) + " export" + (written == 1 ? "" : "s");
    if (!failures.empty()) {
        answer += " · could not: ";
        for (std::size_t i = 0; i < failures.size(); ++i) answer += (i ? "; " : "") + failures[i];
    }
    return answer;
}

std::string Document::reexport(const RememberedExport& record, const std::filesystem::path& url) {
    using Kind = RememberedExport::Kind;
    switch (record.kind) {
    case Kind::stl:
        return exportSTL(url, false, record.deflection.value_or(0.05), record.clearance.value_or(0));
    case Kind::step:
        return exportSTEP(url, false);
    case Kind::threeMF:
        return export3MF(url, false, record.deflection.value_or(0.05), record.clearance.value_or(0));
    case Kind::pdfSheet:
        return exportSheetsPDF(url, false);
    case Kind::dxfSheet:
        return exportSheetDXF(url, false);
    case Kind::gcode: {
        const auto post = PostLibrary::shared().post(record.post.value_or(""));
        if (!post) return "The post " + record.post.value_or("?") + " is gone";
        return writeProgram(url, *post, false);
    }
    }
    return {};
}

}  // namespace morvo
