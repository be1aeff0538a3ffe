#include "model/persistence/checkpoints/LastGood.h"

#include <cmath>
#include <cstring>

#include "platform/files/Files.h"

namespace morvo::LastGood {
namespace fs = std::filesystem;

namespace {

std::uint32_t readU32(const std::string& bytes, size_t at) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    return std::uint32_t(b[0]) | std::uint32_t(b[1]) << 8 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[3]) << 24;
}

float readFloat(const std::string& bytes, size_t at) {
    std::uint32_t raw = readU32(bytes, at);
    float value;
    std::memcpy(&value, &raw, 4);
    return value;
}

void appendFloat(MKBytes& out, float value) {
    std::uint32_t raw;
    std::memcpy(&raw, &value, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(raw >> (8 * i)));
}

void appendU32(MKBytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

struct V3 {
    double x = 0, y = 0, z = 0;
};

double length(const V3& v) { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

}  // namespace

void writeSnapshot(const DocumentFile& content, const fs::path& package) {
    writeFileAtomically(package / snapshotName, writeCompactJson(content.toJson()));
}

std::optional<DocumentFile> readSnapshot(const fs::path& package) {
    try {
        return DocumentFile::decode(readFile(package / snapshotName));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<MKTessellation> readMesh(const fs::path& package) {
    std::string bytes;
    try {
        bytes = readFile(package / meshName);
    } catch (const FileError&) {
        return std::nullopt;
    }
    if (bytes.size() < 84) return std::nullopt;
    std::uint64_t count = readU32(bytes, 80);
    // In 64 bits, so a damaged count cannot wrap past the size check and ask
    // for a huge allocation.
    if (count == 0 || bytes.size() < 84 + 50 * count || 3 * count > UINT32_MAX) return std::nullopt;

    MKTessellation mesh;
    mesh.positions.reserve(count * 36);
    mesh.normals.reserve(count * 36);
    mesh.indices.reserve(count * 12);
    for (std::uint64_t t = 0; t < count; ++t) {
        size_t at = 84 + 50 * t;
        V3 stored{readFloat(bytes, at), readFloat(bytes, at + 4), readFloat(bytes, at + 8)};
        V3 corner[3];
        for (int k = 0; k < 3; ++k)
            corner[k] = {readFloat(bytes, at + 12 + 12 * k), readFloat(bytes, at + 16 + 12 * k),
                         readFloat(bytes, at + 20 + 12 * k)};
        V3 normal = stored;
        double size = length(stored);
        if (size >= 1e-9) {
            normal = {stored.x / size, stored.y / size, stored.z / size};
        } else {
            V3 u{corner[1].x - corner[0].x, corner[1].y - corner[0].y, corner[1].z - corner[0].z};
            V3 v{corner[2].x - corner[0].x, corner[2].y - corner[0].y, corner[2].z - corner[0].z};
            normal = {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
            double crossSize = length(normal);
            if (crossSize > 1e-12) normal = {normal.x / crossSize, normal.y / crossSize, normal.z / crossSize};
        }
        std::uint32_t first = static_cast<std::uint32_t>(3 * t);
        for (int k = 0; k < 3; ++k) {
            appendFloat(mesh.positions, float(corner[k].x));
            appendFloat(mesh.positions, float(corner[k].y));
            appendFloat(mesh.positions, float(corner[k].z));
            appendFloat(mesh.normals, float(normal.x));
            appendFloat(mesh.normals, float(normal.y));
            appendFloat(mesh.normals, float(normal.z));
            appendU32(mesh.indices, first + k);
        }
    }
    mesh.faces.push_back({0, 0, static_cast<std::int64_t>(3 * count)});
    return mesh;
}

}  // namespace morvo::LastGood
