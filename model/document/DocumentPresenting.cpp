// The document's side of the package presenter: following the saved package
// and turning another writer's save, or a sync service's conflict copy, into
// an external checkpoint.
#include <algorithm>
#include <cctype>
#include <ctime>

#include "model/document/Document.h"
#include "model/persistence/checkpoints/CheckpointStore.h"
#include "model/persistence/package/DocumentPackage.h"
#include "model/persistence/package/PackagePresenter.h"
#include "platform/files/Coordination.h"

namespace fs = std::filesystem;

namespace morvo {
namespace {

constexpr const char* kNoHost = "another Mac";

bool isPackageFile(const std::optional<fs::path>& url) {
    if (!url) return false;
    std::string extension = url->extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return extension == ".morvodoc";
}

std::string localTimeText(std::chrono::system_clock::time_point when, const char* format) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64] = {};
    std::strftime(text, sizeof text, format, &local);
    return text;
}

std::string shortTime(std::chrono::system_clock::time_point when) { return localTimeText(when, "%H:%M"); }

std::string abbreviatedDateAndTime(std::chrono::system_clock::time_point when) {
    // "16 Dec 2026, 14:05"
    std::string day = localTimeText(when, "%d %b %Y, %H:%M");
    if (!day.empty() && day.front() == '0') day.erase(0, 1);
    return day;
}

// One external checkpoint: the other writer's content as a snapshot, then
// its record in the index.
CheckpointRecord appendExternal(const fs::path& package, const DocumentFile& content, const std::string& label,
                                const std::string& writer, const std::string& digest, std::int64_t features) {
    CheckpointRecord record;
    record.kind = CheckpointRecord::Kind::external;
    record.date = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
    record.label = label;
    record.digest = digest;
    record.metrics.features = features;
    record.hasThumbnail = false;
    record.writer = writer;
    return CheckpointStore(package).append(std::move(record), content, std::nullopt);
}

}  // namespace

void Document::watchPackage() {
    if (const auto& current = files.presenter.get()) {
        current->unregister();
        files.presenter.set(nullptr);
    }
    if (isComponent.get() || !isPackageFile(files.fileURL.get())) return;
    auto made = PackagePresenter::make(*files.fileURL.get());
    std::weak_ptr<Document> weak = weak_from_this();
    made->onChange = [weak] {
        if (auto document = weak.lock()) document->checkExternalChange();
    };
    made->onVersion = [weak] {
        if (auto document = weak.lock()) document->adoptConflictVersions();
    };
    files.presenter.set(std::move(made));
}

std::optional<CheckpointRecord> Document::checkExternalChange() {
    if (isComponent.get() || !isPackageFile(files.fileURL.get())) return std::nullopt;
    const fs::path package = *files.fileURL.get();
    const auto header = DocumentPackage::readContainer(package);
    if (!header) return std::nullopt;
    if (header->writerId && *header->writerId == PackagePresenter::writerId()) return std::nullopt;

    DocumentFile theirs;
    try {
        theirs = DocumentPackage::read(package);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    const std::string theirDigest = CheckpointStore::digest(theirs);
    if (theirDigest == CheckpointStore::digest(makeDocumentFile())) return std::nullopt;
    if (files.lastExternalDigest.get() == theirDigest) return std::nullopt;

    const std::string host = header->writerHost.value_or(kNoHost);
    const std::string label = "From " + host + " \u00B7 " + shortTime(std::chrono::system_clock::now());
    const auto features = std::count_if(theirs.features.begin(), theirs.features.end(),
                                        [](const DocumentFile::FeatureFile& f) { return f.kind != "sketch"; });
    CheckpointRecord record;
    try {
        record = appendExternal(package, theirs, label, host, theirDigest, features);
    } catch (const std::exception&) {
        // Not remembered as taken: the next notification tries again, so the
        // other writer's content is not lost to this window's next autosave.
        return std::nullopt;
    }
    files.lastExternalDigest.set(theirDigest);
    history.historyVersion.set(history.historyVersion.get() + 1);
    files.externalChange.set(ExternalChange{static_cast<int>(record.id), host});
    return record;
}

void Document::adoptConflictVersions() {
    if (isComponent.get() || !isPackageFile(files.fileURL.get())) return;
    const fs::path package = *files.fileURL.get();
    const auto versions = unresolvedConflictVersions(package);
    if (versions.empty()) return;
    for (const FileVersion& version : versions) {
        try {
            const DocumentFile content = DocumentPackage::read(version.url);
            const std::string computer = version.savingComputer.value_or(kNoHost);
            const auto date = version.modificationDate.value_or(std::chrono::system_clock::now());
            const std::string label = "Conflict from " + computer + " \u00B7 " + abbreviatedDateAndTime(date);
            appendExternal(package, content, label, computer, CheckpointStore::digest(content),
                           static_cast<std::int64_t>(content.features.size()));
        } catch (const std::exception&) {
            // A copy that cannot be read or recorded is still marked resolved.
        }
        markVersionResolved(version);
    }
    history.historyVersion.set(history.historyVersion.get() + 1);
}

}  // namespace morvo
