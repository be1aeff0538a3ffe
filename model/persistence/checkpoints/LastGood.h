#pragma once
// The last state of a document that built cleanly, kept in its package as
// "lastgood.json" (the content, one line) and "lastgood.stl" (its solid).
#include <filesystem>
#include <optional>
#include <string>

#include "kernel/MKTypes.h"
#include "model/persistence/DocumentFile.h"

namespace morvo::LastGood {

inline constexpr const char* snapshotName = "lastgood.json";
inline constexpr const char* meshName = "lastgood.stl";
// How finely the solid is meshed for the STL, in millimetres.
inline constexpr double meshDeflection = 0.08;

// The offer made when a file no longer builds cleanly.
struct Offer {
    std::string digest;
    std::optional<std::int64_t> checkpointId;
    bool hasMesh = false;
    bool operator==(const Offer&) const = default;
};

// Compact JSON with sorted keys, written atomically; throws JsonError or
// FileError.
void writeSnapshot(const DocumentFile& content, const std::filesystem::path& package);
// The content stored in the package; none when missing or undecodable.
std::optional<DocumentFile> readSnapshot(const std::filesystem::path& package);

// The binary STL as one face range (face id 0), normals of unit length and
// degenerate ones replaced by the triangle's own. None when the file cannot
// be read, holds no triangle or is shorter than its count promises.
std::optional<MKTessellation> readMesh(const std::filesystem::path& package);

}  // namespace morvo::LastGood
