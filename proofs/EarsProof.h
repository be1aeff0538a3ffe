#pragma once
// The ears proof: five small printed parts built from script text, and where
// mouse ears go on each (four plate corners, five outside corners of an L,
// nothing on a rod or a rounded plate, hexagon corners only past 120°).
#include "kernel/MKTypes.h"
#include "proofs/SuiteSlots.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvo {

class Document;

// The print simulation the first stage runs.
struct EarsPrintSettings {
    double layerHeight = 0.2;
    double extrusionWidth = 0.42;
    int walls = 2;
    double infill = 0.15;
    double speed = 60;
    double firstLayerSpeed = 20;
    double filamentDiameter = 1.75;
    double overhead = 0.12;
    std::string material = "pla";
    double overhangAngle = 45;
    double pricePerKilogram = 20;
    bool thinWallTest = false;
};

// What the proof needs of the document. The printing verbs come with the
// 3D-printing work and the fillet verb with the modelling verbs; until all
// are there the suite is not linked (earsSuite() gives none).
struct EarsServices {
    std::function<std::shared_ptr<Document>()> makeDocument;
    std::function<void(Document&, std::string_view script)> runScript;
    // Ears with the printer profile of the user defaults; how many were placed.
    // No thickness: the ear feature's own default.
    std::function<int(Document&, std::optional<double> thickness, double diameter, double maxAngle)> addMouseEars;
    // The area of the first simulated layer; none without a simulation or layers.
    std::function<std::optional<double>(Document&, const EarsPrintSettings&)> firstLayerArea;
    std::function<void(Document&, const std::vector<std::string>& edgeNames, double radius)> addFillet;
};

// This build's services: headless documents and the script runner, the rest empty.
EarsServices earsServices();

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

// Ten checks, each message beginning "ears: ".
void runEarsProof(const EarsServices& services);

// The suite for its slot, or none while a service is missing.
ProofSuite earsSuite();

}  // namespace morvo
