#pragma once
// The history of whole-document snapshots kept in a package's "checkpoints"
// folder: an index of records, oldest first, one "%06d.json" snapshot and an
// optional "%06d.png" thumbnail per record. The store keeps nothing in
// memory; every call reads the index afresh and writes it back whole.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/persistence/DocumentFile.h"
#include "platform/digest/Digest.h"
#include "platform/json/Json.h"

namespace morvo {

struct CheckpointRecord {
    // `automatic` is the "auto" case; auto is a word of the language.
    enum class Kind { automatic, milestone, external, prerestore };

    struct Metrics {
        std::int64_t features = 0;
        std::optional<double> volumeMM3;
        std::optional<double> massG;
        // Minimum x, y, z, then maximum x, y, z.
        std::optional<std::vector<double>> bbox;
        bool operator==(const Metrics&) const = default;
    };

    struct Health {
        bool clean = true;
        std::vector<std::int64_t> failedFeatureIds;
        std::vector<std::int64_t> lostSketchIds;
        bool operator==(const Health&) const = default;
    };

    std::int64_t id = 0;
    Kind kind = Kind::automatic;
    std::chrono::sys_seconds date{};
    std::string label;
    std::optional<std::string> note;
    std::string digest;
    std::optional<std::int64_t> parentMilestoneId;
    Metrics metrics;
    std::optional<Health> health;
    bool hasThumbnail = false;
    // The other computer that wrote this state.
    std::optional<std::string> writer;

    bool operator==(const CheckpointRecord&) const = default;

    static const char* kindName(Kind kind);
    static std::optional<Kind> kindNamed(const std::string& name);

    Json toJson() const;
    // Throws JsonError for a missing key, an unknown kind or a bad date.
    static CheckpointRecord fromJson(const Json& json, const std::string& path = "");
};

// The one encoding of the index and the snapshot files: pretty, keys sorted,
// dates as ISO 8601 UTC with whole seconds. Throws JsonError on a number
// that is not finite.
struct CheckpointEncoder {
    std::string encode(const std::vector<CheckpointRecord>& records) const;
    std::string encode(const DocumentFile& snapshot) const;
};

class CheckpointStore {
public:
    explicit CheckpointStore(std::filesystem::path root) : root_(std::move(root)) {}

    // The package folder.
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path folder() const { return root_ / "checkpoints"; }
    std::filesystem::path indexFile() const { return folder() / "index.json"; }
    std::filesystem::path snapshotFile(std::int64_t id) const;
    std::filesystem::path thumbnailFile(std::int64_t id) const;

    // Any failure (no folder, no file, bad JSON, one bad record) gives an
    // empty list; nothing is reported.
    std::vector<CheckpointRecord> readIndex() const;
    // Atomic; throws FileError or JsonError. Does not create the folder.
    void writeIndex(const std::vector<CheckpointRecord>& records) const;

    static CheckpointEncoder encoder() { return {}; }

    // Sets or removes the note of the record with that id and writes the
    // index back even when the note was the same; writes nothing when no
    // record has the id. Throws only the write error.
    void setNote(std::int64_t id, const std::optional<std::string>& note) const;
    // Gives every record with this digest the health, writing the index once
    // when at least one record changed. Throws only the write error.
    void setHealth(const CheckpointRecord::Health& health, const std::string& digest) const;

    // The content digest that tells two document states apart: the file's
    // digest with its version stamp, kernel version, camera bookmarks and
    // active sheet left out. Empty when the file cannot be encoded.
    static std::string digest(const DocumentFile& file);

    // Appends a record with the next free id, writing its snapshot and
    // thumbnail first and never over a file already there. `record.id` is
    // ignored and `hasThumbnail` set from what was written. A milestone
    // first adopts every earlier record that is neither a milestone nor
    // already adopted. An index that exists but does not read is moved
    // aside first rather than overwritten, and the new id is taken above
    // every numbered file in the folder, so no earlier checkpoint is lost.
    // Throws FileError or JsonError; what was written before a failure stays.
    CheckpointRecord append(CheckpointRecord record, const DocumentFile& snapshot,
                            const std::optional<std::string>& thumbnailPng) const;

    // The index to append to, after moving an unreadable one aside (see
    // append), and the id the next record takes. For writers that put their
    // own snapshot files in place.
    struct Appending {
        std::vector<CheckpointRecord> records;
        std::int64_t nextId = 1;
    };
    Appending prepareAppend() const;
    // Writes a new numbered file atomically; throws FileError when the name
    // is taken.
    static void writeNewFile(const std::filesystem::path& file, const std::string& bytes);

private:
    std::filesystem::path root_;
};

// The bytes of a digest as lower-case hexadecimal, two digits a byte.
inline std::string hexString(const Sha256::Digest& digest) { return hexText(digest); }

}  // namespace morvo
