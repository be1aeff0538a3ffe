#pragma once
// The ears proof: five small printed parts built from script text, and where
// mouse ears go on each (four plate corners, five outside corners of an L,
// nothing on a rod or a rounded plate, hexagon corners only past 120°).
#include "kernel/MKTypes.h"
#include "proofs/SuiteSlots.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace morvo {

class Document;
struct DocumentServices;

// The fixtures, lines joined with line feeds.
extern const char* const kEarsPlateScript;
extern const char* const kEarsLScript;
extern const char* const kEarsRodScript;
extern const char* const kEarsHexagonScript;

// True when the buffer holds at least five corner records, none of the first
// five within 1e-6 of the inside corner (10, 10), each at 90° within 1e-6.
bool cornerRecordsCheck(const MKBytes& corners);

// The persistent name of an edge standing straight up, or none.
std::optional<std::string> uprightEdgeName(const MKShape& shape, std::int64_t edgeId);

// The scripts the fixtures are built from; an empty one leaves its document empty.
struct EarsScripts {
    std::string_view plate = kEarsPlateScript;
    std::string_view l = kEarsLScript;
    std::string_view rod = kEarsRodScript;
    std::string_view hexagon = kEarsHexagonScript;
};

// Ten checks, each message beginning "ears: ". Each fixture is a headless
// document carrying the services, built from its script by the script runner;
// the ears and the first layer come from the printing services, the rounding
// from the part tools' fillet.
void runEarsProof(const DocumentServices& services, const EarsScripts& scripts = {});

// Whether the services hold the printing verbs and the fillet the proof needs.
bool earsServicesReady(const DocumentServices& services);

// The suite for its slot; it runs only where earsServicesReady holds.
void earsSuite(Document* given, const DocumentServices& services);

}  // namespace morvo
