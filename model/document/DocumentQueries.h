#pragma once
// Pieces of the document's queries that live outside the document: the
// program's short version and the sources later subsystems fill.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvo {

class Document;

// The program's short version, "dev" for a build without one.
std::string appShortVersion();

// A decoded image: rows of RGBA bytes, top row first.
struct PlanImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Filled by the floor plan model and the image decoder; while either is
// empty a plan shows no underlay.
struct QuerySources {
    // The image data of the plan's underlay; none without one.
    std::function<std::optional<std::string>(const Document&)> planUnderlayData;
    // None when the data is no image that can be read.
    std::function<std::shared_ptr<const PlanImage>(const std::string& data)> decodeImage;
};
QuerySources& querySources();

}  // namespace morvo
