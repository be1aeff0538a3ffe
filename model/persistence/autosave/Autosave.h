#pragma once
// The older scheme of unsaved work: flat copies of documents in the folder
// "Autosave" of the application support folder, each with a small sidecar
// naming the file it belongs to. Nothing writes there in ordinary use any
// more; the pending copies are listed for adoption as drafts, and stale ones
// dropped.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/persistence/DocumentFile.h"

namespace morvo::Autosave {

using Date = std::chrono::system_clock::time_point;

// The sidecar: dates are stored as seconds since 2001-01-01 00:00 UTC.
struct Sidecar {
    std::optional<std::string> originalPath;
    std::string partName;
    Date savedAt;
    Json toJson() const;
    // Throws JsonError for a missing key or a value of the wrong type.
    static Sidecar fromJson(const Json& json);
};

// One copy offered for recovery.
struct Pending {
    std::string key;
    std::filesystem::path snapshotURL;
    std::optional<std::string> originalPath;
    Date savedAt;
    std::string partName;
    bool operator==(const Pending&) const = default;
};

struct Entry {
    std::string key;
    std::filesystem::path sidecarURL;
    std::filesystem::path copyURL;
};

std::filesystem::path folder();
// The file of a key with extension ".morvo" or ".json": "recovery.*" for
// the key "legacy", else "recovery-<key>.*".
std::filesystem::path url(const std::string& key, const std::string& extension);

// Writes the copy, then its sidecar, each atomically. False on any failure.
bool write(const DocumentFile& document, const std::optional<std::filesystem::path>& savedFile, const std::string& name,
           const std::string& key);
// Deletes the copy and the sidecar; errors are ignored.
void remove(const std::string& key);
// Every key in the folder in listing order, "legacy" last.
std::vector<Entry> entries();
// The copies worth offering, newest first. A copy whose saved file was
// modified at or after the copy is deleted with its sidecar.
std::vector<Pending> pending();

}  // namespace morvo::Autosave
