#pragma once
// One file a document exported and remembers, with what it takes to write it
// again when the model changes: where it went, a bookmark to reach it, the
// meshing settings or the post that made it, and the document's digest when
// it was written. Kept in order under "exports" in the package header.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace morvo {

struct RememberedExport {
    // Stored by these case names.
    enum class Kind { stl, step, threeMF, pdfSheet, dxfSheet, gcode };

    std::string id;  // an upper-case UUID, never changed
    Kind kind = Kind::stl;
    std::string path;
    std::optional<std::string> bookmark;  // bytes, Base64 in the file
    std::optional<double> deflection;     // mm, STL and 3MF
    std::optional<double> clearance;      // mm, STL and 3MF
    std::optional<std::string> post;      // the post's id, G-code
    bool refresh = true;                  // written again when the document changed
    std::chrono::sys_seconds lastWritten{};
    std::string digestAtWrite;
    // The installation that made the record. Only those made here are
    // written again without being asked: a package from elsewhere must not
    // overwrite files at paths of its choosing. Older records have none.
    std::optional<std::string> writerId;

    bool operator==(const RememberedExport&) const = default;

    // "STL", "STEP", "3MF", "PDF drawing", "DXF sheet", "G-code (<post>)".
    std::string title() const;

    static std::string kindName(Kind kind);
    static std::optional<Kind> kindNamed(const std::string& name);

    // Optional fields are left out when absent.
    Json toJson() const;
    // Throws JsonError for a missing key, a value of the wrong type, an
    // unknown kind, bad Base64 or a date that does not read.
    static RememberedExport fromJson(const Json& json, const std::string& path = "");

    // The whole list, or none when any record does not decode: such a list
    // is unreadable as a whole.
    static std::optional<std::vector<RememberedExport>> listFromJson(const std::vector<Json>& records);
    static std::vector<Json> listToJson(const std::vector<RememberedExport>& records);
};

}  // namespace morvo
