#pragma once
// The content of an assembly document: the saved parts it places (its
// occurrences), each at a rigid placement, and the constraints between them.
// A plain value: copying a model copies its lists, and the undo history
// holds it whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/assembly/AssemblyConstraint.h"
#include "model/assembly/Placement.h"
#include "platform/json/Json.h"

namespace morvo {

struct Occurrence {
    std::int64_t id = 0;
    // The component file's name without extension, a colon and a number.
    std::string name;
    // Raw bytes of the file's bookmark, written as base64 and kept unread.
    std::optional<std::string> bookmark;
    // The file's path from the assembly document's folder.
    std::optional<std::string> relativePath;
    // The file's absolute path as last known.
    std::string path;
    Placement placement;
    // Fixed in place: the solver never moves it.
    bool grounded = false;
    bool visible = true;

    bool operator==(const Occurrence&) const = default;
    // The bookmark and relative path only when present.
    Json toJson() const;
    static Occurrence fromJson(const Json& json, const std::string& path = "");
};

struct AssemblyModel {
    std::vector<Occurrence> occurrences;
    std::int64_t nextOccurrenceId = 1;
    std::vector<AssemblyConstraint> constraints;
    std::int64_t nextConstraintId = 1;

    bool operator==(const AssemblyModel&) const = default;

    // The first occurrence with that id, in list order.
    std::optional<Occurrence> occurrenceWithId(std::int64_t id) const;
    // "<base>:<n + 1>" where n is the largest number after "<base>:" among
    // the occurrences' names (0 with none); numbers are never reused.
    std::string nextOccurrenceName(std::string_view base) const;

    // "constraints" and "nextConstraintId" only when there is a constraint,
    // so a model without one reads back with the constraint counter at 1.
    Json toJson() const;
    // Throws JsonError: any fault inside fails the whole model. Counters
    // that are not above the ids already held are raised past them.
    static AssemblyModel fromJson(const Json& json, const std::string& path = "");
};

}  // namespace morvo
