#pragma once
// What an assembly is checked and listed by: the pairs of placed components
// that overlap in solid volume, and the bill of materials. Computed on demand by
// the document; nothing here is saved.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo {

// One overlapping pair; A comes first in the assembly's occurrence order.
struct Interference {
    std::int64_t occurrenceA = 0;
    std::int64_t occurrenceB = 0;
    MKShapeRef shape;  // the common volume, as the kernel made it
    double volume = 0;  // mm³
    bool operator==(const Interference&) const = default;
};

struct InterferenceReport {
    struct Undecided {
        std::int64_t occurrenceA = 0;
        std::int64_t occurrenceB = 0;
        std::string why;  // the kernel's sentence
        bool operator==(const Undecided&) const = default;
    };
    std::vector<Interference> interferences;  // in the order compared
    std::vector<Undecided> undecided;
    // Pairs whose boxes met and were handed to the kernel.
    int pairsChecked = 0;
    bool operator==(const InterferenceReport&) const = default;
};

// One row of the bill: a distinct component file, in order of first placement.
struct BOMRow {
    int item = 0;  // 1 for the first row
    std::string name;
    int quantity = 0;
    // The built-in material's name, else the raw id; none without one.
    std::optional<std::string> material;
    std::optional<double> massEach;  // grams
    std::vector<std::int64_t> occurrenceIds;
    // The file could not be opened: only the file's name is known.
    bool missing = false;
    bool operator==(const BOMRow&) const = default;
};

}  // namespace morvo
