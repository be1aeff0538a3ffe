#pragma once
// The saved document as a folder "*.morvodoc": document.json, the header
// container.json, imported bodies and block models as side files named by
// their SHA-256, and thumbnail.png. Other parts keep their own files beside
// them (checkpoints/, lastgood.*), which nothing here touches or deletes.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/persistence/DocumentFile.h"
#include "platform/json/Json.h"

namespace morvo::DocumentPackage {

// A sentence shown to the user unchanged.
struct Refusal : std::runtime_error {
    explicit Refusal(const std::string& why) : std::runtime_error(why) {}
    std::string why() const { return what(); }
};

// The header. Dates are whole seconds in UTC.
struct Container {
    std::int64_t containerVersion = 1;
    std::string documentId;
    std::string app;
    std::chrono::sys_seconds created{};
    std::chrono::sys_seconds lastWritten{};
    std::optional<std::string> draftName;
    std::optional<std::string> source;
    // Remembered exports belong to the exchange formats, whose records carry
    // more than this code knows: each is kept exactly as read.
    std::optional<std::vector<Json>> exports;
    std::optional<std::string> writerId;
    std::optional<std::string> writerHost;

    bool operator==(const Container&) const = default;

    Json toJson() const;
    // Throws JsonError when a required key is missing or a value has the
    // wrong type; unknown keys are ignored.
    static Container fromJson(const Json& json);
};

// Who writes: this installation's writer id, the computer's name and the
// program's version, stamped into every header.
struct WriterStamp {
    std::optional<std::string> writerId;
    std::optional<std::string> writerHost;
    std::string app = "dev";
};
// The computer's name, or "another Mac" when it has none.
std::string writerHost();
// The stamp of this installation (writer id from the user defaults).
WriterStamp currentWriterStamp();

// The header of the package at url; none when it is missing or does not
// decode.
std::optional<Container> readContainer(const std::filesystem::path& url);

// Side-file names taken from document content must be plain: a digest is 64
// lower-case hexadecimal digits, a model format 1 to 16 ASCII letters or
// digits. Anything else could reach outside the package.
bool isContentDigest(const std::string& text);
bool isModelFormat(const std::string& text);

// By the extension (any case), else a folder holding document.json.
bool isPackage(const std::filesystem::path& url);

// Packages here are always on a local disk: nothing to wait for.
std::optional<std::string> ensureDownloaded(const std::filesystem::path& url);

// The stored document with imported bodies and block model bytes put back.
// Throws Refusal for a missing document.json or body, JsonError when
// document.json does not decode.
DocumentFile read(const std::filesystem::path& url);

// Writes side files, then document.json, then the header, then the
// thumbnail, each atomically; nothing is deleted and a failure keeps what
// was written. A draft name of none keeps the stored one; a source of none
// keeps the stored one and an empty source removes it. Throws FileError or
// JsonError from the first step that fails.
void write(const DocumentFile& document, const std::filesystem::path& url,
           const std::optional<std::string>& thumbnailPng, const std::optional<std::string>& draftName,
           const std::optional<std::string>& source, const std::optional<std::string>& writerId,
           const std::optional<std::string>& writerHost, const std::string& app);

// The same under the package's folder lock, telling this process's
// presenters of the package afterwards; inside the Drafts folder it writes
// directly. An error of the lock itself comes first.
void writeCoordinated(const DocumentFile& document, const std::filesystem::path& url,
                      const std::optional<std::string>& thumbnailPng, const std::optional<std::string>& draftName,
                      const std::optional<std::string>& source, const std::optional<std::string>& writerId,
                      const std::optional<std::string>& writerHost, const std::string& app);

// Replaces the header's exports (an empty list removes the key), keeping
// every other field. Writes nothing, silently, without a usable header.
void writeExports(const std::vector<Json>& exports, const std::filesystem::path& url);

// The whole folder as a stored zip, entries named "<folder name>/<path>".
// Throws Refusal when the folder cannot be walked, FileError when a file
// inside cannot be read.
std::string archive(const std::filesystem::path& url);

}  // namespace morvo::DocumentPackage
