#pragma once
// The part as a 3MF package for slicers: one mesh object per body with its
// colour, and the layer files slicers read for pauses and filament changes.
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "kernel/MKTypes.h"

namespace morvo::Export3MF {

// A pause or a filament change at a print height (millimetres).
struct LayerEvent {
    double z = 0;
    bool isColourChange = false;
    std::string colour;
    std::string note;
    bool operator==(const LayerEvent&) const = default;
};

// A mesh whose face runs or indices point past its own lists, or whose
// points are not finite numbers: writing it would give a broken file.
struct MeshError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kDefaultColour = "#A1ADC2";

// Writes the package to `url` atomically, replacing what is there. Entry k of
// bodyOfEachFace is the body of face id k + 1; colours maps a body to its
// colour text ("#RRGGBB" or "#RRGGBBAA"; any other text counts as the
// default colour). Throws MeshError for a damaged mesh (nothing is written) and
// the file system's error when the file cannot be written.
void write(const MKTessellation& mesh, const std::filesystem::path& url, const std::vector<int>& bodyOfEachFace,
           const std::map<int, std::string>& colours, const std::vector<LayerEvent>& layerEvents);

// The package's bytes, as write stores them.
std::string packageBytes(const MKTessellation& mesh, const std::vector<int>& bodyOfEachFace,
                         const std::map<int, std::string>& colours, const std::vector<LayerEvent>& layerEvents);

// "3D/3dmodel.model" for that mesh.
std::string modelText(const MKTessellation& mesh, const std::vector<int>& bodyOfEachFace,
                      const std::map<int, std::string>& colours);

// Nothing for no events, else the layer file and the print-height file, in
// that order, as (entry name, text).
std::vector<std::pair<std::string, std::string>> layerMetadataFiles(const std::vector<LayerEvent>& events);

}  // namespace morvo::Export3MF
